#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace nbx {

// The lines of a CSV text as the item windows read it: the first line is the header, every
// other line one row; blank lines carry nothing and are left out (a file saved by a spreadsheet
// ends in one). Each entry keeps its 1-based line number in the file for the error list.
struct LineaArchivo
{
    int numero = 0;
    QStringList campos;
};
QList<LineaArchivo> LineasDatosCSV(const QString &texto);

// A date from a file: ISO ("yyyy-mm-dd") first, then the short date format given (the
// workstation's, see FormatoFechaCortaSistema). Day and month may come without their leading
// zero; a two-digit year is taken in 2000-2099. False for anything that is not a real date
// (31/02/2026 included).
bool LeerFechaArchivo(const QString &texto, const QString &formatoCorto, QDate &fecha);
// The short date format of the workstation's regional settings.
QString FormatoFechaCortaSistema();

inline constexpr auto kTituloImportarCSVItems = "Importar desde archivo CSV";
inline constexpr auto kFiltroCSVItems = "Archivos de texto (*.csv)|*.csv";
inline constexpr auto kProcesoCargaCSV =
    "Error al cargar archivo, los tipos no coiciden o el archivo es incorrecto";

} // namespace nbx

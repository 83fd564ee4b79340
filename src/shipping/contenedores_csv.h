#pragma once

#include "shipping/documento_embarque.h"

#include <QList>
#include <QString>

namespace nbx {

// Rows of a containers CSV text. The first line is a header. DUA: field 1 container number,
// field 2 seal number; type and seal issuer are the ones given (descriptions). DUCA: equipment
// type, container number, cargo type, size, seal issuer, seal number. Lines that lack the fields
// a row needs add nothing.
QList<FilaContenedor> FilasDesdeCSV(const QString &texto, ModoContenedor modo, const QString &tipo = {},
                                    const QString &entidad = {});

// Reads the file (UTF-8 or Windows-1252) and parses it as above; false with the reason when it
// cannot be read.
bool LeerContenedoresCSV(const QString &ruta, ModoContenedor modo, const QString &tipo,
                         const QString &entidad, QList<FilaContenedor> &filas, QString *error = nullptr);

inline constexpr auto kTituloImportarCSV = "Importar desde archivo CSV";
inline constexpr auto kFiltroCSV = "Archivos de texto (*.csv)|*.csv";

} // namespace nbx

#pragma once

#include "catalog/configuracion_listado.h"

#include <QString>

namespace nbx {

// The end of the last day of a list: shipping documents and consumption processes up to
// 23:59 (23:59:30 is out), invoices up to 23:59:59.
inline constexpr auto kFinDiaDocumentos = "23:59";
inline constexpr auto kFinDiaFacturas = "23:59:59";

// The date range of a list as the statement compares it: "yyyy-mm-dd 00:00:00" and the last day
// with its end of day.
QString InicioRango(const QDate &desde);
QString FinRango(const QDate &hasta, const QString &finDia);

// The list queries. Dates, the importer and the special-search text go in as values of the
// statement, never into its text. Rebuilding a query also updates the WHERE and JOIN texts of
// the session (CondicionBL / UnionBL, CondicionFacturas / UnionFacturas).
// fechaCreacion adds the "Fecha Creacion" column (settings "Opciones"/"mostrarFechaCreacion").
ConsultaListado ConsultaListadoBL(const FiltroListado &filtro, bool fechaCreacion);
ConsultaListado ConsultaListadoFacturas(const FiltroListado &filtro, bool fechaCreacion);
ConsultaListado ConsultaProcesosConsumo(const FiltroListado &filtro);
ConsultaListado ConsultaPartidasHomologadas();

// Whether "Fecha Creacion" is listed: "Opciones"/"mostrarFechaCreacion" = "1" in the settings file.
bool MostrarFechaCreacion();

// The filter of the lists from the session: its date range and importer.
FiltroListado FiltroDeSesion();

// The configurations the main window hands the list window.
ConfiguracionListado ConfiguracionListadoBL();
ConfiguracionListado ConfiguracionListadoFacturas();
ConfiguracionListado ConfiguracionProcesosConsumo();
ConfiguracionListado ConfiguracionPartidasHomologadas();

// The document a requirement printout of a shipping document is made for: its master when
// bl_master is set (not empty and not "0"), else the document itself. False after the box "El
// documento seleccionado no tiene facturas relacionadas" when no invoice has that document.
bool DocumentoParaRequerimiento(const QString &idBl, QString &idDocumento);

} // namespace nbx

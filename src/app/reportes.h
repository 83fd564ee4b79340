#pragma once

#include "app/reporte_html.h"
#include "app/sesion.h"

#include <QString>

#include <optional>

namespace nbx {

// The reports of the program. Each one reads its rows with bound statements and builds the
// whole page; nothing is returned when a statement failed (the failure was shown).

// History of one document of "bl" or "facturas" (key column "id_bl" / "id_factura"). With an
// id of 0 the documents with that number and series are looked up and each one's rows are
// listed under its own heading.
std::optional<Reporte> ReporteHistorialDocumento(const QString &tabla, const QString &campoClave, qint64 id,
                                                 const QString &numero = {}, const QString &serie = {});

// History rows of every document of "bl" or "facturas" from the first day of the range through
// the whole last day.
std::optional<Reporte> ReporteHistorialRango(const QString &tabla, const ParametrosReporte &parametros);

// Products of a supplier (0: none).
std::optional<Reporte> ReporteProductos(qint64 idProveedor);

// Lines of an imported ECOMEX shipment request with their articles.
std::optional<Reporte> ReporteLineasEcomex(qint64 idRegistroCons);

// The warnings a shipping document or an invoice was last saved with.
enum class DocumentoAdvertencias { Conocimiento, Factura };
Reporte ReporteAdvertencias(DocumentoAdvertencias documento, qint64 id);

} // namespace nbx

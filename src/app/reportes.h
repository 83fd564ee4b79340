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

// Asks for the US$ to quetzal rate, proposing the per-user value "Tasa"/"GTQ", until a number
// greater than zero is given (stored back) or the question is cancelled (nullopt).
std::optional<double> PedirTasaGTQ();

// Printout of an invoice with its values and lines in quetzales at the given rate.
std::optional<Reporte> ReporteFactura(qint64 idFactura, double tasaGTQ);

// Products of a supplier (0: none).
std::optional<Reporte> ReporteProductos(qint64 idProveedor);

// Lines of an imported ECOMEX shipment request with their articles.
std::optional<Reporte> ReporteLineasEcomex(qint64 idRegistroCons);

// The warnings a shipping document or an invoice was last saved with.
enum class DocumentoAdvertencias { Conocimiento, Factura };
Reporte ReporteAdvertencias(DocumentoAdvertencias documento, qint64 id);

} // namespace nbx

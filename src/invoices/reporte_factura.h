#pragma once

#include "app/reporte_html.h"

#include <optional>

namespace nbx {

// Asks for the US$ to quetzal rate, proposing the per-user value "Tasa"/"GTQ", until a number
// greater than zero is given (stored back) or the question is cancelled (nullopt).
std::optional<double> PedirTasaGTQ();

// Printout of an invoice with its values and lines in quetzales at the given rate. Nothing when a
// statement failed (the failure was shown).
std::optional<Reporte> ReporteFactura(qint64 idFactura, double tasaGTQ);

} // namespace nbx

#pragma once

namespace nbx {

class ModeloFactura;

// "Aplicar descuento" / "Revertir": asks the percentage until it is a number greater than 0
// and below 100, confirms, then scales every line total by (1 - p/100) or back and derives
// the unit price and the US$ columns. False when cancelled.
bool AplicarDescuento(ModeloFactura &modelo, bool revertir);

} // namespace nbx

#pragma once

#include <QtGlobal>

namespace nbx {

class TfrmReporte;

// Wires the invoice commands of the main window and of the invoice list.
void RegistrarComandosFacturas();

// The invoice printout, after asking for the quetzal rate; null when nothing was shown.
TfrmReporte *ImprimirFactura(qint64 idFactura);

} // namespace nbx

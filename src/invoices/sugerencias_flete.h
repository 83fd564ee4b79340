#pragma once

#include "invoices/encabezado_factura.h"

#include <QList>
#include <QString>

namespace nbx {

class ModeloFactura;

// One row of the reference table of freight and insurance for vehicles.
struct TarifaVehiculo
{
    QString descripcion;
    double flete = 0.0;
    double seguro = 0.0;
};

// The reference table offered by the buttons beside "Flete" and "Seguro"; the editor shows it
// in a choice list titled "Flete" or "Seguro" with NotaTarifasVehiculos() under it.
const QList<TarifaVehiculo> &TarifasVehiculos();
QString NotaTarifasVehiculos();
// Puts the freight or insurance of the chosen row (0-based) into that box. False for another
// box, a row out of range, or a value the box refuses.
bool AplicarTarifaVehiculo(ModeloFactura &modelo, CampoImporte campo, int fila);

// Offered after a FOB greater than 0 was typed, when (opciones, cálculo) is "1": the freight
// percentage of (opciones, flete) and the insurance rates, each through the option chooser.
// Settings are read on the documents connection.
void SugerirFleteYSeguro(ModeloFactura &modelo);

} // namespace nbx

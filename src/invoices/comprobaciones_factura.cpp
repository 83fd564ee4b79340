/*
 * Provides the do-nothing defaults of the two save hooks and the factory that hands out the
 * standard checks. Every base check returns Exito, so a save that uses the base class goes
 * straight on, and the base learning step writes nothing.
 */
#include "invoices/comprobaciones_factura.h"

#include "invoices/comprobaciones_estandar.h"

namespace nbx {

ComprobacionesFactura::~ComprobacionesFactura() = default;

Resultado ComprobacionesFactura::advertencias(EdicionFactura &, Interlocutor &, QStringList &)
{
    return Resultado::exito();
}

Resultado ComprobacionesFactura::encabezadoYLineas(EdicionFactura &, Interlocutor &, QStringList &,
                                                   bool &sumasCoinciden)
{
    // False, so no sum is reported as matching and the last-line cent adjustment is never asked
    // for.
    sumasCoinciden = false;
    return Resultado::exito();
}

bool ComprobacionesFactura::revisarIncoterm(EdicionFactura &, Interlocutor &)
{
    return false;
}

Resultado ComprobacionesFactura::validarDatos(EdicionFactura &, Interlocutor &)
{
    return Resultado::exito();
}

std::unique_ptr<ComprobacionesFactura> ComprobacionesFacturaPredeterminadas()
{
    return std::make_unique<ComprobacionesFacturaEstandar>();
}

AprendizajeFactura::~AprendizajeFactura() = default;

Resultado AprendizajeFactura::aprender(const QSqlDatabase &, const PeticionGuardadoFactura &, qint64,
                                       const TablasItemFactura &)
{
    return Resultado::exito();
}

} // namespace nbx

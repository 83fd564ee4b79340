#pragma once

#include "app/interlocutor.h"
#include "app/resultado.h"

#include <QSqlDatabase>
#include <QStringList>

#include <memory>

namespace nbx {

class EdicionFactura;
class TablasItemFactura;
struct PeticionGuardadoFactura;

// Where the checks made before an invoice is written plug into its save (EdicionFactura::guardar
// calls them in this order). The base class checks nothing; ComprobacionesFacturaEstandar
// (comprobaciones_estandar.h) runs the invoice checks and ComprobacionesFacturaPredeterminadas()
// hands it to every edit object. None of them may run inside the save's transaction: they ask
// the user, and no question waits while locks are held.
class ComprobacionesFactura
{
public:
    virtual ~ComprobacionesFactura();

    // Validation warnings (required fields, vehicle data, minimum descriptions), shown for the user
    // to accept. Exito with the accepted warnings (kept for storage), anything else stops the save
    // with nothing written. Silent: anything to accept stops the save.
    virtual Resultado advertencias(EdicionFactura &edicion, Interlocutor &interlocutor,
                                   QStringList &aceptadas);

    // The duplicate check, or the header checks followed by the line checks and the two sum
    // questions. Exito to go on, with the accepted line findings added to aceptadas and
    // sumasCoinciden set when the detail matched the header in one of the sums (the last line of
    // a foreign-currency invoice then takes the cents that separate them).
    virtual Resultado encabezadoYLineas(EdicionFactura &edicion, Interlocutor &interlocutor,
                                        QStringList &aceptadas, bool &sumasCoinciden);

    // After a successful save: the INCOTERM review. True when the user chose to review it, so
    // the editor stays open on the (already saved) invoice.
    virtual bool revisarIncoterm(EdicionFactura &edicion, Interlocutor &interlocutor);

    // "Validar Datos": the header and line checks alone. Exito when they pass.
    virtual Resultado validarDatos(EdicionFactura &edicion, Interlocutor &interlocutor);
};

// The checks every new edit object starts with: ComprobacionesFacturaEstandar.
std::unique_ptr<ComprobacionesFactura> ComprobacionesFacturaPredeterminadas();

// What a save learns from its lines (frequently used tariff lines, tariff lines per importer,
// products with their minimum descriptions). It runs inside the save's transaction, after the
// lines were written; a failure ends the whole save. The base class learns nothing.
class AprendizajeFactura
{
public:
    virtual ~AprendizajeFactura();
    virtual Resultado aprender(const QSqlDatabase &db, const PeticionGuardadoFactura &peticion,
                               qint64 idFactura, const TablasItemFactura &tablas);
};

std::unique_ptr<AprendizajeFactura> AprendizajeFacturaPredeterminado();

} // namespace nbx

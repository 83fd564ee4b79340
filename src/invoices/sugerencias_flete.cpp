/*
 * Keeps a fixed table of vehicle freight and insurance amounts with its footnote, and writes the
 * amount of a chosen row into the invoice model. After a FOB is entered, it also offers a freight
 * percentage and an insurance rate for each transport mode through the option chooser. The
 * settings are read on the documents connection. Each accepted amount is FOB times rate over 100,
 * rounded to cents, and goes in through establecerImporte.
 */
#include "invoices/sugerencias_flete.h"

#include "app/datos.h"
#include "app/interlocutor.h"
#include "app/prompts.h"
#include "app/rutinas.h"
#include "app/sesion.h"
#include "invoices/modelo_factura.h"

namespace nbx {

const QList<TarifaVehiculo> &TarifasVehiculos()
{
    // Built once on the first call and kept for the life of the program. Callers get a reference,
    // so the position of each row is the 0-based index that AplicarTarifaVehiculo takes.
    static const QList<TarifaVehiculo> tarifas = {
        {QStringLiteral("Vehículos partida 87.03, pick-up y panelers de 87.04"), 800.00, 80.00},
        {QStringLiteral("Motocicleta"), 250.00, 25.00},
        {QStringLiteral(
             "Vehículos y maquinaria capítulo 87, 88, 89, 84.26 y 84.29 exceptuando 87.09, 87.12 y "
             "87.15"),
         1200.00, 1200.00},
    };
    return tarifas;
}

QString NotaTarifasVehiculos()
{
    return QStringLiteral("REF. MEMORANDUM M-SAT-IA-385-2006\r\rTarifas a partir del 24 de abril de 2006.");
}

bool AplicarTarifaVehiculo(ModeloFactura &modelo, CampoImporte campo, int fila)
{
    const QList<TarifaVehiculo> &t = TarifasVehiculos();
    // A negative or too-large row returns false before anything is written. With these three rows,
    // row 3 is refused.
    if (fila < 0 || fila >= t.size())
        return false;
    if (campo == CampoImporte::Flete)
        return modelo.establecerImporte(campo, t.at(fila).flete);
    if (campo == CampoImporte::Seguro)
        return modelo.establecerImporte(campo, t.at(fila).seguro);
    // Any box other than Flete or Seguro is left untouched and reported as false.
    return false;
}

void SugerirFleteYSeguro(ModeloFactura &modelo)
{
    // Work without a user gets no offers: nothing is chosen for it.
    Interlocutor *interlocutor = modelo.interlocutor();
    if (interlocutor && interlocutor->esSilencioso())
        return;
    // With no interlocutor the offers still run, through the global prompts chooser; 0 is passed
    // the same way to both.
    const auto elegir = [&](const QString &opciones, const QString &indicacion, const QString &informacion) {
        return interlocutor ? interlocutor->elegirOpcion(opciones, indicacion, 0, informacion)
                            : prompts().elegirOpcion(opciones, indicacion, 0, informacion);
    };
    const QSqlDatabase db = ConexionDocumentos();
    // A missing setting reads as "1", so the offers stay on unless the setting turns them off.
    if (LeerConfiguracion(db, QStringLiteral("opciones"), QStringLiteral("cálculo"), QStringLiteral("1"))
            .trimmed() != QLatin1String("1"))
        return;
    const double fob = modelo.encabezado().fob;
    // Written as a negated comparison so that a NaN FOB returns too, as do zero and negative
    // values.
    if (!(fob > 0.0))
        return;

    // A missing freight setting gives 5 percent. A setting of 0 skips the freight offer and goes
    // straight to insurance.
    const double porcentaje = RealDe(
        LeerConfiguracion(db, QStringLiteral("opciones"), QStringLiteral("flete"), QStringLiteral("5")));
    if (porcentaje != 0.0) {
        QString aplicar = QStringLiteral("Aplicar el ") + FormatoDecimales(porcentaje, 1, 4) + u'%';
        // The chooser takes comma-separated options with underscores for spaces, as in the
        // insurance list below, so the label is rewritten the same way.
        aplicar.replace(u' ', u'_');
        const int r = elegir(QStringLiteral("No_deseo_aplicar_ningún_cálculo,") + aplicar,
                             QStringLiteral("Cálculo de flete"), QString());
        // The result counts options from 1: 1 declines and 2 is the percentage. For example, FOB
        // 1000 at 5 gives 50.00.
        if (r == 2)
            modelo.establecerImporte(CampoImporte::Flete, round2(fob * porcentaje / 100.0));
    }

    static const double tasas[] = {2.2, 1.65, 1.375};
    const int r = elegir(
        QStringLiteral(
            "No_deseo_aplicar_ningún_cálculo,Aéreo_2.2%_(*),Marítimo_1.65%_(*),Carretero_1.375%_(*)"),
        QStringLiteral("Tipo de seguro"),
        QStringLiteral(
            "(*) de acuerdo a la providencia 10994 de la dirección de aduanas.\rCircular 4-89 del 9 de "
            "marzo de 1989."));
    // Options 2 to 4 map to tasas[0] to tasas[2]. Marítimo is 3, so FOB 1000 gives round2(1000 ×
    // 1.65 / 100) = 16.50; any other answer writes nothing.
    if (r >= 2 && r <= 4)
        modelo.establecerImporte(CampoImporte::Seguro, round2(fob * tasas[r - 2] / 100.0));
}

} // namespace nbx

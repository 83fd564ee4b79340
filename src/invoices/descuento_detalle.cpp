/*
 * Applies or reverses a percentage discount on every line whose total is positive.
 * AplicarDescuento repeats its prompt until the input is valid or the user cancels, then asks for
 * confirmation. It rescales the totals and derives each line's unit price and US$ columns again,
 * then recomputes the totals row.
 */
#include "invoices/descuento_detalle.h"

#include "app/prompts.h"
#include "app/rutinas.h"
#include "invoices/modelo_factura.h"

namespace nbx {

bool AplicarDescuento(ModeloFactura &modelo, bool revertir)
{
    const QString titulo = QStringLiteral("Descuento");
    QString texto;
    double porcentaje = 0.0;
    for (;;) {
        const std::optional<QString> r = prompts().pedirTexto(
            titulo, QStringLiteral("Procentaje de descuento a aplicar"), QStringLiteral("0.00 %"));
        if (!r)
            return false;
        // The box takes at most 10 characters.
        texto = r->left(10);
        // Example: "15 %" becomes "15 " here and "15" after trimming.
        texto.remove(u'%');
        texto = texto.trimmed();
        if (!EsNumero(texto)) {
            prompts().avisar(titulo, QStringLiteral("El dato ingresado debe ser un valor numérico"));
            continue;
        }
        porcentaje = texto.toDouble();
        if (porcentaje <= 0.0) {
            prompts().avisar(titulo, QStringLiteral("El valor ingresado debe ser mayor que cero"));
            continue;
        }
        if (porcentaje >= 100.0) {
            prompts().avisar(titulo, QStringLiteral("El valor ingresado no debe ser mayor o igual 100%"));
            continue;
        }
        break;
    }
    const QString accion = revertir ? QStringLiteral("revertir") : QStringLiteral("aplicar");
    const QString caption =
        revertir ? QStringLiteral("Confirmar ") + accion : QStringLiteral("Confirmar descuento");
    if (!prompts().preguntar(
            caption,
            QStringLiteral("Este proceso modificará el valor de todas las líneas\r\r¿Confirma que desea ") +
                accion + QStringLiteral(" el ") + texto + QStringLiteral("% de descuento?"),
            BotonNo))
        return false;

    // Example: 20 gives f = 0.8: applying turns 100.00 into 80.00, and reverting turns 80.00 back
    // into 100.00.
    const double f = 1.0 - porcentaje / 100.0;
    // A reversal never takes a line past the largest amount a cell holds.
    if (revertir) {
        // Every line is checked before any is changed, so a refused reversal leaves all of them as
        // they were.
        for (int i = 0; i < modelo.cantidadLineas(); ++i) {
            const double total = modelo.linea(i).total;
            if (total > 0.0 && round2(total / f) > kValorMaximoCelda) {
                prompts().avisar(titulo,
                                 QStringLiteral("Al revertir el descuento, el total de la línea %1 superaría "
                                                "999,999,999.99; no se modificó ninguna línea.")
                                     .arg(i + 1));
                return false;
            }
        }
    }
    for (int i = 0; i < modelo.cantidadLineas(); ++i) {
        LineaFactura &l = modelo.linea(i);
        // Zero, negative and NaN totals are left as they are.
        if (!(l.total > 0.0))
            continue;
        l.total = round2(revertir ? l.total / f : l.total * f);
        // A line without units keeps its unit price rather than dividing by zero.
        if (l.unidades != 0.0)
            l.unitario = round7(l.total / l.unidades);
        modelo.recalcularDolares(i);
    }
    // The totals row is recomputed once, after all lines.
    modelo.recalcularTotales();
    return true;
}

} // namespace nbx

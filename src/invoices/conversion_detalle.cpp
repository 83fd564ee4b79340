/*
 * Converts the invoice detail between FOB and CIF by spreading the header's freight, insurance and
 * other expenses over the line totals. ConvertirDetalle refuses when those expenses are zero, asks
 * for confirmation, then sums the lines that have both a quantity and a total and lists in the
 * result the lines that have only one of them. That sum must equal the header FOB (going to CIF)
 * or CIF (going to FOB) to the cent and be positive. Only then are totals rescaled, leftover cents
 * settled, unit and US$ columns derived and the mode switched.
 */
#include "invoices/conversion_detalle.h"

#include "app/prompts.h"
#include "app/rutinas.h"
#include "invoices/modelo_factura.h"

#include <algorithm>
#include <cmath>

namespace nbx {

namespace {
// Whole cents; amounts are bounded far below the limit of the integer.
qint64 Centavos(double v)
{
    // Clamping to ±1e15 keeps the value times 100 well inside the range llround can return.
    return std::llround(std::clamp(round2(v), -1e15, 1e15) * 100.0);
}
} // namespace

ResultadoConversion ConvertirDetalle(ModeloFactura &modelo)
{
    ResultadoConversion r;
    const EncabezadoFactura &e = modelo.encabezado();
    const bool aCIF = e.modo == ModoImportes::FOB;
    const QString boton = modelo.textoBotonConversion();
    const double gastos = e.gastos();
    if (gastos == 0.0) {
        prompts().avisar(boton,
                         QStringLiteral("La suma de flete, seguro y otros gastos debe ser mayor que cero"));
        return r;
    }
    if (!prompts().preguntar(
            QStringLiteral("Confirmar conversión"),
            QStringLiteral("¿Confirma que desea \"%1\" los datos ingresados en el detalle?").arg(boton),
            BotonNo))
        return r;

    double suma = 0.0;
    for (int i = 0; i < modelo.cantidadLineas(); ++i) {
        const LineaFactura &l = modelo.linea(i);
        const bool conCantidad = l.cantidad > 0.0;
        const bool conTotal = l.total != 0.0;
        // Lines with neither a quantity nor a total are skipped without any message.
        if (conCantidad && conTotal)
            suma += l.total;
        else if (conTotal)
            r.omitidas.append(QStringLiteral("Línea %1: no tiene cantidad").arg(i + 1, 2));
        else if (conCantidad)
            r.omitidas.append(QStringLiteral("Línea %1: no tiene valor total").arg(i + 1, 2));
    }
    if (!r.omitidas.isEmpty())
        r.omitidas << QString() << QStringLiteral("...las líneas anteriores serán omitidas.");

    const double general = aCIF ? e.fob : e.cif;
    if (round2(general) != round2(suma)) {
        prompts().avisar(
            QStringLiteral("Aviso"),
            QStringLiteral("La suma de valores FOB o CIF parciales ingresados en el detalle de mercancías "
                           "de la factura,\r\nno coincide con el total ingresado en FOB o CIF de Datos "
                           "generales.\r\r") +
                QStringLiteral("Suma del detalle: ") + FormatoMiles(suma) + QStringLiteral("\r") +
                QStringLiteral("Total (general): ") + FormatoMiles(general));
        return r;
    }
    // The proportion needs a base; an empty detail has nothing to spread over.
    if (!(round2(suma) > 0.0)) {
        prompts().avisar(boton, QStringLiteral("La suma de los valores del detalle debe ser mayor que cero"));
        return r;
    }

    // Example: three lines of 100.00 with 10.00 of expenses, going to CIF, give objetivo 310.00,
    // that is 31000 cents; each line becomes round2(100 / 300 * 310) = 103.33, so resto ends at
    // 31000 - 3 * 10333 = 1 cent.
    const double objetivo = aCIF ? suma + gastos : suma - gastos;
    qint64 resto = Centavos(objetivo);
    QList<int> convertidas;
    for (int i = 0; i < modelo.cantidadLineas(); ++i) {
        LineaFactura &l = modelo.linea(i);
        // Only lines with a positive quantity and a positive total are rescaled and take part in
        // the cent settlement below.
        if (l.cantidad > 0.0 && l.total > 0.0) {
            l.total = round2(l.total / suma * objetivo);
            resto -= Centavos(l.total);
            convertidas.append(i);
        }
    }
    // The cent left by rounding goes to the last converted line (earlier ones only when the last
    // one cannot give it without going below zero).
    for (qsizetype k = convertidas.size() - 1; k >= 0 && resto != 0; --k) {
        LineaFactura &l = modelo.linea(convertidas.at(k));
        const qint64 propio = Centavos(l.total);
        // A positive remainder goes whole to the line; a negative one takes at most the line's own
        // cents, and what is left passes to the converted line before it.
        const qint64 paso = resto > 0 ? resto : std::max(resto, -propio);
        l.total = double(propio + paso) / 100.0;
        resto -= paso;
    }

    // Every line, converted or not, gets its unit price and US$ columns derived from its total
    // again.
    for (int i = 0; i < modelo.cantidadLineas(); ++i) {
        LineaFactura &l = modelo.linea(i);
        // A line without units keeps its unit price rather than dividing by zero.
        if (l.unidades != 0.0)
            l.unitario = round7(l.total / l.unidades);
        modelo.recalcularDolares(i);
        if (l.unidades != 0.0)
            l.totalUS = round2(l.unitarioUS * l.unidades);
    }
    modelo.establecerModo(aCIF ? ModoImportes::CIF : ModoImportes::FOB);
    r.realizada = true;
    return r;
}

} // namespace nbx

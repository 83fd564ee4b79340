/*
 * Turns the amounts held by the invoice editor into the values a save writes to `facturas` and
 * `facturas_detalle`, then writes them. OpcionesPrefijo::leer supplies the prefix settings.
 * CalcularImportesGuardado converts the header boxes with ADolares and works out each line's unit
 * and total values. It subtracts the expense share in CIF mode, uses the US$ columns for a foreign
 * currency, and hands any cents difference to the last line. It also applies the prefix rule to
 * three texts and collects the warnings. ColumnasEncabezado and ColumnasLinea map the results to
 * column names, and GuardarImportes updates the rows inside the caller's transaction.
 */
#include "invoices/importes_guardado.h"

#include "app/escritor_filas.h"

#include "app/datos.h"
#include "app/rutinas.h"
#include "invoices/modelo_factura.h"

#include <cmath>

namespace nbx {

namespace {
// These are the column widths ConPrefijo checks the prefixed text against.
constexpr int kLargoCaracteristicas = 750;
constexpr int kLargoMarca = 25;
constexpr int kLargoModelo = 25;

QString ConPrefijo(const QString &texto, const OpcionesPrefijo &p, int largoColumna, const QString &casilla,
                   int linea, QStringList &avisos)
{
    // Only texts shorter than p.largo get the prefix. With largo 5 and prefix "AB", "xyz" becomes
    // "ABxyz", while "abcde" stays as typed. With a largo of 0 or less, nothing is prefixed.
    if (!p.activo || texto.size() >= p.largo)
        return texto;
    const QString con = p.prefijo + texto;
    if (con.size() > largoColumna) {
        avisos.append(
            QStringLiteral("Línea %1: con el prefijo, %2 superaría los %3 caracteres; se guarda como fue "
                           "ingresado.")
                .arg(linea)
                .arg(casilla)
                .arg(largoColumna));
        return texto;
    }
    return con;
}

// An empty text is stored as '' (the columns take no NULL); a null QString would bind as NULL.
QVariant Texto(const QString &t)
{
    return t.isNull() ? QVariant(QStringLiteral("")) : QVariant(t);
}

} // namespace

OpcionesPrefijo OpcionesPrefijo::leer(const QSqlDatabase &db)
{
    OpcionesPrefijo p;
    const QString seccion = QStringLiteral("OpcionesV");
    // Only a value that trims to "1" turns the prefix on; a missing setting reads as "0".
    p.activo = LeerConfiguracion(db, seccion, QStringLiteral("Activapref"), QStringLiteral("0")).trimmed() ==
               QLatin1String("1");
    // The value is capped at 1e6 before truncation, so the int conversion cannot overflow.
    p.largo = int(
        std::trunc(std::min(RealDe(LeerConfiguracion(db, seccion, QStringLiteral("caracterspref"))), 1e6)));
    p.prefijo = LeerConfiguracion(db, seccion, QStringLiteral("descrippref"));
    return p;
}

ImportesGuardado CalcularImportesGuardado(const ModeloFactura &modelo, bool sumasCoinciden,
                                          const OpcionesPrefijo &prefijo)
{
    ImportesGuardado r;
    const EncabezadoFactura &e = modelo.encabezado();
    const bool extranjera = e.extranjera();
    const bool modoCIF = e.modo == ModoImportes::CIF;

    ImportesEncabezado &h = r.encabezado;
    h.modo = int(e.modo);
    h.posOtros = e.posOtros;
    // `chk_cancela` is stored as the text "-1" for checked and "0" for unchecked.
    h.chkCancela = e.calcular ? QStringLiteral("-1") : QStringLiteral("0");
    h.cambio = e.cambio;
    h.fob = ADolares(e.fob, e.cambio);
    h.cif = ADolares(e.cif, e.cambio);
    h.flete = ADolares(e.flete, e.cambio);
    h.seguro = ADolares(e.seguro, e.cambio);
    h.otros = ADolares(e.otros, e.cambio);
    h.valorTransaccion = ADolares(e.valorTransaccion, e.cambio);

    // The header as the lines are measured against: the twins for a foreign currency.
    const double hCIF = extranjera ? e.cifUS : e.cif;
    // The expenses are taken in the same currency as hCIF, so the ratio in the line loop compares
    // like with like.
    const double hGastos = extranjera ? e.fleteUS + e.seguroUS + e.otrosUS : e.gastos();

    // Cents between the header in US$ and the lines, for the last line.
    double ajuste = 0.0;
    // Only lines that count in the totals are summed. For example, a header FOB of US$ 100.00
    // against a line sum of 99.99 gives ajuste 0.01, which goes onto the last grid line.
    if (extranjera && sumasCoinciden) {
        double suma = 0.0;
        for (const LineaFactura &l : modelo.lineas()) {
            if (l.tieneDescripcionYPartida())
                suma += l.totalUS;
        }
        ajuste = round2((modoCIF ? e.cifUS : e.fobUS) - suma);
    }

    const int n = modelo.cantidadLineas();
    r.lineas.reserve(n);
    for (int i = 0; i < n; ++i) {
        const LineaFactura &l = modelo.linea(i);
        ImportesLinea s;
        s.elementos = l.unidades;
        // A factor of 0 is stored as 1.
        s.factor = l.factor == 0.0 ? 1.0 : l.factor;
        s.cantidad = l.cantidad;
        s.cambio = round7(l.unitario);
        s.valor = round2(l.total);

        // Unit value per declared quantity; a quantity of 0 keeps the unit price as it is.
        double w = l.unitario;
        // Example: unit price 10, units 12, quantity 4 and factor 3 give w = 10 × 12 / 4 = 30.
        // With factor 1, or any of the three values at 0, the unit price is kept.
        if (l.factor != 1.0 && l.unitario != 0.0 && l.unidades != 0.0 && l.cantidad != 0.0)
            w = round7(l.unitario * l.unidades / l.cantidad);
        double q = l.total;

        double cif = 0.0, totalCif = 0.0;
        // Example: a header CIF of 1000 with expenses of 100, and a line total of 200, give a
        // share of 0.2 and x = 20, so q = 180. With quantity 4, w drops by 5. A quantity of 0 or
        // less leaves w unreduced.
        if (modoCIF) {
            cif = w;
            totalCif = q;
            // A header CIF of 0 gives the line no share of the expenses.
            const double parte = hCIF > 0.0 ? q / hCIF : 0.0;
            const double x = parte * hGastos;
            q -= x;
            if (l.cantidad > 0.0)
                w -= x / l.cantidad;
        }
        // For a foreign currency, the stored unit and total are the line's US$ columns, so the
        // expense deduction above does not change them. Only the CIF pair is converted.
        if (extranjera) {
            q = l.totalUS;
            w = l.unitarioUS;
            cif = ADolares(cif, e.cambio);
            totalCif = ADolares(totalCif, e.cambio);
            if (i == n - 1 && ajuste != 0.0)
                q += ajuste;
        }
        // Unit values keep 7 decimals and totals keep 2.
        s.unitario = round7(w);
        s.total = round2(q);
        s.cif = round7(cif);
        s.totalCif = round2(totalCif);
        s.valorTransaccion = l.valorTransaccion;
        // For a US$ invoice, both transaction value columns get the same amount.
        s.valorTransaccionDls = extranjera ? l.valorTransaccionUS : l.valorTransaccion;

        // Warnings number the lines from 1, as the grid shows them.
        s.caracteristicas = ConPrefijo(l.caracteristicas, prefijo, kLargoCaracteristicas,
                                       QStringLiteral("Características"), i + 1, r.avisos);
        s.marca = ConPrefijo(l.marca, prefijo, kLargoMarca, QStringLiteral("Marca"), i + 1, r.avisos);
        s.modelo = ConPrefijo(l.modelo, prefijo, kLargoModelo, QStringLiteral("Modelo"), i + 1, r.avisos);
        r.lineas.append(s);
    }
    return r;
}

Fila ColumnasEncabezado(const ImportesEncabezado &h)
{
    return Fila{
        {QStringLiteral("modo"), h.modo},
        {QStringLiteral("pos_otros"), h.posOtros},
        {QStringLiteral("chk_cancela"), Texto(h.chkCancela)},
        {QStringLiteral("cambio"), h.cambio},
        {QStringLiteral("fob"), h.fob},
        {QStringLiteral("cif"), h.cif},
        {QStringLiteral("flete"), h.flete},
        {QStringLiteral("seguro"), h.seguro},
        {QStringLiteral("otros"), h.otros},
        {QStringLiteral("valor_transaccion"), h.valorTransaccion},
    };
}

// The text columns go through Texto, so an empty text is written as '' and never as NULL.
Fila ColumnasLinea(const ImportesLinea &s)
{
    return Fila{
        {QStringLiteral("elementos"), s.elementos},
        {QStringLiteral("factor"), s.factor},
        {QStringLiteral("cantidad"), s.cantidad},
        {QStringLiteral("cambio"), s.cambio},
        {QStringLiteral("valor"), s.valor},
        {QStringLiteral("unitario"), s.unitario},
        {QStringLiteral("total"), s.total},
        {QStringLiteral("cif"), s.cif},
        {QStringLiteral("total_cif"), s.totalCif},
        {QStringLiteral("valor_transaccion"), s.valorTransaccion},
        {QStringLiteral("valor_transaccion_dls"), s.valorTransaccionDls},
        {QStringLiteral("caracteristicas"), Texto(s.caracteristicas)},
        {QStringLiteral("marca"), Texto(s.marca)},
        {QStringLiteral("modelo"), Texto(s.modelo)},
    };
}

Resultado GuardarImportes(const QSqlDatabase &db, qint64 idFactura, const ImportesGuardado &importes)
{
    // A save outside a transaction is refused, so a failed line update can be rolled back together
    // with the header.
    if (!EnTransaccion(db))
        return Resultado::fallo(
            QStringLiteral("Los importes se guardan dentro de la transacción de la factura"),
            QStringLiteral("Guardar(importes)"));
    // The header row is matched by id_factura and each line by id_factura plus id_linea i + 1. The
    // loop stops at the first failed update. Rows numbered beyond the list are not touched.
    Resultado r = ActualizarFila(db, QStringLiteral("facturas"), ColumnasEncabezado(importes.encabezado),
                                 Fila{{QStringLiteral("id_factura"), idFactura}});
    for (qsizetype i = 0; r && i < importes.lineas.size(); ++i)
        r = ActualizarFila(
            db, QStringLiteral("facturas_detalle"), ColumnasLinea(importes.lineas.at(i)),
            Fila{{QStringLiteral("id_factura"), idFactura}, {QStringLiteral("id_linea"), qint64(i + 1)}});
    return r;
}

} // namespace nbx

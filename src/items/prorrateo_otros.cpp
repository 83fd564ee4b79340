/*
 * Spreads an amount over invoice lines in proportion to their totals. The lines are read from a
 * work table, and the new unit and total values are written back to it. ProrrateoOtros ties the
 * steps together. abrir loads the lines into the model and clears the calculated flag. calcular
 * takes a copy of the model's lines, computes on it, and puts it back only on success. trasladar
 * refuses to run until a calculation exists, then writes exactly the lines the model holds.
 * m_tipoBase is read only by esCif.
 */
#include "items/prorrateo_otros.h"

#include "app/datos.h"
#include "app/escritor_filas.h"
#include "app/rutinas.h"

#include <QSqlError>
#include <QSqlQuery>

namespace nbx {

namespace {
double unitarioDe(const LineaProrrateo &l)
{
    // Example: a quantity of 4 and a new total of 110 give 27.5. A quantity of 0 keeps the old
    // unit value, so there is no division by zero.
    return l.cantidad != 0.0 ? round7(l.nuevoTotal / l.cantidad) : l.unitario;
}

// Numbers of the work table, read as text: a thousands separator left in by an older writer
// must not stop the reading.
double numero(const QVariant &v)
{
    // Example: "1,234.50" is read as "1234.50" before RealDe converts it.
    return RealDe(v.toString().remove(u','));
}
} // namespace

Resultado CalcularProrrateo(QList<LineaProrrateo> &lineas, double base, double valor, ModoProrrateo modo)
{
    // The base is tested after rounding to cents, so 0.004 is refused as zero.
    if (round2(base) == 0.0)
        return Resultado::rechazo(
            QStringLiteral("El valor total es cero: no hay base sobre la cual prorratear el valor"));
    if (lineas.isEmpty())
        return Resultado::rechazo(QStringLiteral("No hay líneas en la factura para prorratear el valor"));
    const double signo = modo == ModoProrrateo::Sumar ? 1.0 : -1.0;
    double sumaPartes = 0.0;
    double sumaTotales = 0.0;
    for (LineaProrrateo &l : lineas) {
        // Example: base 300, valor 10, three lines of 100 each. Each share is round2(10 / 300 *
        // 100) = 3.33 and each new total is 103.33, so the shares sum to 9.99 and the totals to
        // 309.99.
        l.prorrateado = round2(valor / base * l.total);
        l.nuevoTotal = round2(l.total + signo * l.prorrateado);
        l.nuevoUnitario = unitarioDe(l);
        sumaPartes += l.prorrateado;
        sumaTotales += l.nuevoTotal;
    }
    // The last line absorbs the rounding. In the example its share becomes round2(3.33 + 0.01) =
    // 3.34.
    LineaProrrateo &ultima = lineas.last();
    ultima.prorrateado = round2(ultima.prorrateado + round2(valor - sumaPartes));
    // The difference is measured against the base, not against the sum of the line totals. Any gap
    // between the two also lands on the last line. In the example, round2(310 - 309.99) = 0.01, so
    // the last line's total becomes 103.34.
    const double diferencia = round2(base + signo * valor - sumaTotales);
    ultima.nuevoTotal = round2(ultima.nuevoTotal + diferencia);
    // The unit value is recomputed from the adjusted total.
    ultima.nuevoUnitario = unitarioDe(ultima);
    return Resultado::exito();
}

Resultado LeerTablaProrrateo(const QSqlDatabase &db, const QString &tabla, QList<LineaProrrateo> &lineas)
{
    // The list is cleared first, so a failed query leaves it empty.
    lineas.clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Ordering by link fixes which line is last, and the last line is the one that takes the
    // rounding in CalcularProrrateo.
    if (!EjecutarConsulta(
            q, QStringLiteral("SELECT link, descripcion, partida, cantidad, unitario, total FROM ") +
                   CitarNombreCalificado(tabla) + QStringLiteral(" ORDER BY link")))
        return Resultado::fallo(q, QStringLiteral("LeerTablaProrrateo"));
    while (q.next()) {
        LineaProrrateo l;
        // The numeric columns go through numero, which strips commas before conversion.
        l.link = q.value(0).toInt();
        l.descripcion = q.value(1).toString();
        l.partida = q.value(2).toString();
        l.cantidad = numero(q.value(3));
        l.unitario = numero(q.value(4));
        l.total = numero(q.value(5));
        lineas.append(l);
    }
    return Resultado::exito();
}

Resultado TrasladarProrrateo(const QSqlDatabase &db, const QString &tabla,
                             const QList<LineaProrrateo> &lineas)
{
    // A failure at BEGIN is reported with the connection's last error text.
    Transaccion tx(db);
    if (!tx.activa())
        return Resultado::fallo(db.lastError().text(), QStringLiteral("TrasladarProrrateo(BEGIN)"));
    for (const LineaProrrateo &l : lineas) {
        // Each line is matched by its link. Only unitariovalor and totalvalor are written, so the
        // share itself is not stored.
        const Resultado r = ActualizarFila(db, tabla,
                                           Fila{{QStringLiteral("unitariovalor"), l.nuevoUnitario},
                                                {QStringLiteral("totalvalor"), l.nuevoTotal}},
                                           Fila{{QStringLiteral("link"), l.link}});
        // The first failed update returns its result, and the commit is never reached.
        if (!r)
            return r;
    }
    if (!tx.commit())
        return Resultado::fallo(tx.error(), QStringLiteral("TrasladarProrrateo(COMMIT)"));
    return Resultado::exito();
}

int ModeloProrrateo::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lineas.size());
}

int ModeloProrrateo::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnasProrrateo;
}

QVariant ModeloProrrateo::data(const QModelIndex &index, int role) const
{
    // The row is checked against the list, so a stale index gives no data.
    if (!index.isValid() || index.row() >= m_lineas.size())
        return {};
    const LineaProrrateo &l = m_lineas.at(index.row());
    // The text columns align left and every number column aligns right.
    if (role == Qt::TextAlignmentRole)
        return index.column() == ColDescripcion || index.column() == ColPartida
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case ColLink:
        return l.link;
    case ColDescripcion:
        return l.descripcion;
    case ColPartida:
        return l.partida;
    case ColCantidad:
        return FormatoDecimales(l.cantidad, 3, 3);
    case ColUnitario:
        return FormatoDecimales(l.unitario, 2, 7);
    case ColTotal:
        return FormatoDecimales(l.total, 2, 2);
    case ColProrrateado:
        return FormatoDecimales(l.prorrateado, 2, 2);
    case ColNuevoTotal:
        return FormatoDecimales(l.nuevoTotal, 2, 2);
    case ColNuevoUnitario:
        return FormatoDecimales(l.nuevoUnitario, 2, 7);
    default:
        return {};
    }
}

QVariant ModeloProrrateo::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char *const titulos[] = {"Nº",
                                          "Descripción",
                                          "Partida",
                                          "Cantidad",
                                          "Unitario",
                                          "Total",
                                          "Valor Prorrateado",
                                          "Nuevo Valor Total",
                                          "Valor Nuevo Unitario"};
    // A section outside the nine captions gives an empty QVariant.
    return section >= 0 && section < ColumnasProrrateo ? QString::fromUtf8(titulos[section]) : QVariant();
}

void ModeloProrrateo::establecerLineas(const QList<LineaProrrateo> &lineas)
{
    beginResetModel();
    m_lineas = lineas;
    endResetModel();
}

ProrrateoOtros::ProrrateoOtros(const QSqlDatabase &db, const QString &tabla, double base, int tipoBase)
    : m_db(db), m_tabla(tabla), m_base(base), m_tipoBase(tipoBase)
{
}

Resultado ProrrateoOtros::abrir()
{
    QList<LineaProrrateo> lineas;
    const Resultado r = LeerTablaProrrateo(m_db, m_tabla, lineas);
    // The model is loaded even when the read failed, so it then shows no lines.
    m_modelo.establecerLineas(lineas);
    // Freshly read lines have no results yet.
    m_calculado = false;
    return r;
}

Resultado ProrrateoOtros::calcular(double valor, ModoProrrateo modo)
{
    // The work is done on a copy. If the calculation is refused, the model and m_calculado stay as
    // they were.
    QList<LineaProrrateo> lineas = m_modelo.lineas();
    const Resultado r = CalcularProrrateo(lineas, m_base, valor, modo);
    if (!r)
        return r;
    m_modelo.establecerLineas(lineas);
    m_calculado = true;
    return r;
}

Resultado ProrrateoOtros::trasladar()
{
    if (!m_calculado)
        return Resultado::rechazo(QStringLiteral("Debe calcular el prorrateo antes de trasladar los datos"));
    // The results written are the ones the model shows.
    return TrasladarProrrateo(m_db, m_tabla, m_modelo.lineas());
}

} // namespace nbx

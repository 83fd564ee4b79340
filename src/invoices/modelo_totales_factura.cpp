/*
 * Presents the invoice model's totals row as a Qt table model with one row and seven columns. No
 * values are stored here: data() and textoTabulado() read m_modelo.totales() through valor() on
 * every call, so the captions in titulos() and the switch in valor() must stay in the same column
 * order. After ModeloFactura adds the totals up again, the owner calls actualizar() so that
 * attached views repaint the row. The referenced ModeloFactura must outlive this model.
 */
#include "invoices/modelo_totales_factura.h"

#include "app/rutinas.h"
#include "invoices/modelo_factura.h"

#include <QStringList>

namespace nbx {

namespace {
// The position of each caption is its column number, and its count sets columnCount, the bounds
// check in data() and the width of the tabulated text.
const QStringList &titulos()
{
    static const QStringList t{QStringLiteral("Valor de Transaccion"),
                               QStringLiteral("FOB"),
                               QStringLiteral("Flete"),
                               QStringLiteral("Seguro"),
                               QStringLiteral("Otros"),
                               QStringLiteral("CIF"),
                               QStringLiteral("DAI")};
    return t;
}
} // namespace

ModeloTotalesFactura::ModeloTotalesFactura(const ModeloFactura &modelo, QObject *parent)
    : QAbstractTableModel(parent), m_modelo(modelo)
{
}

int ModeloTotalesFactura::rowCount(const QModelIndex &padre) const
{
    // The table is flat, so an index that has a parent has no rows.
    return padre.isValid() ? 0 : 1;
}

int ModeloTotalesFactura::columnCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : int(titulos().size());
}

double ModeloTotalesFactura::valor(int columna) const
{
    const TotalesFactura &t = m_modelo.totales();
    switch (columna) {
    case 0:
        return t.valorTransaccion;
    case 1:
        return t.fob;
    case 2:
        return t.flete;
    case 3:
        return t.seguro;
    case 4:
        return t.otros;
    case 5:
        return t.cif;
    case 6:
        return t.dai;
    default:
        return 0.0;
    }
}

QVariant ModeloTotalesFactura::data(const QModelIndex &indice, int rol) const
{
    // This rejects any row other than 0 and any column past the last caption, so valor() never
    // reaches its default case from a view.
    if (!indice.isValid() || indice.row() != 0 || indice.column() >= titulos().size())
        return {};
    if (rol == Qt::DisplayRole)
        return FormatoDecimales(valor(indice.column()), 2, 2);
    if (rol == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ModeloTotalesFactura::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    // Vertical headers and other roles go to the base class.
    if (orientacion == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < titulos().size())
        return titulos().at(seccion);
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
}

QString ModeloTotalesFactura::textoTabulado() const
{
    QStringList valores;
    for (int c = 0; c < titulos().size(); ++c)
        valores.append(FormatoDecimales(valor(c), 2, 2));
    // The caption line and the value line are joined by CR LF, and the cells on each line are
    // joined by tabs.
    return titulos().join(u'\t') + QStringLiteral("\r\n") + valores.join(u'\t');
}

void ModeloTotalesFactura::actualizar()
{
    // This marks the whole row, columns 0 to 6, as changed.
    emit dataChanged(index(0, 0), index(0, int(titulos().size()) - 1));
}

} // namespace nbx

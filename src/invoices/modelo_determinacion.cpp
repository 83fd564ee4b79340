/*
 * Shows positions m_desde to m_hasta, inclusive, of the shared list DeterminacionValor::casillas()
 * as a three-column table of number, label and amount. Only the amount column can be edited.
 * setData parses the text, stores the amount in the shared DeterminacionValor and emits
 * importesCambiados. actualizar repaints the amounts after they change from outside.
 */
#include "invoices/modelo_determinacion.h"

#include "app/rutinas.h"
#include "invoices/determinacion_valor.h"

#include <cmath>

namespace nbx {

ModeloDeterminacion::ModeloDeterminacion(DeterminacionValor &determinacion, int desde, int hasta,
                                         QObject *parent)
    : QAbstractTableModel(parent), m_determinacion(determinacion), m_desde(desde), m_hasta(hasta)
{
}

int ModeloDeterminacion::rowCount(const QModelIndex &padre) const
{
    // The range is inclusive: desde 3 and hasta 7 give 5 rows.
    return padre.isValid() ? 0 : m_hasta - m_desde + 1;
}

int ModeloDeterminacion::columnCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : 3;
}

QVariant ModeloDeterminacion::data(const QModelIndex &indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= rowCount())
        return {};
    const int posicion = m_desde + indice.row();
    // Row 0 is position m_desde in the shared box list.
    const CasillaDeterminacion &c = DeterminacionValor::casillas()[posicion];
    if (rol == Qt::DisplayRole || rol == Qt::EditRole) {
        switch (indice.column()) {
        case 0:
            return c.numero;
        case 1:
            return c.etiqueta;
        default:
            // Amounts always show with exactly 2 decimals.
            return FormatoDecimales(m_determinacion.valor(posicion), 2, 2);
        }
    }
    if (rol == Qt::ToolTipRole && indice.column() == 1)
        return c.etiqueta;
    if (rol == Qt::TextAlignmentRole && indice.column() == 2)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ModeloDeterminacion::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion == Qt::Horizontal && rol == Qt::DisplayRole) {
        switch (seccion) {
        case 0:
            return QStringLiteral("Casilla");
        case 1:
            return QStringLiteral("Base de cálculo");
        case 2:
            return QStringLiteral("Valor");
        default:
            break;
        }
    }
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
}

Qt::ItemFlags ModeloDeterminacion::flags(const QModelIndex &indice) const
{
    if (!indice.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (indice.column() == 2 && !m_soloLectura)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloDeterminacion::setData(const QModelIndex &indice, const QVariant &valor, int rol)
{
    if (!indice.isValid() || rol != Qt::EditRole || !(flags(indice) & Qt::ItemIsEditable))
        return false;
    // Empty text stores 0. Text that does not parse, or parses to infinity or NaN, is refused and
    // the old amount stays.
    const QString texto = valor.toString().trimmed();
    double v = 0.0;
    if (!texto.isEmpty()) {
        bool ok = false;
        v = texto.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return false;
    }
    // The amount is written at the absolute position, not the row.
    m_determinacion.establecerValor(m_desde + indice.row(), v);
    emit dataChanged(indice, indice);
    emit importesCambiados();
    return true;
}

QString ModeloDeterminacion::textoTabulado() const
{
    QStringList lineas;
    // The same texts the grid shows, with a tab between fields and CRLF between boxes.
    for (int p = m_desde; p <= m_hasta; ++p) {
        const CasillaDeterminacion &c = DeterminacionValor::casillas()[p];
        lineas.append(c.numero + u'\t' + c.etiqueta + u'\t' +
                      FormatoDecimales(m_determinacion.valor(p), 2, 2));
    }
    return lineas.join(QStringLiteral("\r\n"));
}

void ModeloDeterminacion::actualizar()
{
    // Only the amount column changes from outside, so only column 2 is repainted.
    emit dataChanged(index(0, 2), index(rowCount() - 1, 2));
}

} // namespace nbx

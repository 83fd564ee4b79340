/*
 * A table model with one editable description per row, stored in m_descripciones. The number
 * column holds no data of its own. Views edit the descriptions through setData, which refuses
 * values over kLargoDescripcion characters and refuses everything when read-only. Rows are
 * inserted and removed individually through the view's row calls, or replaced all at once by
 * establecerDescripciones.
 */
#include "items/modelo_series_adicionales.h"

namespace nbx {

ModeloSeriesAdicionales::ModeloSeriesAdicionales(QObject *parent) : QAbstractTableModel(parent) {}

int ModeloSeriesAdicionales::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_descripciones.size());
}

int ModeloSeriesAdicionales::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NumColumnas;
}

QVariant ModeloSeriesAdicionales::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // "Nº" is drawn by the view from the row: as data it would change under the rows that stay.
    if (index.column() == ColNumero)
        return {};
    // Any column other than the number column returns the row's description, for both display and
    // edit.
    return m_descripciones.at(index.row());
}

bool ModeloSeriesAdicionales::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the description column can be edited, and never while read-only.
    if (role != Qt::EditRole || index.column() != ColDescripcion || m_soloLectura || !index.isValid())
        return false;
    const QString texto = value.toString();
    // There is no truncation: a 51-character text is refused and the old value stays, while
    // exactly 50 characters are accepted.
    if (texto.size() > kLargoDescripcion)
        return false;
    m_descripciones[index.row()] = texto;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant ModeloSeriesAdicionales::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == ColNumero ? QStringLiteral("Nº") : QStringLiteral("Descripción");
}

Qt::ItemFlags ModeloSeriesAdicionales::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == ColDescripcion && !m_soloLectura)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloSeriesAdicionales::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count <= 0 || row < 0 || row > m_descripciones.size())
        return false;
    beginInsertRows(parent, row, row + count - 1);
    // Each new row is an empty description.
    for (int i = 0; i < count; ++i)
        m_descripciones.insert(row, QString());
    endInsertRows();
    // No number refresh is needed, because the view draws the numbers itself.
    return true;
}

bool ModeloSeriesAdicionales::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count <= 0 || row < 0 || row + count > m_descripciones.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_descripciones.remove(row, count);
    endRemoveRows();
    return true;
}

void ModeloSeriesAdicionales::establecerDescripciones(const QStringList &descripciones)
{
    beginResetModel();
    // The list is taken as given, with no length check against kLargoDescripcion.
    m_descripciones = descripciones;
    endResetModel();
}

} // namespace nbx

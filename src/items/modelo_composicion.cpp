/*
 * Serves a three-column table over a list of ElementoComposicion, with rows appended one at a
 * time, replaced all at once, or removed in ranges. The "Línea" column returns no data because its
 * number is the row position drawn by the view, and removeRows signals that column for the rows
 * that moved up. contiene lets callers check whether an element with the same (idTabla, codigo)
 * pair is already listed.
 */
#include "items/modelo_composicion.h"

#include <algorithm>

namespace nbx {

ModeloComposicion::ModeloComposicion(QObject *parent) : QAbstractTableModel(parent) {}

int ModeloComposicion::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_elementos.size());
}

int ModeloComposicion::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NumColumnas;
}

QVariant ModeloComposicion::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const ElementoComposicion &e = m_elementos.at(index.row());
    switch (index.column()) {
    case ColLinea:
        // Drawn by the view from the row: as data it would change under the rows that stay.
        return {};
    case ColTabla:
        // An element without a table name shows its numeric id instead; e.g. idTabla 7 with an
        // empty tabla shows "7".
        return e.tabla.isEmpty() ? QString::number(e.idTabla) : e.tabla;
    case ColDescripcion:
        // Falls back to the code when there is no description.
        return e.descripcion.isEmpty() ? e.codigo : e.descripcion;
    default:
        return {};
    }
}

QVariant ModeloComposicion::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList titulos{QStringLiteral("Línea"), QStringLiteral("Tabla"),
                                     QStringLiteral("Descripción")};
    // value() gives an empty QVariant for a section past the third title instead of failing.
    return titulos.value(section);
}

bool ModeloComposicion::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count <= 0 || row < 0 || row + count > m_elementos.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_elementos.remove(row, count);
    endRemoveRows();
    // Each row from the removed position to the end has moved up by count, so their drawn line
    // numbers are signalled; removing the last rows moves nothing and skips the signal.
    if (row < m_elementos.size())
        emit dataChanged(index(row, ColLinea), index(int(m_elementos.size()) - 1, ColLinea),
                         {Qt::DisplayRole});
    return true;
}

void ModeloComposicion::establecerElementos(const QList<ElementoComposicion> &elementos)
{
    beginResetModel();
    m_elementos = elementos;
    endResetModel();
}

void ModeloComposicion::agregar(const ElementoComposicion &elemento)
{
    const int n = int(m_elementos.size());
    beginInsertRows({}, n, n);
    m_elementos.append(elemento);
    endInsertRows();
}

bool ModeloComposicion::contiene(int idTabla, const QString &codigo) const
{
    return std::any_of(m_elementos.cbegin(), m_elementos.cend(), [&](const ElementoComposicion &e) {
        return e.idTabla == idTabla && e.codigo == codigo;
    });
}

} // namespace nbx

/*
 * Serves a read-only six-column table of item characteristics from a list of FilaMinima rows,
 * taking the third column's text from a separate name map keyed by label code. Every path that
 * adds, replaces, removes or resets rows ends in renumerar, which rewrites each row's numero to
 * its 1-based position and signals only the cells that changed. The display and tooltip roles both
 * come from textos, so any caller of textos gets the same strings the grid shows.
 */
#include "items/modelo_caracteristicas.h"

namespace nbx {

ModeloCaracteristicas::ModeloCaracteristicas(QObject *parent) : QAbstractTableModel(parent) {}

QStringList ModeloCaracteristicas::titulos()
{
    return {QStringLiteral("No."),
            QStringLiteral("Código Catálogo"),
            QStringLiteral("Descripción Catálogo"),
            QStringLiteral("Código Valor"),
            QStringLiteral("Descripción Valor"),
            QStringLiteral("Valor")};
}

int ModeloCaracteristicas::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_filas.size());
}

int ModeloCaracteristicas::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 6;
}

QStringList ModeloCaracteristicas::textos(int fila) const
{
    const FilaMinima &f = m_filas.at(fila);
    // The column order matches titulos; a label code that is not in the name map gives an empty
    // "Descripción Catálogo".
    return {
        QString::number(f.numero), f.etiqueta, m_nombres.value(f.etiqueta), f.valor, f.descripcion, f.texto};
}

QVariant ModeloCaracteristicas::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_filas.size() || index.column() >= 6)
        return {};
    // The tooltip carries the same text as the cell.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return textos(index.row()).at(index.column());
    return {};
}

QVariant ModeloCaracteristicas::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 6)
        return titulos().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ModeloCaracteristicas::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > m_filas.size())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    m_filas.remove(row, count);
    endRemoveRows();
    // Renumbering runs after endRemoveRows so it signals only rows that remain; e.g. removing row
    // 2 of 4 turns numbers 1,3,4 into 1,2,3 and signals two cells.
    renumerar();
    return true;
}

void ModeloCaracteristicas::establecerNombres(const QHash<QString, QString> &nombres)
{
    m_nombres = nombres;
    // Only the third column depends on the names, so only that column is refreshed; with no rows
    // nothing is emitted.
    if (!m_filas.isEmpty())
        emit dataChanged(index(0, 2), index(int(m_filas.size()) - 1, 2));
}

void ModeloCaracteristicas::establecerFilas(const QList<FilaMinima> &filas)
{
    beginResetModel();
    m_filas = filas;
    endResetModel();
    // After the reset, renumerar corrects any incoming numero that differs from its position.
    renumerar();
}

void ModeloCaracteristicas::agregar(const FilaMinima &fila)
{
    const int n = int(m_filas.size());
    beginInsertRows({}, n, n);
    m_filas.append(fila);
    endInsertRows();
    renumerar();
}

void ModeloCaracteristicas::reemplazar(int fila, const FilaMinima &nueva)
{
    if (fila < 0 || fila >= m_filas.size())
        return;
    m_filas[fila] = nueva;
    renumerar();
    emit dataChanged(index(fila, 0), index(fila, 5));
}

void ModeloCaracteristicas::renumerar()
{
    for (int i = 0; i < m_filas.size(); ++i) {
        // Comparing before writing keeps rows whose number is already right from sending
        // dataChanged.
        if (m_filas[i].numero != i + 1) {
            m_filas[i].numero = i + 1;
            emit dataChanged(index(i, 0), index(i, 0));
        }
    }
}

} // namespace nbx

/*
 * A table model over the lines of the supporting-documents grid. It has a check box column plus
 * read-only number, tariff line and description columns. Rows are replaced wholesale by
 * establecerFilas. The check boxes can be changed one at a time by the view through setData, or
 * all at once by marcarSi. marcadas then collects the checked lines in row order.
 */
#include "items/modelo_lineas_documentos.h"

namespace nbx {

ModeloLineasDocumentos::ModeloLineasDocumentos(QObject *parent) : QAbstractTableModel(parent) {}

int ModeloLineasDocumentos::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_filas.size());
}

int ModeloLineasDocumentos::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NumColumnas;
}

QVariant ModeloLineasDocumentos::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Fila &f = m_filas.at(index.row());
    // The check column answers only CheckStateRole and shows no text. The other columns answer
    // only DisplayRole.
    if (index.column() == ColMarca)
        return role == Qt::CheckStateRole ? QVariant(f.marcada ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case ColNumero:
        return f.linea.numero;
    case ColPartida:
        return f.linea.partida;
    case ColDescripcion:
        return f.linea.descripcion;
    default:
        return {};
    }
}

bool ModeloLineasDocumentos::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != ColMarca || !index.isValid())
        return false;
    // Only Qt::Checked counts as checked, so any other state clears the mark.
    m_filas[index.row()].marcada = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

QVariant ModeloLineasDocumentos::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Section 0, above the check boxes, has an empty caption. A section outside the list gets an
    // empty string through value().
    static const QStringList titulos{QString(), QStringLiteral("No. De línea"), QStringLiteral("Partida"),
                                     QStringLiteral("Descripción")};
    return titulos.value(section);
}

Qt::ItemFlags ModeloLineasDocumentos::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the check column can be toggled, and nothing is editable as text.
    if (index.column() == ColMarca)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void ModeloLineasDocumentos::establecerFilas(const QList<Fila> &filas)
{
    beginResetModel();
    // The marcada flags come in with the rows as given.
    m_filas = filas;
    endResetModel();
}

void ModeloLineasDocumentos::marcarSi(const std::function<bool(const Fila &)> &predicado)
{
    for (Fila &f : m_filas)
        f.marcada = predicado(f);
    // A single signal covers the whole check column. It is skipped on an empty grid, where the
    // last row would be -1.
    if (!m_filas.isEmpty())
        emit dataChanged(index(0, ColMarca), index(int(m_filas.size()) - 1, ColMarca), {Qt::CheckStateRole});
}

QList<LineaDocumentos> ModeloLineasDocumentos::marcadas() const
{
    QList<LineaDocumentos> r;
    for (const Fila &f : m_filas) {
        if (f.marcada)
            r.append(f.linea);
    }
    return r;
}

} // namespace nbx

/*
 * A table model over rows of field texts: column 0 shows each row's position + 1, and each column
 * c > 0 shows field c - 1, whose caption is taken from m_titulos. An edit from a view goes through
 * setData, which asks the virtual aceptar hook, stores the result and then calls aceptado. The
 * program's own writes (asignar, establecerFilas, agregarFila) skip those hooks. normalizar pads
 * or cuts every stored row to the caption count. m_nuevas runs alongside m_filas: it is true for
 * rows added by insertRows or agregarFila, and every entry is reset to false when establecerFilas
 * replaces the rows.
 */
#include "items/modelo_grilla_item.h"

namespace nbx {

ModeloGrillaItem::ModeloGrillaItem(const QStringList &titulos, QObject *parent)
    : QAbstractTableModel(parent), m_titulos(titulos)
{
}

int ModeloGrillaItem::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_filas.size());
}

int ModeloGrillaItem::columnCount(const QModelIndex &parent) const
{
    // The extra column is the row number: 3 captions give 4 columns.
    return parent.isValid() ? 0 : int(m_titulos.size()) + 1;
}

QVariant ModeloGrillaItem::data(const QModelIndex &index, int role) const
{
    // The column test uses > rather than >= because columns are shifted by one: with 3 captions,
    // column 3 is field 2 and is still valid.
    if (!index.isValid() || index.row() >= m_filas.size() || index.column() > m_titulos.size())
        return {};
    // A campo of -1 marks the number column.
    const int campo = index.column() - 1;
    switch (role) {
    case Qt::DisplayRole:
        // The number is derived from the position, so row 0 shows "1". Field text goes through
        // mostrar, which subclasses may format.
        return campo < 0 ? QString::number(index.row() + 1) : mostrar(index.row(), campo);
    case Qt::EditRole:
        // An editor starts from the stored text, not from what mostrar shows.
        return campo < 0 ? QString::number(index.row() + 1) : m_filas.at(index.row()).at(campo);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(campo < 0 ? Qt::AlignRight | Qt::AlignVCenter
                                             : alineacion(campo) | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool ModeloGrillaItem::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The number column (0) and a read-only grid refuse every edit.
    if (role != Qt::EditRole || !index.isValid() || index.column() < 1 || index.row() >= m_filas.size() ||
        index.column() > m_titulos.size() || m_soloLectura)
        return false;
    const int campo = index.column() - 1;
    QString v = value.toString();
    // aceptar may rewrite v in place. Whatever it leaves is what gets stored.
    if (!aceptar(index.row(), campo, v))
        return false;
    // dataChanged is emitted only on a real change, but aceptado below runs for every accepted
    // edit, even when the value was unchanged.
    if (m_filas[index.row()][campo] != v) {
        m_filas[index.row()][campo] = v;
        emit dataChanged(index, index);
    }
    aceptado(index.row(), campo);
    return true;
}

QVariant ModeloGrillaItem::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0)
        return QStringLiteral("Nº");
    // Section s shows caption s - 1: with captions {a, b, c}, section 3 shows "c". An out-of-range
    // section gives an empty QVariant.
    return section > 0 && section <= m_titulos.size() ? QVariant(m_titulos.at(section - 1)) : QVariant();
}

Qt::ItemFlags ModeloGrillaItem::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The number column is never editable, whatever the read-only setting.
    if (index.column() > 0 && !m_soloLectura)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloGrillaItem::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row > m_filas.size() || count < 1)
        return false;
    // All count rows go in at the same position. They are identical empty rows, so the order of
    // insertion does not matter, and each one is marked as new.
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i) {
        m_filas.insert(row, normalizar({}));
        m_nuevas.insert(row, true);
    }
    endInsertRows();
    // The numbers of the rows below moved.
    if (row + count < m_filas.size())
        emit dataChanged(index(row + count, 0), index(int(m_filas.size()) - 1, 0));
    return true;
}

bool ModeloGrillaItem::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > m_filas.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_filas.remove(row, count);
    m_nuevas.remove(row, count);
    endRemoveRows();
    // The rows after the gap shift up, so their numbers change: removing 2 rows at row 1 of 5
    // leaves 3 rows, and column 0 of rows 1 and 2 is refreshed.
    if (row < m_filas.size())
        emit dataChanged(index(row, 0), index(int(m_filas.size()) - 1, 0));
    return true;
}

QStringList ModeloGrillaItem::normalizar(const QStringList &valores) const
{
    // Example with 3 captions: {"a"} becomes {"a", "", ""} and {"a", "b", "c", "d"} becomes {"a",
    // "b", "c"}. This keeps the field indexes used elsewhere inside each row.
    if (valores.size() == m_titulos.size())
        return valores;
    QStringList r = valores.mid(0, m_titulos.size());
    while (r.size() < m_titulos.size())
        r.append(QString());
    return r;
}

void ModeloGrillaItem::establecerFilas(const QList<QStringList> &filas)
{
    beginResetModel();
    m_filas.clear();
    m_filas.reserve(filas.size());
    for (const QStringList &f : filas)
        m_filas.append(normalizar(f));
    // Loaded rows never count as new.
    m_nuevas = QList<bool>(m_filas.size(), false);
    endResetModel();
}

void ModeloGrillaItem::agregarFila(const QStringList &valores)
{
    const int n = int(m_filas.size());
    // Appending at the end moves no other row, so no row number needs refreshing.
    beginInsertRows({}, n, n);
    m_filas.append(normalizar(valores));
    m_nuevas.append(true);
    endInsertRows();
}

QString ModeloGrillaItem::valor(int fila, int campo) const
{
    // A field index outside the row yields an empty string through value().
    return fila >= 0 && fila < m_filas.size() ? m_filas.at(fila).value(campo) : QString();
}

void ModeloGrillaItem::asignar(int fila, int campo, const QString &valor)
{
    // This path ignores m_soloLectura and never calls aceptar or aceptado.
    if (fila < 0 || fila >= m_filas.size() || campo < 0 || campo >= m_titulos.size())
        return;
    if (m_filas[fila][campo] == valor)
        return;
    m_filas[fila][campo] = valor;
    // Field campo is shown in column campo + 1.
    const QModelIndex i = index(fila, campo + 1);
    emit dataChanged(i, i);
}

bool ModeloGrillaItem::filaVacia(int fila) const
{
    // A row index out of range gives an empty list, so it counts as empty. Fields that hold only
    // whitespace also count as empty.
    for (const QString &v : m_filas.value(fila)) {
        if (!v.trimmed().isEmpty())
            return false;
    }
    return true;
}

void ModeloGrillaItem::establecerTitulo(int campo, const QString &titulo)
{
    if (campo < 0 || campo >= m_titulos.size() || m_titulos.at(campo) == titulo)
        return;
    m_titulos[campo] = titulo;
    // The caption of field campo is header section campo + 1.
    emit headerDataChanged(Qt::Horizontal, campo + 1, campo + 1);
}

QString ModeloGrillaItem::textoTabulado() const
{
    // The header line starts with the number column's caption, as in headerData.
    QString texto = QStringLiteral("Nº");
    for (const QString &t : m_titulos)
        texto += u'\t' + t;
    texto += QStringLiteral("\r\n");
    for (int f = 0; f < m_filas.size(); ++f) {
        texto += QString::number(f + 1);
        for (int c = 0; c < m_titulos.size(); ++c) {
            // A tab or a line break inside a value would move the columns of the text.
            QString v = mostrar(f, c);
            v.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
            texto += u'\t' + v;
        }
        texto += QStringLiteral("\r\n");
    }
    return texto;
}

// By default every typed value is accepted unchanged.
bool ModeloGrillaItem::aceptar(int, int, QString &)
{
    return true;
}

void ModeloGrillaItem::aceptado(int, int) {}

// By default the stored text is shown as it is.
QString ModeloGrillaItem::mostrar(int fila, int campo) const
{
    return valor(fila, campo);
}

Qt::Alignment ModeloGrillaItem::alineacion(int) const
{
    return Qt::AlignLeft;
}

} // namespace nbx

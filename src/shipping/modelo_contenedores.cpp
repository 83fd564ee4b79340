/*
 * Holds the rows of a container grid as a list of FilaContenedor and shows them through Qt's table
 * model interface. The column layout is fixed once by the mode given to the constructor. m_campos
 * maps each column to a Campo, and the static valor/asignar pair maps a Campo to the matching
 * FilaContenedor member, so data, setData and textoTabulado all read and write through the same
 * switch. Captions come from m_titulos, with an optional mark from m_marcas at the same index;
 * m_campos, m_titulos and m_marcas stay the same length. Edits go through an optional
 * container-number validator and are refused while the model is read-only.
 */
#include "shipping/modelo_contenedores.h"

namespace nbx {

ModeloContenedores::ModeloContenedores(ModoContenedor modo, QObject *parent)
    : QAbstractTableModel(parent), m_modo(modo)
{
    // DUA grids get five columns and DUCA grids seven. The order of m_campos is the column order,
    // and m_titulos must list the captions in that same order because headerData indexes both
    // lists by section.
    if (modo == ModoContenedor::Dua) {
        m_campos = {Campo::Posicion, Campo::Tipo, Campo::Numero, Campo::Entidad, Campo::Marchamo};
        m_titulos = {QStringLiteral("Nº"), QStringLiteral("Tipo de contenedor"),
                     QStringLiteral("Nº de contenedor"), QStringLiteral("Emisor del marchamo"),
                     QStringLiteral("Nº de Marchamo")};
    } else {
        m_campos = {Campo::Posicion, Campo::TipoEquipamiento, Campo::Numero,  Campo::TipoCarga,
                    Campo::Tamanio,  Campo::Entidad,          Campo::Marchamo};
        m_titulos = {QStringLiteral("No."),
                     QStringLiteral("Tipo de Equipamiento"),
                     QStringLiteral("N° de Contenedor"),
                     QStringLiteral("Tipo de Carga"),
                     QStringLiteral("Tamaño de Equipamiento"),
                     QStringLiteral("Emisor del Marchamo"),
                     QStringLiteral("Marchamo")};
    }
    // One mark per column, all empty at first, so establecerMarca and headerData can index
    // m_marcas by any column of m_campos.
    m_marcas.resize(m_campos.size());
}

ModeloContenedores::Campo ModeloContenedores::campo(int columna) const
{
    // An out-of-range column falls back to Posicion. Callers treat Posicion as having no stored
    // value and as not editable, so a bad column reads empty and refuses writes.
    return m_campos.value(columna, Campo::Posicion);
}

int ModeloContenedores::columna(Campo c) const
{
    // Gives -1 for a Campo this mode lacks, e.g. Tipo in a DUCA grid; establecerEnTodas and
    // establecerMarca rely on that to do nothing.
    return int(m_campos.indexOf(c));
}

int ModeloContenedores::rowCount(const QModelIndex &parent) const
{
    // The table is flat: any valid parent has zero children, so views never look for nested rows.
    return parent.isValid() ? 0 : int(m_filas.size());
}

int ModeloContenedores::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_campos.size());
}

QString ModeloContenedores::valor(const FilaContenedor &f, Campo c)
{
    // Posicion has no member in FilaContenedor. The final return covers a value outside the
    // enumerators.
    switch (c) {
    case Campo::Posicion:
        return {};
    case Campo::Tipo:
        return f.tipo;
    case Campo::Numero:
        return f.numero;
    case Campo::Entidad:
        return f.entidad;
    case Campo::Marchamo:
        return f.marchamo;
    case Campo::TipoEquipamiento:
        return f.tipoEquipamiento;
    case Campo::TipoCarga:
        return f.tipoCarga;
    case Campo::Tamanio:
        return f.tamanio;
    }
    return {};
}

void ModeloContenedores::asignar(FilaContenedor &f, Campo c, const QString &v)
{
    switch (c) {
    // Writes to Posicion are dropped, so asignar never changes a row through the number column.
    case Campo::Posicion:
        break;
    case Campo::Tipo:
        f.tipo = v;
        break;
    case Campo::Numero:
        f.numero = v;
        break;
    case Campo::Entidad:
        f.entidad = v;
        break;
    case Campo::Marchamo:
        f.marchamo = v;
        break;
    case Campo::TipoEquipamiento:
        f.tipoEquipamiento = v;
        break;
    case Campo::TipoCarga:
        f.tipoCarga = v;
        break;
    case Campo::Tamanio:
        f.tamanio = v;
        break;
    }
}

QVariant ModeloContenedores::data(const QModelIndex &index, int role) const
{
    // checkIndex rejects indexes of another model, rows or columns out of range, and indexes with
    // a valid parent.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // The row number is drawn by the view from the row itself: as data it would change under
    // the rows that stay when others are inserted or removed.
    return valor(m_filas.at(index.row()), campo(index.column()));
}

bool ModeloContenedores::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || m_soloLectura ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const Campo c = campo(index.column());
    if (c == Campo::Posicion)
        return false;
    // Text is trimmed before it is compared and stored, so "  ABC " and "ABC" count as the same
    // value.
    const QString texto = value.toString().trimmed();
    FilaContenedor &f = m_filas[index.row()];
    // An unchanged value reports success without running the validator or emitting dataChanged, so
    // committing a cell as it already was never shows a refusal.
    if (valor(f, c) == texto)
        return true;
    // The validator runs only for the number column and only for non-empty text, so clearing a
    // number is always accepted. A refusal returns false and leaves the row untouched; the
    // delegate turns that into a new edit of the cell.
    if (c == Campo::Numero && m_validadorNumero && !texto.isEmpty() && !m_validadorNumero(texto))
        return false;
    asignar(f, c, texto);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant ModeloContenedores::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= m_titulos.size())
        return {};
    const QString &marca = m_marcas.at(section);
    // A mark such as "*" gives "* Nº de contenedor"; an empty mark leaves the caption as it is.
    return marca.isEmpty() ? m_titulos.at(section) : marca + u' ' + m_titulos.at(section);
}

Qt::ItemFlags ModeloContenedores::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The number column stays selectable but never editable, and read-only mode removes editing
    // from every column.
    if (!m_soloLectura && campo(index.column()) != Campo::Posicion)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloContenedores::insertRows(int row, int count, const QModelIndex &parent)
{
    // row may equal the row count, which appends at the end; count must be at least 1.
    if (parent.isValid() || row < 0 || row > m_filas.size() || count < 1)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i)
        m_filas.insert(row, FilaContenedor{});
    endInsertRows();
    return true;
}

bool ModeloContenedores::removeRows(int row, int count, const QModelIndex &parent)
{
    // The whole range must lie inside the list, e.g. with 5 rows removeRows(3, 2) succeeds and
    // removeRows(4, 2) fails.
    if (parent.isValid() || row < 0 || count < 1 || row + count > m_filas.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_filas.remove(row, count);
    endRemoveRows();
    return true;
}

void ModeloContenedores::establecerFilas(const QList<FilaContenedor> &filas)
{
    // The whole list is replaced, so this is a reset rather than row signals, and views drop their
    // selection and open editors.
    beginResetModel();
    m_filas = filas;
    endResetModel();
}

void ModeloContenedores::agregarFila(const FilaContenedor &fila)
{
    const int n = int(m_filas.size());
    // Appends through the insert signals rather than a reset, so the view keeps its current cell
    // and selection.
    beginInsertRows({}, n, n);
    m_filas.append(fila);
    endInsertRows();
}

void ModeloContenedores::importar(const QList<FilaContenedor> &filas)
{
    // An empty import still resets a grid of zero to two rows, leaving it empty; only a longer
    // grid ignores it.
    if (m_filas.size() < 3) {
        beginResetModel();
        m_filas = filas;
        endResetModel();
        return;
    }
    if (filas.isEmpty())
        return;
    const int n = int(m_filas.size());
    // E.g. 4 existing rows plus 3 imported ones announce rows 4 to 6.
    beginInsertRows({}, n, n + int(filas.size()) - 1);
    m_filas.append(filas);
    endInsertRows();
}

void ModeloContenedores::establecerEnTodas(Campo c, const QString &v)
{
    const int col = columna(c);
    // Does nothing when this mode has no such column, or when there are no rows, since the
    // last-row index below would then be -1.
    if (col < 0 || m_filas.isEmpty())
        return;
    for (FilaContenedor &f : m_filas)
        asignar(f, c, v);
    // A single dataChanged covers the whole column, from row 0 to the last row.
    emit dataChanged(index(0, col), index(int(m_filas.size()) - 1, col));
}

void ModeloContenedores::establecerMarca(Campo c, const QString &marca)
{
    const int col = columna(c);
    // Unknown columns and unchanged marks emit nothing.
    if (col < 0 || m_marcas.at(col) == marca)
        return;
    m_marcas[col] = marca;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

void ModeloContenedores::quitarMarcas()
{
    for (int i = 0; i < m_marcas.size(); ++i)
        m_marcas[i].clear();
    // Announces every horizontal section at once, even when the marks were already empty.
    emit headerDataChanged(Qt::Horizontal, 0, int(m_marcas.size()) - 1);
}

QString ModeloContenedores::textoTabulado() const
{
    QStringList lineas;
    for (int r = 0; r < m_filas.size(); ++r) {
        QStringList celdas;
        for (Campo c : m_campos) {
            // The number column is written as r + 1 because the model stores no value for it, e.g.
            // the first row gets "1".
            QString v = (c == Campo::Posicion) ? QString::number(r + 1) : valor(m_filas.at(r), c);
            // A tab or a line break inside a cell would shift the columns of the text.
            for (QChar &ch : v) {
                if (ch == u'\t' || ch == u'\r' || ch == u'\n')
                    ch = u' ';
            }
            celdas << v;
        }
        lineas << celdas.join(u'\t');
    }
    // Rows are joined with CRLF and have no trailing line break, e.g. two rows give
    // "row1\r\nrow2".
    return lineas.join(QStringLiteral("\r\n"));
}

} // namespace nbx

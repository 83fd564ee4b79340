/*
 * The grid model for an import format keeps one FilaCampo per field of the structure in m_filas,
 * and m_filaDeId maps a field id to its row. establecerEstructura builds the rows and must run
 * before cargarCampos, which only fills rows whose id the map holds. Every cell is held as text.
 * setData accepts only empty or non-negative whole numbers for Inicio and Final, then recalcular
 * derives Longitud. The delimited flag is read on each call to flags, setData and recalcular, so
 * it governs which cells can be edited.
 */
#include "exchange/modelo_campos_formato.h"

namespace nbx {

ModeloCamposFormato::ModeloCamposFormato(QObject *parent) : QAbstractTableModel(parent) {}

int ModeloCamposFormato::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so child indexes have no rows.
    return parent.isValid() ? 0 : int(m_filas.size());
}

int ModeloCamposFormato::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnasCampos;
}

// Reads the trimmed text as an integer and gives 0 when it does not parse: " 12 " gives 12, while
// "" or "x" give 0.
int ModeloCamposFormato::numero(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

QVariant ModeloCamposFormato::data(const QModelIndex &index, int role) const
{
    // Rows beyond the list give an empty value for every role.
    if (!index.isValid() || index.row() >= m_filas.size())
        return {};
    const FilaCampo &f = m_filas.at(index.row());
    // Alignment is answered for any column before the role check: Dato and Excepciones are
    // left-aligned, the numeric columns right-aligned.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() == ColDato || index.column() == ColExcepciones
                                       ? Qt::AlignLeft | Qt::AlignVCenter
                                       : Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    // Línea is not stored. It is the 1-based row position, so row 0 shows 1.
    case ColLinea:
        return index.row() + 1;
    case ColFila:
        return f.id;
    case ColDato:
        return f.nombre;
    case ColInicio:
        return f.inicio;
    case ColFinal:
        return f.final;
    case ColLongitud:
        return f.longitud;
    case ColExcepciones:
        return f.excepciones;
    default:
        return {};
    }
}

bool ModeloCamposFormato::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Checking flags here means cells that the grid shows as read-only (Línea, Fila, Dato,
    // Longitud, and Final of delimited formats) also refuse writes made from code.
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_filas.size() ||
        !(flags(index) & Qt::ItemIsEditable))
        return false;
    FilaCampo &f = m_filas[index.row()];
    QString texto = value.toString().trimmed();
    // Excepciones keeps the untrimmed text cut to 50 characters. It does not affect Longitud, so
    // only this cell is signalled.
    if (index.column() == ColExcepciones) {
        f.excepciones = value.toString().left(50);
        emit dataChanged(index, index);
        return true;
    }
    // Empty text is accepted and clears the cell. Otherwise the text must parse as an integer of
    // at least 0: "-1" or "3a" are refused and the cell keeps its old value, while "0" is
    // accepted.
    bool ok = texto.isEmpty();
    if (!ok) {
        const int n = texto.toInt(&ok);
        ok = ok && n >= 0;
    }
    if (!ok)
        return false;
    // The else branch can only be Final, because flags leaves Inicio, Final and Excepciones
    // editable and Excepciones returned above.
    if (index.column() == ColInicio) {
        f.inicio = texto;
        // With fixed positions, typing Inicio 5 while Final is empty or 0 also sets Final to 5, so
        // Longitud becomes 1.
        if (!m_delimitado && numero(f.final) == 0 && !texto.isEmpty())
            f.final = texto;
    } else {
        f.final = texto;
    }
    recalcular(index.row());
    // The signal spans Inicio to Longitud because Final and Longitud may have changed along with
    // the edited cell.
    emit dataChanged(this->index(index.row(), ColInicio), this->index(index.row(), ColLongitud));
    return true;
}

// Delimited rows keep Longitud as it is. For fixed rows, Inicio 5 and Final 12 give 8, while
// Inicio 0, or Final 3 with Inicio 5, give 0.
void ModeloCamposFormato::recalcular(int fila)
{
    if (m_delimitado)
        return;
    FilaCampo &f = m_filas[fila];
    const int inicio = numero(f.inicio);
    const int final = numero(f.final);
    f.longitud = QString::number(inicio < 1 || final < inicio ? 0 : final - inicio + 1);
}

QVariant ModeloCamposFormato::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char *const titulos[] = {"Línea", "Fila",     "Dato",       "Inicio",
                                          "Final", "Longitud", "Excepciones"};
    // Sections outside the seven columns give an empty value.
    return section >= 0 && section < ColumnasCampos ? QString::fromUtf8(titulos[section]) : QVariant();
}

Qt::ItemFlags ModeloCamposFormato::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int c = index.column();
    // Inicio and Excepciones are always editable, and Final only with fixed positions.
    if (c == ColInicio || c == ColExcepciones || (c == ColFinal && !m_delimitado))
        f |= Qt::ItemIsEditable;
    return f;
}

// Replaces all rows, dropping any placements. A repeated id gets a second row, but m_filaDeId
// keeps the first one, so filaDe and cargarCampos only reach that first row.
void ModeloCamposFormato::establecerEstructura(const QList<CampoEstructura> &campos)
{
    beginResetModel();
    m_filas.clear();
    m_filaDeId.clear();
    for (const CampoEstructura &c : campos) {
        if (!m_filaDeId.contains(c.id))
            m_filaDeId.insert(c.id, int(m_filas.size()));
        // Only id and name come from the structure. Inicio, Final, Longitud and Excepciones start
        // empty.
        m_filas.append({c.id, c.nombre, {}, {}, {}, {}});
    }
    endResetModel();
}

// The row order stays that of the structure. Stored fields are matched by their field id, the map
// key.
void ModeloCamposFormato::cargarCampos(const QMap<int, CampoFormato> &campos)
{
    beginResetModel();
    for (auto it = campos.cbegin(); it != campos.cend(); ++it) {
        const int fila = filaDe(it.key());
        if (fila < 0)
            continue;
        FilaCampo &f = m_filas[fila];
        f.inicio = QString::number(it->inicio);
        f.longitud = QString::number(it->longitud);
        f.excepciones = it->excepciones;
        // Longitud is taken as stored rather than recomputed. Final is derived from it: inicio 5
        // and longitud 4 give 8, and a longitud below 1 gives Final 0.
        f.final = QString::number(it->longitud >= 1 ? it->inicio + it->longitud - 1 : 0);
    }
    endResetModel();
}

} // namespace nbx

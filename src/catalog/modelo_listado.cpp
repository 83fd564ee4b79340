/*
 * Holds list-window rows compactly and serves them to Qt views. Each FilaListado keeps one string:
 * 2 header characters per cell, which hold that cell's end offset, followed by the concatenated
 * cell texts. Cells are read back as views without copying. ModeloListado keeps the field list,
 * set by establecerCampos (which also drops the rows), and appends, replaces or removes rows
 * between the begin/end notifications Qt views rely on. data() shows each cell as text and sorts
 * it by its field type through SortRole.
 */
#include "catalog/modelo_listado.h"

#include <QDate>
#include <QDateTime>

namespace nbx {

// Maps each character on its own: blanks become underscores and "/" and "." vanish. For example,
// "Nº Fact. / Año" becomes "No_Fact__Ano". Only lowercase accented vowels are folded; any other
// character is kept.
QString NombreColumnaListado(const QString &titulo)
{
    QString n;
    n.reserve(titulo.size());
    for (const QChar c : titulo) {
        switch (c.unicode()) {
        case u' ':
            n += u'_';
            break;
        case u'º':
            n += u'o';
            break;
        case u'/':
        case u'.':
            break;
        case u'á':
            n += u'a';
            break;
        case u'é':
            n += u'e';
            break;
        case u'í':
            n += u'i';
            break;
        case u'ó':
            n += u'o';
            break;
        case u'ú':
            n += u'u';
            break;
        default:
            n += c;
        }
    }
    return n;
}

// ---- FilaListado ----

FilaListado::FilaListado(const QStringList &celdas)
{
    // The total text length is summed first, so iniciar reserves the whole string once and the
    // appends below never reallocate.
    qsizetype total = 0;
    for (const QString &c : celdas)
        total += c.size();
    iniciar(int(celdas.size()), total);
    for (int i = 0; i < celdas.size(); ++i) {
        m_texto += celdas.at(i);
        cerrarCelda(i);
    }
}

void FilaListado::iniciar(int celdas, qsizetype caracteres)
{
    m_celdas = celdas;
    m_texto.clear();
    // Reserves 2 header characters per cell plus all the text, then fills the header with zeros
    // for cerrarCelda to overwrite.
    m_texto.reserve(2 * celdas + caracteres);
    m_texto.fill(QChar(0), 2 * celdas);
}

void FilaListado::cerrarCelda(int i)
{
    // The end offset is counted from the start of the text area. Its 32 bits are split into a high
    // and a low 16-bit character. With cells "ab" and "cde", cell 0 stores 2 and cell 1 stores 5.
    const quint32 fin = quint32(m_texto.size() - 2 * m_celdas);
    m_texto[2 * i] = QChar(char16_t(fin >> 16));
    m_texto[2 * i + 1] = QChar(char16_t(fin & 0xFFFF));
}

QStringView FilaListado::celda(int i) const
{
    // Out-of-range indexes, including on a default-constructed row, give an empty view.
    if (i < 0 || i >= m_celdas)
        return {};
    auto fin = [this](int k) {
        return qsizetype((quint32(m_texto.at(2 * k).unicode()) << 16) | m_texto.at(2 * k + 1).unicode());
    };
    // A cell starts where the previous one ended. With ends 2 and 5, cell 1 spans text offsets 2
    // to 5, which is "cde".
    const qsizetype inicio = i == 0 ? 0 : fin(i - 1);
    return QStringView(m_texto).mid(2 * m_celdas + inicio, fin(i) - inicio);
}

QStringList FilaListado::textos() const
{
    QStringList r;
    r.reserve(m_celdas);
    for (int i = 0; i < m_celdas; ++i)
        r.append(celda(i).toString());
    return r;
}

// ---- ModeloListado ----

ModeloListado::ModeloListado(QObject *parent) : QAbstractTableModel(parent) {}

int ModeloListado::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_filas.size());
}

int ModeloListado::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_campos.size());
}

namespace {
bool esNumero(TipoCampo t)
{
    return t == TipoCampo::Entero || t == TipoCampo::Decimal;
}
} // namespace

QVariant ModeloListado::data(const QModelIndex &index, int role) const
{
    // Guards against stale indexes after a reset or a removal, returning an invalid QVariant.
    if (!index.isValid() || index.row() >= m_filas.size() || index.column() >= m_campos.size())
        return {};
    const QStringView celda = m_filas.at(index.row()).celda(index.column());
    const TipoCampo tipo = m_campos.at(index.column()).tipo;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return celda.toString();
    case Qt::TextAlignmentRole:
        // Whole and decimal numbers align right; every other type aligns left.
        return esNumero(tipo) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                              : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    case SortRole:
        // Dates must be shown as dd/MM/yyyy, and date-times as dd/MM/yyyy HH:mm:ss, to sort by
        // value. Text in any other form parses to an invalid date.
        switch (tipo) {
        case TipoCampo::Entero:
            return celda.toLongLong();
        case TipoCampo::Decimal:
            return celda.toDouble();
        case TipoCampo::Fecha:
            return QDate::fromString(celda.toString(), QStringLiteral("dd/MM/yyyy"));
        case TipoCampo::FechaHora:
            return QDateTime::fromString(celda.toString(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        case TipoCampo::Texto:
            return celda.toString();
        }
        return {};
    default:
        return {};
    }
}

QVariant ModeloListado::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Horizontal captions come from the field names; anything else falls back to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_campos.size())
        return m_campos.at(section).nombre;
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ModeloListado::establecerCampos(const QList<CampoListado> &campos)
{
    // A reset is needed because both the column count and all rows change together.
    beginResetModel();
    m_campos = campos;
    m_filas.clear();
    endResetModel();
}

int ModeloListado::columna(const QString &titulo) const
{
    for (int i = 0; i < m_campos.size(); ++i) {
        // The first field whose caption matches, ignoring case, wins.
        if (m_campos.at(i).nombre.compare(titulo, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void ModeloListado::limpiar()
{
    // An empty model skips the reset, so views are not told about a change that did not happen.
    if (m_filas.isEmpty())
        return;
    beginResetModel();
    m_filas.clear();
    // squeeze releases the row array's capacity, which memoria counts.
    m_filas.squeeze();
    endResetModel();
}

void ModeloListado::agregarFilas(QList<FilaListado> &filas)
{
    if (filas.isEmpty())
        return;
    const int primera = int(m_filas.size());
    // Views are told the exact range first. Three rows added to a model of 10 insert rows 10 to
    // 12.
    beginInsertRows({}, primera, primera + int(filas.size()) - 1);
    for (FilaListado &f : filas)
        m_filas.append(std::move(f));
    endInsertRows();
    // The caller's rows have been moved out, so its list is emptied to leave no moved-from
    // entries.
    filas.clear();
}

void ModeloListado::reemplazarFila(int fila, FilaListado &&valores)
{
    if (fila < 0 || fila >= m_filas.size())
        return;
    m_filas[fila] = std::move(valores);
    // The whole row is reported changed, from column 0 to the last column.
    emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
}

void ModeloListado::quitarFila(int fila)
{
    if (fila < 0 || fila >= m_filas.size())
        return;
    beginRemoveRows({}, fila, fila);
    m_filas.removeAt(fila);
    endRemoveRows();
}

QString ModeloListado::texto(int fila, int columna) const
{
    if (fila < 0 || fila >= m_filas.size())
        return {};
    return m_filas.at(fila).celda(columna).toString();
}

QStringList ModeloListado::textosFila(int fila) const
{
    if (fila < 0 || fila >= m_filas.size())
        return {};
    return m_filas.at(fila).textos();
}

qsizetype ModeloListado::memoria() const
{
    // Counts the row array's capacity plus each row's string capacity, at 2 bytes per character.
    qsizetype total = m_filas.capacity() * qsizetype(sizeof(FilaListado));
    for (const FilaListado &f : m_filas)
        total += f.memoria();
    return total;
}

} // namespace nbx

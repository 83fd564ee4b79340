/*
 * Defines the lookup lists of the program and the model and filter that show them. Each
 * ConfiguracionSelector carries a lambda that builds the SQL text and bound parameters, some of
 * them from a chosen date range. ModeloSelector::cargar runs that query into rows of QVariants,
 * and when editing is on, the model tracks new, changed and removed rows for the caller to save.
 * FiltroSelector sits on top and hides rows by importer, description and invoice text. The column
 * set is fixed by the first successful load, and columns titled with a leading "*", or named
 * id_importador, are hidden from editing.
 */
#include "catalog/selector_listado.h"

#include "app/reporte_html.h"
#include "app/sesion.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace nbx {

namespace {
QString alias(const QString &titulo)
{
    // The alias becomes the field name of the result, so it is both the column header and the
    // title that ModeloSelector::columna and oculta look up.
    return QStringLiteral(" AS ") + CitarIdentificador(titulo);
}

RangoSelector rangoSesion()
{
    // Each end of the session's date range that is not set falls back to today.
    RangoSelector r{Sistema().FechaDesde.date(), Sistema().FechaHasta.date()};
    const QDate hoy = Ahora().date();
    if (!r.desde.isValid())
        r.desde = hoy;
    if (!r.hasta.isValid())
        r.hasta = hoy;
    return r;
}

TipoCampo tipoDe(const QSqlField &f)
{
    // The type comes from the driver's field metadata. Every type not listed, such as QString, is
    // handled as text.
    switch (f.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return TipoCampo::Entero;
    case QMetaType::Double:
    case QMetaType::Float:
        return TipoCampo::Decimal;
    case QMetaType::QDate:
        return TipoCampo::Fecha;
    case QMetaType::QDateTime:
        return TipoCampo::FechaHora;
    default:
        return TipoCampo::Texto;
    }
}
} // namespace

ConfiguracionSelector SelectorPartidasFrecuentes(const QString &codigo, const QString &descripcion)
{
    ConfiguracionSelector c;
    c.titulo = QStringLiteral("Partidas de uso frecuente");
    c.etiqueta = QStringLiteral("partidas");
    c.columnaDescripcion = 0;
    c.tituloClave = QStringLiteral("Partida");
    c.panelFechas = false;
    c.rango = rangoSesion();
    // The range argument is ignored here; with panelFechas off the list has no date filter. Empty
    // codigo or descripcion means no condition on that column, otherwise the match is exact. GROUP
    // BY shows each code and description pair once.
    c.consulta = [codigo, descripcion](const std::optional<RangoSelector> &) {
        ConsultaSelector q;
        q.sql = QStringLiteral("SELECT descripcion") + alias(QStringLiteral("Descripción")) +
                QStringLiteral(", codigo") + alias(QStringLiteral("Partida")) +
                QStringLiteral(" FROM partidas WHERE codigo <> '' AND descripcion <> ''");
        if (!codigo.isEmpty()) {
            q.sql += QStringLiteral(" AND codigo = ?");
            q.parametros.append(codigo);
        }
        if (!descripcion.isEmpty()) {
            q.sql += QStringLiteral(" AND descripcion = ?");
            q.parametros.append(descripcion);
        }
        q.sql += QStringLiteral(" GROUP BY codigo, descripcion ORDER BY descripcion");
        return q;
    };
    return c;
}

ConfiguracionSelector SelectorPartidasImportador(qint64 idImportador)
{
    ConfiguracionSelector c;
    c.titulo = QStringLiteral("Partidas de uso del Cliente");
    c.etiqueta = QStringLiteral("partida_importador");
    c.columnaDescripcion = 0;
    c.tituloClave = QStringLiteral("Partida");
    c.edicion = true;
    c.idImportador = idImportador;
    c.rango = rangoSesion();
    c.consulta = [idImportador](const std::optional<RangoSelector> &rango) {
        ConsultaSelector q;
        q.sql = QStringLiteral("SELECT descripcion") + alias(QStringLiteral("Descripción")) +
                QStringLiteral(", codigo") + alias(QStringLiteral("Partida")) +
                QStringLiteral(", fecha_utilizada") + alias(QStringLiteral("Fecha Utilizada")) +
                QStringLiteral(", id_importador, id") + alias(QStringLiteral("*id")) +
                QStringLiteral(" FROM partida_importador WHERE id_importador = ?");
        q.parametros = {idImportador};
        // With no range chosen, rows of every date are listed.
        if (rango) {
            q.sql += QStringLiteral(" AND fecha_utilizada BETWEEN ? AND ?");
            q.parametros << rango->desde << rango->hasta;
        }
        q.sql += QStringLiteral(" ORDER BY fecha_utilizada, descripcion, id");
        return q;
    };
    return c;
}

ConfiguracionSelector SelectorProductos(qint64 idProveedor, qint64 idImportador)
{
    ConfiguracionSelector c;
    c.titulo = QStringLiteral("Productos por proveedor");
    c.etiqueta = QStringLiteral("productos");
    c.tituloClave = QStringLiteral("Código");
    c.panelFechas = false;
    c.panelDescripcion = true;
    c.rango = rangoSesion();
    c.consulta = [idProveedor, idImportador](const std::optional<RangoSelector> &) {
        ConsultaSelector q;
        q.sql =
            QStringLiteral("SELECT p.codigo") + alias(QStringLiteral("Código")) +
            QStringLiteral(", IFNULL(i.nombre, '')") + alias(QStringLiteral("Importador")) +
            QStringLiteral(", p.partida") + alias(QStringLiteral("Partida")) +
            QStringLiteral(", p.identificacion") + alias(QStringLiteral("Descripción según DUA")) +
            QStringLiteral(", p.descripcion_factura") + alias(QStringLiteral("Descripción según Factura")) +
            QStringLiteral(" FROM productos p LEFT JOIN importadores i ON i.id_importador = p.id_importador"
                           " WHERE 1 = 1");
        if (idProveedor > 0) {
            q.sql += QStringLiteral(" AND p.id_proveedor = ?");
            q.parametros.append(idProveedor);
        }
        if (idImportador > 0) {
            q.sql += QStringLiteral(" AND p.id_importador = ?");
            q.parametros.append(idImportador);
        }
        q.sql += QStringLiteral(" ORDER BY p.codigo");
        return q;
    };
    return c;
}

ConfiguracionSelector SelectorDocumentosEmbarque(const QString &nombreImportador, const RangoSelector &rango)
{
    ConfiguracionSelector c;
    c.titulo = QStringLiteral("Documentos de embarque");
    c.etiqueta = QStringLiteral("importador.bl");
    c.tituloClave = QStringLiteral("*Registro");
    c.filtroImportador = nombreImportador;
    c.rango = rango;
    // The initial range is captured by value, so a call without a chosen range still filters by
    // the dates the selector was opened with.
    c.consulta = [inicial = rango](const std::optional<RangoSelector> &elegido) {
        const RangoSelector r = elegido.value_or(inicial);
        ConsultaSelector q;
        q.sql = QStringLiteral("SELECT b.id_bl") + alias(QStringLiteral("*Registro")) +
                QStringLiteral(", b.numero") + alias(QStringLiteral("Número")) + QStringLiteral(", b.serie") +
                alias(QStringLiteral("Serie")) + QStringLiteral(", b.fecha") +
                alias(QStringLiteral("Fecha")) + QStringLiteral(", b.id_importador") +
                alias(QStringLiteral("*Cód. importador")) + QStringLiteral(", IFNULL(i.nombre, '')") +
                alias(QStringLiteral("Importador/Exportador")) +
                QStringLiteral(" FROM bl b LEFT JOIN importadores i ON i.id_importador = b.id_importador"
                               " WHERE b.fecha BETWEEN ? AND ? ORDER BY b.id_bl DESC, b.fecha DESC");
        q.parametros = {r.desde, r.hasta};
        return q;
    };
    return c;
}

// ---- Model ----

ModeloSelector::ModeloSelector(QObject *parent) : QAbstractTableModel(parent) {}

int ModeloSelector::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invalid root index has rows.
    return parent.isValid() ? 0 : int(m_filas.size());
}

int ModeloSelector::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_campos.size());
}

bool ModeloSelector::oculta(int columna) const
{
    // Indexes outside the columns count as visible.
    if (columna < 0 || columna >= m_campos.size())
        return false;
    const QString &n = m_campos.at(columna).nombre;
    return n.startsWith(u'*') || n.compare(QLatin1String("id_importador"), Qt::CaseInsensitive) == 0;
}

int ModeloSelector::columna(const QString &titulo) const
{
    for (int i = 0; i < m_campos.size(); ++i) {
        // The title comparison ignores case, and the first match wins.
        if (m_campos.at(i).nombre.compare(titulo, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant ModeloSelector::valor(int fila, int columna) const
{
    // Out-of-range indexes give a null QVariant, and so does a column missing from a row, through
    // value().
    if (fila < 0 || fila >= m_filas.size() || columna < 0 || columna >= m_campos.size())
        return {};
    return m_filas.at(fila).valores.value(columna);
}

QString ModeloSelector::texto(int fila, int columna) const
{
    const QVariant v = valor(fila, columna);
    // Null values and invalid columns show as empty text; the column check is needed before
    // m_campos.at.
    if (v.isNull() || columna < 0)
        return {};
    switch (m_campos.at(columna).tipo) {
    case TipoCampo::Decimal:
        // Decimals go through FormatoImporte; integers and text use the plain conversion below.
        return FormatoImporte(v.toDouble());
    case TipoCampo::Fecha:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case TipoCampo::FechaHora:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case TipoCampo::Entero:
    case TipoCampo::Texto:
        break;
    }
    return v.toString();
}

QVariant ModeloSelector::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return texto(index.row(), index.column());
    case Qt::EditRole: {
        const QVariant v = valor(index.row(), index.column());
        // A null date is returned as an invalid QDate, so an editor still receives a QDate rather
        // than an untyped value.
        return m_campos.at(index.column()).tipo == TipoCampo::Fecha && v.isNull() ? QVariant(QDate()) : v;
    }
    case Qt::TextAlignmentRole: {
        const TipoCampo t = m_campos.at(index.column()).tipo;
        if (t == TipoCampo::Entero || t == TipoCampo::Decimal)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    default:
        return {};
    }
}

QVariant ModeloSelector::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_campos.size())
        return m_campos.at(section).nombre;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ModeloSelector::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Cells are editable only when editing is on and the column is not hidden.
    if (m_edicion && index.isValid() && !oculta(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloSelector::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_edicion || role != Qt::EditRole || !index.isValid() || oculta(index.column()))
        return false;
    FilaSelector &f = m_filas[index.row()];
    QVariant v = value;
    // Dates are stored as QDate, and an invalid one as a null value typed as QDate. Text is stored
    // as QString, so a comparison with the loaded value is like with like.
    if (m_campos.at(index.column()).tipo == TipoCampo::Fecha) {
        v = value.toDate();
        if (!value.toDate().isValid())
            v = QVariant(QMetaType(QMetaType::QDate));
    } else if (m_campos.at(index.column()).tipo == TipoCampo::Texto) {
        v = value.toString();
    }
    // Writing the same value counts as success without marking the row changed.
    if (f.valores.value(index.column()) == v)
        return true;
    f.valores[index.column()] = v;
    // Only loaded rows become Cambiada; a Nueva row stays new so the caller inserts it rather than
    // updating it.
    if (f.estado == Estado::Cargada)
        f.estado = Estado::Cambiada;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

bool ModeloSelector::insertRows(int row, int count, const QModelIndex &parent)
{
    if (!m_edicion || parent.isValid() || row < 0 || row > m_filas.size() || count <= 0)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    // All inserted rows are identical, so inserting each at the same position gives the same
    // result as inserting them in order.
    for (int i = 0; i < count; ++i) {
        FilaSelector f;
        f.estado = Estado::Nueva;
        for (const CampoListado &c : m_campos)
            f.valores.append(c.tipo == TipoCampo::Texto ? QVariant(QString()) : QVariant());
        m_filas.insert(row, f);
    }
    endInsertRows();
    return true;
}

bool ModeloSelector::removeRows(int row, int count, const QModelIndex &parent)
{
    if (!m_edicion || parent.isValid() || row < 0 || count <= 0 || row + count > m_filas.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i) {
        const FilaSelector f = m_filas.takeAt(row);
        // Only rows loaded from the database leave an id for deletion, and only when a "*id"
        // column exists; new rows are simply dropped.
        if (f.estado != Estado::Nueva && m_columnaId >= 0)
            m_borradas.append(f.valores.value(m_columnaId).toLongLong());
    }
    endRemoveRows();
    return true;
}

ModeloSelector::Cambios ModeloSelector::cambios() const
{
    Cambios c;
    c.borradas = m_borradas;
    // The indexes refer to the current rows and stay valid only until rows are next inserted,
    // removed or reloaded.
    for (int i = 0; i < m_filas.size(); ++i) {
        if (m_filas.at(i).estado == Estado::Cambiada)
            c.cambiadas.append(i);
        else if (m_filas.at(i).estado == Estado::Nueva)
            c.nuevas.append(i);
    }
    return c;
}

bool ModeloSelector::cargar(const QSqlDatabase &db, const ConsultaSelector &consulta, QStringList *avisos,
                            QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // On a failed query the model keeps its rows and columns and only the error text is returned.
    if (!EjecutarConsulta(q, consulta.sql, consulta.parametros)) {
        if (error)
            *error = TextoError(q);
        return false;
    }
    const QSqlRecord registro = q.record();
    beginResetModel();
    // Columns are taken only from the first load. Later loads keep them even if the result
    // differs, and n limits the reading to columns present in both; the rest stay null.
    if (m_campos.isEmpty()) {
        for (int i = 0; i < registro.count(); ++i) {
            const QSqlField f = registro.field(i);
            m_campos.append({f.name(), tipoDe(f), int(qMax(0, f.length()))});
        }
        m_columnaId = columna(QStringLiteral("*id"));
    }
    m_filas.clear();
    // A reload forgets pending deletions as well as edits.
    m_borradas.clear();
    const int n = int(qMin<qsizetype>(registro.count(), m_campos.size()));
    while (q.next()) {
        FilaSelector fila;
        fila.valores.reserve(m_campos.size());
        for (int i = 0; i < m_campos.size(); ++i) {
            QVariant v = i < n ? q.value(i) : QVariant();
            const CampoListado &c = m_campos.at(i);
            if (!v.isNull()) {
                bool ok = true;
                QString motivo;
                switch (c.tipo) {
                case TipoCampo::Fecha:
                case TipoCampo::FechaHora:
                    // For the two date types the check is that the value converts to a valid date
                    // or date-time.
                    ok = c.tipo == TipoCampo::Fecha ? v.toDate().isValid() : v.toDateTime().isValid();
                    motivo = QStringLiteral("Tipo date o dateTime: ");
                    break;
                case TipoCampo::Decimal:
                    // The conversions only test the value; an integer or decimal that converts is
                    // kept in its original form.
                    v.toDouble(&ok);
                    motivo = QStringLiteral("Tipo Float o Currency: ");
                    break;
                case TipoCampo::Entero:
                    v.toLongLong(&ok);
                    motivo = QStringLiteral("Tipo entero [") + c.nombre + QStringLiteral("]: ");
                    break;
                case TipoCampo::Texto:
                    v = v.toString();
                    break;
                }
                // A value that does not convert is reported in avisos, when given, and stored as
                // null instead of failing the load.
                if (!ok) {
                    if (avisos)
                        avisos->append(motivo + QStringLiteral("no se pudo convertir el valor \"") +
                                       v.toString() + u'"');
                    v = QVariant();
                }
            } else if (c.tipo == TipoCampo::Texto) {
                v = QString();
            }
            fila.valores.append(v);
        }
        m_filas.append(fila);
    }
    endResetModel();
    return true;
}

// ---- Filters ----

FiltroSelector::FiltroSelector(QObject *parent) : QSortFilterProxyModel(parent) {}

void FiltroSelector::filtrarImportador(int columna, const QString &nombre)
{
    // A negative column turns the importer filter off; the name is trimmed before it is compared.
    m_columnaImportador = columna;
    m_importador = nombre.trimmed();
    // invalidateFilter makes the proxy run filterAcceptsRow again for every row.
    invalidateFilter();
}

void FiltroSelector::filtrarDescripcion(const QString &texto)
{
    m_descripcion = texto.trimmed();
    invalidateFilter();
}

void FiltroSelector::filtrarFactura(const QString &texto)
{
    m_factura = texto.trimmed();
    invalidateFilter();
}

bool FiltroSelector::filterAcceptsRow(int fila, const QModelIndex &padre) const
{
    const QAbstractItemModel *m = sourceModel();
    const auto texto = [&](int columna) { return m->index(fila, columna, padre).data().toString(); };
    // The importer must match the whole trimmed cell, ignoring case, while description and invoice
    // only need to be contained in the cell.
    if (!m_importador.isEmpty() && m_columnaImportador >= 0 &&
        texto(m_columnaImportador).trimmed().compare(m_importador, Qt::CaseInsensitive) != 0)
        return false;
    // The description is always searched in the first column of the source model.
    if (!m_descripcion.isEmpty() && !texto(0).contains(m_descripcion, Qt::CaseInsensitive))
        return false;
    // The invoice filter reads column 4, and applies only when the source model has more than four
    // columns.
    if (!m_factura.isEmpty() && m->columnCount(padre) > 4 &&
        !texto(4).contains(m_factura, Qt::CaseInsensitive))
        return false;
    return true;
}

} // namespace nbx

/*
 * Keeps the customs tariff in memory for the browser. CargarArancel reads the sac rows in code
 * order and hands them in batches to ModeloArancel, which appends them to an IndiceArancel holding
 * each line with case-folded copies of its code and description. BusquedaArancel scans that same
 * index in timed slices, re-arming a zero-interval single-shot timer between slices and emitting
 * terminada once per search. A shared index is held by reference, so it must outlive the model and
 * the search.
 */
#include "catalog/arancel.h"

#include "app/datos.h"

#include <QElapsedTimer>
#include <QSqlQuery>

namespace nbx {

QString PlegarTexto(const QString &texto)
{
    // Unicode case folding rather than plain lowering; accents are kept.
    return texto.toCaseFolded();
}

// ---- Index ----

void IndiceArancel::limpiar()
{
    // The three lists are cleared together because buscar reads the folded lists by the same row
    // number as m_lineas.
    m_lineas.clear();
    m_codigos.clear();
    m_descripciones.clear();
}

void IndiceArancel::agregar(const LineaArancel &linea)
{
    m_lineas.append(linea);
    m_codigos.append(PlegarTexto(linea.codigo));
    m_descripciones.append(PlegarTexto(linea.descripcion));
}

int IndiceArancel::filaDe(const QString &codigo) const
{
    // Compares the code as stored, not folded, so it must match exactly.
    for (int i = 0; i < m_lineas.size(); ++i) {
        if (m_lineas.at(i).codigo == codigo)
            return i;
    }
    return -1;
}

Coincidencia IndiceArancel::buscar(const QString &plegado, int desde, int hasta) const
{
    // An empty text finds nothing.
    if (plegado.isEmpty())
        return {};
    hasta = qMin(hasta, filas());
    for (int i = qMax(0, desde); i < hasta; ++i) {
        // The code is checked before the description, so a row matching in both reports column 0.
        if (m_codigos.at(i).contains(plegado))
            return {i, 0};
        if (m_descripciones.at(i).contains(plegado))
            return {i, 1};
    }
    return {};
}

// ---- Search in slices ----

BusquedaArancel::BusquedaArancel(const IndiceArancel &indice, QObject *parent)
    : QObject(parent), m_indice(indice)
{
    m_temporizador.setSingleShot(true);
    m_temporizador.setInterval(0);
    connect(&m_temporizador, &QTimer::timeout, this, &BusquedaArancel::tramo);
}

void BusquedaArancel::establecerTramo(int filas, int milisegundos)
{
    // Both limits stay at least 1, so a slice always checks a row and always ends.
    m_filasTramo = qMax(1, filas);
    m_msTramo = qMax(1, milisegundos);
}

void BusquedaArancel::cancelar()
{
    // Clearing m_activa also voids a timeout already queued, since tramo then returns at once.
    m_temporizador.stop();
    m_activa = false;
}

void BusquedaArancel::iniciar(const QString &texto, ModoBusqueda modo, int actual)
{
    cancelar();
    m_texto = texto;
    m_plegado = PlegarTexto(texto);
    const int n = m_indice.filas();
    // Example with 1000 rows and actual 10: the first pass covers rows 11 to 999 and the second
    // rows 0 to 10, so the focused row is looked at last.
    if (modo == ModoBusqueda::Siguiente && actual >= 0) {
        m_siguiente = qMin(actual + 1, n);
        m_segundaVuelta = true;
        m_finSegunda = qMin(actual + 1, n);
    } else {
        m_siguiente = 0;
        m_segundaVuelta = false;
        m_finSegunda = 0;
    }
    m_hasta = n;
    m_activa = true;
    // The first slice runs at once: on an office tariff it is usually the whole search.
    tramo();
}

void BusquedaArancel::tramo()
{
    if (!m_activa)
        return;
    QElapsedTimer reloj;
    reloj.start();
    // Steps of at most 256 rows keep the clock checked often even when the row budget is
    // unbounded.
    constexpr int kPaso = 256;
    int revisadas = 0;
    for (;;) {
        if (m_siguiente >= m_hasta) {
            if (!m_segundaVuelta)
                break;
            // Nothing to the end: once more from the top, up to where this search started.
            m_segundaVuelta = false;
            m_siguiente = 0;
            m_hasta = m_finSegunda;
            continue;
        }
        const int fin = qMin(m_hasta, m_siguiente + qMin(kPaso, m_filasTramo - revisadas));
        const Coincidencia c = m_indice.buscar(m_plegado, m_siguiente, fin);
        revisadas += fin - m_siguiente;
        m_siguiente = fin;
        if (c.encontrada()) {
            m_activa = false;
            emit terminada(m_texto, c);
            return;
        }
        // The budget is checked only after a whole step, so a slice may overrun m_msTramo by one
        // step.
        if (revisadas >= m_filasTramo || reloj.elapsed() >= m_msTramo) {
            // Rows left in this pass or a wrap-around still due: yield to the event loop and go on
            // in the next timeout.
            if (m_siguiente < m_hasta || m_segundaVuelta) {
                m_temporizador.start();
                return;
            }
            break;
        }
    }
    m_activa = false;
    emit terminada(m_texto, {});
}

// ---- Model ----

ModeloArancel::ModeloArancel(QObject *parent) : QAbstractTableModel(parent), m_indice(m_propio) {}

ModeloArancel::ModeloArancel(IndiceArancel &indice, QObject *parent)
    : QAbstractTableModel(parent), m_indice(indice)
{
}

int ModeloArancel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_indice.filas();
}

int ModeloArancel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ModeloArancel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_indice.filas())
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const LineaArancel &l = m_indice.linea(index.row());
    return index.column() == 0 ? l.codigo : l.descripcion;
}

QVariant ModeloArancel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == 0 ? QStringLiteral("Código") : QStringLiteral("Descripción");
}

void ModeloArancel::agregar(const QList<LineaArancel> &lineas)
{
    // An empty batch is skipped because beginInsertRows needs last >= first.
    if (lineas.isEmpty())
        return;
    const int n = m_indice.filas();
    // Example: with 500 rows listed and 234 new, rows 500 to 733 are announced before the index
    // grows.
    beginInsertRows({}, n, n + int(lineas.size()) - 1);
    for (const LineaArancel &l : lineas)
        m_indice.agregar(l);
    endInsertRows();
}

void ModeloArancel::limpiar()
{
    beginResetModel();
    m_indice.limpiar();
    endResetModel();
}

bool CargarArancel(const QSqlDatabase &db, ModeloArancel &modelo, const std::function<void(int)> &avance,
                   QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT codigo, descripcion FROM sac ORDER BY codigo"))) {
        if (error)
            *error = TextoError(q);
        return false;
    }
    // Rows reach the grid a few hundred at a time: one insertion per row would cost more than the
    // reading itself.
    QList<LineaArancel> lote;
    lote.reserve(500);
    int total = 0;
    while (q.next()) {
        lote.append({q.value(0).toString(), q.value(1).toString()});
        ++total;
        // 500 is a multiple of 25, so every batch but the last holds exactly 500 rows. With 1234
        // rows the batches hold 500, 500 and 234, and avance gets 25, 50 … 1225, then 1234.
        if (total % 25 == 0) {
            if (lote.size() >= 500) {
                modelo.agregar(lote);
                lote.clear();
            }
            if (avance)
                avance(total);
        }
    }
    // Flushes the remainder; agregar ignores it when empty.
    modelo.agregar(lote);
    if (avance)
        avance(total);
    return true;
}

} // namespace nbx

/*
 * Presents the lines of a ModeloFactura as a Qt table. textoCelda builds each cell's text from the
 * line's fields. The item columns show counts looked up by line id in the shared ConteosItems. The
 * two flag columns answer only through the check-state role. An edit passes the column's flags,
 * role and length rules, then goes to ModeloFactura::editarCelda; after it the row is repainted
 * and totalesCambiados and celdaEditada are emitted. Insertion and removal wrap the ModeloFactura
 * change in begin/end calls, so views see the new row count at the right moment. The marks affect
 * only the header captions.
 */
#include "invoices/modelo_detalle_factura.h"

#include "app/rutinas.h"
#include "invoices/marcas_factura.h"
#include "invoices/modelo_factura.h"

#include <algorithm>

namespace nbx {

namespace {

// Shorthand for FormatoDecimales with a column's minimum and maximum decimals: weights use 3 and
// 3, unit prices 2 to 7, amounts 2 and 2.
QString formato(double v, int minimo, int maximo)
{
    return FormatoDecimales(v, minimo, maximo);
}

// A tab or a line break inside a cell would shift the columns of the text.
QString sinSeparadores(QString t)
{
    // Most cells have none: they are returned without a copy.
    const auto separador = [](QChar c) { return c == u'\t' || c == u'\r' || c == u'\n'; };
    // The scan comes first, so a cell without separators is handed back untouched.
    if (std::none_of(t.cbegin(), t.cend(), separador))
        return t;
    // Each tab, CR or LF becomes one space, so the text keeps its length: "a\tb" becomes "a b".
    for (QChar &c : t) {
        if (separador(c))
            c = u' ';
    }
    return t;
}

} // namespace

// Holds references only, so the ModeloFactura and the item counts must outlive this model. Views
// learn of changes to either only through the notify functions below.
ModeloDetalleFactura::ModeloDetalleFactura(ModeloFactura &modelo, const ConteosItems &conteos,
                                           QObject *parent)
    : QAbstractTableModel(parent), m_modelo(modelo), m_conteos(conteos)
{
}

// A flat table: a valid parent has no children, and the rows follow the invoice's line count
// directly.
int ModeloDetalleFactura::rowCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : m_modelo.cantidadLineas();
}

int ModeloDetalleFactura::columnCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : int(ColumnasDetalle);
}

// Maps each of the eight item columns to the scratch table its counts come from. Any other column
// gives an empty string, which esColumnaDeItems uses as its test.
QString ModeloDetalleFactura::tablaDeColumna(int columna)
{
    switch (columna) {
    case ColVehiculos:
        return QLatin1String(kTablaVehiculos);
    case ColComposicion:
        return QLatin1String(kTablaComposicion);
    case ColMaquinaria:
        return QLatin1String(kTablaMaquinaria);
    case ColAeronaves:
        return QLatin1String(kTablaAeronaves);
    case ColEmbarcaciones:
        return QLatin1String(kTablaEmbarcaciones);
    case ColNombreComercial:
        return QLatin1String(kTablaNombreComercial);
    case ColCaracteristicasDVA:
        return QLatin1String(kTablaCaracteristicas);
    case ColSeriesAdicionales:
        return QLatin1String(kTablaAdicionales);
    default:
        return {};
    }
}

// An empty name is never matched. Without that check it would equal the empty result of column 0
// (a non-item column) and return 0 instead of -1.
int ModeloDetalleFactura::columnaDeTabla(const QString &tabla)
{
    for (int c = 0; c < ColumnasDetalle; ++c) {
        if (!tabla.isEmpty() && tablaDeColumna(c) == tabla)
            return c;
    }
    return -1;
}

bool ModeloDetalleFactura::esColumnaDeItems(int columna)
{
    return !tablaDeColumna(columna).isEmpty();
}

bool ModeloDetalleFactura::esColumnaCasilla(int columna)
{
    return columna == ColUsaTLC || columna == ColRevisada;
}

// setData applies these limits by truncation: a 30-character Marca keeps its first 25. Unlisted
// columns return 0 and are not cut.
int ModeloDetalleFactura::largoMaximo(int columna)
{
    switch (columna) {
    case ColDescripcion:
        return 200;
    case ColCaracteristicas:
        return 750;
    case ColMarca:
    case ColModelo:
    case ColDecPrecedente:
        return 25;
    case ColCodFabrica:
        return 100;
    case ColPartida:
        return 10;
    default:
        return 0;
    }
}

// A line without a positive id counts as 0. Nombre comercial shows only whether data exist. The
// DVA characteristics column shows "0" for a line with no rows until marcarVentanaCerrada records
// its id, then blank. The other item columns show the count, or blank for zero.
QString ModeloDetalleFactura::textoConteo(int fila, int columna) const
{
    const int id = std::as_const(m_modelo).linea(fila).id;
    const QString tabla = tablaDeColumna(columna);
    const int n = id > 0 ? m_conteos.value(tabla).value(id) : 0;
    if (columna == ColNombreComercial)
        return n > 0 ? QStringLiteral("Datos Ingresados") : QStringLiteral("Sin datos");
    if (columna == ColCaracteristicasDVA && n == 0)
        return m_caracteristicasVistas.contains(id) ? QString() : QStringLiteral("0");
    return n > 0 ? QString::number(n) : QString();
}

// Rows out of range give an empty string. Id and inciso are blank when zero. The two flag columns
// give "-1" or "0", the same text editarCelda parses back as checked or unchecked.
QString ModeloDetalleFactura::textoCelda(int fila, int columna) const
{
    if (fila < 0 || fila >= m_modelo.cantidadLineas())
        return {};
    // Read through the const model: a line list shared with a save's request is not copied.
    const LineaFactura &l = std::as_const(m_modelo).linea(fila);
    if (esColumnaDeItems(columna))
        return textoConteo(fila, columna);
    switch (columna) {
    case ColNumero:
        // The 1-based position. textoTabulado uses this text, while data() gives views only
        // kRolPosicion for this column.
        return QString::number(fila + 1);
    case ColUnidades:
    case ColPesoBruto:
    case ColPesoNeto:
        return formato(l.valor(columna).toDouble(), 3, 3);
    case ColFactor:
        return formato(l.factor, 2, 4);
    case ColCantidad:
    case ColBultos:
        return formato(l.valor(columna).toDouble(), 2, 3);
    case ColUnitario:
        return formato(l.unitario, 2, 7);
    case ColTotal:
    case ColUnitarioUS:
    case ColTotalUS:
    case ColTasa:
    case ColMontoDocumento:
    case ColValorTransaccion:
    case ColValorTransaccionUS:
        return formato(l.valor(columna).toDouble(), 2, 2);
    case ColID:
        return l.id > 0 ? QString::number(l.id) : QString();
    case ColInciso:
        return l.inciso != 0 ? QString::number(l.inciso) : QString();
    case ColFechaPrecedente:
        return l.fechaPrecedente.isValid() ? l.fechaPrecedente.toString(QStringLiteral("dd/MM/yyyy"))
                                           : QString();
    case ColUsaTLC:
        return l.usaTLC ? QStringLiteral("-1") : QStringLiteral("0");
    case ColRevisada:
        return l.revisada ? QStringLiteral("-1") : QStringLiteral("0");
    case ColLineaEcomex:
        // This column's text is always empty in the grid and in textoTabulado.
        return {};
    default:
        return l.valor(columna).toString();
    }
}

// The number and flag columns are answered before the general switch. The number column gives only
// its position and right alignment. The flag columns give only their check state, so they draw no
// "-1" or "0" text.
QVariant ModeloDetalleFactura::data(const QModelIndex &indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= m_modelo.cantidadLineas() || indice.column() >= ColumnasDetalle)
        return {};
    const int columna = indice.column();
    if (columna == ColNumero) {
        if (rol == kRolPosicion)
            return indice.row() + 1;
        if (rol == Qt::TextAlignmentRole)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    if (esColumnaCasilla(columna)) {
        if (rol == Qt::CheckStateRole) {
            const LineaFactura &l = m_modelo.linea(indice.row());
            return (columna == ColUsaTLC ? l.usaTLC : l.revisada) ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    }
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return textoCelda(indice.row(), columna);
    case Qt::TextAlignmentRole:
        // Numbers, item counts and ids are right-aligned; text columns keep the view's default
        // alignment.
        if (LineaFactura::esColumnaNumerica(columna) || esColumnaDeItems(columna) || columna == ColNumero ||
            columna == ColID)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant ModeloDetalleFactura::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    // Only horizontal display captions are replaced, by the caption with its regime mark; every
    // other request falls back to the base class.
    if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole || seccion < 0 || seccion >= ColumnasDetalle)
        return QAbstractTableModel::headerData(seccion, orientacion, rol);
    return TituloMarcado(seccion, m_marcas);
}

void ModeloDetalleFactura::establecerMarcas(const QMap<int, QString> &marcas)
{
    // An equal map is ignored, so rereading the same regime does not repaint the header. Otherwise
    // every horizontal section is announced as changed.
    if (marcas == m_marcas)
        return;
    m_marcas = marcas;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnasDetalle - 1);
}

Qt::ItemFlags ModeloDetalleFactura::flags(const QModelIndex &indice) const
{
    if (!indice.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int c = indice.column();
    // Editable only when the model is writable and the column holds line data. The id and the
    // three dollar columns are excluded because ModeloFactura derives them. The two flag columns
    // are checkable instead of editable.
    if (m_soloLectura || !LineaFactura::esColumnaDeDatos(c) || c == ColID || c == ColUnitarioUS ||
        c == ColTotalUS || c == ColValorTransaccionUS)
        return f;
    if (esColumnaCasilla(c))
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

bool ModeloDetalleFactura::setData(const QModelIndex &indice, const QVariant &valor, int rol)
{
    if (!indice.isValid() || indice.row() >= m_modelo.cantidadLineas() || m_soloLectura)
        return false;
    const int fila = indice.row();
    const int columna = indice.column();
    // Goes through flags, so read-only mode and the derived columns are refused the same way here
    // as in the view.
    if (!(flags(indice) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    QString texto;
    if (esColumnaCasilla(columna)) {
        if (rol != Qt::CheckStateRole)
            return false;
        // A check state becomes the "-1" / "0" text that editarCelda reads for the flag columns.
        texto = valor.toInt() == Qt::Checked ? QStringLiteral("-1") : QStringLiteral("0");
    } else {
        if (rol != Qt::EditRole)
            return false;
        texto = valor.toString();
        if (columna == ColPartida) {
            // A tariff line is a code of exactly 10 characters; anything else is cleared.
            texto = texto.trimmed();
            // " 0101210000 " trims to 10 characters and is kept; "01012100" becomes empty.
            if (texto.size() != 10)
                texto.clear();
        }
        // Runs after the Partida rule, whose limit is also 10, so a valid code is never cut.
        if (const int largo = largoMaximo(columna); largo > 0 && texto.size() > largo)
            texto.truncate(largo);
    }
    // ModeloFactura can still refuse, after warning the user (bad number, net weight above gross,
    // overflowing quantity or total); then nothing is emitted.
    if (!m_modelo.editarCelda(fila, columna, texto))
        return false;
    // The whole row is repainted because one edit can change derived cells of the same line
    // (quantity, total, unit price, dollar values).
    emit dataChanged(index(fila, 0), index(fila, ColumnasDetalle - 1));
    emit totalesCambiados();
    emit celdaEditada(fila, columna);
    return true;
}

void ModeloDetalleFactura::establecerSoloLectura(bool soloLectura)
{
    // Emits nothing; views read the new state through flags() the next time they ask.
    m_soloLectura = soloLectura;
}

QString ModeloDetalleFactura::textoTabulado() const
{
    // Built from textoCelda, not data(), so the number column holds its position and the flag
    // columns hold "-1" or "0". Rows are joined with CRLF.
    QStringList lineas;
    lineas.reserve(m_modelo.cantidadLineas());
    for (int f = 0; f < m_modelo.cantidadLineas(); ++f) {
        QStringList celdas;
        celdas.reserve(ColumnasDetalle);
        for (int c = 0; c < ColumnasDetalle; ++c)
            celdas.append(sinSeparadores(textoCelda(f, c)));
        lineas.append(celdas.join(u'\t'));
    }
    return lineas.join(QStringLiteral("\r\n"));
}

void ModeloDetalleFactura::reiniciar()
{
    // Clears the record of closed characteristics windows, so lines show "0" again for an empty
    // characteristics table, then asks listeners to recompute totals.
    beginResetModel();
    m_caracteristicasVistas.clear();
    endResetModel();
    emit totalesCambiados();
}

void ModeloDetalleFactura::insertarLinea(int fila, const LineaFactura &linea)
{
    // Out-of-range positions are clamped: -3 inserts at the top, and any row past the end appends.
    fila = qBound(0, fila, m_modelo.cantidadLineas());
    beginInsertRows({}, fila, fila);
    // Appending uses agregarLinea. Inserting elsewhere rebuilds the list through establecerLineas.
    // Both recompute the totals before endInsertRows.
    if (fila == m_modelo.cantidadLineas()) {
        m_modelo.agregarLinea(linea);
    } else {
        QList<LineaFactura> lineas = m_modelo.lineas();
        lineas.insert(fila, linea);
        m_modelo.establecerLineas(std::move(lineas));
    }
    endInsertRows();
    // The position column of the lines below changed.
    emit totalesCambiados();
}

void ModeloDetalleFactura::quitarLinea(int fila)
{
    if (fila < 0 || fila >= m_modelo.cantidadLineas())
        return;
    beginRemoveRows({}, fila, fila);
    m_modelo.eliminarLinea(fila);
    endRemoveRows();
    // Rows from the removed index down moved up by one, so their cells are repainted; nothing is
    // repainted when the last row was removed.
    if (fila < m_modelo.cantidadLineas())
        emit dataChanged(index(fila, 0), index(m_modelo.cantidadLineas() - 1, ColumnasDetalle - 1));
    emit totalesCambiados();
}

void ModeloDetalleFactura::lineasCambiadas(int desde, int hasta)
{
    // Clamped to existing rows: (-1, 99) with 5 lines repaints rows 0 to 4. An empty or inverted
    // range repaints nothing, but totalesCambiados is still emitted.
    desde = qMax(0, desde);
    hasta = qMin(hasta, m_modelo.cantidadLineas() - 1);
    if (desde <= hasta)
        emit dataChanged(index(desde, 0), index(hasta, ColumnasDetalle - 1));
    emit totalesCambiados();
}

void ModeloDetalleFactura::conteosCambiados(const QString &tabla)
{
    if (m_modelo.cantidadLineas() == 0)
        return;
    // Repaints only the item column of the given table. A name that matches no item column, such
    // as the empty default, repaints every column.
    const int columna = columnaDeTabla(tabla);
    const int desde = columna >= 0 ? columna : 0;
    const int hasta = columna >= 0 ? columna : ColumnasDetalle - 1;
    emit dataChanged(index(0, desde), index(m_modelo.cantidadLineas() - 1, hasta));
}

void ModeloDetalleFactura::marcarVentanaCerrada(const QString &tabla, int idLinea)
{
    // Only the characteristics table is recorded. The id stays in the set until reiniciar and
    // turns that line's zero count blank in textoConteo.
    if (tabla == QLatin1String(kTablaCaracteristicas))
        m_caracteristicasVistas.insert(idLinea);
}

} // namespace nbx

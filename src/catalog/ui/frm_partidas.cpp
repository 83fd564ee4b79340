/*
 * A modal list picker built around a ModeloSelector wrapped by a FiltroSelector proxy, which is
 * the model the table view actually shows. Cargar fills the model from the configured query for an
 * optional date range, lays the columns out once from the saved layout file, reapplies the
 * importer filter and refreshes the row count. Choosing a row by button, double-click or Enter
 * stores the key text, and the description text when configured, in m_elegida, writes the date
 * range to the ini and accepts. Editar and Buscando switch the model's edit flag on and off;
 * Borrar and Guardar write the importer's rows through AlmacenPartidasUtilizadas and then reload
 * with the last loaded range, m_rango.
 */
#include "catalog/ui/frm_partidas.h"

#include "app/prompts.h"
#include "app/sesion.h"
#include "catalog/disposicion_columnas.h"
#include "catalog/partidas_utilizadas.h"
#include "catalog/ui/frm_partida_importador.h"
#include "catalog/ui/frm_producto.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace nbx {

namespace {
// Every configuration shares this one file; each keeps its own section, "Listado." followed by the
// configuration's etiqueta.
QString archivoDisposicion()
{
    return Sistema().RutaAplicacion + QStringLiteral("CFGLSTAF.INI");
}

// Builds the date edit used for both range bounds, with a popup calendar and a day/month/year
// display.
QDateEdit *caja(const QDate &fecha, QWidget *padre)
{
    auto *d = new QDateEdit(fecha, padre);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}
} // namespace

// Only builds widgets and connections; no rows exist until Cargar is called.
TfrmPartidas::TfrmPartidas(const ConfiguracionSelector &configuracion, QWidget *parent)
    : QDialog(parent), m_config(configuracion)
{
    setWindowTitle(m_config.titulo);
    resize(780, 520);
    // The view is given the proxy, not this model, so any view index must go through mapToSource
    // before its row is used with m_modelo, and back through mapFromSource.
    m_modelo = new ModeloSelector(this);
    m_filtro = new FiltroSelector(this);
    m_filtro->setSourceModel(m_modelo);

    // Importer filter.
    m_panelImportador = new QWidget(this);
    auto *filaImportador = new QHBoxLayout(m_panelImportador);
    filaImportador->setContentsMargins(0, 0, 0, 0);
    auto *nombreImportador =
        new QLabel(QStringLiteral("Importador/Exportador: ") + m_config.filtroImportador, m_panelImportador);
    auto *mostrarTodo = new QPushButton(QStringLiteral("&Mostrar todo"), m_panelImportador);
    filaImportador->addWidget(nombreImportador, 1);
    filaImportador->addWidget(mostrarTodo);
    m_panelImportador->setVisible(!m_config.filtroImportador.isEmpty());

    // Description filters.
    m_panelDescripcion = new QWidget(this);
    auto *filaDescripcion = new QHBoxLayout(m_panelDescripcion);
    filaDescripcion->setContentsMargins(0, 0, 0, 0);
    m_textoDescripcion = new QLineEdit(m_panelDescripcion);
    m_textoFactura = new QLineEdit(m_panelDescripcion);
    auto *filtrarDescripcion = new QPushButton(QStringLiteral("Filtrar"), m_panelDescripcion);
    auto *filtrarFactura = new QPushButton(QStringLiteral("Filtrar"), m_panelDescripcion);
    filaDescripcion->addWidget(new QLabel(QStringLiteral("Buscar Descripción  :"), m_panelDescripcion));
    filaDescripcion->addWidget(m_textoDescripcion, 1);
    filaDescripcion->addWidget(filtrarDescripcion);
    filaDescripcion->addWidget(
        new QLabel(QStringLiteral("Buscar Descripción segun Factura :"), m_panelDescripcion));
    filaDescripcion->addWidget(m_textoFactura, 1);
    filaDescripcion->addWidget(filtrarFactura);
    m_panelDescripcion->setVisible(m_config.panelDescripcion);

    // Dates.
    m_panelFechas = new QWidget(this);
    auto *filaFechas = new QHBoxLayout(m_panelFechas);
    filaFechas->setContentsMargins(0, 0, 0, 0);
    // Both edits start from the configuration's range; rangoElegido reads them back for Filtrar,
    // Recargar and the ini.
    m_desde = caja(m_config.rango.desde, m_panelFechas);
    m_hasta = caja(m_config.rango.hasta, m_panelFechas);
    auto *filtrarFechas = new QPushButton(QStringLiteral("Filtrar"), m_panelFechas);
    filaFechas->addWidget(new QLabel(QStringLiteral("Fecha Inicial"), m_panelFechas));
    filaFechas->addWidget(m_desde);
    filaFechas->addWidget(new QLabel(QStringLiteral("Fecha Final"), m_panelFechas));
    filaFechas->addWidget(m_hasta);
    filaFechas->addWidget(filtrarFechas);
    filaFechas->addStretch(1);
    m_panelFechas->setVisible(m_config.panelFechas);

    m_vista = new QTableView(this);
    m_vista->setModel(m_filtro);
    m_vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_vista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_vista->verticalHeader()->hide();
    // Lets eventFilter turn Enter on the table into a selection.
    m_vista->installEventFilter(this);

    // The commands that edit the importer's rows.
    m_panelEdicion = new QWidget(this);
    auto *filaEdicion = new QHBoxLayout(m_panelEdicion);
    filaEdicion->setContentsMargins(0, 0, 0, 0);
    auto *recargar = new QPushButton(QStringLiteral("Recargar"), m_panelEdicion);
    auto *editar = new QPushButton(QStringLiteral("Editar"), m_panelEdicion);
    auto *buscando = new QPushButton(QStringLiteral("Buscando"), m_panelEdicion);
    auto *borrar = new QPushButton(QStringLiteral("Borrar"), m_panelEdicion);
    auto *guardar = new QPushButton(QStringLiteral("&Guardar"), m_panelEdicion);
    m_agregarFila = new QPushButton(QStringLiteral("+"), m_panelEdicion);
    m_agregarFila->setToolTip(QStringLiteral("Agregar fila"));
    // Stays disabled until Editar puts the model into edit mode.
    m_agregarFila->setEnabled(false);
    for (QPushButton *b : {recargar, editar, buscando, m_agregarFila, borrar, guardar})
        filaEdicion->addWidget(b);
    filaEdicion->addStretch(1);
    m_panelEdicion->setVisible(m_config.edicion);

    m_estado = new QLabel(this);
    m_estado->setFrameShape(QFrame::StyledPanel);
    auto *seleccionar = new QPushButton(QStringLiteral("&Seleccionar"), this);
    m_productos = new QPushButton(QStringLiteral("Productos"), this);
    m_partidaImportador = new QPushButton(QStringLiteral("Partida x Importador"), this);
    auto *pie = new QHBoxLayout;
    pie->addWidget(m_estado, 1);
    pie->addWidget(m_productos);
    pie->addWidget(m_partidaImportador);
    pie->addWidget(seleccionar);
    // With autoDefault off, no button becomes a default that Return would press, so the table's
    // event filter decides what Enter does.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(m_panelImportador);
    raiz->addWidget(m_panelDescripcion);
    raiz->addWidget(m_panelFechas);
    raiz->addWidget(m_panelEdicion);
    raiz->addWidget(m_vista, 1);
    raiz->addLayout(pie);

    connect(seleccionar, &QPushButton::clicked, this, &TfrmPartidas::BotonSeleccionarClick);
    // In edit mode a double-click starts editing the cell instead of choosing the row.
    connect(m_vista, &QTableView::doubleClicked, this, [this] {
        if (!m_modelo->edicion())
            BotonSeleccionarClick();
    });
    connect(mostrarTodo, &QPushButton::clicked, this, &TfrmPartidas::BotonMostrarTodoClick);
    connect(filtrarDescripcion, &QPushButton::clicked, this, &TfrmPartidas::BotonFiltrarDescripcionClick);
    connect(filtrarFactura, &QPushButton::clicked, this, &TfrmPartidas::BotonFiltrarFacturaClick);
    connect(filtrarFechas, &QPushButton::clicked, this, &TfrmPartidas::BotonFiltrarFechasClick);
    connect(m_productos, &QPushButton::clicked, this, &TfrmPartidas::BotonProductosClick);
    connect(m_partidaImportador, &QPushButton::clicked, this, &TfrmPartidas::BotonPartidaImportadorClick);
    connect(recargar, &QPushButton::clicked, this, &TfrmPartidas::BotonRecargarClick);
    connect(editar, &QPushButton::clicked, this, &TfrmPartidas::BotonEditarClick);
    connect(buscando, &QPushButton::clicked, this, &TfrmPartidas::BotonBuscandoClick);
    connect(borrar, &QPushButton::clicked, this, &TfrmPartidas::BotonBorrarClick);
    connect(guardar, &QPushButton::clicked, this, &TfrmPartidas::BotonGuardarClick);
    connect(m_agregarFila, &QPushButton::clicked, this, &TfrmPartidas::BotonAgregarFilaClick);
}

TfrmPartidas::~TfrmPartidas() = default;

// Returns false without any message when no query is configured, and false after an error message
// when the load fails. On success the model's warnings are listed after the table is ready. The
// range is kept in m_rango so reloads after product, delete or save actions use the loaded range,
// not whatever is now in the date edits.
bool TfrmPartidas::Cargar(const std::optional<RangoSelector> &rango)
{
    if (!m_config.consulta)
        return false;
    m_rango = rango;
    CursorOcupado ocupado;
    QStringList avisos;
    QString error;
    if (!m_modelo->cargar(ConexionDocumentos(), m_config.consulta(rango), &avisos, &error)) {
        prompts().mensaje(windowTitle(), QStringLiteral("Ocurrio un error: \n") + error, Icono::Error);
        return false;
    }
    // Columns are laid out only after the first successful load, so later reloads keep the user's
    // widths, order and hidden columns.
    if (!m_columnasListas)
        prepararColumnas();
    // The proxy's importer filter is set again after every load.
    aplicarFiltroImportador();
    mostrarCuenta();
    if (!avisos.isEmpty())
        prompts().mostrarLista({windowTitle(), avisos, true, {}, 0});
    // qMax guards a missing key column (-1): the first row is then selected at column 0.
    if (m_filtro->rowCount() > 0)
        m_vista->setCurrentIndex(m_filtro->index(0, qMax(0, m_columnaClave)));
    return true;
}

// Default widths are 80 px for non-text fields and largo times the width of 'X' for text, bounded
// to 40..300. For example, with largo 20 and an 8 px 'X' the width is 160, and largo 50 gives 400,
// cut to 300. Saved entries then override by display name. Names no longer present are skipped, a
// width is applied only if positive, and visibility only for columns the model does not hide
// itself.
void TfrmPartidas::prepararColumnas()
{
    m_columnasListas = true;
    const QList<CampoListado> &campos = m_modelo->campos();
    // -1 when the configured title is not a column; BotonSeleccionarClick then never chooses
    // anything.
    m_columnaClave = m_modelo->columna(m_config.tituloClave);
    const int ancho = m_vista->fontMetrics().horizontalAdvance(u'X');
    QStringList nombres;
    for (int i = 0; i < campos.size(); ++i) {
        const CampoListado &c = campos.at(i);
        int w = 80;
        if (c.tipo == TipoCampo::Texto)
            w = qBound(40, c.largo * ancho, 300);
        m_vista->setColumnWidth(i, w);
        m_vista->setColumnHidden(i, m_modelo->oculta(i));
        nombres.append(NombreColumnaListado(c.nombre));
    }
    const QList<DisposicionColumna> d =
        LeerDisposicion(archivoDisposicion(), QStringLiteral("Listado.") + m_config.etiqueta, nombres);
    for (const DisposicionColumna &c : d) {
        const int i = int(nombres.indexOf(c.nombre));
        if (i < 0)
            continue;
        if (c.ancho > 0)
            m_vista->setColumnWidth(i, c.ancho);
        if (!m_modelo->oculta(i))
            m_vista->setColumnHidden(i, !c.visible);
        // The saved position is a visual index, so the section is moved from its current visual
        // place; positions at or beyond the field count are ignored.
        const int desde = m_vista->horizontalHeader()->visualIndex(i);
        if (c.posicion < campos.size() && desde != c.posicion)
            m_vista->horizontalHeader()->moveSection(desde, c.posicion);
    }
}

// Writes one entry per field: name, visual position, width and visibility. Nothing is written
// unless the columns were laid out, so a dialog whose load never succeeded leaves the saved layout
// alone.
void TfrmPartidas::guardarDisposicion()
{
    if (!m_columnasListas)
        return;
    QList<DisposicionColumna> d;
    const QList<CampoListado> &campos = m_modelo->campos();
    for (int i = 0; i < campos.size(); ++i)
        d.append({NombreColumnaListado(campos.at(i).nombre), m_vista->horizontalHeader()->visualIndex(i),
                  m_vista->columnWidth(i), !m_vista->isColumnHidden(i)});
    GuardarDisposicion(archivoDisposicion(), QStringLiteral("Listado.") + m_config.etiqueta, d);
}

// done runs for both accept and reject, so the layout is saved however the dialog closes.
void TfrmPartidas::done(int resultado)
{
    guardarDisposicion();
    QDialog::done(resultado);
}

void TfrmPartidas::mostrarCuenta()
{
    m_estado->setText(QStringLiteral(" %1 Registros en el listado").arg(m_filtro->rowCount()));
}

// The importer column is found by its header title; without a configured importer the proxy is
// left unfiltered.
void TfrmPartidas::aplicarFiltroImportador()
{
    if (m_config.filtroImportador.isEmpty())
        return;
    m_filtro->filtrarImportador(m_modelo->columna(QStringLiteral("Importador/Exportador")),
                                m_config.filtroImportador);
}

RangoSelector TfrmPartidas::rangoElegido() const
{
    return {m_desde->date(), m_hasta->date()};
}

// Return and Enter on the table choose the current row only outside edit mode; in edit mode they
// reach the view and its editors.
bool TfrmPartidas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_vista && evento->type() == QEvent::KeyPress && !m_modelo->edicion()) {
        const auto *k = static_cast<QKeyEvent *>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            BotonSeleccionarClick();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Nothing happens without a current row or a key column. The model is read at the source row
// because the view's row counts filtered rows. The date edits are written to the ini in ISO format
// even when the date panel is hidden, and only then is the dialog accepted.
void TfrmPartidas::BotonSeleccionarClick()
{
    const QModelIndex i = m_vista->currentIndex();
    if (!i.isValid() || m_columnaClave < 0)
        return;
    const int fila = m_filtro->mapToSource(i).row();
    FilaElegida e;
    e.clave = m_modelo->texto(fila, m_columnaClave);
    if (m_config.columnaDescripcion >= 0)
        e.descripcion = m_modelo->texto(fila, m_config.columnaDescripcion);
    m_elegida = e;
    const RangoSelector r = rangoElegido();
    Ini().escribir(QStringLiteral("fechas"), QStringLiteral("bldesde"), r.desde.toString(Qt::ISODate));
    Ini().escribir(QStringLiteral("fechas"), QStringLiteral("blhasta"), r.hasta.toString(Qt::ISODate));
    accept();
}

void TfrmPartidas::BotonMostrarTodoClick()
{
    // Column -1 with empty text turns the importer filter off.
    m_filtro->filtrarImportador(-1, QString());
    const int c = m_modelo->columna(QStringLiteral("Importador/Exportador"));
    // If the importer column was hidden, it is shown and the dialog is widened by that column's
    // width so the others keep their room.
    if (c >= 0 && m_vista->isColumnHidden(c)) {
        m_vista->setColumnHidden(c, false);
        resize(width() + m_vista->columnWidth(c), height());
    }
    m_panelImportador->hide();
    mostrarCuenta();
}

void TfrmPartidas::BotonFiltrarDescripcionClick()
{
    m_filtro->filtrarDescripcion(m_textoDescripcion->text());
    mostrarCuenta();
}

void TfrmPartidas::BotonFiltrarFacturaClick()
{
    m_filtro->filtrarFactura(m_textoFactura->text());
    mostrarCuenta();
}

void TfrmPartidas::BotonFiltrarFechasClick()
{
    // Reloads from the query with the edited dates; Recargar does the same.
    Cargar(rangoElegido());
}

void TfrmPartidas::BotonRecargarClick()
{
    Cargar(rangoElegido());
}

void TfrmPartidas::BotonProductosClick()
{
    // Opens the product window with an empty key and nuevo true, then reloads with the last loaded
    // range so a new product can appear.
    AbrirProducto(this, {}, true);
    Cargar(m_rango);
}

void TfrmPartidas::BotonPartidaImportadorClick()
{
    // Only the partida_importador list shows the rows that window edits, so only that list reloads
    // afterwards.
    AbrirPartidaUtilizada(this, DuenioPartida::Importador, true, QString(), m_config.idImportador, 0);
    if (m_config.etiqueta == QLatin1String("partida_importador"))
        Cargar(m_rango);
}

void TfrmPartidas::BotonEditarClick()
{
    // Editing is switched on in the model and in the view's triggers together; Buscando undoes
    // both.
    m_modelo->establecerEdicion(true);
    m_vista->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    m_agregarFila->setEnabled(true);
}

void TfrmPartidas::BotonBuscandoClick()
{
    m_modelo->establecerEdicion(false);
    m_vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_agregarFila->setEnabled(false);
}

// The new row is appended at the end of the source model with today's date in "Fecha Utilizada"
// when that column exists. The view then moves to its first cell through the proxy mapping and
// opens an editor there.
void TfrmPartidas::BotonAgregarFilaClick()
{
    if (!m_modelo->edicion())
        return;
    const int n = m_modelo->rowCount();
    m_modelo->insertRows(n, 1);
    const int fecha = m_modelo->columna(QStringLiteral("Fecha Utilizada"));
    if (fecha >= 0)
        m_modelo->setData(m_modelo->index(n, fecha), Ahora().date());
    const QModelIndex i = m_filtro->mapFromSource(m_modelo->index(n, 0));
    m_vista->setCurrentIndex(i);
    m_vista->edit(i);
    mostrarCuenta();
}

// A row whose "*id" value is null, or a list without an "*id" column, was only added in the grid.
// It is removed from the model alone, with edit mode switched on for the removal and then put back
// as it was. A saved row is deleted by passing its id as the only deletion to guardarCambios, and
// the list is reloaded.
void TfrmPartidas::BotonBorrarClick()
{
    const QModelIndex i = m_vista->currentIndex();
    if (!i.isValid())
        return;
    const int fila = m_filtro->mapToSource(i).row();
    const int columnaId = m_modelo->columna(QStringLiteral("*id"));
    const QVariant id = m_modelo->valor(fila, columnaId);
    if (columnaId < 0 || id.isNull()) {
        // A row added in the grid and never saved.
        const bool edicion = m_modelo->edicion();
        m_modelo->establecerEdicion(true);
        m_modelo->removeRows(fila, 1);
        m_modelo->establecerEdicion(edicion);
        mostrarCuenta();
        return;
    }
    const Resultado r = AlmacenPartidasUtilizadas(DuenioPartida::Importador)
                            .guardarCambios(m_config.idImportador, {id.toLongLong()}, {}, {});
    if (!r) {
        prompts().mensaje(windowTitle(), QStringLiteral("Ocurrio un error: \n") + r.mensaje, Icono::Error);
        return;
    }
    Cargar(m_rango);
}

// Does nothing when the model reports no pending changes. Changed and new rows are read by column
// title and checked. If any check fails, all errors are listed and nothing is written, so the grid
// keeps its edits. Otherwise deletions, changes and additions go in one guardarCambios call and
// the list is reloaded.
void TfrmPartidas::BotonGuardarClick()
{
    const ModeloSelector::Cambios c = m_modelo->cambios();
    if (c.vacio())
        return;
    const int cDescripcion = m_modelo->columna(QStringLiteral("Descripción"));
    const int cPartida = m_modelo->columna(QStringLiteral("Partida"));
    const int cFecha = m_modelo->columna(QStringLiteral("Fecha Utilizada"));
    const int cId = m_modelo->columna(QStringLiteral("*id"));
    const auto leer = [&](int fila) {
        PartidaUtilizada p;
        p.id = m_modelo->valor(fila, cId).toLongLong();
        p.codigo = m_modelo->valor(fila, cPartida).toString().trimmed();
        p.descripcion = m_modelo->valor(fila, cDescripcion).toString().trimmed();
        p.fecha = m_modelo->valor(fila, cFecha).toDate();
        return p;
    };
    QList<PartidaUtilizada> cambiadas, nuevas;
    QStringList errores;
    // Row numbers are model rows counted from 1; model row 2 is reported as "Fila 3".
    const auto revisar = [&](const PartidaUtilizada &p, int fila) {
        if (p.codigo.size() != kLargoPartida || p.descripcion.isEmpty())
            errores.append(QStringLiteral("Fila %1: la partida debe tener 10 caracteres y una descripción.")
                               .arg(fila + 1));
    };
    for (const int f : c.cambiadas) {
        const PartidaUtilizada p = leer(f);
        revisar(p, f);
        cambiadas.append(p);
    }
    for (const int f : c.nuevas) {
        PartidaUtilizada p = leer(f);
        if (p.codigo.isEmpty() && p.descripcion.isEmpty())
            continue; // an empty row the user appended and left
        revisar(p, f);
        // A new row without a valid date is saved with today's date.
        if (!p.fecha.isValid())
            p.fecha = Ahora().date();
        nuevas.append(p);
    }
    if (!errores.isEmpty()) {
        prompts().mostrarLista({windowTitle(), errores, true, {}, 0});
        return;
    }
    const Resultado r = AlmacenPartidasUtilizadas(DuenioPartida::Importador)
                            .guardarCambios(m_config.idImportador, c.borradas, cambiadas, nuevas);
    if (!r) {
        prompts().mensaje(windowTitle(), QStringLiteral("Ocurrio un error: \n") + r.mensaje, Icono::Error);
        return;
    }
    Cargar(m_rango);
}

} // namespace nbx

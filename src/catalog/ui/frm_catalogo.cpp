/*
 * Shows a database list in a main window: a loader fills a list model in row batches, a sort proxy
 * sits between the model and the grid, and a toolbar, a date panel and an information panel act on
 * the focused row. Every load goes through cargar, which disables the commands, turns the close
 * button into a stop button and restores both afterwards. Full reloads, single-row reloads and
 * appended rows differ only in the condition, the clearing flag and the target row they pass. Row
 * numbers passed between methods are source-model rows, mapped through the proxy only at the grid.
 */
#include "catalog/ui/frm_catalogo.h"

#include "app/datos.h"
#include "app/errores.h"
#include "app/inicio_sesion.h"
#include "app/prompts.h"
#include "app/rutinas.h"
#include "app/sesion.h"
#include "app/ui/ventanas.h"
#include "catalog/cargador_listado.h"
#include "catalog/disposicion_columnas.h"
#include "catalog/eliminacion_listado.h"
#include "catalog/exportacion_listado.h"
#include "catalog/filtro_carga.h"
#include "catalog/modelo_listado.h"
#include "catalog/resumen_listado.h"
#include "catalog/ui/frm_agregar.h"
#include "catalog/ui/frm_busqueda.h"
#include "catalog/ui/frm_busqueda_especial.h"
#include "catalog/ui/registro_listados.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace nbx {

namespace {
// The close action shows kDetener while a load runs, because BotonCerrarClick then stops the load
// instead of closing the window.
const QString kCerrar = QStringLiteral("&Cerrar");
const QString kDetener = QStringLiteral("D&etener");

// A single file under the program's base path holds the toolbar state that guardarBarras writes
// and aplicarVisual reads.
QString archivoBarras()
{
    return RutaBasePrograma() + QStringLiteral("menufa");
}

// Pictures of the extra buttons by the index the lists give them.
QIcon iconoAdicional(QStyle *estilo, int imagen)
{
    // Only images 6 to 9 have their own picture; any other index falls back to the plain file
    // icon.
    switch (imagen) {
    case 6:
        return estilo->standardIcon(QStyle::SP_ArrowDown);
    case 7:
        return estilo->standardIcon(QStyle::SP_FileDialogContentsView);
    case 8:
        return estilo->standardIcon(QStyle::SP_FileLinkIcon);
    case 9:
        return estilo->standardIcon(QStyle::SP_FileDialogDetailedView);
    default:
        return estilo->standardIcon(QStyle::SP_FileIcon);
    }
}
} // namespace

TfrmCatalogo::TfrmCatalogo(const ConfiguracionListado &configuracion, QWidget *parent)
    : QMainWindow(parent), m_config(configuracion)
{
    // An invalid connection in the configuration is replaced with the documents connection before
    // the loader is built from it.
    if (!m_config.conexion.isValid())
        m_config.conexion = ConexionDocumentos();
    // With neither a query nor a query builder, the list reads the whole table named in the
    // configuration.
    if (m_config.consulta.vacia() && !m_config.construirConsulta)
        m_config.consulta = ConsultaListado::DesdeTexto(
            QStringLiteral("SELECT * FROM ") + CitarNombreCalificado(m_config.tabla) + QStringLiteral(" |"));
    // When the configuration gives no column titles, the titles for the add and edit dialog are
    // taken from the table itself.
    if (m_config.titulosColumnas.isEmpty() && !m_config.tabla.isEmpty())
        m_config.titulosColumnas = ColumnasDeTabla(m_config.tabla, false);
    // m_consulta is the query that actually runs; recargarTodo replaces it whenever a builder is
    // configured.
    m_consulta = m_config.consulta;

    setObjectName(QStringLiteral("TfrmCatalogo"));
    setWindowTitle(QStringLiteral(" Catálogo"));
    m_cargador = std::make_unique<CargadorListado>(m_config.conexion);

    m_modelo = new ModeloListado(this);
    m_orden = new QSortFilterProxyModel(this);
    m_orden->setSourceModel(m_modelo);
    m_orden->setSortRole(ModeloListado::SortRole);
    // With dynamic sorting off, the proxy keeps its order while batches are appended or rows are
    // replaced. Rows are re-sorted only by a header click.
    m_orden->setDynamicSortFilter(false);

    auto *central = new QWidget(this);
    auto *capa = new QVBoxLayout(central);
    capa->setContentsMargins(2, 2, 2, 2);
    crearPanelFechas();
    capa->addWidget(m_panelFechas);

    m_vista = new QTableView(central);
    m_vista->setObjectName(QStringLiteral("cxGrid"));
    m_vista->setModel(m_orden);
    m_vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_vista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_vista->setAlternatingRowColors(true);
    // The view's own sorting stays off so that the header lambda below decides the order and can
    // ignore clicks during a load.
    m_vista->setSortingEnabled(false);
    m_vista->setWordWrap(false);
    m_vista->verticalHeader()->setVisible(false);
    m_vista->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_vista->verticalHeader()->setDefaultSectionSize(m_vista->fontMetrics().height() + 6);
    m_vista->horizontalHeader()->setSectionsMovable(true);
    m_vista->horizontalHeader()->setHighlightSections(false);
    m_vista->horizontalHeader()->setSortIndicatorShown(true);
    m_vista->setContextMenuPolicy(Qt::CustomContextMenu);
    m_vista->installEventFilter(this);
    connect(m_vista->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
        if (Cargando())
            return;
        // A click on the column already sorted ascending turns it descending; any other click
        // sorts ascending. Example: clicking column 2 three times gives ascending, then
        // descending, then ascending.
        const Qt::SortOrder orden =
            (m_orden->sortColumn() == columna && m_orden->sortOrder() == Qt::AscendingOrder)
                ? Qt::DescendingOrder
                : Qt::AscendingOrder;
        m_orden->sort(columna, orden);
        m_vista->horizontalHeader()->setSortIndicator(columna, orden);
    });
    connect(m_vista, &QTableView::doubleClicked, this, [this] {
        // Double-click edits only where the list shows the edit button and has rows.
        if (m_config.muestra(BotonListado::Editar) && m_modelo->rowCount() > 0)
            BotonEditarClick();
    });
    connect(m_vista, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Vista preliminar..."), this, &TfrmCatalogo::VistaPreliminar);
        menu.exec(m_vista->viewport()->mapToGlobal(p));
    });

    m_info = new QTextBrowser(central);
    m_info->setObjectName(QStringLiteral("PanelInformacion"));
    m_info->setOpenLinks(false);
    m_info->setMinimumHeight(60);

    m_division = new QSplitter(Qt::Vertical, central);
    m_division->addWidget(m_vista);
    m_division->addWidget(m_info);
    m_division->setStretchFactor(0, 1);
    m_division->setStretchFactor(1, 0);
    m_division->setSizes({600, 130});
    capa->addWidget(m_division, 1);
    setCentralWidget(central);

    m_cuenta = new QLabel(this);
    statusBar()->addWidget(m_cuenta);

    // This is connected after setModel because the view's selection model exists only once a model
    // is set. Every change of focused row redraws the summary panel.
    connect(m_vista->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { actualizarResumen(); });

    crearBarra();
    m_info->setVisible(m_config.panelInformacion);
    m_panelFechas->setVisible(m_config.panelFechas);
}

TfrmCatalogo::~TfrmCatalogo()
{
    // Destroying the window also clears any selection it published.
    limpiarSeleccionPublicada();
}

// ---- Building ----

QAction *TfrmCatalogo::agregarBoton(BotonListado boton, const QString &texto, const QString &clave)
{
    // Each configurable button is kept in m_botones by its kind, so cargar can disable it and
    // actualizarComandos can enable it again. Buttons the configuration hides are still created.
    QAction *a = m_barra->addAction(texto);
    a->setObjectName(clave);
    a->setVisible(m_config.muestra(boton));
    m_botones.insert(boton, a);
    return a;
}

void TfrmCatalogo::crearBarra()
{
    m_barra = addToolBar(QStringLiteral("Listado"));
    m_barra->setObjectName(QStringLiteral("BarraListado"));
    m_barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_barra->setIconSize(QSize(24, 24));
    QStyle *e = style();

    // The close action is not in m_botones, so it stays enabled during a load and can act as the
    // stop button.
    m_cerrar = m_barra->addAction(e->standardIcon(QStyle::SP_DialogCloseButton), kCerrar);
    m_cerrar->setObjectName(QStringLiteral("BotonCerrar"));
    connect(m_cerrar, &QAction::triggered, this, &TfrmCatalogo::BotonCerrarClick);
    m_barra->addSeparator();

    auto conIcono = [&](QAction *a, QStyle::StandardPixmap p) {
        a->setIcon(e->standardIcon(p));
        return a;
    };
    connect(conIcono(agregarBoton(BotonListado::Nuevo, m_config.textoNuevo, QStringLiteral("BotonNuevo")),
                     QStyle::SP_FileIcon),
            &QAction::triggered, this, &TfrmCatalogo::BotonNuevoClick);
    connect(
        conIcono(agregarBoton(BotonListado::Editar, QStringLiteral("&Editar"), QStringLiteral("BotonEditar")),
                 QStyle::SP_FileDialogDetailedView),
        &QAction::triggered, this, &TfrmCatalogo::BotonEditarClick);
    connect(
        conIcono(agregarBoton(BotonListado::Borrar, QStringLiteral("&Borrar"), QStringLiteral("BotonBorrar")),
                 QStyle::SP_TrashIcon),
        &QAction::triggered, this, &TfrmCatalogo::BotonBorrarClick);
    QAction *buscar =
        conIcono(agregarBoton(BotonListado::Buscar, QStringLiteral("&Buscar"), QStringLiteral("BotonBuscar")),
                 QStyle::SP_FileDialogContentsView);
    buscar->setToolTip(QStringLiteral("Buscar en el listado"));
    connect(buscar, &QAction::triggered, this, &TfrmCatalogo::BotonBuscarClick);
    QAction *actualizar = conIcono(agregarBoton(BotonListado::Actualizar, QStringLiteral("&Actualizar"),
                                                QStringLiteral("BotonActualizar")),
                                   QStyle::SP_BrowserReload);
    actualizar->setToolTip(QStringLiteral("Actualizar el listado"));
    connect(actualizar, &QAction::triggered, this, &TfrmCatalogo::BotonActualizarClick);
    connect(conIcono(agregarBoton(BotonListado::Exportar, QStringLiteral("Exportar Listado"),
                                  QStringLiteral("BotonExportar")),
                     QStyle::SP_DialogSaveButton),
            &QAction::triggered, this, &TfrmCatalogo::BotonExportarClick);
    connect(conIcono(agregarBoton(BotonListado::Maximizar, QStringLiteral("Maximizar/Minimizar"),
                                  QStringLiteral("BotonMaximizar")),
                     QStyle::SP_TitleBarMaxButton),
            &QAction::triggered, this, &TfrmCatalogo::BotonMaximizarClick);
    connect(conIcono(agregarBoton(BotonListado::BusquedaEspecial, QStringLiteral("Busqueda Especial"),
                                  QStringLiteral("BotonBusquedaEspecial")),
                     QStyle::SP_FileDialogListView),
            &QAction::triggered, this, &TfrmCatalogo::BotonBusquedaEspecialClick);

    // Commands whose work other windows do; each runs the list command of its caption.
    QAction *compartir = conIcono(
        agregarBoton(BotonListado::Compartir, QStringLiteral("Compartir"), QStringLiteral("BotonCompartir")),
        QStyle::SP_DriveNetIcon);
    // The two share entries run the list commands named "Importar" and "Exportar", and
    // actualizarComandos enables each one by that caption.
    auto *menuCompartir = new QMenu(this);
    for (const QString &t : {QStringLiteral("Importar"), QStringLiteral("Exportar")}) {
        QAction *a = menuCompartir->addAction(t);
        a->setObjectName(QStringLiteral("BotonCompartir") + t);
        connect(a, &QAction::triggered, this, [this, t] { ejecutarComando(t); });
    }
    compartir->setMenu(menuCompartir);
    // InstantPopup makes a click on the share button open its menu at once, without needing the
    // arrow.
    if (auto *b = qobject_cast<QToolButton *>(m_barra->widgetForAction(compartir)))
        b->setPopupMode(QToolButton::InstantPopup);

    // These captions double as keys: ejecutarComando receives them and actualizarComandos repeats
    // most of them to check registration. The texts in both places must match exactly.
    const struct
    {
        BotonListado boton;
        const char *texto;
        const char *clave;
        QStyle::StandardPixmap icono;
    } comandos[] = {
        {BotonListado::GenerarFacturas, "Generar facturas", "BotonGenerarFacturas",
         QStyle::SP_FileDialogNewFolder},
        {BotonListado::CargarBL, "Cargar BL´S", "BotonCargarBL", QStyle::SP_DialogOpenButton},
        {BotonListado::CargarCSV, "Cargar CSV", "BotonCargarCSV", QStyle::SP_DialogOpenButton},
        {BotonListado::ProcesarRegistro, "Procesar registro ingresado", "BotonProcesarRegistro",
         QStyle::SP_MediaPlay},
        {BotonListado::ImprimirEmbarque, "Imprimir Datos del Embarque(Lineas Documento)",
         "BotonImprimirEmbarque", QStyle::SP_FileDialogInfoView},
        {BotonListado::ValidarFacturas, "Validar Facturas", "BotonValidarFacturas",
         QStyle::SP_DialogApplyButton},
        {BotonListado::CopiarVariasFacturas, "Copiar Varias Facturas", "BotonCopiarVariasFacturas",
         QStyle::SP_FileDialogNewFolder},
    };
    for (const auto &c : comandos) {
        const QString texto = QString::fromUtf8(c.texto);
        QAction *a = conIcono(agregarBoton(c.boton, texto, QLatin1String(c.clave)), c.icono);
        connect(a, &QAction::triggered, this, [this, texto] { ejecutarComando(texto); });
    }

    // Four extra buttons are built from the first four entries of m_config.adicionales. A button
    // with empty text stays hidden, and a click passes its 1-based number.
    for (int i = 0; i < 4; ++i) {
        const nbx::BotonAdicional &b = m_config.adicionales.at(size_t(i));
        QAction *a = m_barra->addAction(iconoAdicional(e, b.imagen), b.texto);
        a->setObjectName(QStringLiteral("BotonAdicional%1").arg(i + 1));
        a->setVisible(!b.texto.isEmpty());
        connect(a, &QAction::triggered, this, [this, i] { BotonAdicionalClick(i + 1); });
        m_adicionales[i] = a;
    }
}

void TfrmCatalogo::crearPanelFechas()
{
    m_panelFechas = new QWidget(this);
    m_panelFechas->setObjectName(QStringLiteral("PanelFechas"));
    auto *capa = new QHBoxLayout(m_panelFechas);
    capa->setContentsMargins(4, 2, 4, 2);
    auto fecha = [this](const QString &nombre) {
        auto *f = new QDateEdit(m_panelFechas);
        f->setObjectName(nombre);
        f->setCalendarPopup(true);
        f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return f;
    };
    m_fechaInicio = fecha(QStringLiteral("dtFechaInicio"));
    m_fechaFin = fecha(QStringLiteral("dtFechaFin"));
    m_periodo = new QComboBox(m_panelFechas);
    m_periodo->setObjectName(QStringLiteral("cmbPeriodo"));
    m_periodo->addItem(QString());
    m_periodo->addItems(PeriodosListado());
    m_consultar = new QPushButton(QStringLiteral("Consultar"), m_panelFechas);
    m_consultar->setObjectName(QStringLiteral("BotonConsultar"));
    capa->addWidget(new QLabel(QStringLiteral("Fecha Inicio"), m_panelFechas));
    capa->addWidget(m_fechaInicio);
    capa->addSpacing(8);
    capa->addWidget(new QLabel(QStringLiteral("Fecha Fin"), m_panelFechas));
    capa->addWidget(m_fechaFin);
    capa->addSpacing(8);
    capa->addWidget(new QLabel(QStringLiteral("Periodo"), m_panelFechas));
    capa->addWidget(m_periodo);
    capa->addWidget(m_consultar);
    capa->addStretch(1);
    connect(m_periodo, &QComboBox::activated, this, [this] {
        QDate desde, hasta;
        // The dates change only when RangoPeriodo accepts the chosen period; the load itself waits
        // for Consultar.
        if (RangoPeriodo(m_periodo->currentText(), Ahora().date(), desde, hasta)) {
            m_fechaInicio->setDate(desde);
            m_fechaFin->setDate(hasta);
        }
    });
    connect(m_consultar, &QPushButton::clicked, this, &TfrmCatalogo::BotonConsultarClick);
}

QAction *TfrmCatalogo::BotonAdicional(int numero) const
{
    // Numbers are 1-based; anything outside 1 to 4 returns nullptr.
    return (numero >= 1 && numero <= 4) ? m_adicionales[numero - 1] : nullptr;
}

void TfrmCatalogo::EstablecerLote(int filas)
{
    m_cargador->establecerLote(filas);
}

void TfrmCatalogo::aplicarVisual()
{
    // With visual/submenusmov set to "1" the toolbar can be moved and floated to any area.
    // Otherwise it is pinned to the top and the window's context menu, which would list the
    // toolbars, is turned off.
    const bool movible = Ini().leer(QStringLiteral("visual"), QStringLiteral("submenusmov"),
                                    QStringLiteral("0")) == QLatin1String("1");
    m_barra->setMovable(movible);
    m_barra->setFloatable(movible);
    m_barra->setAllowedAreas(movible ? Qt::AllToolBarAreas : Qt::TopToolBarArea);
    setContextMenuPolicy(movible ? Qt::DefaultContextMenu : Qt::PreventContextMenu);
    // Saved toolbar state is restored only when visual/submenuini is "1", the same switch
    // guardarBarras checks before writing. A file that cannot be opened is ignored.
    if (Ini().leer(QStringLiteral("visual"), QStringLiteral("submenuini"), QStringLiteral("0")) ==
        QLatin1String("1")) {
        QFile f(archivoBarras());
        if (f.open(QIODevice::ReadOnly))
            restoreState(f.readAll());
    }
}

void TfrmCatalogo::guardarBarras()
{
    if (Ini().leer(QStringLiteral("visual"), QStringLiteral("submenuini"), QStringLiteral("0")) !=
        QLatin1String("1"))
        return;
    // QSaveFile replaces the file only on commit, so a failed write leaves the previous state in
    // place.
    QSaveFile f(archivoBarras());
    if (f.open(QIODevice::WriteOnly)) {
        f.write(saveState());
        f.commit();
    }
}

// ---- Opening and loading ----

bool TfrmCatalogo::Abrir()
{
    // The date range of the session, as the settings file keeps it.
    udfSistema &s = Sistema();
    const QDateTime ahora = Ahora();
    // The session's date range is recomputed from the settings file and written back to the
    // session before the pickers show it. filtroActual later reads the pickers, not the session.
    s.FechaDesde = InicioDeConfiguracion(Ini(), ahora, s.FechaDesde);
    s.FechaHasta = FinDeConfiguracion(Ini(), ahora);
    m_fechaInicio->setDate(s.FechaDesde.date());
    m_fechaFin->setDate(s.FechaHasta.date());

    EstablecerPalabraAyuda(this, m_config.palabraAyuda());
    setWindowTitle(m_config.tituloVentana());
    aplicarVisual();
    actualizarComandos();
    // The window is shown before recargarTodo, so it is visible while the first load runs; Abrir
    // returns that load's result.
    show();
    m_textoInfo = ResumenSinSeleccion();
    m_info->setHtml(ResumenComoHtml(m_textoInfo));
    return recargarTodo();
}

bool TfrmCatalogo::Cargando() const
{
    return m_cargador->cargando();
}

void TfrmCatalogo::Detener()
{
    m_cargador->detener();
}

FiltroListado TfrmCatalogo::filtroActual() const
{
    FiltroListado f;
    f.desde = m_fechaInicio->date();
    f.hasta = m_fechaFin->date();
    bool ok = false;
    // The importer filter is used only when the session text parses as an integer, and it is
    // rewritten in canonical form: " 0042 " becomes "42". Empty or non-numeric text leaves the
    // filter unset.
    const qlonglong importador = Sistema().FiltroImportador.trimmed().toLongLong(&ok);
    if (ok)
        f.importador = QString::number(importador);
    // The search fields are non-empty only during the refresh that BotonBusquedaEspecialClick
    // starts.
    f.busqueda = m_busqueda;
    f.campos = m_camposBusqueda;
    return f;
}

bool TfrmCatalogo::recargarTodo()
{
    if (m_config.construirConsulta)
        m_consulta = m_config.construirConsulta(filtroActual());
    // An empty row condition, clearing on and row -1 make this the full-list form of cargar.
    return cargar(QString(), {}, true, -1);
}

bool TfrmCatalogo::cargar(const QString &condicionFila, const QList<ValorListado> &valores, bool limpiar,
                          int fila)
{
    // A second load never starts while one is running; the caller gets false.
    if (Cargando())
        return false;
    // The guard shows whether the window still exists once the loader returns, because closing or
    // other handlers can run while rows arrive.
    QPointer<TfrmCatalogo> guardia(this);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const bool completo = condicionFila.isEmpty();
    // Everything except the close action is disabled for the load, and the close action becomes
    // the stop button.
    m_cerrar->setText(kDetener);
    for (QAction *a : std::as_const(m_botones))
        a->setEnabled(false);
    for (QAction *a : m_adicionales)
        a->setEnabled(false);
    m_consultar->setEnabled(false);

    qint64 total = 0;
    const int primeraNueva = m_modelo->rowCount();
    bool columnasNuevas = false;
    // The query's own values come first, followed by the values of the row condition.
    QList<ValorListado> todos = m_consulta.valores();
    todos += valores;
    const auto r = m_cargador->cargar(
        m_consulta.sql(condicionFila), todos,
        [&](const QList<CampoListado> &campos) {
            // The grid keeps its rows until the statement has run.
            if (limpiar) {
                m_modelo->limpiar();
                // Sorting is reset to source order together with clearing the grid, so the new
                // rows show in loaded order.
                m_orden->sort(-1);
                m_vista->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
            }
            // Columns are replaced only when the field names differ and this is a clearing load or
            // the grid has no columns yet. A single-row reload or an append therefore never
            // changes the columns.
            bool iguales = m_modelo->campos().size() == campos.size();
            for (int i = 0; iguales && i < campos.size(); ++i)
                iguales = m_modelo->campos().at(i).nombre == campos.at(i).nombre;
            if (!iguales && (limpiar || !m_modelo->tieneColumnas())) {
                m_modelo->establecerCampos(campos);
                columnasNuevas = true;
            }
        },
        [&](QList<FilaListado> &filas) {
            // total counts every row received, including the rows a single-row reload drops.
            total += filas.size();
            // In a single-row reload only the first row received replaces the target source row;
            // any further rows in the batch are dropped.
            if (fila >= 0) {
                if (!filas.isEmpty())
                    m_modelo->reemplazarFila(fila, std::move(filas.first()));
                filas.clear();
            } else {
                // Column widths are set up before the first batch is shown, once per change of
                // columns.
                if (columnasNuevas) {
                    prepararColumnas();
                    columnasNuevas = false;
                }
                m_modelo->agregarFilas(filas);
            }
            mostrarCuenta();
            emit filasCargadas(total);
        });
    QApplication::restoreOverrideCursor();
    if (!guardia)
        return false;
    // A load that changed the columns but returned no rows still gets its columns set up here.
    if (columnasNuevas)
        prepararColumnas();

    m_cerrar->setText(kCerrar);
    // The buttons are restored through actualizarComandos rather than all being enabled, so
    // commands without a registered window stay disabled.
    actualizarComandos();
    m_consultar->setEnabled(true);
    mostrarCuenta();

    // The "no results" notice appears only for a full clearing load that returned nothing and was
    // not stopped. An append or a row reload that finds nothing stays silent.
    if (!r.ok)
        MostrarError(r.error, QStringLiteral("devCatalogo"), QStringLiteral("CargarListado"), true);
    else if (completo && limpiar && r.filas == 0 && !r.detenido)
        prompts().informar(m_config.tituloVentana(), QStringLiteral(" No se obtuvieron resultados"));

    // Focus goes to the reloaded row. After a full load it goes to the last row, which clears the
    // focus on an empty list. After an append it goes to the last row only if rows were added; for
    // example, 10 rows plus one appended focuses row 10.
    if (fila >= 0)
        EnfocarFila(fila);
    else if (limpiar)
        EnfocarFila(m_modelo->rowCount() - 1);
    else if (m_modelo->rowCount() > primeraNueva)
        EnfocarFila(m_modelo->rowCount() - 1);
    actualizarResumen();

    emit cargaTerminada();
    // A close requested during the load is carried out here. A zero timer defers it until cargar
    // has returned, and the MDI sub-window is closed when there is one.
    if (m_cerrarAlTerminar) {
        m_cerrarAlTerminar = false;
        QTimer::singleShot(0, this, [this] {
            if (QWidget *w = qobject_cast<QMdiSubWindow *>(parentWidget()))
                w->close();
            else
                close();
        });
    }
    // A load that was stopped without an error still returns true.
    return r.ok;
}

void TfrmCatalogo::prepararColumnas()
{
    QHeaderView *h = m_vista->horizontalHeader();
    const QFontMetrics fm = m_vista->fontMetrics();
    const int ancho = fm.horizontalAdvance(u'X');
    const auto &campos = m_modelo->campos();
    for (int i = 0; i < campos.size(); ++i) {
        // The width is the field length, at least 4, in widths of "X", with 80 fixed for the first
        // column of document lists. The result is at least the title width plus 16 and at most
        // 300. Example: an X width of 8 and length 10 give 80, a 100-pixel title raises that to
        // 116, and length 50 is capped at 300.
        int w = (i == 0 && m_config.esDocumento()) ? 80 : qMin(300, qMax(campos.at(i).largo, 4) * ancho);
        w = qMax(w, fm.horizontalAdvance(campos.at(i).nombre) + 16);
        h->resizeSection(i, qMin(w, 300));
        // Columns the configuration hides are hidden again each time the columns are set up,
        // before any saved layout is applied.
        m_vista->setColumnHidden(i, m_config.columnasOcultas.contains(i));
    }
    // The saved layout is applied only once per window, so later column changes keep the user's
    // arrangement.
    if (!m_disposicionRestaurada) {
        restaurarDisposicion();
        m_disposicionRestaurada = true;
    }
}

void TfrmCatalogo::guardarDisposicion()
{
    // Lists without columns or without a table name save nothing, because the layout file is keyed
    // by table.
    if (!m_modelo->tieneColumnas() || m_config.tabla.isEmpty())
        return;
    QList<DisposicionColumna> columnas;
    const QHeaderView *h = m_vista->horizontalHeader();
    for (int i = 0; i < m_modelo->columnCount(); ++i) {
        DisposicionColumna d;
        d.nombre = NombreColumnaListado(m_modelo->campos().at(i).nombre);
        // Each logical column records its visual position, width and visibility under its list
        // name, which restaurarDisposicion matches by name.
        d.posicion = h->visualIndex(i);
        d.ancho = h->sectionSize(i);
        d.visible = !h->isSectionHidden(i);
        columnas.append(d);
    }
    GuardarDisposicion(ArchivoDisposicion(), m_config.tabla, columnas);
}

void TfrmCatalogo::restaurarDisposicion()
{
    QStringList nombres;
    for (const CampoListado &c : m_modelo->campos())
        nombres.append(NombreColumnaListado(c.nombre));
    const QList<DisposicionColumna> guardadas =
        LeerDisposicion(ArchivoDisposicion(), m_config.tabla, nombres);
    QHeaderView *h = m_vista->horizontalHeader();
    QList<DisposicionColumna> orden = guardadas;
    // Entries are applied in increasing saved position, from left to right.
    std::sort(orden.begin(), orden.end(), [](const DisposicionColumna &a, const DisposicionColumna &b) {
        return a.posicion < b.posicion;
    });
    for (const DisposicionColumna &d : std::as_const(orden)) {
        const int logica = int(nombres.indexOf(d.nombre));
        // Saved columns that the current query no longer has are skipped.
        if (logica < 0)
            continue;
        // A saved width of zero or less keeps the computed width.
        if (d.ancho > 0)
            h->resizeSection(logica, d.ancho);
        h->setSectionHidden(logica, !d.visible);
        // The target is clamped to the last section: a saved position of 12 with 8 columns moves
        // the column to 7.
        const int destino = qMin(d.posicion, h->count() - 1);
        h->moveSection(h->visualIndex(logica), destino);
    }
}

void TfrmCatalogo::mostrarCuenta()
{
    const int n = m_modelo->rowCount();
    // A single row reads "1 registro"; any other count, zero included, uses the plural.
    m_cuenta->setText(n == 1 ? QStringLiteral(" 1 registro") : QStringLiteral(" %1 registros").arg(n));
}

// ---- Rows ----

int TfrmCatalogo::FilaEnfocada() const
{
    const QModelIndex actual = m_vista->currentIndex();
    if (!actual.isValid())
        return -1;
    // The focused grid index is mapped back through the proxy, so the result is a source-model
    // row; -1 means nothing is focused.
    return m_orden->mapToSource(actual).row();
}

int TfrmCatalogo::ColumnaClave() const
{
    // The key column is found by its title. It is -1 when absent, and then every key read below is
    // empty.
    return m_modelo->columna(m_config.tituloClave);
}

QString TfrmCatalogo::ClaveDeFila(int fila) const
{
    const int c = ColumnaClave();
    return c < 0 ? QString() : m_modelo->texto(fila, c);
}

QString TfrmCatalogo::ClaveEnfocada() const
{
    const int fila = FilaEnfocada();
    return fila < 0 ? QString() : ClaveDeFila(fila);
}

void TfrmCatalogo::EnfocarFila(int fila)
{
    // An out-of-range row, -1 included, clears the focus instead.
    if (fila < 0 || fila >= m_modelo->rowCount()) {
        m_vista->setCurrentIndex({});
        return;
    }
    // The focused column is kept, moving right past hidden columns; the last column is used even
    // if it is hidden.
    int columna = m_vista->currentIndex().isValid() ? m_vista->currentIndex().column() : 0;
    while (columna < m_modelo->columnCount() - 1 && m_vista->isColumnHidden(columna))
        ++columna;
    // The source row is mapped to the proxy because the grid may be sorted.
    const QModelIndex i = m_orden->mapFromSource(m_modelo->index(fila, columna));
    m_vista->setCurrentIndex(i);
    m_vista->scrollTo(i);
}

QString TfrmCatalogo::condicionDe(const QString &clave, const QStringList &textos,
                                  QList<ValorListado> &valores) const
{
    // When the configuration provides a condition builder, it gets the key and the row's texts;
    // otherwise the condition matches the key field. Both ways fill valores for cargar.
    if (m_config.condicionFila)
        return m_config.condicionFila(clave, textos, valores);
    return CondicionClave(CitarIdentificador(m_config.campoClave), clave, valores);
}

void TfrmCatalogo::recargarFila(int fila, const QString &clave)
{
    QList<ValorListado> valores;
    const QString condicion = condicionDe(clave, m_modelo->textosFila(fila), valores);
    // With clearing off and a target row, cargar replaces that one row in place.
    cargar(condicion, valores, false, fila);
}

void TfrmCatalogo::agregarFila(const QString &clave)
{
    QList<ValorListado> valores;
    // Row -1 with clearing off makes cargar append whatever the condition finds; no row texts are
    // passed because the row is new.
    const QString condicion = condicionDe(clave, {}, valores);
    cargar(condicion, valores, false, -1);
}

void TfrmCatalogo::actualizarResumen()
{
    // Without the information panel, no summary is built or published.
    if (!m_config.panelInformacion)
        return;
    const int fila = FilaEnfocada();
    if (fila < 0) {
        // Losing the focus also clears the selection published through the configuration.
        limpiarSeleccionPublicada();
        m_textoInfo = ResumenSinSeleccion();
    } else {
        m_textoInfo = TextoResumen(m_config.tabla, ClaveDeFila(fila));
    }
    m_info->setHtml(ResumenComoHtml(m_textoInfo));
}

void TfrmCatalogo::limpiarSeleccionPublicada()
{
    // Only lists with the information panel publish a selection, so only they clear it.
    if (m_config.panelInformacion && m_config.publicarSeleccion)
        m_config.publicarSeleccion(QString());
}

// ---- Commands ----

void TfrmCatalogo::actualizarComandos()
{
    // All buttons are enabled first, and the ones that need a registered window are narrowed
    // below.
    for (auto it = m_botones.cbegin(); it != m_botones.cend(); ++it)
        it.value()->setEnabled(true);
    const QString palabra = m_config.palabraAyuda();
    // ComandoListadoRegistrado is asked about each caption under this list's help word.
    auto registrado = [&](const QString &texto) { return ComandoListadoRegistrado(palabra, texto); };
    // Commands whose windows are not part of this program yet stay disabled.
    const struct
    {
        BotonListado boton;
        const char *texto;
    } externos[] = {
        {BotonListado::GenerarFacturas, "Generar facturas"},
        {BotonListado::CargarBL, "Cargar BL´S"},
        {BotonListado::CargarCSV, "Cargar CSV"},
        {BotonListado::ImprimirEmbarque, "Imprimir Datos del Embarque(Lineas Documento)"},
        {BotonListado::ValidarFacturas, "Validar Facturas"},
        {BotonListado::CopiarVariasFacturas, "Copiar Varias Facturas"},
    };
    for (const auto &c : externos)
        m_botones.value(c.boton)->setEnabled(registrado(QString::fromUtf8(c.texto)));
    QAction *compartir = m_botones.value(BotonListado::Compartir);
    // The share button stays enabled while at least one of its entries is enabled.
    const QList<QAction *> partes = compartir->menu()->actions();
    bool alguno = false;
    for (QAction *a : partes) {
        a->setEnabled(registrado(a->text()));
        alguno = alguno || a->isEnabled();
    }
    compartir->setEnabled(alguno);
    // Processing a register depends only on whether the table has a register window.
    m_botones.value(BotonListado::ProcesarRegistro)->setEnabled(TieneVentanaRegistro(m_config.tabla));
    // Extra buttons are enabled by their own caption, the same text BotonAdicionalClick runs.
    for (QAction *a : m_adicionales)
        a->setEnabled(registrado(a->text()));
}

void TfrmCatalogo::ejecutarComando(const QString &titulo)
{
    if (Cargando())
        return;
    // This caption is handled here rather than by EjecutarComandoListado. It needs a focused row,
    // puedeProcesar may veto it, and the list reloads when the register window returns a result
    // and this window still exists.
    if (titulo == QLatin1String("Procesar registro ingresado")) {
        const int fila = FilaEnfocada();
        if (fila < 0)
            return;
        const QString clave = ClaveDeFila(fila);
        if (m_config.puedeProcesar && !m_config.puedeProcesar(clave))
            return;
        QPointer<TfrmCatalogo> guardia(this);
        if (AbrirRegistro(m_config.tabla, {this, false, clave, m_modelo->textosFila(fila)}) && guardia)
            Actualizar();
        return;
    }
    // Every other caption, including the share entries, goes to the command registry together with
    // this window.
    EjecutarComandoListado(*this, titulo);
}

void TfrmCatalogo::BotonAdicionalClick(int numero)
{
    if (Cargando())
        return;
    if (QAction *a = BotonAdicional(numero))
        EjecutarComandoListado(*this, a->text());
}

void TfrmCatalogo::BotonCerrarClick()
{
    // During a load the close button only stops the load; the window stays open.
    if (Cargando()) {
        Detener();
        return;
    }
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void TfrmCatalogo::Actualizar()
{
    // A refresh requested during a load stops it instead of queueing a new load.
    if (Cargando()) {
        Detener();
        return;
    }
    recargarTodo();
}

void TfrmCatalogo::BotonActualizarClick()
{
    Actualizar();
}

void TfrmCatalogo::BotonConsultarClick()
{
    Actualizar();
}

void TfrmCatalogo::BotonNuevoClick()
{
    if (Cargando())
        return;
    QPointer<TfrmCatalogo> guardia(this);
    // Lists without a special window use the generic add dialog; an empty key with true prepares a
    // new record.
    if (!m_config.ventanaEspecial) {
        TfrmAgregar d(this);
        d.EstablecerConexion(m_config.conexion);
        d.EstablecerTitulos(m_config.titulosColumnas);
        d.EstablecerListas(m_config.listas);
        d.EstablecerTituloRegistro(m_config.tituloRegistro);
        if (!d.Preparar(m_config.tabla, m_config.campoClave, QString(), true))
            return;
        d.exec();
        // The new row is appended only if this window survived the modal dialog and the dialog
        // reports a saved key.
        if (guardia && d.ClaveGuardada()) {
            agregarFila(*d.ClaveGuardada());
            actualizarResumen();
        }
        return;
    }
    const std::optional<QString> guardada = AbrirRegistro(m_config.tabla, {this, true, QString(), {}});
    if (!guardia || !guardada)
        return;
    // With a special window, recargaNuevo chooses between appending the saved row, reloading the
    // whole list and leaving the list as it is.
    switch (m_config.recargaNuevo) {
    case RecargaRegistro::Fila:
        agregarFila(*guardada);
        break;
    case RecargaRegistro::Listado:
        Actualizar();
        break;
    case RecargaRegistro::Ninguna:
        break;
    }
}

void TfrmCatalogo::BotonEditarClick()
{
    if (Cargando())
        return;
    const int fila = FilaEnfocada();
    if (fila < 0)
        return;
    guardarDisposicion();
    QPointer<TfrmCatalogo> guardia(this);
    const QString clave = ClaveDeFila(fila);
    if (!m_config.ventanaEspecial) {
        TfrmAgregar d(this);
        d.EstablecerConexion(m_config.conexion);
        d.EstablecerTitulos(m_config.titulosColumnas);
        d.EstablecerListas(m_config.listas);
        d.EstablecerTituloRegistro(m_config.tituloRegistro);
        if (!d.Preparar(m_config.tabla, m_config.campoClave, clave, false))
            return;
        d.exec();
        // An edited row reloads in place, found again by its old key.
        if (guardia && d.ClaveGuardada()) {
            recargarFila(fila, clave);
            actualizarResumen();
        }
        return;
    }
    const std::optional<QString> guardada =
        AbrirRegistro(m_config.tabla, {this, false, clave, m_modelo->textosFila(fila)});
    if (!guardia || !guardada)
        return;
    switch (m_config.recargaEditado) {
    case RecargaRegistro::Fila:
        // Another station may have deleted rows meanwhile: reload only the row still there.
        if (fila < m_modelo->rowCount() && ClaveDeFila(fila) == clave) {
            recargarFila(fila, clave);
            actualizarResumen();
        }
        break;
    case RecargaRegistro::Listado:
        Actualizar();
        break;
    case RecargaRegistro::Ninguna:
        break;
    }
}

void TfrmCatalogo::BotonBorrarClick()
{
    if (Cargando())
        return;
    const int fila = FilaEnfocada();
    if (fila < 0)
        return;
    OpcionesMensaje o;
    o.botones = BotonSi | BotonNo;
    if (prompts().mensaje(QStringLiteral("Confirmar"), QStringLiteral("¿Eliminar el elemento seleccionado?"),
                          Icono::Pregunta, o) != BotonSi)
        return;
    const QString clave = ClaveDeFila(fila);
    // The row leaves the grid both when it is deleted and when it is already gone from the table.
    // A rejected or failed deletion leaves the row in place.
    switch (EliminarFilaListado(m_config, clave, m_modelo->textosFila(fila))) {
    case Eliminacion::Eliminada:
        m_modelo->quitarFila(fila);
        break;
    case Eliminacion::NoExiste:
        m_modelo->quitarFila(fila);
        prompts().avisar(m_config.tituloVentana(),
                         QStringLiteral("El registro seleccionado ya no existe; se quitó del listado."));
        break;
    case Eliminacion::Rechazada:
    case Eliminacion::Fallida:
        break;
    }
    // The count and summary are refreshed whatever the outcome.
    mostrarCuenta();
    actualizarResumen();
}

void TfrmCatalogo::BotonBuscarClick()
{
    // An empty list opens no find dialog.
    if (m_modelo->rowCount() == 0)
        return;
    TfrmBusqueda d(this);
    d.AsignarVista(m_vista);
    d.exec();
}

TablaExportacion TfrmCatalogo::tablaVisible() const
{
    TablaExportacion t;
    const QHeaderView *h = m_vista->horizontalHeader();
    QList<int> columnas;
    // Columns follow header order rather than model order, and hidden ones are left out. Example:
    // visual order 2, 0, 1 with column 1 hidden gives columns 2 and 0.
    for (int v = 0; v < h->count(); ++v) {
        const int logica = h->logicalIndex(v);
        if (!h->isSectionHidden(logica))
            columnas.append(logica);
    }
    for (int c : std::as_const(columnas)) {
        t.titulos.append(m_modelo->campos().at(c).nombre);
        t.tipos.append(m_modelo->campos().at(c).tipo);
    }
    // Rows follow the grid's current sort, and the cell function maps each grid row back to its
    // source row.
    t.filas = m_orden->rowCount();
    const QSortFilterProxyModel *orden = m_orden;
    const ModeloListado *modelo = m_modelo;
    // The function keeps pointers into this window, so the table is usable only while the window
    // exists.
    t.celda = [orden, modelo, columnas](int fila, int columna) {
        const int origen = orden->mapToSource(orden->index(fila, 0)).row();
        return modelo->texto(origen, columnas.at(columna));
    };
    return t;
}

void TfrmCatalogo::BotonExportarClick()
{
    if (Cargando() || !m_modelo->tieneColumnas())
        return;
    // The save dialog gives the name with its extension: the name it asked about replacing.
    const QString ruta = prompts().guardarArchivo(
        QStringLiteral("Exportar Listado"), QStringLiteral("Archivo de excel|*.xlsx|Archivo HTML|*.html"),
        m_config.tituloVentana().trimmed() + QStringLiteral(".xlsx"));
    if (ruta.isEmpty())
        return;
    // A name ending in ".html" exports HTML; any other extension writes an Excel workbook.
    const QString extension = QFileInfo(ruta).suffix().toLower();
    QString error;
    bool ok;
    {
        CursorOcupado ocupado;
        if (extension == QLatin1String("html"))
            ok = ExportarHtml(ruta, m_config.tituloVentana(), tablaVisible(), &error);
        else
            ok = ExportarXlsx(ruta, tablaVisible(), &error);
    }
    if (!ok)
        MostrarError(error, QStringLiteral("devCatalogo"), QStringLiteral("ExportarListado"), true);
    else
        MostrarEstado(QStringLiteral("Listado exportado a ") + ruta);
    guardarBarras();
}

void TfrmCatalogo::VistaPreliminar()
{
    if (Cargando() || !m_modelo->tieneColumnas())
        return;
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog d(&impresora, this);
    d.setWindowTitle(QStringLiteral("Vista preliminar"));
    // The print title falls back to the window title when none is configured.
    const QString titulo =
        m_config.tituloImpresion.isEmpty() ? m_config.tituloVentana() : m_config.tituloImpresion;
    // The document is rebuilt from the grid each time the preview asks to paint.
    connect(&d, &QPrintPreviewDialog::paintRequested, this, [this, titulo](QPrinter *p) {
        QTextDocument doc;
        doc.setHtml(HtmlListado(titulo, tablaVisible()));
        doc.print(p);
    });
    d.exec();
}

void TfrmCatalogo::BotonMaximizarClick()
{
    // When the window sits in an MDI area, the sub-window is maximized or restored rather than
    // this widget.
    QWidget *w = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!w)
        w = this;
    if (w->isMaximized())
        w->showNormal();
    else
        w->showMaximized();
}

void TfrmCatalogo::BotonBusquedaEspecialClick()
{
    // Only document lists offer the special search.
    if (Cargando() || !m_config.esDocumento())
        return;
    TfrmBusquedaEspecial d(m_config.tabla, this);
    if (d.exec() != QDialog::Accepted)
        return;
    // The search is held only for the refresh that Actualizar runs to completion, during which
    // filtroActual passes it to the query builder.
    m_busqueda = d.Busqueda();
    m_camposBusqueda = d.Campos();
    Actualizar();
    // The next refresh lists the date range again.
    m_busqueda.clear();
    m_camposBusqueda.clear();
    // The session copy is cleared too, so no later list picks up this search.
    d.OlvidarBusqueda();
}

// ---- Keys and closing ----

bool TfrmCatalogo::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_vista && evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        const bool ctrl = k->modifiers() & Qt::ControlModifier;
        // F3 without Ctrl opens the find dialog.
        if (k->key() == Qt::Key_F3 && !ctrl) {
            BotonBuscarClick();
            return true;
        }
        if (ctrl && k->key() == Qt::Key_Delete) {
            // Only where the list offers deleting at all.
            if (m_config.muestra(BotonListado::Borrar))
                BotonBorrarClick();
            // The key is consumed even when the list does not offer deleting, so the grid never
            // sees it.
            return true;
        }
        if (ctrl && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            if (m_config.muestra(BotonListado::Editar))
                BotonEditarClick();
            return true;
        }
        // Either print key opens the preview; like the keys above, it is consumed.
        if (ctrl && (k->key() == Qt::Key_Print || k->key() == Qt::Key_SysReq)) {
            VistaPreliminar();
            return true;
        }
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void TfrmCatalogo::closeEvent(QCloseEvent *event)
{
    if (Cargando()) {
        // The load stops first; the window closes when it has unwound.
        m_cerrarAlTerminar = true;
        Detener();
        event->ignore();
        return;
    }
    // Toolbar state, column layout and the published selection are saved or cleared only on a
    // close that goes through. A close ignored during a load reaches this point again once cargar
    // closes the window.
    guardarBarras();
    guardarDisposicion();
    limpiarSeleccionPublicada();
    event->accept();
}

} // namespace nbx

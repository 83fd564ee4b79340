/*
 * Runs the dialog that creates or edits one shipping document: a header of lists and text boxes,
 * plus two container grids whose models belong to m_edicion. A session runs in a set order. The
 * constructor builds the widgets. Iniciar loads the record, fills every list, then applies
 * defaults or copies the stored document into the widgets, with m_cargando raised so list signals
 * skip their side effects. Field events keep dependent widgets in step. Saving commits an open
 * cell, checks the lists and dates, writes the widgets into m_edicion's document and saves through
 * m_edicion. AbrirDocumentoEmbarque wraps the whole cycle and returns the saved id.
 */
#include "shipping/ui/frm_documento.h"

#include "app/datos.h"
#include "app/errores.h"
#include "app/principal.h"
#include "app/prompts.h"
#include "app/rutinas.h"
#include "app/sesion.h"
#include "catalog/ui/combo_listado.h"
#include "catalog/ui/frm_agregar.h"
#include "catalog/ui/frm_sel_regimen_clase.h"
#include "shipping/contenedores_csv.h"
#include "shipping/listas_documento.h"
#include "shipping/modelo_contenedores.h"
#include "shipping/ui/delegado_contenedores.h"
#include "shipping/ui/frm_bl_masters.h"
#include "shipping/verificacion_documento.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace nbx {

namespace {

// The module name used in every error message and error log entry of this window.
const QString kModulo = QString::fromLatin1(kModuloDocumento);
const QString kComprobacion = QStringLiteral("Comprobación");
const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");

QString textoFecha(const QDate &d)
{
    // An invalid date, such as an empty stored one, becomes an empty box rather than text.
    return d.isValid() ? d.toString(kFormatoFecha) : QString();
}

QDate fechaDe(const QLineEdit *caja)
{
    // The text is parsed against today's date. BotonGuardarClick checks both date boxes with
    // validarFecha before escribirFormulario reads them here.
    return ComprobarFecha(caja->text(), Ahora().date()).fecha;
}

QLabel *etiqueta(const QString &texto, QWidget *padre)
{
    auto *l = new QLabel(texto, padre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLineEdit *caja(const QString &nombre, int largo, QWidget *padre)
{
    auto *c = new QLineEdit(padre);
    c->setObjectName(nombre);
    // A length of 0 leaves QLineEdit's default limit.
    if (largo > 0)
        c->setMaxLength(largo);
    return c;
}

ComboListado *combo(const QString &nombre, QWidget *padre)
{
    auto *c = new ComboListado(padre);
    c->setObjectName(nombre);
    return c;
}

QList<DelegadoContenedores::Elemento> elementos(const Listado &l, bool conCodigo, bool codigoPrimero = true)
{
    QList<DelegadoContenedores::Elemento> r;
    // An item with id A and text B gives "A - B" stored as A, or "B - A" when codigoPrimero is
    // false. Without a code, both the shown and the stored value are B.
    for (const ElementoLista &e : l) {
        if (!conCodigo)
            r.append({e.texto, e.texto});
        else if (codigoPrimero)
            r.append({e.id + QStringLiteral(" - ") + e.texto, e.id});
        else
            r.append({e.texto + QStringLiteral(" - ") + e.id, e.id});
    }
    return r;
}

// Reads a setting of the office table.
QString opcion(const QString &seccion, const QString &clave, const QString &defecto = {})
{
    // Each call reads the setting again; nothing is kept here.
    return LeerConfiguracion(ConexionDocumentos(), seccion, clave, defecto);
}

} // namespace

TfrmDocumento::TfrmDocumento(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmDocumento"));
    setWindowTitle(QStringLiteral("Conocimiento de embarque"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // Each grid gets its own delegate so their catalogues stay apart: for Campo::Entidad the DUA
    // grid stores the issuer's text and the DUCA grid stores its id.
    m_delegadoDua = new DelegadoContenedores(this);
    m_delegadoDuca = new DelegadoContenedores(this);
    // construir must run before the loop below, which finds only the buttons that already exist.
    construir();
    // Enter moves on inside the form; it must not press the first button it finds.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    // The link addresses are read once, when the window is built.
    m_urlManifiesto = opcion(QStringLiteral("predeterminado"), QStringLiteral("urlMani"));
    m_urlBL = opcion(QStringLiteral("predeterminado"), QStringLiteral("urlBL"));
    resize(980, 760);
}

TfrmDocumento::~TfrmDocumento() = default;

// ---- Layout ----

void TfrmDocumento::construir()
{
    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);

    m_barra = new QToolBar(this);
    m_barra->setObjectName(QStringLiteral("BarraHerramientas"));
    m_barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_botonGuardar =
        m_barra->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("&Guardar"));
    m_botonGuardar->setObjectName(QStringLiteral("BotonGuardar"));
    m_botonGuardar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    m_botonCerrar =
        m_barra->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("&Cerrar"));
    m_botonCerrar->setObjectName(QStringLiteral("BotonCerrar"));
    auto *herramientas = new QToolButton(m_barra);
    herramientas->setObjectName(QStringLiteral("Herramientas"));
    herramientas->setText(QStringLiteral("Herramientas"));
    herramientas->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    herramientas->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // InstantPopup opens the menu on any click, because the button has no action of its own.
    herramientas->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(herramientas);
    m_consultaRegimen = menu->addAction(QStringLiteral("Consultar Campos Mandatorios por Regimen/Clase"));
    m_consultaRegimen->setObjectName(QStringLiteral("btnconsultareg"));
    herramientas->setMenu(menu);
    m_barra->addWidget(herramientas);
    capa->addWidget(m_barra);

    auto *cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(10, 8, 10, 4);
    cuerpo->addWidget(construirEncabezado());
    m_pestanas = new QTabWidget(this);
    m_pestanas->setObjectName(QStringLiteral("Pestanas"));
    m_pestanas->addTab(construirPestanaDua(), QStringLiteral("Equipamientos DUA'S  "));
    m_pestanas->addTab(construirPestanaDuca(), QStringLiteral("Equipamientos DUCA'S "));
    cuerpo->addWidget(m_pestanas, 1);
    capa->addLayout(cuerpo, 1);

    m_estado = new QStatusBar(this);
    m_estado->setObjectName(QStringLiteral("Estado"));
    m_estado->setSizeGripEnabled(false);
    capa->addWidget(m_estado);

    connect(m_botonGuardar, &QAction::triggered, this, &TfrmDocumento::BotonGuardarClick);
    connect(m_botonCerrar, &QAction::triggered, this, &TfrmDocumento::BotonCerrarClick);
    connect(m_consultaRegimen, &QAction::triggered, this, &TfrmDocumento::btnconsultaregClick);
}

QWidget *TfrmDocumento::construirEncabezado()
{
    auto *panel = new QWidget(this);
    auto *g = new QGridLayout(panel);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(5);
    // Columns 1 and 3 hold the fields and share the extra width; columns 0 and 2 hold the
    // captions.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // Importer and its address.
    auto *tituloImportador = etiqueta(QStringLiteral("Importador/Exportador"), panel);
    m_importador = combo(QStringLiteral("Combo1"), panel);
    m_botonImportador = new QPushButton(QStringLiteral("Agregar"), panel);
    m_botonImportador->setObjectName(QStringLiteral("BotonImportador"));
    auto *filaImportador = new QHBoxLayout;
    filaImportador->addWidget(m_importador, 1);
    filaImportador->addWidget(m_botonImportador);
    g->addWidget(tituloImportador, 0, 0);
    g->addLayout(filaImportador, 0, 1, 1, 3);
    m_direccion = caja(QStringLiteral("direccionImportador"), 0, panel);
    // Filled by importadorElegido. The box cannot take focus, so Tab skips it.
    m_direccion->setReadOnly(true);
    m_direccion->setFocusPolicy(Qt::NoFocus);
    g->addWidget(m_direccion, 1, 1, 1, 3);

    m_tipo = combo(QStringLiteral("ComboDocumentos"), panel);
    m_idBl = caja(QStringLiteral("Celda1"), 0, panel);
    // Shows the record id after a load or a save; the user cannot change it.
    m_idBl->setReadOnly(true);
    m_idBl->setFocusPolicy(Qt::NoFocus);
    m_idBl->setAlignment(Qt::AlignRight);
    g->addWidget(etiqueta(QStringLiteral("Tipo de documento"), panel), 2, 0);
    g->addWidget(m_tipo, 2, 1);
    g->addWidget(etiqueta(QStringLiteral("Registro"), panel), 2, 2);
    g->addWidget(m_idBl, 2, 3);

    auto *tituloNumero = etiqueta(QStringLiteral("Número"), panel);
    m_numero = caja(QStringLiteral("Celda2"), 100, panel);
    m_serie = caja(QStringLiteral("CeldaSerie"), 10, panel);
    g->addWidget(tituloNumero, 3, 0);
    g->addWidget(m_numero, 3, 1);
    g->addWidget(etiqueta(QStringLiteral("Serie"), panel), 3, 2);
    g->addWidget(m_serie, 3, 3);

    m_fecha = caja(QStringLiteral("Fecha"), 10, panel);
    m_fecha->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    m_emisor = combo(QStringLiteral("ComboEmisores"), panel);
    g->addWidget(etiqueta(QStringLiteral("Fecha"), panel), 4, 0);
    g->addWidget(m_fecha, 4, 1);
    g->addWidget(etiqueta(QStringLiteral("Emisor"), panel), 4, 2);
    g->addWidget(m_emisor, 4, 3);

    auto *tituloManifiesto = etiqueta(QStringLiteral("Manifiesto de carga"), panel);
    // Created with the manifest limit current at this point; tipoElegido and mostrarDocumento
    // change it later.
    m_manifiesto = caja(QStringLiteral("Celda3"), m_limiteManifiesto, panel);
    m_fechaManifiesto = caja(QStringLiteral("fecha_mani"), 10, panel);
    m_fechaManifiesto->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    g->addWidget(tituloManifiesto, 5, 0);
    g->addWidget(m_manifiesto, 5, 1);
    g->addWidget(etiqueta(QStringLiteral("Fecha de Manifiesto"), panel), 5, 2);
    g->addWidget(m_fechaManifiesto, 5, 3);

    auto *tituloBultos = etiqueta(QStringLiteral("Bultos"), panel);
    m_bultos = caja(QStringLiteral("Celda4"), 10, panel);
    // Only whole numbers from 0 up to the largest int are accepted. escribirFormulario turns an
    // empty box into 0 through toInt.
    m_bultos->setValidator(new QIntValidator(0, 2147483647, m_bultos));
    m_bultos->setAlignment(Qt::AlignRight);
    m_tipoMarca = combo(QStringLiteral("Combo6"), panel);
    g->addWidget(tituloBultos, 6, 0);
    g->addWidget(m_bultos, 6, 1);
    g->addWidget(etiqueta(QStringLiteral("Tipo de marca"), panel), 6, 2);
    g->addWidget(m_tipoMarca, 6, 3);

    auto *tituloTransportista = etiqueta(QStringLiteral("Transportista"), panel);
    m_transportista = caja(QStringLiteral("Celda6"), 255, panel);
    g->addWidget(tituloTransportista, 7, 0);
    g->addWidget(m_transportista, 7, 1, 1, 3);

    // Builds one country and port group. The combo pointers are written through the references, so
    // after both calls all four combo members are set.
    const auto grupoLugar = [&](const QString &titulo, const QString &pais, const QString &puerto,
                                ComboListado *&comboPais, ComboListado *&comboPuerto) {
        auto *grupo = new QGroupBox(titulo, panel);
        auto *f = new QGridLayout(grupo);
        comboPais = combo(pais, grupo);
        // Title and text shown when the typed country is not an item of the list.
        comboPais->establecerRechazo(QStringLiteral("Listado de países"),
                                     QStringLiteral("No se encuentra el elemento en el listado"));
        comboPuerto = combo(puerto, grupo);
        f->addWidget(etiqueta(QStringLiteral("País"), grupo), 0, 0);
        f->addWidget(comboPais, 0, 1);
        f->addWidget(etiqueta(QStringLiteral("Puerto"), grupo), 1, 0);
        f->addWidget(comboPuerto, 1, 1);
        f->setColumnStretch(1, 1);
        return grupo;
    };
    m_grupoEmbarque = grupoLugar(QStringLiteral("Lugar de embarque"), QStringLiteral("ComboPaisEmbarque"),
                                 QStringLiteral("Combo7"), m_paisEmbarque, m_puertoEmbarque);
    m_grupoDestino = grupoLugar(QStringLiteral("Lugar de destino"), QStringLiteral("ComboPaisDestino"),
                                QStringLiteral("Combo8"), m_paisDestino, m_puertoDestino);
    g->addWidget(m_grupoEmbarque, 8, 0, 1, 2);
    g->addWidget(m_grupoDestino, 8, 2, 1, 2);

    m_maniMaster = caja(QStringLiteral("ManiMaster"), 0, panel);
    m_maniMaster->setReadOnly(true);
    m_maniMaster->setFocusPolicy(Qt::NoFocus);
    m_botonMaster = new QPushButton(QStringLiteral("..."), panel);
    m_botonMaster->setObjectName(QStringLiteral("botonmaster"));
    m_botonMaster->setToolTip(QStringLiteral("Seleccionar BL MASTER A RELACIONAR"));
    // Stays disabled until the document type is the house type; tipoElegido and mostrarDocumento
    // switch it.
    m_botonMaster->setEnabled(false);
    m_botonMaster->setFixedWidth(36);
    auto *filaMaster = new QHBoxLayout;
    filaMaster->addWidget(m_maniMaster, 1);
    filaMaster->addWidget(m_botonMaster);
    g->addWidget(etiqueta(QStringLiteral("Numero BL Master"), panel), 9, 0);
    g->addLayout(filaMaster, 9, 1);

    // The hrefs only tag the links. linkActivated goes to the handlers, which open the addresses
    // read from the settings.
    m_enlaceManifiesto =
        new QLabel(QStringLiteral("<a href=\"manifiesto\">Consultar Datos Manifiesto Aéreo</a>"), panel);
    m_enlaceManifiesto->setObjectName(QStringLiteral("EnlaceManifiesto"));
    m_enlaceBL = new QLabel(QStringLiteral("<a href=\"bl\">Consultar Datos Manifiesto Marítimo</a>"), panel);
    m_enlaceBL->setObjectName(QStringLiteral("EnlaceBL"));
    auto *enlaces = new QHBoxLayout;
    enlaces->addWidget(m_enlaceManifiesto);
    enlaces->addSpacing(16);
    enlaces->addWidget(m_enlaceBL);
    enlaces->addStretch();
    g->addLayout(enlaces, 9, 2, 1, 2);

    m_regimenConsultado = new QLabel(panel);
    m_regimenConsultado->setObjectName(QStringLiteral("EtiquetaRegimen"));
    m_regimenConsultado->setStyleSheet(QStringLiteral("color: #1f4e9c; font-weight: bold;"));
    m_regimenConsultado->hide();
    m_leyendaMarcas = new QLabel(panel);
    m_leyendaMarcas->setObjectName(QStringLiteral("LeyendaMarcas"));
    m_leyendaMarcas->hide();
    g->addWidget(m_regimenConsultado, 10, 0, 1, 4);
    g->addWidget(m_leyendaMarcas, 11, 0, 1, 4);

    // These are the captions that aplicarMarcas prefixes with a mark. The plain text is kept
    // beside each widget, so every new query starts from the plain caption instead of adding marks
    // onto older ones.
    m_titulosMarcables = {
        {CampoRegimen::Importador, {tituloImportador, tituloImportador->text()}},
        {CampoRegimen::NumeroDocumento, {tituloNumero, tituloNumero->text()}},
        {CampoRegimen::Manifiesto, {tituloManifiesto, tituloManifiesto->text()}},
        {CampoRegimen::Transportista, {tituloTransportista, tituloTransportista->text()}},
        {CampoRegimen::Bultos, {tituloBultos, tituloBultos->text()}},
        {CampoRegimen::LugarEmbarque, {m_grupoEmbarque, m_grupoEmbarque->title()}},
        {CampoRegimen::LugarDestino, {m_grupoDestino, m_grupoDestino->title()}},
    };

    connect(m_importador, &ComboListado::elegido, this, &TfrmDocumento::importadorElegido);
    // Ctrl+Enter on an empty importer combo opens the dialog to add an importer.
    connect(m_importador, &ComboListado::ctrlEnter, this, [this] {
        if (m_importador->currentText().trimmed().isEmpty())
            BotonImportadorClick();
    });
    connect(m_botonImportador, &QPushButton::clicked, this, &TfrmDocumento::BotonImportadorClick);
    connect(m_tipo, &ComboListado::elegido, this, &TfrmDocumento::tipoElegido);
    // A new country reloads the port list of the same group.
    connect(m_paisEmbarque, &ComboListado::elegido, this,
            [this] { paisElegido(m_paisEmbarque, m_puertoEmbarque); });
    connect(m_paisDestino, &ComboListado::elegido, this,
            [this] { paisElegido(m_paisDestino, m_puertoDestino); });
    // Dates are checked when a box loses focus or Enter is pressed.
    connect(m_fecha, &QLineEdit::editingFinished, this, [this] { validarFecha(m_fecha); });
    connect(m_fechaManifiesto, &QLineEdit::editingFinished, this,
            [this] { validarFecha(m_fechaManifiesto); });
    connect(m_botonMaster, &QPushButton::clicked, this, &TfrmDocumento::botonmasterClick);
    connect(m_enlaceManifiesto, &QLabel::linkActivated, this, &TfrmDocumento::EnlaceManifiestoClick);
    connect(m_enlaceBL, &QLabel::linkActivated, this, &TfrmDocumento::EnlaceBLClick);
    return panel;
}

QTableView *TfrmDocumento::construirGrilla(ModeloContenedores *modelo, DelegadoContenedores *delegado,
                                           const QString &nombre)
{
    auto *v = new QTableView(this);
    v->setObjectName(nombre);
    v->setModel(modelo);
    v->setItemDelegate(delegado);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Any key starts editing the current cell, so typing over a cell needs no double click.
    v->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    v->verticalHeader()->hide();
    v->verticalHeader()->setDefaultSectionSize(24);
    v->horizontalHeader()->setStretchLastSection(true);
    v->horizontalHeader()->setDefaultSectionSize(170);
    // Column 0 only shows the row number, so it is kept narrow.
    v->setColumnWidth(0, 44);
    v->setAlternatingRowColors(true);
    // The new edit is posted to the event loop because the delegate emits editarDeNuevo from
    // inside the commit, while the view is still closing the editor; opening it at once would be
    // undone by that close.
    connect(delegado, &DelegadoContenedores::editarDeNuevo, v, [v](const QModelIndex &i) {
        QTimer::singleShot(0, v, [v, p = QPersistentModelIndex(i)] {
            // The persistent index becomes invalid if the row was removed in the meantime, and
            // then nothing is reopened.
            if (p.isValid()) {
                v->setCurrentIndex(p);
                v->edit(p);
            }
        });
    });
    return v;
}

QWidget *TfrmDocumento::construirPestanaDua()
{
    auto *p = new QWidget(this);
    auto *capa = new QVBoxLayout(p);
    auto *fila = new QHBoxLayout;
    m_tipoContenedor = combo(QStringLiteral("ComboTipoContenedor"), p);
    m_emisorMarchamo = combo(QStringLiteral("ComboEmisorMarchamo"), p);
    fila->addWidget(new QLabel(QStringLiteral("Tipo de Contenedor:"), p));
    fila->addWidget(m_tipoContenedor, 1);
    fila->addSpacing(12);
    fila->addWidget(new QLabel(QStringLiteral("Emisor del Marchamo:"), p));
    fila->addWidget(m_emisorMarchamo, 1);
    fila->addSpacing(12);
    auto *importar = new QPushButton(QStringLiteral("Importar Datos"), p);
    importar->setObjectName(QStringLiteral("ImportarDatosDua"));
    fila->addWidget(importar);
    capa->addLayout(fila);

    m_grillaDua = construirGrilla(m_edicion.modeloDua(), m_delegadoDua, QStringLiteral("GrillaDua"));
    // Widths for columns 1 to 3; the last column stretches.
    int columna = 1;
    for (int ancho : {270, 150, 200})
        m_grillaDua->setColumnWidth(columna++, ancho);
    capa->addWidget(m_grillaDua, 1);

    auto *filas = new QHBoxLayout;
    auto *agregar = new QPushButton(QStringLiteral("Agregar fila"), p);
    agregar->setObjectName(QStringLiteral("AgregarFilaDua"));
    auto *quitar = new QPushButton(QStringLiteral("Eliminar fila"), p);
    quitar->setObjectName(QStringLiteral("EliminarFilaDua"));
    filas->addWidget(agregar);
    filas->addWidget(quitar);
    filas->addStretch();
    capa->addLayout(filas);

    capa->addWidget(new QLabel(QStringLiteral("Marcas y Números (DUA):"), p));
    m_marcas = new QPlainTextEdit(p);
    m_marcas->setObjectName(QStringLiteral("Celda5"));
    m_marcas->setMaximumHeight(64);
    m_marcas->setTabChangesFocus(true);
    capa->addWidget(m_marcas);

    connect(importar, &QPushButton::clicked, this, &TfrmDocumento::ImportarDatosDuaClick);
    connect(m_tipoContenedor, &ComboListado::elegido, this, [this] {
        // Choosing a container type writes its text into every row. Nothing happens while loading
        // or when no item is chosen.
        if (!m_cargando && !m_tipoContenedor->id().isEmpty())
            m_edicion.modeloDua()->establecerEnTodas(ModeloContenedores::Campo::Tipo,
                                                     m_tipoContenedor->currentText());
    });
    connect(m_emisorMarchamo, &ComboListado::elegido, this, [this] {
        if (!m_cargando && !m_emisorMarchamo->id().isEmpty())
            m_edicion.modeloDua()->establecerEnTodas(ModeloContenedores::Campo::Entidad,
                                                     m_emisorMarchamo->currentText());
    });
    connect(agregar, &QPushButton::clicked, this, [this] {
        m_edicion.modeloDua()->agregarFila();
        // Moves to column 1 of the new row, its first editable column.
        m_grillaDua->setCurrentIndex(m_edicion.modeloDua()->index(m_edicion.modeloDua()->rowCount() - 1, 1));
    });
    connect(quitar, &QPushButton::clicked, this, [this] {
        const QModelIndexList filas = m_grillaDua->selectionModel()->selectedRows();
        QList<int> r;
        for (const QModelIndex &i : filas)
            r << i.row();
        // Rows are removed from the highest index down, so each removal leaves the indexes still
        // to go unchanged; e.g. selected rows 1 and 3 are removed as 3, then 1.
        std::sort(r.rbegin(), r.rend());
        for (int fila : r)
            m_edicion.modeloDua()->removeRows(fila, 1);
    });
    return p;
}

QWidget *TfrmDocumento::construirPestanaDuca()
{
    auto *p = new QWidget(this);
    auto *capa = new QVBoxLayout(p);
    auto *fila = new QHBoxLayout;
    fila->addStretch();
    auto *importar = new QPushButton(QStringLiteral("Importar Datos"), p);
    importar->setObjectName(QStringLiteral("ImportarDatosDuca"));
    fila->addWidget(importar);
    capa->addLayout(fila);
    m_grillaDuca = construirGrilla(m_edicion.modeloDuca(), m_delegadoDuca, QStringLiteral("GrillaDuca"));
    int columna = 1;
    // Widths for columns 1 to 5 of the seven; the last column stretches.
    for (int ancho : {160, 120, 170, 175, 150})
        m_grillaDuca->setColumnWidth(columna++, ancho);
    capa->addWidget(m_grillaDuca, 1);
    auto *filas = new QHBoxLayout;
    auto *agregar = new QPushButton(QStringLiteral("Agregar fila"), p);
    agregar->setObjectName(QStringLiteral("AgregarFilaDuca"));
    auto *quitar = new QPushButton(QStringLiteral("Eliminar fila"), p);
    quitar->setObjectName(QStringLiteral("EliminarFilaDuca"));
    filas->addWidget(agregar);
    filas->addWidget(quitar);
    filas->addStretch();
    capa->addLayout(filas);
    connect(importar, &QPushButton::clicked, this, &TfrmDocumento::ImportarDatosDucaClick);
    connect(agregar, &QPushButton::clicked, this, [this] {
        m_edicion.modeloDuca()->agregarFila();
        m_grillaDuca->setCurrentIndex(
            m_edicion.modeloDuca()->index(m_edicion.modeloDuca()->rowCount() - 1, 1));
    });
    connect(quitar, &QPushButton::clicked, this, [this] {
        const QModelIndexList filas = m_grillaDuca->selectionModel()->selectedRows();
        QList<int> r;
        for (const QModelIndex &i : filas)
            r << i.row();
        // Same descending removal as in the DUA tab.
        std::sort(r.rbegin(), r.rend());
        for (int fila : r)
            m_edicion.modeloDuca()->removeRows(fila, 1);
    });
    return p;
}

// ---- Start ----

void TfrmDocumento::llenarCombo(ComboListado *c, int lista, const QString &nombre)
{
    Listado l;
    QString error;
    // A failed read is shown, and the combo is still filled with whatever l holds, so the window
    // keeps opening.
    if (!LeerLista(ListaDocumento(lista), l, &error))
        MostrarError(error, kModulo, QStringLiteral("ListarCombo(") + nombre + u')');
    c->establecerListado(l);
}

void TfrmDocumento::cargarListas()
{
    llenarCombo(m_tipo, int(ListaDocumento::TiposDocumento), QStringLiteral("ComboDocumentos"));
    llenarCombo(m_emisor, int(ListaDocumento::Emisores), QStringLiteral("ComboEmisores"));
    llenarCombo(m_importador, int(ListaDocumento::Importadores), QStringLiteral("Combo1"));
    llenarCombo(m_tipoMarca, int(ListaDocumento::TiposMarca), QStringLiteral("Combo6"));
    llenarCombo(m_paisEmbarque, int(ListaDocumento::Paises), QStringLiteral("ComboPaisEmbarque"));
    // Destination countries reuse the list read for the embarkation country instead of reading it
    // a second time.
    m_paisDestino->establecerListado(m_paisEmbarque->listado());
    llenarCombo(m_tipoContenedor, int(ListaDocumento::TiposEquipo), QStringLiteral("ComboTipoContenedor"));
    llenarCombo(m_emisorMarchamo, int(ListaDocumento::ColocaMarchamo), QStringLiteral("ComboEmisorMarchamo"));

    using Campo = ModeloContenedores::Campo;
    // DUA cells store the item text itself, which is why the two lists above the grid write
    // currentText into the rows.
    m_delegadoDua->establecerCatalogo(Campo::Tipo, elementos(m_tipoContenedor->listado(), false));
    m_delegadoDua->establecerCatalogo(Campo::Entidad, elementos(m_emisorMarchamo->listado(), false));
    const auto leer = [&](ListaDocumento cual, const QString &nombre) {
        Listado l;
        QString error;
        if (!LeerLista(cual, l, &error))
            MostrarError(error, kModulo, QStringLiteral("ListarComboEx(") + nombre + u')');
        return l;
    };
    // DUCA cells store the item id and show it as "id - text".
    m_delegadoDuca->establecerCatalogo(
        Campo::TipoEquipamiento,
        elementos(leer(ListaDocumento::TiposEquipamiento, QStringLiteral("cat_tipo_equipamiento")), true));
    m_delegadoDuca->establecerCatalogo(
        Campo::TipoCarga, elementos(leer(ListaDocumento::TiposCarga, QStringLiteral("tipo_carga")), true));
    // The same seal-issuer list as in the DUA grid, but stored by id here.
    m_delegadoDuca->establecerCatalogo(Campo::Entidad, elementos(m_emisorMarchamo->listado(), true));
    // The size list is searched by the text it begins with: the code first when so configured.
    const bool porCodigo =
        LeerBooleano(opcion(QStringLiteral("opciones"), QStringLiteral("busq_tamco")), false);
    m_delegadoDuca->establecerCatalogo(
        Campo::Tamanio, elementos(leer(ListaDocumento::Tamanios, QStringLiteral("cat_tamanio_equipamiento")),
                                  true, porCodigo));
    // The code is compared with each row's tipoCarga, which holds an id because the cargo column
    // stores ids.
    m_delegadoDuca->establecerTextoLibre(Campo::Tamanio, QStringLiteral("10"));

    // The container-number check is switched on only by the value "1"; both grids share one check.
    if (opcion(QStringLiteral("Opciones"), QStringLiteral("ValidaContenedor")) == QLatin1String("1")) {
        const auto validador = [](const QString &numero) { return ValidarContenedor(numero); };
        m_edicion.modeloDua()->establecerValidadorNumero(validador);
        m_edicion.modeloDuca()->establecerValidadorNumero(validador);
    }
}

bool TfrmDocumento::Iniciar(bool nuevo, qint64 idBl)
{
    m_cargando = true;
    // The scope guard lowers m_cargando on every return, the error path included.
    const auto alTerminar = qScopeGuard([this] { m_cargando = false; });
    const Resultado r = m_edicion.iniciar(nuevo, idBl);
    // A failed start shows the module and procedure in the message and writes them to the error
    // log; the caller then does not show the window.
    if (!r) {
        const QString texto = r.mensaje + QStringLiteral("\n\nMódulo: ") + kModulo +
                              QStringLiteral("\nProcedimiento: ") + r.proceso;
        prompts().mensaje(QStringLiteral("Error"), texto, Icono::Error);
        AnotarError(r.mensaje, kModulo, r.proceso);
        return false;
    }
    setWindowTitle(m_edicion.esNuevo() ? QStringLiteral("Nuevo doc. de embarque")
                                       : QStringLiteral("Modificar doc. de embarque"));
    // Lists are filled after the record is read and before any field is set, because selecting by
    // id or by text needs the items to be present.
    cargarListas();
    if (m_edicion.esNuevo()) {
        // A new document gets the defaults and today's date in both date boxes.
        aplicarPredeterminados();
        const QString hoy = textoFecha(Ahora().date());
        m_fecha->setText(hoy);
        m_fechaManifiesto->setText(hoy);
    } else {
        mostrarDocumento();
    }
    m_estado->clearMessage();
    // A locked document is still shown, but saving is removed by aplicarBloqueo.
    if (m_edicion.bloqueado())
        aplicarBloqueo();
    // Only a value that LeerBooleano reads as true maximises the window; otherwise the size set in
    // the constructor stays.
    if (LeerBooleano(Ini().leer(QStringLiteral("Ventana"), QStringLiteral("vMax")), false))
        setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

void TfrmDocumento::aplicarPredeterminados()
{
    const QString s = QStringLiteral("predeterminado");
    // Defaults apply only when the setting Activo is "1".
    if (opcion(s, QStringLiteral("Activo")) != QLatin1String("1"))
        return;
    m_tipo->seleccionarTexto(opcion(s, QStringLiteral("TipoDoc")));
    m_emisor->seleccionarTexto(opcion(s, QStringLiteral("EmisorDoc")));
    // The default manifest is cut to the current limit so it fits the box.
    m_manifiesto->setText(opcion(s, QStringLiteral("ManifiestoCarga")).left(m_limiteManifiesto));
    m_importador->seleccionarTexto(opcion(s, QStringLiteral("ImpDocEmbarque")));
    m_marcas->setPlainText(opcion(s, QStringLiteral("MarcasDocEmbarque")));
    // Choosing the country loads its ports.
    m_paisDestino->seleccionarTexto(opcion(s, QStringLiteral("PaisDestino")));
}

void TfrmDocumento::mostrarDocumento()
{
    const DocumentoEmbarque &d = m_edicion.documento();
    m_idBl->setText(QString::number(d.id));
    // A stored value whose item left its list (an inactive importer, a closed port) stays shown.
    m_importador->asegurarElemento({QString::number(d.idImportador), TextoImportador(d.idImportador)});
    m_importador->seleccionarId(QString::number(d.idImportador));
    // Called directly so the address is filled whether or not selecting by id emits elegido.
    importadorElegido();
    m_tipo->seleccionarId(d.idTipo);
    m_numero->setText(d.numero);
    m_serie->setText(d.serie);
    m_fecha->setText(textoFecha(d.fecha));
    m_emisor->seleccionarId(d.idEmisor);
    // The packages count is always shown as a number, 0 included.
    m_bultos->setText(QString::number(d.bultos));
    m_tipoMarca->seleccionarId(d.idMarca);
    m_marcas->setPlainText(d.marcas);
    m_transportista->setText(d.transportista);
    m_fechaManifiesto->setText(textoFecha(d.fechaManifiesto));
    // The master id is kept as text until escribirFormulario writes it back.
    m_master = QString::number(d.blMaster);
    m_maniMaster->setText(m_edicion.almacen().numeroDocumento(d.blMaster));

    // The limit follows the description of the stored type. The box length is raised to at least
    // the stored manifest length, so loading never cuts an older, longer value.
    m_limiteManifiesto = LimiteManifiesto(m_edicion.almacen().descripcionTipo(d.idTipo));
    m_manifiesto->setMaxLength(qMax(m_limiteManifiesto, int(d.guia.size())));
    m_manifiesto->setText(d.guia);
    m_botonMaster->setEnabled(d.idTipo == QLatin1String(kTipoHouse));

    const auto lugar = [&](qint64 ubicacion, ComboListado *pais, ComboListado *puerto) {
        // A location of 0 or less means none is stored, and the country and port stay as they are.
        if (ubicacion <= 0)
            return;
        // The country is chosen from the location before the port, so the port list matches. The
        // stored port is then added if it is missing and selected.
        pais->seleccionarId(PaisDeUbicacion(ubicacion));
        puerto->asegurarElemento({QString::number(ubicacion), TextoPuerto(ubicacion)});
        puerto->seleccionarId(QString::number(ubicacion));
    };
    lugar(d.embarque, m_paisEmbarque, m_puertoEmbarque);
    lugar(d.destino, m_paisDestino, m_puertoDestino);
}

void TfrmDocumento::aplicarBloqueo()
{
    prompts().avisar(QStringLiteral("Aviso"),
                     QStringLiteral("Este documento no puede ser modificado porque la "
                                    "declaración asociada ya tiene firma electrónica"));
    // Saving is hidden and disabled, but the fields stay editable; BotonGuardarClick also checks
    // bloqueado and visibility.
    m_botonGuardar->setVisible(false);
    m_botonGuardar->setEnabled(false);
}

// ---- Field events ----

void TfrmDocumento::importadorElegido()
{
    m_direccion->setText(DireccionImportador(m_importador->id().toLongLong()));
    // The address box starts at its first character, so a long address shows its beginning.
    m_direccion->setCursorPosition(0);
}

void TfrmDocumento::tipoElegido()
{
    // With no item chosen, the limit is taken for an empty description.
    const int limite = LimiteManifiesto(m_tipo->id().isEmpty() ? QString() : m_tipo->currentText());
    // The warning appears only for user changes. The limit is applied in every case, and QLineEdit
    // cuts any text longer than the new maximum length.
    if (limite < m_manifiesto->text().size() && !m_cargando)
        prompts().avisar(kComprobacion,
                         QStringLiteral("El tamaño ingresado del manifiesto es mayor al establecido"));
    m_limiteManifiesto = limite;
    m_manifiesto->setMaxLength(limite);
    const bool house = m_tipo->id() == QLatin1String(kTipoHouse);
    m_botonMaster->setEnabled(house);
    // With ActivaBLRela set to "1", choosing the house type opens the master selection at once.
    // The call is posted so the combo finishes its own event first.
    if (house && !m_cargando &&
        opcion(QStringLiteral("Opciones"), QStringLiteral("ActivaBLRela")) == QLatin1String("1"))
        QTimer::singleShot(0, this, &TfrmDocumento::botonmasterClick);
}

void TfrmDocumento::paisElegido(ComboListado *pais, ComboListado *puerto)
{
    const QString idPais = pais->id();
    // Clearing the country empties both the port list and the port choice.
    if (idPais.isEmpty()) {
        puerto->establecerListado({});
        puerto->limpiar();
        return;
    }
    m_estado->showMessage(QStringLiteral("Actualizando listado de puertos de ") +
                          DescripcionPais(pais->currentText()));
    Listado puertos;
    QString error;
    // A signed document lists every location, so its stored ports still show.
    if (!LeerPuertos(idPais, !m_edicion.bloqueado(), puertos, &error))
        MostrarError(error, kModulo, QStringLiteral("ListarCombo(") + puerto->objectName() + u')');
    puerto->establecerListado(puertos);
    // A port that is not in the new list is cleared rather than left as stale text.
    if (puerto->id().isEmpty())
        puerto->limpiar();
}

bool TfrmDocumento::validarFecha(QLineEdit *c)
{
    // Blocks re-entry: the warning takes focus, which ends editing of the box again and would
    // start a second check.
    if (m_validandoFecha)
        return true;
    const ResultadoFecha r = ComprobarFecha(c->text(), Ahora().date());
    // Empty and valid dates are rewritten with the text ComprobarFecha returns.
    if (r.estado == EstadoFecha::Vacia || r.estado == EstadoFecha::Valida) {
        c->setText(r.texto);
        return true;
    }
    m_validandoFecha = true;
    c->setText(r.texto);
    prompts().avisar(QLatin1String(kTituloFecha), r.mensaje);
    m_validandoFecha = false;
    // Focus goes back to the box once the event loop runs, after the warning has closed, with the
    // text selected for retyping.
    QTimer::singleShot(0, c, [c] {
        c->setFocus(Qt::OtherFocusReason);
        c->selectAll();
    });
    return false;
}

// ---- Commands ----

void TfrmDocumento::BotonCerrarClick()
{
    reject();
}

void TfrmDocumento::BotonImportadorClick()
{
    TfrmAgregar dialogo(this);
    dialogo.EstablecerTitulos(QStringLiteral(
        "Código|Nombre|Tipo de Id.|Identificación|N.I.T.|Registro del importador|Dirección|Direccion Alterna|"
        "Ciudad|País|Teléfono|Fax|Correo (e-mail)|Nº de Resolución (29-89)|Fecha de resolución|"
        "Condición comercial|Activo|Codigo Interno|Email Monitoreo"));
    // Lookup table names get the catalogue database name and a dot as a prefix when one is set.
    QString cat = Sistema().BaseCat;
    if (!cat.isEmpty())
        cat += u'.';
    dialogo.EstablecerListas({
        QStringLiteral("id_identificacion,%1identificacion,id_identificacion,descripcion").arg(cat),
        QStringLiteral("id_pais,%1paises,id_pais,descripcion").arg(cat),
        QStringLiteral("id_nivel,%1nivel_comercial,id_nivel,descripcion,tipo = 1").arg(cat),
    });
    dialogo.EstablecerCasillas({QStringLiteral("activo")});
    // The dialog is not shown when preparation fails.
    if (!dialogo.Preparar(QStringLiteral("importadores"), QStringLiteral("id_importador"), QString(), true))
        return;
    dialogo.setWindowTitle(QStringLiteral("Agregar importador / exportador"));
    dialogo.exec();
    // A cancelled or unsaved dialog leaves the importer choice as it was.
    if (!dialogo.ClaveGuardada() || dialogo.ClaveGuardada()->isEmpty())
        return;
    const QString id = *dialogo.ClaveGuardada();
    // The new importer may not be in the loaded list yet, so it is added before it is selected.
    m_importador->asegurarElemento({id, TextoImportador(id.toLongLong())});
    m_importador->seleccionarId(id);
}

void TfrmDocumento::botonmasterClick()
{
    // Also reached through a posted call from tipoElegido; this check keeps the dialog closed if
    // the type changed back in between.
    if (!m_botonMaster->isEnabled())
        return;
    Tblmasters dialogo(this);
    if (!dialogo.Iniciar(m_importador->id()))
        return;
    // A cancel and an empty choice both come back as "0" and leave the current master unchanged.
    if (dialogo.exec() != QDialog::Accepted || dialogo.Resultado() == QLatin1String("0"))
        return;
    m_master = dialogo.Resultado();
    m_maniMaster->setText(m_edicion.almacen().numeroDocumento(m_master.toLongLong()));
}

void TfrmDocumento::btnconsultaregClick()
{
    Tdevselregcla dialogo(this);
    if (!dialogo.Iniciar(kModulo) || dialogo.exec() != QDialog::Accepted)
        return;
    MarcasRegimen marcas;
    QString error;
    // The chosen regime and class are read back from Sistema() once the dialog is accepted.
    if (!LeerMarcasRegimen(Sistema().RegimenElegido, Sistema().ClaseElegida, marcas, &error)) {
        MostrarError(error, kModulo, QStringLiteral("ConsultarRegimen"));
        return;
    }
    aplicarMarcas(marcas, Sistema().RegimenElegido, Sistema().ClaseElegida);
}

void TfrmDocumento::aplicarMarcas(const MarcasRegimen &marcas, const QString &regimen, const QString &clase)
{
    // Earlier grid marks are cleared first, so columns the new regime leaves unmarked lose their
    // old marks.
    m_edicion.modeloDuca()->quitarMarcas();
    for (auto it = m_titulosMarcables.cbegin(); it != m_titulosMarcables.cend(); ++it) {
        const QString marca = marcas.marcas.value(it.key());
        // Captions are rebuilt from the saved plain text, e.g. "*" and "Bultos" give "* Bultos"; a
        // field with no mark gets the plain caption.
        const QString texto = marca.isEmpty() ? it->second : marca + u' ' + it->second;
        // The map holds both labels and group boxes, and each keeps its caption in its own
        // property.
        if (auto *l = qobject_cast<QLabel *>(it->first))
            l->setText(texto);
        else if (auto *g = qobject_cast<QGroupBox *>(it->first))
            g->setTitle(texto);
    }
    m_regimenConsultado->show();
    // No configured rows for this regime: the captions stay plain, the grid marks stay cleared,
    // and the legend is hidden.
    if (marcas.filas == 0) {
        m_regimenConsultado->setText(
            QStringLiteral("No se encontro configuracion para el regimen y clase seleccionados"));
        m_leyendaMarcas->hide();
        return;
    }
    using Campo = ModeloContenedores::Campo;
    // Maps each regime field of the DUCA equipment to its grid column; the DUA grid gets no marks.
    const QList<std::pair<CampoRegimen, Campo>> columnas{
        {CampoRegimen::TipoEquipamiento, Campo::TipoEquipamiento},
        {CampoRegimen::NumeroEquipamiento, Campo::Numero},
        {CampoRegimen::TipoCarga, Campo::TipoCarga},
        {CampoRegimen::TamanioEquipamiento, Campo::Tamanio},
        {CampoRegimen::EntidadMarchamo, Campo::Entidad},
        {CampoRegimen::NumeroMarchamo, Campo::Marchamo},
    };
    for (const auto &[campo, columna] : columnas)
        m_edicion.modeloDuca()->establecerMarca(columna, marcas.marcas.value(campo));
    m_regimenConsultado->setText(QStringLiteral("Ultimo Regimen y clase consultados: ") + regimen + u'-' +
                                 clase);
    m_leyendaMarcas->setText(QStringLiteral("* Campos Obligatorios para el Regimen y Clase Seleccionado") +
                             QStringLiteral("        ") +
                             QStringLiteral("# Campos Condicionales para el Regimen y Clase Seleccionado"));
    m_leyendaMarcas->show();
}

void TfrmDocumento::importarCsv(ModeloContenedores *modelo)
{
    const bool dua = modelo->modo() == ModoContenedor::Dua;
    // The rows take type and seal issuer from the lists above the grid: they must be items.
    if (dua && (!m_tipoContenedor->validar() || !m_emisorMarchamo->validar()))
        return;
    const QString archivo =
        prompts().abrirArchivo(QLatin1String(kTituloImportarCSV), QLatin1String(kFiltroCSV));
    if (archivo.isEmpty())
        return;
    QList<FilaContenedor> filas;
    QString error;
    // DUA rows take the texts of the two lists as their type and issuer, matching what the DUA
    // delegate stores. DUCA rows get no such values.
    if (!LeerContenedoresCSV(archivo, modelo->modo(), dua ? m_tipoContenedor->currentText() : QString(),
                             dua ? m_emisorMarchamo->currentText() : QString(), filas, &error)) {
        MostrarError(error, kModulo, QStringLiteral("ImportarDatos(") + archivo + u')');
        return;
    }
    // The model decides whether the rows replace the grid or are appended, based on the current
    // row count.
    modelo->importar(filas);
    // The count is the number of rows read from the file, whether they replaced the grid or were
    // appended.
    m_estado->showMessage(QStringLiteral("Registros importados: %1").arg(filas.size()));
}

void TfrmDocumento::ImportarDatosDuaClick()
{
    importarCsv(m_edicion.modeloDua());
}

void TfrmDocumento::ImportarDatosDucaClick()
{
    importarCsv(m_edicion.modeloDuca());
}

void TfrmDocumento::abrirEnlace(const QString &url, const QString &titulo, const QString &sinUrl)
{
    // A blank setting shows an informative message instead of opening anything.
    if (url.trimmed().isEmpty()) {
        prompts().informar(titulo, sinUrl);
        return;
    }
    const QUrl direccion = DireccionWeb(url);
    // An address that DireccionWeb cannot turn into a valid URL is reported together with the
    // configured text.
    if (!direccion.isValid()) {
        prompts().avisar(titulo,
                         QStringLiteral("La dirección configurada no es una página web (http o https):\n\n") +
                             url);
        return;
    }
    QDesktopServices::openUrl(direccion);
}

void TfrmDocumento::EnlaceManifiestoClick()
{
    abrirEnlace(m_urlManifiesto, QStringLiteral("Link Consulta Manifiesto"),
                QStringLiteral("No se tiene Configurado URL Consulta Manifiesto"));
}

void TfrmDocumento::EnlaceBLClick()
{
    abrirEnlace(m_urlBL, QStringLiteral("Link Consulta BL"),
                QStringLiteral("No se tiene Configurado URL Consulta BL"));
}

// ---- Save ----

void TfrmDocumento::confirmarEdiciones()
{
    // A cell being edited belongs to the save as typed.
    for (QTableView *v : {m_grillaDua, m_grillaDuca}) {
        QWidget *editor = QApplication::focusWidget();
        // Only the grid that holds the focus can have an open editor to commit.
        if (!editor || !v->isAncestorOf(editor))
            continue;
        // Walks up from the focused widget to the editor itself, the child placed on the viewport,
        // because focus can sit inside it, e.g. in a combo's line edit.
        while (editor && editor->parentWidget() != v->viewport())
            editor = editor->parentWidget();
        if (!editor)
            continue;
        // commitData makes the delegate write the value; closeEditor then closes the editor as an
        // ordinary commit would.
        emit v->itemDelegate()->commitData(editor);
        emit v->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool TfrmDocumento::validarFormulario()
{
    for (ComboListado *c : {m_importador, m_tipo, m_emisor, m_tipoMarca, m_paisEmbarque, m_puertoEmbarque,
                            m_paisDestino, m_puertoDestino}) {
        // Stops at the first combo whose own validar fails.
        if (!c->validar())
            return false;
    }
    // The manifest date is checked only when the document date passes.
    return validarFecha(m_fecha) && validarFecha(m_fechaManifiesto);
}

void TfrmDocumento::escribirFormulario()
{
    DocumentoEmbarque &d = m_edicion.documento();
    // Empty ids become 0 through toLongLong.
    d.idImportador = m_importador->id().toLongLong();
    d.idTipo = m_tipo->id();
    d.numero = m_numero->text().trimmed();
    d.serie = m_serie->text().trimmed();
    d.guia = m_manifiesto->text().trimmed();
    d.fecha = fechaDe(m_fecha);
    d.idEmisor = m_emisor->id();
    d.bultos = m_bultos->text().trimmed().toInt();
    d.idMarca = m_tipoMarca->id();
    d.marcas = m_marcas->toPlainText();
    d.transportista = m_transportista->text().trimmed();
    d.embarque = m_puertoEmbarque->id().toLongLong();
    d.destino = m_puertoDestino->id().toLongLong();
    d.fechaManifiesto = fechaDe(m_fechaManifiesto);
    d.blMaster = m_master.toLongLong();
    // The countries are not fields of the document and are handed to m_edicion separately.
    m_edicion.establecerPaises(m_paisEmbarque->id(), m_paisDestino->id());
}

void TfrmDocumento::BotonGuardarClick()
{
    // Blocks re-entry while a save runs; a locked document or a hidden save button does nothing.
    if (m_guardando || m_edicion.bloqueado() || !m_botonGuardar->isVisible())
        return;
    m_guardando = true;
    // The toolbar is hidden during the save; the scope guard shows it again and lowers m_guardando
    // on every return.
    m_barra->hide();
    const auto alTerminar = qScopeGuard([this] {
        m_barra->show();
        m_guardando = false;
    });

    // Open cells are committed before validation, so the grid values that are checked and saved
    // include them.
    confirmarEdiciones();
    if (!validarFormulario())
        return;
    escribirFormulario();
    const Resultado r = m_edicion.guardar();
    // guardar can leave the document locked, and saving is then removed even when the save failed.
    if (m_edicion.bloqueado())
        aplicarBloqueo();
    if (!r)
        return;
    // The id is shown before closing, e.g. the new id of a document that this save created.
    m_idBl->setText(QString::number(m_edicion.id()));
    accept();
}

std::optional<qint64> AbrirDocumentoEmbarque(QWidget *parent, bool nuevo, qint64 idBl)
{
    std::optional<qint64> guardado;
    {
        // The window lives inside this block, so it is destroyed before PublicarGuardado announces
        // the result.
        TfrmDocumento ventana(parent);
        if (ventana.Iniciar(nuevo, idBl)) {
            ventana.exec();
            if (ventana.Guardado())
                guardado = ventana.IdDocumento();
        }
    }
    // The result is published also when nothing was saved, as nullopt.
    PublicarGuardado(guardado ? std::optional<QString>(QString::number(*guardado)) : std::nullopt);
    return guardado;
}

} // namespace nbx

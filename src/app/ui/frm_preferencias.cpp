/*
 * Builds the tabbed preferences window. Each stored preference is backed by a widget registered in
 * m_controles under its control name from the preferences table; poner writes a value into
 * whatever widget kind it finds and leer reads it back the same way, so cargar and valores walk
 * TablaPreferencias in both directions. The observation text and the period filter have no entry
 * in m_controles and are special-cased by name. aplicarReglas enables or disables dependent
 * controls after loading and whenever a governing checkbox changes. On Aceptar the values are
 * normalised, shown again, checked, and saved only when no check fails.
 */
#include "app/ui/frm_preferencias.h"

#include "app/prompts.h"
#include "app/sesion.h"
#include "app/ui/frm_comentario.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace nbx {

namespace {
// Control names used in more than one place; kFiltro and kObservacion are handled by name in poner
// and leer because they have no widget in m_controles.
constexpr auto kFiltro = "rgFiltro";
constexpr auto kVentanaMaximizada = "vMax";
constexpr auto kDisponibles = "lstDisponibles";
constexpr auto kIncluir = "lstIncluir";
constexpr auto kObservacion = "Observacion";
constexpr auto kSeguro = "Seguro";

// Lists of the defaults tab whose choices are reloaded when they are left.
bool esListaRecargable(const QString &control)
{
    // Compared with the combo's object name, which lista sets to the control name.
    return control == QLatin1String("ComboImportador") || control == QLatin1String("ComboProveedor") ||
           control == QLatin1String("comboImpDocEmbarque");
}

// Defaults whose length is checked when they are left, with the name the message uses.
QString campoConLongitud(const QString &control)
{
    // An empty result means the field has no length check and dejarCampo stops there.
    if (control == QLatin1String("edMarca"))
        return QStringLiteral("Marca");
    if (control == QLatin1String("edModelo"))
        return QStringLiteral("Modelo");
    if (control == QLatin1String("edCaracteristicas"))
        return QStringLiteral("Características");
    return {};
}

} // namespace

TfrmPreferencias::TfrmPreferencias(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmPreferencias"));
    setWindowTitle(QStringLiteral("Preferencias..."));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_pestanas = new QTabWidget(this);
    m_pestanas->setObjectName(QStringLiteral("Pestanas"));
    // Each page builder registers its widgets in m_controles, so all of them exist before the
    // filter loop and cargar below.
    m_pestanas->addTab(paginaFactura(), QStringLiteral("Factura"));
    m_pestanas->addTab(paginaRequerimiento(), QStringLiteral(" Requerimiento "));
    m_pestanas->addTab(paginaAgencia(), QStringLiteral("Agencia"));
    m_pestanas->addTab(paginaOpciones(), QStringLiteral(" Opciones "));
    m_pestanas->addTab(paginaExpediente(), QStringLiteral("Expediente Digital"));
    m_pestanas->addTab(paginaCargaFacturas(), QStringLiteral("Carga de Facturas"));
    m_pestanas->addTab(paginaPredeterminados(), QStringLiteral("Predeterminados"));
    m_pestanas->addTab(paginaConexion(), QStringLiteral("Conexión"));
    m_pestanas->setCurrentIndex(0);

    auto *aceptar =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("BotonAceptar"));
    auto *cancelar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                     QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("BotonCancelar"));
    // Enter moves between fields; only a click or Alt+A accepts.
    aceptar->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    connect(aceptar, &QPushButton::clicked, this, &TfrmPreferencias::BotonAceptarClick);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(m_pestanas, 1);
    raiz->addLayout(botones);

    // Every registered control gets the filter: Enter handling and the focus-out reload in
    // eventFilter depend on it. The period radio buttons get theirs in paginaOpciones.
    for (QWidget *w : std::as_const(m_controles)) {
        w->installEventFilter(this);
        // An editable list passes its keys and focus to its own line.
        if (auto *c = qobject_cast<QComboBox *>(w); c && c->lineEdit())
            c->lineEdit()->installEventFilter(this);
    }

    // Loaded after all pages exist; cargar ends with aplicarReglas, so dependent controls start
    // with the right enabled state.
    cargar(LeerPreferencias());
    // At least 860 by 560, larger when the content asks for more.
    resize(sizeHint().expandedTo(QSize(860, 560)));
}

TfrmPreferencias::~TfrmPreferencias()
{
    // The children outlive this part of the window: their last focus changes must not reach it.
    const QList<QWidget *> hijos = findChildren<QWidget *>();
    for (QWidget *w : hijos) {
        // Removes the filter and every signal link from the child to this object, including the
        // editingFinished lambdas that call dejarCampo.
        w->removeEventFilter(this);
        disconnect(w, nullptr, this, nullptr);
    }
}

QString TfrmPreferencias::titulo(const char *control) const
{
    // An unknown control gives an empty title; titles are stored as UTF-8 in the table.
    const Preferencia *p = BuscarPreferencia(QLatin1String(control));
    return p ? QString::fromUtf8(p->titulo) : QString();
}

QCheckBox *TfrmPreferencias::casilla(const char *control, QWidget *padre)
{
    // The control name is both the object name and the m_controles key, so poner and leer can find
    // the box.
    auto *c = new QCheckBox(titulo(control), padre);
    c->setObjectName(QLatin1String(control));
    m_controles.insert(QLatin1String(control), c);
    return c;
}

QLineEdit *TfrmPreferencias::campo(const char *control, QWidget *padre)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(control));
    m_controles.insert(QLatin1String(control), e);
    const Preferencia *p = BuscarPreferencia(QLatin1String(control));
    // Numeric forms are right-aligned and narrow, and a second point or a letter cannot be typed.
    if (p && (p->forma == FormaPreferencia::Entero || p->forma == FormaPreferencia::Decimal)) {
        // Digits and one point; the text is rewritten when the field is left.
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), e));
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(110);
    }
    if (p)
        connect(e, &QLineEdit::editingFinished, this, [this, e, p] { dejarCampo(e, *p); });
    return e;
}

QComboBox *TfrmPreferencias::lista(const char *control, QWidget *padre)
{
    auto *c = new QComboBox(padre);
    c->setObjectName(QLatin1String(control));
    // Editable with NoInsert: typed text becomes currentText but never a list item, and leer
    // returns that text for editable combos.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    // Items come from OpcionesPredeterminado for this control name; recargarLista asks it again
    // later.
    c->addItems(OpcionesPredeterminado(QLatin1String(control)));
    c->setMinimumContentsLength(24);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_controles.insert(QLatin1String(control), c);
    return c;
}

QWidget *TfrmPreferencias::paginaFactura()
{
    auto *pagina = new QWidget;
    auto *izquierda = new QVBoxLayout;
    auto *derecha = new QVBoxLayout;

    auto *flete = new QGroupBox(QStringLiteral("Flete y seguro"), pagina);
    auto *formFlete = new QFormLayout(flete);
    formFlete->addRow(casilla("Opcion3", flete));
    formFlete->addRow(titulo("Celda10"), campo("Celda10", flete));
    auto *seguro = new QComboBox(flete);
    // Not editable, so poner and leer treat its value as an index: "2 - Marítimo" is stored as 2.
    seguro->setObjectName(QLatin1String(kSeguro));
    seguro->addItems({QStringLiteral("0 - Ninguno"), QStringLiteral("1 - Aéreo"),
                      QStringLiteral("2 - Marítimo"), QStringLiteral("3 - Carretero")});
    m_controles.insert(QLatin1String(kSeguro), seguro);
    formFlete->addRow(QStringLiteral("Tipo de seguro"), seguro);
    izquierda->addWidget(flete);

    auto *guardar = new QFormLayout;
    guardar->addRow(titulo("Celda12"), campo("Celda12", pagina));
    izquierda->addLayout(guardar);

    auto *busquedas = new QGroupBox(QStringLiteral("Búsquedas"), pagina);
    auto *b = new QVBoxLayout(busquedas);
    for (const char *c : {"Opcion4", "Opcion5", "Opcion6", "Opcion11", "ActBusMod"})
        b->addWidget(casilla(c, busquedas));
    izquierda->addWidget(busquedas);
    izquierda->addStretch();

    for (const char *c : {"chkCancela", "ValidaCaracteristicasMarcaModelo", "chkModDesc", "chkRecalcularVal",
                          "ValidarContenedor", "MensajeAdvInc", "cxOmitirDialogoTlc", "chkCargaCSV"})
        derecha->addWidget(casilla(c, pagina));
    auto *vehiculos = new QGroupBox(QStringLiteral("Vehículos"), pagina);
    auto *formVehiculos = new QFormLayout(vehiculos);
    formVehiculos->addRow(casilla("chkVehiculospref", vehiculos));
    formVehiculos->addRow(titulo("vehiprefcaracteres"), campo("vehiprefcaracteres", vehiculos));
    formVehiculos->addRow(titulo("vehipref"), campo("vehipref", vehiculos));
    formVehiculos->addRow(casilla("chkActivacionVinVehiculos", vehiculos));
    formVehiculos->addRow(QStringLiteral("Cantidad de caracteres"), campo("cantidadVeh", vehiculos));
    derecha->addWidget(vehiculos);
    derecha->addStretch();

    auto *capa = new QHBoxLayout(pagina);
    capa->addLayout(izquierda, 1);
    capa->addSpacing(12);
    capa->addLayout(derecha, 1);

    // Opcion3 governs Celda10 and Seguro; any toggle reapplies all the rules.
    auto *calculo = qobject_cast<QCheckBox *>(m_controles.value(QStringLiteral("Opcion3")));
    connect(calculo, &QCheckBox::toggled, this, [this] { aplicarReglas(); });
    return pagina;
}

QWidget *TfrmPreferencias::paginaRequerimiento()
{
    auto *pagina = new QWidget;
    auto *form = new QFormLayout;
    auto *archivo = campo("Celda15", pagina);
    archivo->setMinimumWidth(320);
    form->addRow(titulo("Celda15"), archivo);
    form->addRow(titulo("Celda3"), campo("Celda3", pagina));
    form->addRow(titulo("Celda4"), campo("Celda4", pagina));
    auto *ancho = new QHBoxLayout;
    ancho->addWidget(campo("Celda6", pagina));
    ancho->addWidget(new QLabel(QStringLiteral("*Pixeles"), pagina));
    ancho->addStretch();
    form->addRow(titulo("Celda6"), ancho);
    form->addRow(titulo("Celda5"), campo("Celda5", pagina));

    auto *ajuste = new QGroupBox(pagina);
    auto *formAjuste = new QFormLayout(ajuste);
    formAjuste->addRow(casilla("Opcion9", ajuste));
    formAjuste->addRow(titulo("Celda11"), campo("Celda11", ajuste));
    formAjuste->addRow(casilla("Opcion10", ajuste));

    auto *observaciones = new QGroupBox(pagina);
    auto *formObs = new QVBoxLayout(observaciones);
    formObs->addWidget(casilla("Opcion7", observaciones));
    formObs->addWidget(casilla("Opcion8", observaciones));
    // Kept as a member so aplicarReglas can tie it to Opcion7.
    m_botonObservacion = new QPushButton(QStringLiteral("Observacion predeterminada"), observaciones);
    m_botonObservacion->setObjectName(QStringLiteral("BotonObservacion"));
    m_botonObservacion->setAutoDefault(false);
    connect(m_botonObservacion, &QPushButton::clicked, this, &TfrmPreferencias::BotonObservacionClick);
    auto *filaBoton = new QHBoxLayout;
    filaBoton->addWidget(m_botonObservacion);
    filaBoton->addStretch();
    formObs->addLayout(filaBoton);

    auto *capa = new QVBoxLayout(pagina);
    capa->addLayout(form);
    capa->addWidget(ajuste);
    capa->addWidget(observaciones);
    capa->addStretch();

    // Opcion9 governs Celda11 and Opcion7 the observation button.
    for (const char *c : {"Opcion9", "Opcion7"})
        connect(qobject_cast<QCheckBox *>(m_controles.value(QLatin1String(c))), &QCheckBox::toggled, this,
                [this] { aplicarReglas(); });
    return pagina;
}

QWidget *TfrmPreferencias::paginaAgencia()
{
    auto *pagina = new QWidget;
    auto *form = new QFormLayout;
    for (const char *c : {"Celda7", "Celda8", "Celda9"}) {
        QLineEdit *e = campo(c, pagina);
        e->setMinimumWidth(420);
        form->addRow(titulo(c), e);
    }
    auto *capa = new QVBoxLayout(pagina);
    capa->addLayout(form);
    capa->addStretch();
    return pagina;
}

QWidget *TfrmPreferencias::paginaOpciones()
{
    auto *pagina = new QWidget;
    auto *izquierda = new QVBoxLayout;
    auto *derecha = new QVBoxLayout;

    auto *form = new QFormLayout;
    form->addRow(titulo("Celda13"), campo("Celda13", pagina));
    izquierda->addLayout(form);
    for (const char *c : {"chkCodProd", "chkBLRelaciones", "chkbustameq"})
        izquierda->addWidget(casilla(c, pagina));
    auto *carpeta = new QHBoxLayout;
    QLineEdit *repositorio = campo("direRepoImagenes", pagina);
    auto *elegir = new QToolButton(pagina);
    elegir->setObjectName(QStringLiteral("BotonRepositorio"));
    elegir->setText(QStringLiteral("..."));
    // A cancelled folder dialog returns an empty path and the field keeps its text.
    connect(elegir, &QToolButton::clicked, this, [this, repositorio] {
        const QString c = prompts().elegirCarpeta(titulo("direRepoImagenes"), repositorio->text());
        if (!c.isEmpty())
            repositorio->setText(c);
    });
    carpeta->addWidget(new QLabel(titulo("direRepoImagenes"), pagina));
    carpeta->addWidget(repositorio, 1);
    carpeta->addWidget(elegir);
    izquierda->addLayout(carpeta);

    auto *estacion = new QGroupBox(QStringLiteral("Opciones de esta estación de trabajo"), pagina);
    auto *e = new QVBoxLayout(estacion);
    for (const char *c : {"chkMostrarFCreacion", "chkActualizarProducto", "chkActualizarCodigo",
                          "chkActivarMenus1", "chkActivarMenus2", "chkCargaCsvPartidas",
                          "ck_codigo_tipo_bulto", "ValFacBotn", "habXMLBt", "cxConcatCodCombos"})
        e->addWidget(casilla(c, estacion));
    // Indented under cxConcatCodCombos because aplicarReglas makes it depend on that box.
    QCheckBox *inicio = casilla("cxCodCombosInicio", estacion);
    auto *sangria = new QHBoxLayout;
    sangria->addSpacing(20);
    sangria->addWidget(inicio);
    e->addLayout(sangria);
    izquierda->addWidget(estacion);
    izquierda->addStretch();
    connect(qobject_cast<QCheckBox *>(m_controles.value(QStringLiteral("cxConcatCodCombos"))),
            &QCheckBox::toggled, this, [this] { aplicarReglas(); });

    auto *ventana = new QGroupBox(QStringLiteral("Ventanas"), pagina);
    auto *v = new QVBoxLayout(ventana);
    v->addWidget(casilla("Opcion2", ventana));
    // Both buttons share a parent, so Qt makes them exclusive. poner, given a radio button value,
    // checks that button and sets vNorm to the opposite, so true selects Ventana Maximizada.
    auto *maxima = new QRadioButton(QStringLiteral("Ventana Maximizada"), ventana);
    maxima->setObjectName(QLatin1String(kVentanaMaximizada));
    auto *normal = new QRadioButton(QStringLiteral("Ventana Normal"), ventana);
    normal->setObjectName(QStringLiteral("vNorm"));
    m_controles.insert(QLatin1String(kVentanaMaximizada), maxima);
    m_controles.insert(QStringLiteral("vNorm"), normal);
    v->addWidget(maxima);
    v->addWidget(normal);
    derecha->addWidget(ventana);

    auto *filtro = new QGroupBox(titulo(kFiltro), pagina);
    filtro->setObjectName(QLatin1String(kFiltro));
    auto *f = new QVBoxLayout(filtro);
    // Ids 0 to 6 follow the list order; the stored filter is the checked id, e.g. "Ultimo año" is
    // 4.
    m_filtro = new QButtonGroup(filtro);
    const QStringList periodos{
        QStringLiteral("Todos"),           QStringLiteral("Ultimo mes"), QStringLiteral("Ultimo trimestre"),
        QStringLiteral("Ultimo semestre"), QStringLiteral("Ultimo año"), QStringLiteral("Año Actual"),
        QStringLiteral("Mes Actual")};
    for (int i = 0; i < periodos.size(); ++i) {
        auto *r = new QRadioButton(periodos.at(i), filtro);
        m_filtro->addButton(r, i);
        f->addWidget(r);
        // These buttons are not in m_controles, so their filter is installed here for Enter to
        // move focus.
        r->installEventFilter(this);
    }
    derecha->addWidget(filtro);
    derecha->addStretch();

    auto *capa = new QHBoxLayout(pagina);
    capa->addLayout(izquierda, 3);
    capa->addSpacing(12);
    capa->addLayout(derecha, 2);
    return pagina;
}

QWidget *TfrmPreferencias::paginaExpediente()
{
    auto *pagina = new QWidget;
    auto *form = new QFormLayout;
    for (const char *c : {"edCont1", "edCont2", "edCont3"}) {
        QLineEdit *e = campo(c, pagina);
        e->setMinimumWidth(260);
        form->addRow(titulo(c), e);
    }
    auto *capa = new QVBoxLayout(pagina);
    capa->addLayout(form);
    capa->addStretch();
    return pagina;
}

QWidget *TfrmPreferencias::paginaCargaFacturas()
{
    auto *pagina = new QWidget;
    m_disponibles = new QListWidget(pagina);
    m_disponibles->setObjectName(QLatin1String(kDisponibles));
    m_incluir = new QListWidget(pagina);
    m_incluir->setObjectName(QLatin1String(kIncluir));
    // Registered so leer returns each list's item texts as a string list and poner refills them.
    m_controles.insert(QLatin1String(kDisponibles), m_disponibles);
    m_controles.insert(QLatin1String(kIncluir), m_incluir);

    auto *agregar = new QPushButton(QStringLiteral("Agregar"), pagina);
    agregar->setObjectName(QStringLiteral("BotonAgregar"));
    auto *quitar = new QPushButton(QStringLiteral("Quitar"), pagina);
    quitar->setObjectName(QStringLiteral("BotonQuitar"));
    for (QPushButton *b : {agregar, quitar})
        b->setAutoDefault(false);
    connect(agregar, &QPushButton::clicked, this, &TfrmPreferencias::BotonAgregarClick);
    connect(quitar, &QPushButton::clicked, this, &TfrmPreferencias::BotonQuitarClick);
    // A double click moves an entry just like the buttons.
    connect(m_disponibles, &QListWidget::itemDoubleClicked, this, &TfrmPreferencias::BotonAgregarClick);
    connect(m_incluir, &QListWidget::itemDoubleClicked, this, &TfrmPreferencias::BotonQuitarClick);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(titulo(kDisponibles), pagina), 0, 0);
    grid->addWidget(new QLabel(titulo(kIncluir), pagina), 0, 2);
    grid->addWidget(m_disponibles, 1, 0);
    auto *medio = new QVBoxLayout;
    medio->addStretch();
    medio->addWidget(agregar);
    medio->addWidget(quitar);
    medio->addStretch();
    grid->addLayout(medio, 1, 1);
    grid->addWidget(m_incluir, 1, 2);
    grid->addWidget(casilla("chkConcat", pagina), 2, 2);

    auto *capa = new QVBoxLayout(pagina);
    capa->addLayout(grid);
    capa->addStretch();
    return pagina;
}

QWidget *TfrmPreferencias::paginaPredeterminados()
{
    auto *pagina = new QWidget;
    QCheckBox *activo = casilla("CheckActiva", pagina);
    // CheckActiva enables or disables both default groups as a whole.
    connect(activo, &QCheckBox::toggled, this, [this] { aplicarReglas(); });

    auto *factura = new QGroupBox(QStringLiteral(" Factura "), pagina);
    auto *formFactura = new QFormLayout(factura);
    for (const char *c : {"ComboImportador", "ComboProveedor", "ComboIncoterm", "ComboEmisor", "ComboPais",
                          "edtipobulto", "edEstado"})
        formFactura->addRow(titulo(c), lista(c, factura));
    for (const char *c : {"edMarca", "edModelo", "edCaracteristicas"})
        formFactura->addRow(titulo(c), campo(c, factura));

    auto *documento = new QGroupBox(QStringLiteral(" Documento de embarque "), pagina);
    auto *formDocumento = new QFormLayout(documento);
    formDocumento->addRow(titulo("ComboTipoDoc"), lista("ComboTipoDoc", documento));
    formDocumento->addRow(titulo("ComboEmisorDoc"), lista("ComboEmisorDoc", documento));
    formDocumento->addRow(titulo("ManifiestoCarga"), campo("ManifiestoCarga", documento));
    formDocumento->addRow(titulo("comboImpDocEmbarque"), lista("comboImpDocEmbarque", documento));
    formDocumento->addRow(titulo("ComboPaisDestino"), lista("ComboPaisDestino", documento));
    formDocumento->addRow(titulo("edMarcas"), campo("edMarcas", documento));
    // The groups aplicarReglas switches with CheckActiva.
    m_gruposPredeterminados = {factura, documento};

    // Builds a group with an enabling checkbox and a text box registered under memo.
    auto mensaje = [this, pagina](const char *casillaMensaje, const char *memo) {
        auto *g = new QGroupBox(titulo(memo), pagina);
        auto *v = new QVBoxLayout(g);
        v->addWidget(casilla(casillaMensaje, g));
        auto *texto = new QPlainTextEdit(g);
        texto->setObjectName(QLatin1String(memo));
        // Tab leaves the box instead of inserting a tab; Enter inserts a newline because
        // eventFilter lets plain text edits keep it.
        texto->setTabChangesFocus(true);
        texto->setMaximumHeight(80);
        m_controles.insert(QLatin1String(memo), texto);
        v->addWidget(texto);
        return g;
    };

    auto *grupos = new QHBoxLayout;
    grupos->addWidget(factura, 1);
    grupos->addWidget(documento, 1);
    auto *mensajes = new QHBoxLayout;
    mensajes->addWidget(mensaje("chkActivarMensajeFAC", "MensajeFactura"), 1);
    mensajes->addWidget(mensaje("chkActivarMensajeBL", "MensajeBL"), 1);

    auto *capa = new QVBoxLayout(pagina);
    capa->addWidget(activo);
    capa->addLayout(grupos);
    capa->addLayout(mensajes);
    capa->addStretch();
    return pagina;
}

QWidget *TfrmPreferencias::paginaConexion()
{
    auto *pagina = new QWidget;
    auto *form = new QFormLayout;
    for (const char *c : {"lblURLManifiesto", "lblURLBL"}) {
        QLineEdit *e = campo(c, pagina);
        e->setMinimumWidth(460);
        form->addRow(titulo(c), e);
    }
    auto *servicios =
        new QGroupBox(QStringLiteral("Configuracion de Servicios (Proceso obtener datos)"), pagina);
    auto *formServicios = new QFormLayout(servicios);
    for (const char *c : {"url_serv_01", "url_serv_02", "url_serv_03"}) {
        QLineEdit *e = campo(c, servicios);
        e->setMinimumWidth(460);
        formServicios->addRow(titulo(c), e);
    }
    auto *capa = new QVBoxLayout(pagina);
    capa->addLayout(form);
    capa->addWidget(servicios);
    capa->addStretch();
    return pagina;
}

void TfrmPreferencias::poner(const Preferencia &p, const QVariant &valor)
{
    const QString control = QLatin1String(p.control);
    // The observation has no widget; it lives in m_observacion until Aceptar stores it.
    if (control == QLatin1String(kObservacion)) {
        m_observacion = valor.toString();
        return;
    }
    if (control == QLatin1String(kFiltro)) {
        const int i = valor.toInt();
        if (QAbstractButton *b = m_filtro->button(i < 0 ? 0 : i))
            b->setChecked(true);
        return;
    }
    QWidget *w = m_controles.value(control);
    if (auto *r = qobject_cast<QRadioButton *>(w)) {
        r->setChecked(valor.toBool());
        // Mirrored to vNorm so the pair always shows one choice: false checks Ventana Normal.
        qobject_cast<QRadioButton *>(m_controles.value(QStringLiteral("vNorm")))->setChecked(!valor.toBool());
    } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
        c->setChecked(valor.toBool());
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setText(valor.toString());
    } else if (auto *l = qobject_cast<QListWidget *>(w)) {
        // Cleared first, so loading replaces the entries rather than adding to them.
        l->clear();
        l->addItems(valor.toStringList());
    } else if (auto *t = qobject_cast<QPlainTextEdit *>(w)) {
        t->setPlainText(valor.toString());
    } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
        // Editable combos hold text, fixed ones an index, matching what leer returns.
        if (cb->isEditable())
            cb->setCurrentText(valor.toString());
        else
            cb->setCurrentIndex(valor.toInt());
    }
}

QVariant TfrmPreferencias::leer(const Preferencia &p) const
{
    const QString control = QLatin1String(p.control);
    if (control == QLatin1String(kObservacion))
        return m_observacion;
    if (control == QLatin1String(kFiltro))
        return m_filtro->checkedId() < 0 ? 0 : m_filtro->checkedId();
    QWidget *w = m_controles.value(control);
    if (auto *r = qobject_cast<QRadioButton *>(w))
        return r->isChecked();
    if (auto *c = qobject_cast<QCheckBox *>(w))
        return c->isChecked();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *l = qobject_cast<QListWidget *>(w)) {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r.append(l->item(i)->text());
        return r;
    }
    if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        return t->toPlainText();
    if (auto *cb = qobject_cast<QComboBox *>(w))
        return cb->isEditable() ? QVariant(cb->currentText()) : QVariant(cb->currentIndex());
    // A control with no registered widget, or of another kind, yields an invalid QVariant.
    return {};
}

void TfrmPreferencias::cargar(const ValoresPreferencias &valores)
{
    // Every table entry is set; a missing value comes as an invalid QVariant and becomes false,
    // empty text, an empty list or index 0.
    for (const Preferencia &p : TablaPreferencias())
        poner(p, valores.value(QLatin1String(p.control)));
    // Run after all values are set so enabling reflects the loaded checkboxes.
    aplicarReglas();
}

ValoresPreferencias TfrmPreferencias::valores() const
{
    ValoresPreferencias r;
    for (const Preferencia &p : TablaPreferencias())
        r.insert(QLatin1String(p.control), leer(p));
    return r;
}

void TfrmPreferencias::aplicarReglas()
{
    // A missing control, or one that is not a checkbox, counts as unchecked.
    auto marcada = [this](const char *c) {
        auto *cb = qobject_cast<QCheckBox *>(m_controles.value(QLatin1String(c)));
        return cb && cb->isChecked();
    };
    const bool calculo = marcada("Opcion3");
    m_controles.value(QStringLiteral("Celda10"))->setEnabled(calculo);
    m_controles.value(QLatin1String(kSeguro))->setEnabled(calculo);

    m_controles.value(QStringLiteral("Celda11"))->setEnabled(marcada("Opcion9"));
    m_botonObservacion->setEnabled(marcada("Opcion7"));

    auto *inicio = qobject_cast<QCheckBox *>(m_controles.value(QStringLiteral("cxCodCombosInicio")));
    // Clearing cxConcatCodCombos also clears the start option, so a disabled box is never left
    // checked.
    if (!marcada("cxConcatCodCombos"))
        inicio->setChecked(false);
    inicio->setEnabled(marcada("cxConcatCodCombos"));

    const bool activo = marcada("CheckActiva");
    for (QGroupBox *g : std::as_const(m_gruposPredeterminados))
        g->setEnabled(activo);
}

void TfrmPreferencias::dejarCampo(QLineEdit *e, const Preferencia &p)
{
    QString t = e->text();
    // Numeric forms go through the shared normalisers; every other form is only trimmed.
    switch (p.forma) {
    case FormaPreferencia::Entero:
        t = NormalizarEntero(t);
        break;
    case FormaPreferencia::Decimal:
        t = NormalizarDecimal(t);
        break;
    default:
        t = t.trimmed();
        break;
    }
    // Writes back only when the text changed, so an untouched field keeps its cursor and undo
    // history.
    if (t != e->text())
        e->setText(t);
    const QString nombre = campoConLongitud(QLatin1String(p.control));
    if (nombre.isEmpty())
        return;
    // Only Marca, Modelo and Características are checked; a message is shown for information and
    // the value is kept.
    const QString mensaje = ComprobarLongitudDefecto(nombre, t);
    if (!mensaje.isEmpty())
        prompts().informar(windowTitle(), mensaje);
}

void TfrmPreferencias::recargarLista(QComboBox *combo)
{
    // The current text is saved before clearing and put back after, so the list is refreshed
    // without losing the user's entry.
    const QString texto = combo->currentText();
    combo->clear();
    combo->addItems(OpcionesPredeterminado(combo->objectName()));
    combo->setCurrentText(texto);
}

bool TfrmPreferencias::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        // Enter moves focus except in multi-line text and list widgets, where it keeps its own
        // meaning.
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
            !qobject_cast<QPlainTextEdit *>(objeto) && !qobject_cast<QListWidget *>(objeto)) {
            focusNextChild();
            return true;
        }
    } else if (evento->type() == QEvent::FocusOut) {
        // Focus events may come from the combo or from its inner line edit, whose parent is the
        // combo; both lead to the same reload.
        auto *combo = qobject_cast<QComboBox *>(objeto);
        if (!combo && objeto->parent())
            combo = qobject_cast<QComboBox *>(objeto->parent());
        // Opening the popup also takes focus (PopupFocusReason); reloading then would replace the
        // items under the open popup, so that case is skipped.
        if (combo && esListaRecargable(combo->objectName()) &&
            static_cast<QFocusEvent *>(evento)->reason() != Qt::PopupFocusReason)
            recargarLista(combo);
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmPreferencias::moverEntrada(QListWidget *desde, QListWidget *hacia)
{
    // No current row means nothing to move.
    const int fila = desde->currentRow();
    if (fila < 0)
        return;
    // takeItem hands the item to the caller and addItem gives it to the other list, so the same
    // item moves rather than a copy.
    QListWidgetItem *item = desde->takeItem(fila);
    hacia->addItem(item);
    hacia->setCurrentItem(item);
}

void TfrmPreferencias::BotonAgregarClick()
{
    moverEntrada(m_disponibles, m_incluir);
}

void TfrmPreferencias::BotonQuitarClick()
{
    moverEntrada(m_incluir, m_disponibles);
}

void TfrmPreferencias::BotonObservacionClick()
{
    TfrmComentario editor(this);
    editor.setWindowTitle(QStringLiteral("Observaciones predeterminadas"));
    editor.MostrarTexto(m_observacion);
    editor.exec();
    const Seleccion elegido = editor.Eleccion();
    // The editor's choice is already read into elegido before the selection is reset.
    ReiniciarSeleccion();
    // Stored with the other values at "&Aceptar".
    if (elegido.Aceptado == 1 && !elegido.Id.isEmpty())
        m_observacion = ObservacionDeComentario(elegido.Id);
}

void TfrmPreferencias::BotonAceptarClick()
{
    // All values are read, then normalised in place with NormalizarPreferencias before any check.
    ValoresPreferencias v = valores();
    NormalizarPreferencias(v);
    // The window shows what will be stored.
    for (const Preferencia &p : TablaPreferencias()) {
        // Only typed kinds are written back into their fields, so the user sees the normalised
        // text; checkboxes, lists and combos keep what was set.
        if (p.forma == FormaPreferencia::Entero || p.forma == FormaPreferencia::Decimal ||
            p.forma == FormaPreferencia::Texto || p.forma == FormaPreferencia::Carpeta)
            poner(p, v.value(QLatin1String(p.control)));
    }
    // Every failure is shown, one message each, before focus moves.
    const QList<FalloPreferencia> fallos = ComprobarPreferencias(v);
    for (const FalloPreferencia &f : fallos)
        prompts().mensaje(windowTitle(), f.mensaje, f.icono);
    if (!fallos.isEmpty()) {
        // The first failure decides: its tab is brought forward and its control gets focus. A
        // failure without a registered widget still stops the save.
        if (QWidget *w = m_controles.value(fallos.first().control)) {
            // Pages do not record their controls, so each tab is tested for containing the widget.
            for (int i = 0; i < m_pestanas->count(); ++i) {
                if (m_pestanas->widget(i)->isAncestorOf(w))
                    m_pestanas->setCurrentIndex(i);
            }
            w->setFocus();
        }
        return;
    }
    // A failed save leaves the window open with the values as edited.
    if (!GuardarPreferencias(v))
        return;
    accept();
}

} // namespace nbx

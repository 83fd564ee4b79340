/*
 * Runs the invoice editor dialog: a toolbar, three pages (header, detail grid, value
 * determination) and a status bar over an EdicionFactura that holds the invoice and its models.
 * Iniciar loads the invoice, fills the lists and shows it. Header boxes write back into the
 * invoice as they are chosen, guarded by m_mostrando so that filling them does not write back.
 * Grid commands first take any open cell editor (confirmarEdicionGrilla), change the model, then
 * refresh the grid and totals. Saving, autosave and the determination page first copy the boxes
 * into the invoice with escribirFormulario; done stores the toolbar style, column layout and
 * autocalculate switch.
 */
#include "invoices/ui/frm_factura.h"

#include "app/archivo_configuracion.h"
#include "app/datos.h"
#include "app/errores.h"
#include "app/inicio_sesion.h"
#include "app/preferencias.h"
#include "app/prompts.h"
#include "app/rutinas.h"
#include "app/sesion.h"
#include "catalog/descripciones_minimas.h"
#include "catalog/disposicion_columnas.h"
#include "catalog/ui/combo_listado.h"
#include "catalog/ui/frm_agregar.h"
#include "catalog/ui/frm_sel_regimen_clase.h"
#include "catalog/ui/ventanas_item.h"
#include "invoices/catalogos_factura.h"
#include "invoices/comprobaciones_estandar.h"
#include "invoices/conversion_detalle.h"
#include "invoices/copia_columnas.h"
#include "invoices/descuento_detalle.h"
#include "invoices/exportacion_detalle.h"
#include "invoices/fecha_factura.h"
#include "invoices/modelo_detalle_factura.h"
#include "invoices/modelo_determinacion.h"
#include "invoices/modelo_totales_factura.h"
#include "invoices/prorrateo_otros_gastos.h"
#include "invoices/prorrateo_usd.h"
#include "invoices/sugerencias_flete.h"
#include "invoices/ui/clasificacion_factura.h"
#include "invoices/ui/delegado_detalle_factura.h"
#include "invoices/ui/marcas_encabezado_factura.h"
#include "invoices/ui/pagina_detalle_factura.h"
#include "invoices/ui/pagina_determinacion_factura.h"
#include "invoices/ui/pagina_encabezado_factura.h"
#include "ui_pagina_encabezado_factura.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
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
#include <cmath>

namespace nbx {

namespace {

// Module name shown in error messages and logs.
const QString kModulo = QString::fromLatin1(kModuloFactura);
// Section name used by both layout files, the current one and the restore copy.
const QString kSeccionDisposicion = QStringLiteral("facturadetalle");

// Amounts are shown with two decimals; editarImporte also compares against this text to tell
// whether a box really changed.
QString dos(double v)
{
    return FormatoDecimales(v, 2, 2);
}

QString nombreColumna(int columna)
{
    // Zero-padded to two digits: column 3 becomes "columna03".
    return QStringLiteral("columna%1").arg(columna, 2, 10, QLatin1Char('0'));
}

void llenar(ComboListado *c, ListaFactura lista, const QString &nombre)
{
    Listado l;
    const Resultado r = LeerListaFactura(lista, l);
    // A failed read is reported, but the box is still given the list that was read, which may be
    // empty.
    if (!r)
        MostrarError(r.mensaje, kModulo, QStringLiteral("ListarCombo(") + nombre + u')');
    c->establecerListado(l);
    // A text that is not an entry is cleared when the box is left.
    c->establecerRechazo(QString(), QString());
}

} // namespace

TfrmFactura::TfrmFactura(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmFactura"));
    setWindowTitle(QStringLiteral(" Factura"));
    // Adds a maximize button to the dialog's title bar.
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    construir();
    // No button becomes the default, because plain Enter is handled by the event filter to move
    // focus and must not press a button.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    m_reloj = new QTimer(this);
    m_reloj->setObjectName(QStringLiteral("RelojAutoGuardado"));
    // The timer ticks every minute; autoGuardadoTick counts ticks against the configured minutes,
    // so this interval is the unit of that setting.
    m_reloj->setInterval(60 * 1000);
    connect(m_reloj, &QTimer::timeout, this, &TfrmFactura::autoGuardadoTick);
    // When the edit reloads the invoice, the boxes are refilled from it.
    m_edicion.alRecargar = [this] { mostrarFactura(); };
    resize(1180, 780);
}

TfrmFactura::~TfrmFactura() = default;

QTableView *TfrmFactura::Grilla() const
{
    return m_detalle->grilla();
}

QAction *TfrmFactura::Accion(const QString &nombre) const
{
    // Null for a name that was never registered.
    return m_acciones.value(nombre);
}

void TfrmFactura::EstablecerTickAutoGuardado(int milisegundos)
{
    // This changes the autosave period, because ticks are counted against the minutes setting:
    // with 1000 ms and a setting of 5, a save comes every 5 seconds.
    m_reloj->setInterval(milisegundos);
}

// ---- Layout ----

void TfrmFactura::construir()
{
    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    // The toolbar is built first so it sits above the pages.
    construirBarra();
    capa->addWidget(m_barra);

    m_pestanas = new QTabWidget(this);
    m_pestanas->setObjectName(QStringLiteral("Pestanas"));
    m_encabezado = new PaginaEncabezadoFactura(m_pestanas);
    // The detail page shows the edit's own detail and totals models; the grid belongs to this
    // page, so Grilla() is only usable after this line.
    m_detalle = new PaginaDetalleFactura(m_edicion.detalle(), m_edicion.totales(), m_pestanas);
    m_determinacion = new PaginaDeterminacionFactura(m_edicion.determinacion(0), m_edicion.determinacion(1),
                                                     m_edicion.determinacion(2),
                                                     m_edicion.modelo().determinacion(), m_pestanas);
    m_pestanas->addTab(m_encabezado, QStringLiteral(" Datos generales "));
    m_pestanas->addTab(m_detalle, QStringLiteral(" Detalle de mercancías"));
    m_pestanas->addTab(m_determinacion, QStringLiteral(" Determinación del valor "));
    auto *cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(8, 6, 8, 4);
    cuerpo->addWidget(m_pestanas, 1);
    capa->addLayout(cuerpo, 1);

    m_estado = new QStatusBar(this);
    m_estado->setObjectName(QStringLiteral("Estado"));
    m_estado->setSizeGripEnabled(false);
    capa->addWidget(m_estado);

    // The header and detail are wired before the classification link, which is given the grid
    // built above.
    conectarEncabezado();
    conectarDetalle();
    // The Ventana parts in order: the window, the grid, the detail page, then callbacks that
    // commit an open editor, bring the detail page forward, focus the importer box on the header
    // page, and refresh grid and totals when lines change.
    m_clasificacion =
        new EnlaceClasificacion(m_edicion, {this, Grilla(), m_detalle, [this] { confirmarEdicionGrilla(); },
                                            [this] { m_pestanas->setCurrentWidget(m_detalle); },
                                            [this] {
                                                m_pestanas->setCurrentWidget(m_encabezado);
                                                m_encabezado->ui().Combo1->setFocus(Qt::OtherFocusReason);
                                            },
                                            [this] { refrescarDetalle(); }});
    // The classification's actions join the window's table, so Accion finds them by object name.
    for (QAction *a : m_clasificacion->acciones())
        m_acciones.insert(a->objectName(), a);
    conectarComprobaciones();
    connect(m_pestanas, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == 1) {
            // Entering the detail starts on "Unidades" of the focused line (the first one when none).
            const QModelIndex i = Grilla()->currentIndex();
            // Only when there are lines, since an index on an empty model is invalid.
            if (m_edicion.modelo().cantidadLineas() > 0)
                Grilla()->setCurrentIndex(m_edicion.detalle()->index(i.isValid() ? i.row() : 0, ColUnidades));
            Grilla()->setFocus(Qt::OtherFocusReason);
        }
        // The determination page works from the invoice data, so the boxes are written first; the
        // determination is then recomputed and redrawn.
        if (pagina == 2) {
            escribirFormulario();
            m_edicion.refrescarDeterminacion();
            m_determinacion->actualizar();
        }
        // Checked again on each page change, since the currency may have changed on the header
        // page.
        if (QAction *a = Accion(QStringLiteral("ProrratearUSD")))
            a->setVisible(m_edicion.modelo().extranjera());
    });
}

void TfrmFactura::construirBarra()
{
    m_barra = new QToolBar(this);
    m_barra->setObjectName(QStringLiteral("BarraHerramientas"));
    m_barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // accion adds a toolbar button and registers its action under its object name; ranura may be a
    // member function or a lambda.
    const auto accion = [this](const QString &nombre, const QString &texto, QStyle::StandardPixmap icono,
                               auto ranura) {
        QAction *a = m_barra->addAction(style()->standardIcon(icono), texto);
        a->setObjectName(nombre);
        connect(a, &QAction::triggered, this, ranura);
        m_acciones.insert(nombre, a);
        return a;
    };
    // menu adds a tool button with an instant drop-down. The action registered is the toolbar's
    // action for that widget, so hiding or disabling it by name affects the whole button.
    const auto menu = [this](const QString &nombre, const QString &texto, QStyle::StandardPixmap icono) {
        auto *b = new QToolButton(m_barra);
        b->setObjectName(nombre);
        b->setText(texto);
        b->setIcon(style()->standardIcon(icono));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setPopupMode(QToolButton::InstantPopup);
        b->setMenu(new QMenu(b));
        m_acciones.insert(nombre, m_barra->addWidget(b));
        return b;
    };
    // entrada adds an item to a button's drop-down and registers it under its name.
    const auto entrada = [this](QToolButton *boton, const QString &nombre, const QString &texto,
                                auto ranura) {
        QAction *a = boton->menu()->addAction(texto);
        a->setObjectName(nombre);
        connect(a, &QAction::triggered, this, ranura);
        m_acciones.insert(nombre, a);
        return a;
    };
    // Commands of work that plugs in later: shown, not yet available.
    const auto pendiente = [this](QToolButton *boton, const QString &nombre, const QString &texto) {
        QAction *a = boton->menu()->addAction(texto);
        a->setObjectName(nombre);
        a->setEnabled(false);
        m_acciones.insert(nombre, a);
        return a;
    };

    QAction *guardar = accion(QStringLiteral("BotonGuardar"), QStringLiteral("&Guardar"),
                              QStyle::SP_DialogSaveButton, &TfrmFactura::BotonGuardarClick);
    // Ctrl+G saves; BotonGuardarClick itself refuses while the action is hidden or disabled.
    guardar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    accion(QStringLiteral("BotonCerrar"), QStringLiteral("&Cerrar"), QStyle::SP_DialogCloseButton,
           &TfrmFactura::BotonCerrarClick);
    m_barra->addSeparator();
    accion(QStringLiteral("cmdExportar"), QStringLiteral("&Exportar"), QStyle::SP_DialogSaveButton,
           &TfrmFactura::cmdExportarClick);
    m_importar =
        menu(QStringLiteral("cmdImportar"), QStringLiteral("&Importar"), QStyle::SP_DialogOpenButton);
    pendiente(m_importar, QStringLiteral("ImportarTexto"), QStringLiteral("&Archivo de texto"));
    pendiente(m_importar, QStringLiteral("ImportarCSV"), QStringLiteral("Archivo (*.csv)"));
    QAction *xml =
        accion(QStringLiteral("CargaXML"), QStringLiteral("Carga XML"), QStyle::SP_FileIcon, [] {});
    xml->setEnabled(false);
    // Shown only when the HablXMLB setting under Opciones reads "1" after trimming.
    xml->setVisible(Ini().leer(QStringLiteral("Opciones"), QStringLiteral("HablXMLB")).trimmed() ==
                    QLatin1String("1"));

    QToolButton *herramientas = menu(QStringLiteral("Herramientas"), QStringLiteral("Herramientas"),
                                     QStyle::SP_FileDialogDetailedView);
    entrada(herramientas, QStringLiteral("btnconsultareg"),
            QStringLiteral("Consultar Campos Mandatorios por Regimen/Clase"),
            &TfrmFactura::btnconsultaregClick);
    entrada(herramientas, QStringLiteral("ProrrateoOtros"), QStringLiteral("Prorrateo de Otros Gastos"),
            &TfrmFactura::prorratearOtros);
    entrada(
        herramientas, QStringLiteral("ActualizarCantidad"), QStringLiteral("Actualizar cantidad "), [this] {
            // The update is given the invoice's id, so an unsaved invoice is refused with a
            // message.
            if (m_edicion.esNuevo()) {
                prompts().informar(QStringLiteral("Actualizar cantidad"),
                                   QStringLiteral("Guarde la factura antes de actualizar las cantidades."));
                return;
            }
            ActualizarCantidad(m_edicion.modelo(), m_edicion.id(), m_edicion.conexion());
        });
    entrada(herramientas, QStringLiteral("ItemsDescripcionesMinimas"),
            QStringLiteral("Items que contienen descripciones minimas"),
            [this] { descripcionesMinimas(false); });
    herramientas->menu()->addSeparator();
    // Each copy command takes the open cell first, copies a whole column in the model, then
    // refreshes the grid and totals.
    const QList<std::pair<CopiaColumna, QString>> copias{
        {CopiaColumna::UnidadesABultos, QStringLiteral("Copiar: Unidades --> Bultos")},
        {CopiaColumna::UnidadesAPesoNeto, QStringLiteral("Copiar Unidades --> Peso Neto")},
        {CopiaColumna::DescripcionesACaracteristicas,
         QStringLiteral("Copiar: Descripciones --> Características")},
        {CopiaColumna::ModeloACodigoFabrica, QStringLiteral("Copiar: Modelo --> Codigo Fabrica")},
        {CopiaColumna::TotalAValorTransaccion, QStringLiteral("Copiar total --> Valor Transacción")},
    };
    for (const auto &[copia, texto] : copias)
        entrada(herramientas, QString(), texto, [this, c = copia] {
            confirmarEdicionGrilla();
            CopiarColumna(m_edicion.modelo(), c);
            refrescarDetalle();
        });
    entrada(herramientas, QStringLiteral("Resumarizar"), QStringLiteral("Resumarizar"), [this] {
        confirmarEdicionGrilla();
        // Totals and header amounts are refreshed only when resumarizar reports a change.
        if (m_edicion.modelo().resumarizar()) {
            refrescarDetalle();
            mostrarImportes();
        }
    });
    herramientas->menu()->addSeparator();
    entrada(herramientas, QStringLiteral("ReordenarDetalle"), QStringLiteral("Reordenar Detalle"),
            &TfrmFactura::ReordenarDetalleClick);

    QToolButton *aplicar = menu(QStringLiteral("Aplicar"), QStringLiteral("Aplicar"), QStyle::SP_ArrowDown);
    // copiaCelda turns a function of model, row and column into a command that acts on the focused
    // cell; with no current cell it does nothing.
    const auto copiaCelda = [this](auto funcion) {
        return [this, funcion] {
            const QModelIndex i = Grilla()->currentIndex();
            if (!i.isValid())
                return;
            confirmarEdicionGrilla();
            funcion(m_edicion.modelo(), i.row(), i.column());
            refrescarDetalle();
        };
    };
    entrada(aplicar, QStringLiteral("CopiarTodas"), QStringLiteral("Copiar a todas la líneas"),
            copiaCelda([](ModeloFactura &m, int f, int c) { CopiarATodasLasLineas(m, f, c); }));
    entrada(aplicar, QStringLiteral("CopiarSiguientes"), QStringLiteral("Copiar a las siguientes líneas"),
            copiaCelda([](ModeloFactura &m, int f, int c) { CopiarALasSiguientesLineas(m, f, c); }));
    entrada(aplicar, QStringLiteral("CopiarSiguientesN"), QStringLiteral("Copiar a las siguientes n líneas"),
            copiaCelda([](ModeloFactura &m, int f, int c) { CopiarALasSiguientesNLineas(m, f, c); }));
    entrada(aplicar, QStringLiteral("LlenarSecuencia"), QStringLiteral("Llenar en Secuencia"),
            copiaCelda([](ModeloFactura &m, int f, int c) { LlenarEnSecuencia(m, f, c); }));

    m_descuento = menu(QStringLiteral("Descuento"), QStringLiteral("&Descuento"), QStyle::SP_ArrowDown);
    // Two entries come from one loop: false gives "Aplicar descuento" and true gives "Revertir",
    // and each calls AplicarDescuento with its flag.
    for (const bool revertir : {false, true})
        entrada(m_descuento, revertir ? QStringLiteral("Revertir") : QStringLiteral("AplicarDescuento"),
                revertir ? QStringLiteral("Revertir") : QStringLiteral("Aplicar descuento"),
                [this, revertir] {
                    confirmarEdicionGrilla();
                    if (AplicarDescuento(m_edicion.modelo(), revertir))
                        refrescarDetalle();
                });
    m_tasasTlc = menu(QStringLiteral("TasasTLC"), QStringLiteral("Tasas TLC"), QStyle::SP_ArrowDown);
    entrada(m_tasasTlc, QStringLiteral("AplicarTLC"), QStringLiteral("Aplicar tasas de TLC"),
            [this] { m_clasificacion->aplicarTasasTlc(); });
    entrada(m_tasasTlc, QStringLiteral("QuitarTLC"), QStringLiteral("Quitar"),
            [this] { m_clasificacion->quitarTasasTlc(); });
    QAction *usd = accion(QStringLiteral("ProrratearUSD"), QStringLiteral("Prorratear USD"),
                          QStyle::SP_ArrowRight, [this] {
                              confirmarEdicionGrilla();
                              if (ProrratearUSD(m_edicion.modelo()))
                                  refrescarDetalle();
                          });
    // Hidden until a foreign currency is set; aplicarMoneda and page changes toggle it.
    usd->setVisible(false);
    accion(QStringLiteral("DocumentosSoporte"), QStringLiteral("Documentos de soporte"), QStyle::SP_FileIcon,
           &TfrmFactura::DocumentosSoporteClick);
    QAction *validar = accion(QStringLiteral("ValidarDatos"), QStringLiteral("Validar Datos"),
                              QStyle::SP_DialogApplyButton, &TfrmFactura::ValidarDatosClick);
    // Shown only when the ValidaFact setting under Opciones reads "1".
    validar->setVisible(Ini().leer(QStringLiteral("Opciones"), QStringLiteral("ValidaFact")).trimmed() ==
                        QLatin1String("1"));
    m_barra->addSeparator();
    accion(QStringLiteral("Calculadora"), QStringLiteral("&Calculadora"), QStyle::SP_ComputerIcon,
           &TfrmFactura::CalculadoraClick);
    accion(QStringLiteral("Convertidor"), QStringLiteral("Con&vertidor"), QStyle::SP_BrowserReload,
           &TfrmFactura::ConvertidorClick);
    m_navegacionRapida = new QCheckBox(QStringLiteral("Habilitar navegacion de grilla rápida"), m_barra);
    m_navegacionRapida->setObjectName(QStringLiteral("NavegacionRapida"));
    m_barra->addWidget(m_navegacionRapida);
    m_validarCaracteristicas =
        new QCheckBox(QStringLiteral("Validar características, marca y modelo"), m_barra);
    m_validarCaracteristicas->setObjectName(QStringLiteral("ValidarCaracteristicas"));
    m_validarCaracteristicas->setToolTip(
        QStringLiteral("Estas casillas NO son obligatorias para los regímenes temporales o suspensivos, "
                       "liberatorios,  de exportación definitiva o sus modalidades"));
    m_barra->addWidget(m_validarCaracteristicas);
    // The switch takes effect at once and is stored under opciones/navegaciongridrapida, which
    // Iniciar reads back.
    connect(m_navegacionRapida, &QCheckBox::toggled, this, [this](bool activa) {
        aplicarNavegacionRapida(activa);
        Ini().escribir(QStringLiteral("opciones"), QStringLiteral("navegaciongridrapida"),
                       activa ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

void TfrmFactura::conectarEncabezado()
{
    auto &u = m_encabezado->ui();
    // The address and shipping-document boxes are only filled by code.
    u.Txt_Direccion->setReadOnly(true);
    u.Direccion->setReadOnly(true);
    u.Celda14->setReadOnly(true);
    u.CeldaSerieDoc->setReadOnly(true);
    // The converted twin boxes only display values, so Tab skips them.
    for (QLineEdit *gemelo : {u.Cambio4, u.Cambio5, u.Cambio6, u.Cambio7, u.Cambio11, u.cambiovalt})
        gemelo->setFocusPolicy(Qt::NoFocus);
    // The exchange-rate text is capped at 20 characters.
    u.Celda13->setMaxLength(20);
    u.ComboOtros->addItems(DeterminacionValor::opcionesOtros());
    // Enter moves on inside the page; Ctrl+Enter runs the button beside some boxes.
    for (QWidget *w : m_encabezado->findChildren<QWidget *>())
        w->installEventFilter(this);

    connect(u.Combo2, &ComboListado::elegido, this, &TfrmFactura::proveedorElegido);
    // Ctrl+Enter on the supplier box adds a supplier when none is chosen and otherwise edits the
    // chosen one.
    connect(u.Combo2, &ComboListado::ctrlEnter, this,
            [this] { editarProveedor(m_encabezado->ui().Combo2->id().isEmpty()); });
    connect(u.BotonAgregarProveedor, &QPushButton::clicked, this, &TfrmFactura::BotonAgregarProveedorClick);
    connect(u.BotonModificarProveedor, &QPushButton::clicked, this,
            &TfrmFactura::BotonModificarProveedorClick);
    connect(u.Combo1, &ComboListado::elegido, this, &TfrmFactura::importadorElegido);
    connect(u.ImportadorFinal, &ComboListado::elegido, this, [this] {
        // While mostrarFactura fills the boxes, selections are not written back into the invoice.
        if (!m_mostrando)
            m_edicion.datos().idImportadorFinal = m_encabezado->ui().ImportadorFinal->id().toLongLong();
    });
    connect(u.Combo5, &ComboListado::elegido, this, [this] {
        if (m_mostrando)
            return;
        const QString id = m_encabezado->ui().Combo5->id();
        // An empty choice leaves the invoice's currency unchanged.
        if (!id.isEmpty()) {
            m_edicion.establecerMoneda(id);
            // aplicarMoneda shows or hides the foreign-currency boxes and columns and redraws the
            // amounts.
            aplicarMoneda();
        }
    });
    connect(u.Combo8, &ComboListado::elegido, this, [this] {
        const QString id = m_encabezado->ui().Combo8->id();
        if (!m_mostrando)
            m_edicion.datos().idIncoterm = id;
        // The tooltip follows the box even while the invoice is being shown.
        m_encabezado->ui().Combo8->setToolTip(HintIncoterm(id));
    });
    connect(u.Combo3, &ComboListado::elegido, this, [this] {
        if (!m_mostrando)
            m_edicion.datos().idPaisOrigen = m_encabezado->ui().Combo3->id();
    });
    connect(u.Fecha, &QLineEdit::editingFinished, this, &TfrmFactura::validarFecha);
    connect(u.Celda2, &QLineEdit::editingFinished, this, &TfrmFactura::validarNumero);
    connect(u.CeldaSerie, &QLineEdit::editingFinished, this, &TfrmFactura::validarNumero);
    connect(u.Celda13, &QLineEdit::editingFinished, this, [this] {
        // m_editandoImporte prevents re-entry when a message box or the redraw below ends editing
        // again; the scope guard clears it on every return.
        if (m_mostrando || m_editandoImporte)
            return;
        m_editandoImporte = true;
        const auto fin = qScopeGuard([this] { m_editandoImporte = false; });
        const QString texto = m_encabezado->ui().Celda13->text().trimmed();
        bool ok = false;
        const double cambio = texto.toDouble(&ok);
        // Only a foreign-currency invoice takes a rate, and only text that is not a number warns.
        // The amounts below are redrawn from the model either way, so a rate that was not taken is
        // replaced by the stored one.
        if (m_edicion.modelo().extranjera() && (!ok || !m_edicion.modelo().establecerCambio(cambio))) {
            if (!ok)
                prompts().avisar(QStringLiteral("Comprobación"),
                                 QStringLiteral("El tipo de cambio debe ser mayor que cero"));
        }
        mostrarImportes();
        // Every line is redrawn, since the lines' converted columns depend on the rate.
        m_edicion.detalle()->lineasCambiadas(0, m_edicion.modelo().cantidadLineas() - 1);
    });
    connect(u.BotonCambio, &QPushButton::clicked, this, &TfrmFactura::BotonCambioClick);
    connect(u.BotonDocumento, &QPushButton::clicked, this, &TfrmFactura::BotonDocumentoClick);
    // Each amount box commits its own field through editarImporte when editing finishes.
    const QList<std::pair<QLineEdit *, CampoImporte>> importes{
        {u.Celda4, CampoImporte::FOB},   {u.Celda11, CampoImporte::CIF},
        {u.Celda5, CampoImporte::Flete}, {u.Celda6, CampoImporte::Seguro},
        {u.Celda7, CampoImporte::Otros}, {u.celdavaltran, CampoImporte::ValorTransaccion}};
    for (const auto &[caja, campo] : importes)
        connect(caja, &QLineEdit::editingFinished, this, [this, caja, campo] { editarImporte(caja, campo); });
    connect(u.OpcionCIF, &QRadioButton::toggled, this, [this](bool cif) {
        if (m_mostrando)
            return;
        // In CIF mode the CIF amount is editable and FOB is read-only; mostrarImportes applies
        // that.
        m_edicion.modelo().establecerModo(cif ? ModoImportes::CIF : ModoImportes::FOB);
        mostrarImportes();
    });
    connect(u.BotonConversion, &QPushButton::clicked, this, [this] {
        // The conversion works on the lines, so any open cell is taken first; skipped lines are
        // listed even when nothing was converted.
        confirmarEdicionGrilla();
        const ResultadoConversion r = ConvertirDetalle(m_edicion.modelo());
        if (!r.omitidas.isEmpty())
            prompts().mostrarLista({m_encabezado->ui().BotonConversion->text(), r.omitidas, false, {}, 0});
        if (!r.realizada)
            return;
        refrescarDetalle();
        mostrarImportes();
        // After a conversion, the detail page is brought forward to show the result.
        m_pestanas->setCurrentWidget(m_detalle);
    });
    const auto tarifa = [this](CampoImporte campo, const QString &titulo) {
        QStringList opciones;
        for (const TarifaVehiculo &t : TarifasVehiculos())
            opciones.append(u'"' + QString(t.descripcion).replace(u' ', u'_') + u'"');
        const int fila = prompts().elegirOpcion(opciones.join(u','), titulo, 0, NotaTarifasVehiculos());
        // The choice is 1-based and 0 means nothing chosen, so choice 1 applies tariff 0.
        if (fila > 0 && AplicarTarifaVehiculo(m_edicion.modelo(), campo, fila - 1))
            mostrarImportes();
    };
    connect(u.BotonFlete, &QPushButton::clicked, this,
            [tarifa] { tarifa(CampoImporte::Flete, QStringLiteral("Flete")); });
    connect(u.BotonSeguro, &QPushButton::clicked, this,
            [tarifa] { tarifa(CampoImporte::Seguro, QStringLiteral("Seguro")); });
    connect(u.ComboOtros, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_mostrando)
            m_edicion.modelo().establecerPosOtros(qMax(0, i));
    });
    // These two switches go straight to the model, even while the invoice is being shown.
    connect(u.Calcular, &QCheckBox::toggled, this,
            [this](bool v) { m_edicion.modelo().establecerCalcular(v); });
    connect(u.AsignarTotal, &QCheckBox::toggled, this,
            [this](bool v) { m_edicion.modelo().establecerAsignarTotalValorTransaccion(v); });
}

void TfrmFactura::conectarDetalle()
{
    QTableView *g = Grilla();
    // The window's eventFilter handles the grid's keys: F4, Ctrl+Down, Ctrl+Delete, and Enter or
    // Space on item columns.
    g->installEventFilter(this);
    connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &actual) {
                // asegurarId runs for each row that becomes current, unless the invoice is locked.
                if (actual.isValid() && !m_edicion.bloqueado())
                    m_edicion.asegurarId(actual.row());
            });
    connect(g, &QTableView::clicked, this, [this](const QModelIndex &i) {
        // A click on an item column opens that item's window for the row.
        if (i.isValid() && ModeloDetalleFactura::esColumnaDeItems(i.column()))
            abrirItem(i.row(), i.column());
    });
    connect(m_detalle->botonAgregar(), &QPushButton::clicked, this, &TfrmFactura::AgregarLineaClick);
    connect(m_detalle->botonEliminar(), &QPushButton::clicked, this, &TfrmFactura::EliminarLineaClick);
    connect(m_detalle->botonCopiarDescripciones(), &QPushButton::clicked, this,
            [this] { descripcionesMinimas(true); });
}

// ---- Start ----

void TfrmFactura::cargarListas()
{
    auto &u = m_encabezado->ui();
    llenar(u.ComboDocumentos, ListaFactura::TiposFactura, QStringLiteral("ComboDocumentos"));
    llenar(u.ComboEmisores, ListaFactura::Emisores, QStringLiteral("ComboEmisores"));
    llenar(u.Combo1, ListaFactura::Importadores, QStringLiteral("Combo1"));
    // The final importer reuses the importer list already read instead of reading it again; the
    // seller and issuing countries share the origin list the same way.
    u.ImportadorFinal->establecerListado(u.Combo1->listado());
    u.ImportadorFinal->establecerRechazo(QString(), QString());
    llenar(u.Combo2, ListaFactura::Proveedores, QStringLiteral("Combo2"));
    llenar(u.Combo3, ListaFactura::Paises, QStringLiteral("Combo3"));
    for (ComboListado *c : {u.Combo4, u.Combo7}) {
        c->establecerListado(u.Combo3->listado());
        c->establecerRechazo(QString(), QString());
    }
    llenar(u.Combo5, ListaFactura::Monedas, QStringLiteral("Combo5"));
    llenar(u.Combo8, ListaFactura::Incoterms, QStringLiteral("Combo8"));

    const CatalogosDetalle &cat = m_edicion.catalogos();
    // The grid's list columns offer these catalogue texts, and the delegate keeps their cells to
    // these entries.
    DelegadoDetalleFactura *d = m_detalle->delegado();
    d->establecerLista(ColMedida, cat.unidades.textos());
    d->establecerLista(ColTipoBulto, cat.tiposBulto.textos());
    d->establecerLista(ColEstado, cat.estados.textos());
    d->establecerLista(ColOrigen, cat.paises.textos());
    // Queued: the cell's editor closes (and hands over its text) before the window opens.
    connect(d, &DelegadoDetalleFactura::botonTexto, this, &TfrmFactura::TextoMinimoClick,
            Qt::QueuedConnection);
}

bool TfrmFactura::Iniciar(bool nuevo, qint64 idFactura)
{
    const Resultado r = m_edicion.iniciar(nuevo, idFactura);
    // A failed start shows the message with its module and procedure, logs it, and returns false
    // so the window is never shown.
    if (!r) {
        const QString texto = r.mensaje + QStringLiteral("\n\nMódulo: ") + kModulo +
                              QStringLiteral("\nProcedimiento: ") + r.proceso;
        prompts().mensaje(QStringLiteral("Error"), texto, Icono::Error);
        AnotarError(r.mensaje, kModulo, r.proceso);
        return false;
    }
    setWindowTitle(m_edicion.esNuevo() ? QStringLiteral("Agregar factura")
                                       : QStringLiteral("Modificar factura"));
    // The lists must be filled before mostrarFactura selects ids in them; the classification then
    // starts on the invoice as shown.
    cargarListas();
    mostrarFactura();
    m_clasificacion->iniciar();
    leerBarra();
    // The default layout is what "Reordenar Detalle" goes back to.
    const QString restaurar = RutaBasePrograma() + QStringLiteral("_facturadetalle_restore.ini");
    // An existing restore file is kept, so it holds the layout the grid had when it was first
    // opened with this base path.
    if (!QFile::exists(restaurar) && !RutaBasePrograma().isEmpty()) {
        const QString actual = archivoDisposicion();
        QList<DisposicionColumna> columnas;
        QHeaderView *h = Grilla()->horizontalHeader();
        for (int c = 0; c < ColumnasDetalle; ++c)
            columnas.append({nombreColumna(c), h->visualIndex(c), h->sectionSize(c), true});
        GuardarDisposicion(restaurar, kSeccionDisposicion, columnas);
        Q_UNUSED(actual);
    }
    // The saved layout is applied after the restore copy is taken, so the copy records the grid's
    // built-in order.
    leerDisposicion(archivoDisposicion());
    m_navegacionRapida->setChecked(
        Ini().leer(QStringLiteral("opciones"), QStringLiteral("navegaciongridrapida")).trimmed() ==
        QLatin1String("1"));
    // Applied explicitly, because setChecked emits toggled only when the state changes, and an
    // unchanged switch would leave the edit triggers unset.
    aplicarNavegacionRapida(m_navegacionRapida->isChecked());
    if (m_edicion.bloqueado())
        aplicarBloqueo();
    if (AbrirVentanasMaximizadas())
        setWindowState(windowState() | Qt::WindowMaximized);
    // Autosave runs only with a positive minutes setting and an invoice that is not locked.
    if (m_edicion.minutosAutoGuardado() > 0 && !m_edicion.bloqueado())
        m_reloj->start();
    return true;
}

void TfrmFactura::mostrarFactura()
{
    // m_mostrando silences the boxes' handlers while they are filled, and the guard lowers it
    // again on return.
    m_mostrando = true;
    const auto fin = qScopeGuard([this] { m_mostrando = false; });
    auto &u = m_encabezado->ui();
    const DatosFactura &d = m_edicion.datos();
    const EncabezadoFactura &e = m_edicion.modelo().encabezado();
    // A stored supplier or importer that left its list (inactive) still shows.
    if (d.idProveedor > 0)
        u.Combo2->asegurarElemento({QString::number(d.idProveedor), NombreProveedor(d.idProveedor)});
    // Both importer boxes receive both ids, so each can show the importer or the final importer
    // even when that record is inactive.
    for (ComboListado *c : {u.Combo1, u.ImportadorFinal}) {
        for (const qint64 id : {d.idImportador, d.idImportadorFinal}) {
            if (id > 0)
                c->asegurarElemento({QString::number(id), NombreImportador(id)});
        }
    }
    // An id of 0 or less selects nothing.
    u.Combo2->seleccionarId(d.idProveedor > 0 ? QString::number(d.idProveedor) : QString());
    u.Txt_Direccion->setText(DireccionProveedor(d.idProveedor));
    u.Combo1->seleccionarId(d.idImportador > 0 ? QString::number(d.idImportador) : QString());
    u.Direccion->setText(DireccionImportadorFactura(d.idImportador));
    u.ImportadorFinal->seleccionarId(d.idImportadorFinal > 0 ? QString::number(d.idImportadorFinal)
                                                             : QString());
    u.Celda2->setText(d.numero);
    u.CeldaSerie->setText(d.serie);
    // An invalid date shows as an empty box.
    u.Fecha->setText(d.fecha.isValid() ? d.fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    u.ComboDocumentos->seleccionarId(d.idTipo);
    u.Combo5->seleccionarId(e.idMoneda);
    u.Combo8->seleccionarId(d.idIncoterm);
    u.Combo8->setToolTip(HintIncoterm(d.idIncoterm));
    u.Combo3->seleccionarId(d.idPaisOrigen);
    u.Combo4->seleccionarId(d.idPaisVendedor);
    u.Combo7->seleccionarId(d.idPaisEmision);
    u.ComboEmisores->seleccionarId(d.idEmisor);
    u.OpcionCIF->setChecked(e.modo == ModoImportes::CIF);
    u.OpcionFOB->setChecked(e.modo == ModoImportes::FOB);
    // The stored position is clamped to the combo's range: with 3 options, a stored 5 shows option
    // 2.
    u.ComboOtros->setCurrentIndex(qBound(0, e.posOtros, u.ComboOtros->count() - 1));
    u.Calcular->setChecked(e.calcular);
    u.AsignarTotal->setChecked(e.asignarTotalValorTransaccion);
    mostrarDocumento();
    aplicarMoneda();
    mostrarImportes();
    m_determinacion->actualizar();
}

void TfrmFactura::mostrarDocumento()
{
    auto &u = m_encabezado->ui();
    u.Celda14->setText(m_edicion.datos().numeroBl);
    u.CeldaSerieDoc->setText(m_edicion.datos().serieBl);
    u.Informacion00->setText(m_edicion.facturasRelacionadas());
}

void TfrmFactura::mostrarImportes()
{
    auto &u = m_encabezado->ui();
    const ModeloFactura &m = m_edicion.modelo();
    const bool cif = m.encabezado().modo == ModoImportes::CIF;
    // Each amount box is paired with its twin in US dollars.
    const QList<std::tuple<QLineEdit *, QLineEdit *, CampoImporte>> cajas{
        {u.Celda4, u.Cambio4, CampoImporte::FOB},
        {u.Celda11, u.Cambio11, CampoImporte::CIF},
        {u.Celda5, u.Cambio5, CampoImporte::Flete},
        {u.Celda6, u.Cambio6, CampoImporte::Seguro},
        {u.Celda7, u.Cambio7, CampoImporte::Otros},
        {u.celdavaltran, u.cambiovalt, CampoImporte::ValorTransaccion}};
    for (const auto &[caja, gemelo, campo] : cajas) {
        caja->setText(dos(m.importe(campo)));
        gemelo->setText(dos(m.importeUS(campo)));
    }
    // In CIF mode the FOB box is read-only and the CIF box editable, and FOB mode is the reverse;
    // a locked invoice makes both read-only.
    u.Celda4->setReadOnly(cif || m_edicion.bloqueado());
    u.Celda11->setReadOnly(!cif || m_edicion.bloqueado());
    u.Celda13->setText(FormatoDecimales(m.encabezado().cambio, 4, 8));
    u.BotonConversion->setText(m.textoBotonConversion());
}

void TfrmFactura::aplicarMoneda()
{
    auto &u = m_encabezado->ui();
    const bool extranjera = m_edicion.modelo().extranjera();
    // The rate box is editable only for a foreign currency on an unlocked invoice, and it is
    // tinted in that case.
    u.Celda13->setReadOnly(!extranjera || m_edicion.bloqueado());
    u.BotonCambio->setVisible(extranjera);
    u.Celda13->setStyleSheet(extranjera ? QStringLiteral("background-color: #fff4c2;") : QString());
    for (QWidget *w : {static_cast<QWidget *>(u.Cambio4), static_cast<QWidget *>(u.Cambio5),
                       static_cast<QWidget *>(u.Cambio6), static_cast<QWidget *>(u.Cambio7),
                       static_cast<QWidget *>(u.Cambio11), static_cast<QWidget *>(u.cambiovalt),
                       static_cast<QWidget *>(u.TituloDolares)})
        w->setVisible(extranjera);
    u.TituloMoneda->setText(extranjera ? QStringLiteral("Otra moneda") : QStringLiteral("Valor"));
    QTableView *g = Grilla();
    // For local currency the US columns are hidden, and only the ones hidden here are remembered
    // in m_ocultasPorMoneda. A foreign currency then unhides just those and leaves alone columns
    // the user hid; the layout code also treats them apart.
    for (int c : {int(ColUnitarioUS), int(ColTotalUS), int(ColValorTransaccionUS)}) {
        if (extranjera) {
            if (m_ocultasPorMoneda.remove(c))
                g->setColumnHidden(c, false);
        } else if (!g->isColumnHidden(c)) {
            g->setColumnHidden(c, true);
            m_ocultasPorMoneda.insert(c);
        }
    }
    if (QAction *a = Accion(QStringLiteral("ProrratearUSD")))
        a->setVisible(extranjera);
    mostrarImportes();
}

void TfrmFactura::aplicarBloqueo()
{
    // Each is hidden and disabled by name; for the menu buttons this is their toolbar action, so
    // the whole drop-down goes.
    for (const QString &nombre : {QStringLiteral("BotonGuardar"), QStringLiteral("cmdImportar"),
                                  QStringLiteral("Descuento"), QStringLiteral("TasasTLC")}) {
        if (QAction *a = Accion(nombre)) {
            a->setVisible(false);
            a->setEnabled(false);
        }
    }
    // Autosave stops once the invoice is locked.
    m_reloj->stop();
    m_detalle->botonAgregar()->setEnabled(false);
    m_detalle->botonEliminar()->setEnabled(false);
}

// ---- Header boxes ----

void TfrmFactura::proveedorElegido()
{
    if (m_mostrando)
        return;
    auto &u = m_encabezado->ui();
    // The incoterm box is reselected from the invoice after the supplier is set.
    m_edicion.establecerProveedor(u.Combo2->id().toLongLong());
    u.Txt_Direccion->setText(DireccionProveedor(m_edicion.datos().idProveedor));
    // The cursor goes to the start so a long address shows its beginning.
    u.Txt_Direccion->setCursorPosition(0);
    u.Combo8->seleccionarId(m_edicion.datos().idIncoterm);
}

void TfrmFactura::importadorElegido()
{
    if (m_mostrando)
        return;
    auto &u = m_encabezado->ui();
    m_edicion.establecerImportador(u.Combo1->id().toLongLong());
    u.Direccion->setText(DireccionImportadorFactura(m_edicion.datos().idImportador));
    u.Direccion->setCursorPosition(0);
    // The final importer box shows whatever establecerImportador left in the invoice.
    u.ImportadorFinal->seleccionarId(m_edicion.datos().idImportadorFinal > 0
                                         ? QString::number(m_edicion.datos().idImportadorFinal)
                                         : QString());
}

void TfrmFactura::editarImporte(QLineEdit *caja, CampoImporte campo)
{
    // Skipped while the invoice is being shown, while another amount is being handled (a message
    // can end editing again), and for a read-only box.
    if (m_mostrando || m_editandoImporte || caja->isReadOnly())
        return;
    m_editandoImporte = true;
    const auto fin = qScopeGuard([this] { m_editandoImporte = false; });
    // Only text that differs from the model's two-decimal form counts as an edit: leaving
    // "1250.00" as it is does not enter it again, but "1250" does.
    if (caja->text().trimmed() != dos(m_edicion.modelo().importe(campo)))
        m_edicion.modelo().editarImporte(campo, caja->text());
    // The redraw always happens, which also puts back any entry the model did not take.
    mostrarImportes();
}

void TfrmFactura::validarFecha()
{
    // Blocks re-entry while the warning below is up, since moving focus to the message box ends
    // editing again.
    if (m_validandoFecha || m_mostrando)
        return;
    QLineEdit *c = m_encabezado->ui().Fecha;
    // The check reformats the text and may clear the date; the box and the invoice take its result
    // whether or not there is a message.
    const FechaFactura f = ComprobarFechaFactura(c->text(), Ahora().date());
    c->setText(f.texto);
    m_edicion.datos().fecha = f.fecha;
    if (f.mensaje.isEmpty())
        return;
    m_validandoFecha = true;
    prompts().avisar(QLatin1String(kTituloFechaFactura), f.mensaje);
    m_validandoFecha = false;
    // Focus goes back on the next pass of the event loop, after the warning and its focus changes
    // are done, with the text selected for retyping.
    QTimer::singleShot(0, c, [c] {
        c->setFocus(Qt::OtherFocusReason);
        c->selectAll();
    });
}

void TfrmFactura::validarNumero()
{
    if (m_mostrando)
        return;
    auto &u = m_encabezado->ui();
    m_edicion.datos().numero = u.Celda2->text().trimmed();
    m_edicion.datos().serie = u.CeldaSerie->text().trimmed();
    // Related invoices are listed again for the new number and series.
    u.Informacion00->setText(m_edicion.facturasRelacionadas());
    const QString repetido = m_edicion.numeroRepetido();
    QAction *guardar = Accion(QStringLiteral("BotonGuardar"));
    // Saving stays disabled while the number repeats another invoice.
    guardar->setEnabled(repetido.isEmpty() && !m_edicion.bloqueado());
    if (repetido.isEmpty())
        return;
    prompts().avisar(QStringLiteral("Factura"), repetido);
    QTimer::singleShot(0, u.Celda2, [c = u.Celda2] { c->setFocus(Qt::OtherFocusReason); });
}

void TfrmFactura::BotonCambioClick()
{
    if (!m_edicion.modelo().extranjera() || m_edicion.bloqueado())
        return;
    const QString titulo = QStringLiteral("Otra moneda");
    QString propuesta = QStringLiteral("1.00");
    // Keeps asking until a positive number is entered or the prompt is cancelled, offering the
    // last text again each time.
    while (true) {
        const std::optional<QString> r = prompts().pedirTexto(
            titulo, QStringLiteral("Ingrese aquí si moneda a convertir vale más que el dólar estadunidense"),
            propuesta);
        if (!r)
            return;
        // Only the first 12 characters are kept.
        propuesta = r->left(12);
        bool ok = false;
        const double valor = propuesta.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(valor)) {
            prompts().avisar(titulo, QStringLiteral("El dato ingresado debe ser un valor numérico"));
            continue;
        }
        if (valor <= 0.0) {
            prompts().avisar(titulo, QStringLiteral("El valor ingresado debe ser mayor que cero"));
            continue;
        }
        // The stored rate is the inverse of the value entered: entering 2 stores 0.5, and entering
        // 0.25 stores 4.
        m_edicion.modelo().establecerCambio(1.0 / valor);
        mostrarImportes();
        m_edicion.detalle()->lineasCambiadas(0, m_edicion.modelo().cantidadLineas() - 1);
        return;
    }
}

void TfrmFactura::BotonDocumentoClick()
{
    if (m_edicion.bloqueado())
        return;
    // Shipping documents are offered for the chosen importer and today's date; an empty or blank
    // choice changes nothing.
    const QString id = prompts().elegirDeLista(
        EleccionDocumentosEmbarque(m_encabezado->ui().Combo1->id().toLongLong(), Ahora().date()));
    if (id.trimmed().isEmpty())
        return;
    m_edicion.establecerDocumento(id.trimmed().toLongLong());
    mostrarDocumento();
}

void TfrmFactura::BotonAgregarProveedorClick()
{
    editarProveedor(true);
}

void TfrmFactura::BotonModificarProveedorClick()
{
    editarProveedor(m_encabezado->ui().Combo2->id().isEmpty());
}

void TfrmFactura::editarProveedor(bool agregar)
{
    ComboListado *combo = m_encabezado->ui().Combo2;
    TfrmAgregar dialogo(this);
    dialogo.EstablecerTitulos(
        QStringLiteral("Código|Nombre|Dirección|Ciudad|Pais|Teléfono|Fax|Correo (e-mail)|URL|"
                       "Condición comercial|Código SAT|No Reg. Fiscal|Incoterm|Activo|"
                       "Codigo Interno"));
    // With a catalogue base configured, the lookup tables are qualified by it: the base "cat"
    // gives "cat.paises".
    QString cat = Sistema().BaseCat;
    if (!cat.isEmpty())
        cat += u'.';
    dialogo.EstablecerListas({
        QStringLiteral("id_pais,%1paises,id_pais,descripcion").arg(cat),
        QStringLiteral("condicion,%1nivel_comercial,id_nivel,descripcion,tipo = 2").arg(cat),
        QStringLiteral("id_incoterms,%1incoterms,id_incoterms,descripcion").arg(cat),
    });
    dialogo.EstablecerRequeridos(QStringLiteral("nombre;"));
    dialogo.EstablecerCasillas({QStringLiteral("activo")});
    // Edit mode passes the chosen supplier's id and add mode passes none; if preparation fails,
    // the dialog is never shown.
    if (!dialogo.Preparar(QStringLiteral("proveedores"), QStringLiteral("id_proveedor"),
                          agregar ? QString() : combo->id(), agregar))
        return;
    dialogo.setWindowTitle(QStringLiteral("Agregar proveedor / destinatario"));
    dialogo.exec();
    // Nothing more happens unless the dialog saved a record with a key.
    if (!dialogo.ClaveGuardada() || dialogo.ClaveGuardada()->isEmpty())
        return;
    const QString id = *dialogo.ClaveGuardada();
    // The list is read again, so a renamed supplier shows its new name.
    Listado lista;
    if (LeerListaFactura(ListaFactura::Proveedores, lista))
        combo->establecerListado(lista);
    combo->asegurarElemento({id, NombreProveedor(id.toLongLong())});
    combo->seleccionarId(id);
    // Called directly so the invoice takes the new supplier and the address and incoterm boxes
    // follow.
    proveedorElegido();
}

// ---- Keys ----

bool TfrmFactura::eventFilter(QObject *objeto, QEvent *evento)
{
    // Only key presses are handled here; every other event passes on.
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    auto *tecla = static_cast<QKeyEvent *>(evento);
    const bool control = tecla->modifiers() & Qt::ControlModifier;
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    auto &u = m_encabezado->ui();
    if (objeto == Grilla()) {
        const int fila = filaActual();
        // F4 hands the current row to copiarLineaAnterior after taking the open cell, and the key
        // is consumed.
        if (tecla->key() == Qt::Key_F4 && !control) {
            confirmarEdicionGrilla();
            m_edicion.copiarLineaAnterior(fila);
            return true;
        }
        // Ctrl+Down adds a line only on the last row; on any other row the key is swallowed and
        // the cursor does not move.
        if (tecla->key() == Qt::Key_Down && control) {
            if (fila == m_edicion.modelo().cantidadLineas() - 1)
                AgregarLineaClick();
            return true;
        }
        // Ctrl+Delete deletes the current row after a confirmation.
        if (tecla->key() == Qt::Key_Delete && control) {
            EliminarLineaClick();
            return true;
        }
        const QModelIndex i = Grilla()->currentIndex();
        // Enter or Space on an item column opens its window instead of starting an edit.
        if ((enter || tecla->key() == Qt::Key_Space) && i.isValid() &&
            ModeloDetalleFactura::esColumnaDeItems(i.column())) {
            abrirItem(i.row(), i.column());
            return true;
        }
        return QDialog::eventFilter(objeto, evento);
    }
    // Widgets outside the header page are not handled here.
    if (!m_encabezado->isAncestorOf(qobject_cast<QWidget *>(objeto)))
        return QDialog::eventFilter(objeto, evento);
    // Ctrl+Enter opens the rate prompt from the rate box and the document list from the document
    // box; on any other box it passes on.
    if (enter && control) {
        if (objeto == u.Celda13) {
            BotonCambioClick();
            return true;
        }
        if (objeto == u.Celda14) {
            BotonDocumentoClick();
            return true;
        }
        return QDialog::eventFilter(objeto, evento);
    }
    // Delete on the shipping-document box unlinks the document from the invoice.
    if (objeto == u.Celda14 && tecla->key() == Qt::Key_Delete && !m_edicion.bloqueado()) {
        m_edicion.datos().idBl = 0;
        m_edicion.datos().numeroBl.clear();
        m_edicion.datos().serieBl.clear();
        mostrarDocumento();
        return true;
    }
    if (enter && !tecla->modifiers()) {
        // A list's popup takes its own Enter.
        if (auto *c = qobject_cast<QComboBox *>(objeto); c && c->view()->isVisible())
            return QDialog::eventFilter(objeto, evento);
        // Plain Enter moves to the next box, as Tab does.
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

int TfrmFactura::filaActual() const
{
    const QModelIndex i = Grilla()->currentIndex();
    // -1 when no cell is current.
    return i.isValid() ? i.row() : -1;
}

// ---- Lines and item windows ----

void TfrmFactura::confirmarEdicionGrilla()
{
    QTableView *v = Grilla();
    QWidget *editor = QApplication::focusWidget();
    // An open editor holds focus inside the grid; when focus is elsewhere there is no editor to
    // take.
    if (!editor || !v->isAncestorOf(editor))
        return;
    // The focused widget may be a child of the editor, such as a combo's line edit, so this climbs
    // to the widget placed directly on the viewport, which is the delegate's editor.
    while (editor && editor->parentWidget() != v->viewport())
        editor = editor->parentWidget();
    if (!editor)
        return;
    // Commit first, then close; closing alone would drop the typed text.
    emit v->itemDelegate()->commitData(editor);
    emit v->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TfrmFactura::refrescarDetalle()
{
    // All lines are redrawn and the model's totals recomputed before the totals view refreshes, so
    // the view reads the new totals.
    m_edicion.detalle()->lineasCambiadas(0, m_edicion.modelo().cantidadLineas() - 1);
    m_edicion.modelo().recalcularTotales();
    m_edicion.totales()->actualizar();
}

void TfrmFactura::AgregarLineaClick()
{
    if (m_edicion.bloqueado())
        return;
    confirmarEdicionGrilla();
    if (!m_edicion.agregarLinea())
        return;
    // The new line is the last one, and the cursor goes to its Unidades cell.
    const int fila = m_edicion.modelo().cantidadLineas() - 1;
    Grilla()->setCurrentIndex(m_edicion.detalle()->index(fila, ColUnidades));
    Grilla()->setFocus();
}

void TfrmFactura::EliminarLineaClick()
{
    const int fila = filaActual();
    if (fila < 0 || m_edicion.bloqueado())
        return;
    if (!prompts().preguntar(QStringLiteral("Confirmar"), QStringLiteral("¿Eliminar la fila seleccionada?"),
                             BotonNo))
        return;
    confirmarEdicionGrilla();
    m_edicion.eliminarLinea(fila);
    const int filas = m_edicion.modelo().cantidadLineas();
    // The cursor keeps the same row number or moves to the new last row: deleting row 2 of 5 stays
    // on row 2 (the next line), and deleting row 4, the last, moves to row 3.
    Grilla()->setCurrentIndex(m_edicion.detalle()->index(qMin(fila, filas - 1), ColUnidades));
}

void TfrmFactura::abrirItem(int fila, int columna)
{
    // Each item column maps to the key of its item window; a column not listed here opens nothing.
    static const QHash<int, QString> claves{
        {ColVehiculos, QLatin1String(ventana_item::Vehiculos)},
        {ColComposicion, QLatin1String(ventana_item::Composicion)},
        {ColMaquinaria, QLatin1String(ventana_item::Maquinaria)},
        {ColAeronaves, QLatin1String(ventana_item::Aeronaves)},
        {ColEmbarcaciones, QLatin1String(ventana_item::Embarcaciones)},
        {ColNombreComercial, QLatin1String(ventana_item::NombreComercial)},
        {ColCaracteristicasDVA, QLatin1String(ventana_item::Caracteristicas)},
        {ColSeriesAdicionales, QLatin1String(ventana_item::SeriesAdicionales)},
    };
    if (fila < 0 || fila >= m_edicion.modelo().cantidadLineas() || !claves.contains(columna))
        return;
    confirmarEdicionGrilla();
    // The line needs a database id before its window can be keyed on it; without one nothing
    // opens.
    if (!m_edicion.asegurarId(fila))
        return;
    const LineaFactura &l = m_edicion.modelo().linea(fila);
    if (l.id <= 0)
        return;
    const QString tabla = ModeloDetalleFactura::tablaDeColumna(columna);
    ContextoItem c;
    c.padre = this;
    c.db = m_edicion.conexion();
    c.tabla = m_edicion.tablaItem(tabla);
    c.idLinea = l.id;
    // An invoice without a number is passed as "0".
    c.numeroFactura =
        m_edicion.datos().numero.trimmed().isEmpty() ? QStringLiteral("0") : m_edicion.datos().numero;
    // The minimum-description cells open their windows without a tariff line (every label offered);
    // the buttons of the text columns pass it.
    if (columna != ColNombreComercial && columna != ColCaracteristicasDVA)
        c.partida = l.partida;
    c.soloLectura = m_edicion.bloqueado();
    c.extra.insert(QLatin1String(extra_item::Origen), QLatin1String(extra_item::OrigenFactura));
    // The window gets the 1-based line number.
    c.extra.insert(QStringLiteral("numero"), fila + 1);
    const std::optional<bool> r = AbrirVentanaItem(claves.value(columna), c);
    // An empty result means the window is not available.
    if (!r) {
        prompts().informar(TitulosDetalle().at(columna), QStringLiteral("La ventana no está disponible."));
        return;
    }
    // The line's item count is refreshed whether the window was accepted or not.
    m_edicion.refrescarConteo(tabla, l.id);
}

void TfrmFactura::TextoMinimoClick(int fila, int columna)
{
    const bool caracteristicas = columna == ColCaracteristicas;
    // Only the description and characteristics columns of an existing row are handled.
    if ((columna != ColDescripcion && !caracteristicas) || fila < 0 ||
        fila >= m_edicion.modelo().cantidadLineas())
        return;
    confirmarEdicionGrilla();
    if (!m_edicion.asegurarId(fila))
        return;
    const qint64 clave = m_edicion.modelo().linea(fila).id;
    if (clave <= 0)
        return;
    const QString partida = m_edicion.modelo().linea(fila).partida;
    const CatalogoDescripciones catalogo(m_edicion.conexion(), PrefijoCatalogos());
    bool aplica = false;
    // Asks the description catalogue whether the line's tariff line is covered; a lookup error
    // ends the command.
    Resultado r = catalogo.aplica(partida, aplica);
    if (!r) {
        MostrarError(r.mensaje, kModulo, r.proceso);
        return;
    }
    // When the tariff line is not covered, the user must confirm before the window opens.
    if (!aplica &&
        !prompts().preguntar(QStringLiteral("Confirmar"), PreguntaNoAplica(caracteristicas), BotonNo))
        return;
    // The text column maps to its item column: Características to the DVA characteristics and
    // Descripción to the trade name.
    const int celda = caracteristicas ? ColCaracteristicasDVA : ColNombreComercial;
    const QString tabla = ModeloDetalleFactura::tablaDeColumna(celda);
    ContextoItem c;
    c.padre = this;
    c.db = m_edicion.conexion();
    c.tabla = m_edicion.tablaItem(tabla);
    c.idLinea = clave;
    c.numeroFactura =
        m_edicion.datos().numero.trimmed().isEmpty() ? QStringLiteral("0") : m_edicion.datos().numero;
    c.partida = partida;
    c.soloLectura = m_edicion.bloqueado();
    c.extra.insert(QLatin1String(extra_item::Origen), QLatin1String(extra_item::OrigenFactura));
    c.extra.insert(QStringLiteral("numero"), fila + 1);
    const QString clavesVentana =
        QLatin1String(caracteristicas ? ventana_item::Caracteristicas : ventana_item::NombreComercial);
    const std::optional<bool> aceptada = AbrirVentanaItem(clavesVentana, c);
    if (!aceptada) {
        prompts().informar(TitulosDetalle().at(celda), QStringLiteral("La ventana no está disponible."));
        return;
    }
    m_edicion.refrescarConteo(tabla, clave);
    // A cancelled window still refreshes the count but leaves the cell unchanged.
    if (!*aceptada)
        return;
    QString texto;
    r = caracteristicas ? LeerTextoCaracteristicas(catalogo, c.tabla, clave, texto)
                        : LeerTextoDescripcionMinima(catalogo, c.tabla, clave, texto);
    if (!r) {
        MostrarError(r.mensaje, kModulo, r.proceso);
        return;
    }
    // Non-empty text is written into the cell through the model, so the grid shows it as if it had
    // been typed.
    if (!texto.isEmpty())
        m_edicion.detalle()->setData(m_edicion.detalle()->index(fila, columna), texto);
}

void TfrmFactura::DocumentosSoporteClick()
{
    confirmarEdicionGrilla();
    QVariantList lineas;
    // Every line must get an id first, and if any cannot, nothing opens; lines without a tariff
    // line are left out of the list passed to the window.
    for (int f = 0; f < m_edicion.modelo().cantidadLineas(); ++f) {
        if (!m_edicion.asegurarId(f))
            return;
        const LineaFactura &l = m_edicion.modelo().linea(f);
        if (!l.tienePartida())
            continue;
        lineas.append(QVariantMap{{QStringLiteral("clave"), l.id},
                                  {QStringLiteral("numero"), f + 1},
                                  {QStringLiteral("partida"), l.partida},
                                  {QStringLiteral("descripcion"), l.descripcion},
                                  {QStringLiteral("usa_tlc"), l.usaTLC}});
    }
    ContextoItem c;
    c.padre = this;
    c.db = m_edicion.conexion();
    c.tabla = m_edicion.tablaItem(QLatin1String(kTablaDocumentos));
    c.numeroFactura =
        m_edicion.datos().numero.trimmed().isEmpty() ? QStringLiteral("0") : m_edicion.datos().numero;
    c.soloLectura = m_edicion.bloqueado();
    c.extra.insert(QLatin1String(extra_item::Origen), QLatin1String(extra_item::OrigenFactura));
    c.extra.insert(QStringLiteral("lineas"), lineas);
    if (!AbrirVentanaItem(QLatin1String(ventana_item::DocumentosSoporte), c)) {
        prompts().informar(QStringLiteral("Documentos de soporte"),
                           QStringLiteral("La ventana no está disponible."));
        return;
    }
    // The supporting-documents count is refreshed only when the window was available.
    m_edicion.refrescarConteo(QLatin1String(kTablaDocumentos));
}

void TfrmFactura::descripcionesMinimas(bool copiar)
{
    confirmarEdicionGrilla();
    const QString clave =
        QLatin1String(copiar ? ventana_item::CopiaDescripciones : ventana_item::LineasDescripciones);
    const QString titulo = copiar ? QStringLiteral("Copiar Descripciones y Caracteristicas por Item")
                                  : QStringLiteral("Items que contienen descripciones minimas");
    // Checked before any ids are assigned, so an unavailable window changes nothing.
    if (!VentanaItemDisponible(clave)) {
        prompts().informar(titulo, QStringLiteral("La ventana no está disponible."));
        return;
    }
    const int fila = filaActual();
    // Copying needs a current line that has an id.
    if (copiar && (fila < 0 || !m_edicion.asegurarId(fila)))
        return;
    QList<LineaDescripcion> lineas;
    for (int f = 0; f < m_edicion.modelo().cantidadLineas(); ++f) {
        if (!m_edicion.asegurarId(f))
            return;
        const LineaFactura &l = m_edicion.modelo().linea(f);
        lineas.append({l.id, l.partida, l.descripcion, l.caracteristicas});
    }
    QString tabla;
    // The lines go into a work table whose name comes back in tabla; the window works on that
    // table.
    Resultado r = PrepararLineasDescripciones(m_edicion.conexion(), lineas, tabla);
    if (!r) {
        MostrarError(r.mensaje, kModulo, r.proceso);
        return;
    }
    ContextoItem c;
    c.padre = this;
    c.db = m_edicion.conexion();
    c.tabla = tabla;
    c.numeroFactura =
        m_edicion.datos().numero.trimmed().isEmpty() ? QStringLiteral("0") : m_edicion.datos().numero;
    c.soloLectura = m_edicion.bloqueado();
    c.extra.insert(QLatin1String(extra_item::TablaNombreComercial),
                   m_edicion.tablaItem(QLatin1String(kTablaNombreComercial)));
    c.extra.insert(QLatin1String(extra_item::TablaCaracteristicas),
                   m_edicion.tablaItem(QLatin1String(kTablaCaracteristicas)));
    if (copiar) {
        const LineaFactura &l = m_edicion.modelo().linea(fila);
        c.idLinea = l.id;
        c.partida = l.partida;
        c.extra.insert(QLatin1String(extra_item::Descripcion), l.descripcion);
        c.extra.insert(QLatin1String(extra_item::Caracteristicas), l.caracteristicas);
    }
    const bool cambio = AbrirVentanaItem(clave, c).value_or(false);
    if (cambio && copiar) {
        // The copy wrote tariff lines and texts into the lines table: each goes to the line of its key.
        QList<LineaDescripcion> leidas;
        r = LeerLineasDescripciones(m_edicion.conexion(), tabla, leidas);
        if (!r)
            MostrarError(r.mensaje, kModulo, r.proceso);
        // Each row read back is matched to its line by id; rows whose id matches no line are
        // ignored.
        for (const LineaDescripcion &d : std::as_const(leidas)) {
            for (int f = 0; f < m_edicion.modelo().cantidadLineas(); ++f) {
                LineaFactura &l = m_edicion.modelo().linea(f);
                if (l.id != d.clave)
                    continue;
                l.partida = d.partida;
                l.descripcion = d.descripcion;
                l.caracteristicas = d.caracteristicas;
            }
        }
        refrescarDetalle();
    }
    // The work table is discarded whatever the window's result.
    DescartarLineasDescripciones(m_edicion.conexion(), tabla);
    // The counts of both text tables are refreshed only after a change.
    if (cambio) {
        m_edicion.refrescarConteo(QLatin1String(kTablaNombreComercial));
        m_edicion.refrescarConteo(QLatin1String(kTablaCaracteristicas));
    }
}

void TfrmFactura::prorratearOtros()
{
    confirmarEdicionGrilla();
    if (!VentanaItemDisponible(QLatin1String(ventana_item::ProrrateoOtros))) {
        prompts().informar(QStringLiteral("Prorrateo de Otros Gastos"),
                           QStringLiteral("La ventana no está disponible."));
        return;
    }
    TablaProrrateoOtros tabla(m_edicion.conexion());
    // If the table cannot be prepared, the command ends without the window.
    if (!tabla.preparar(m_edicion.modelo()))
        return;
    ContextoItem c;
    c.padre = this;
    c.db = m_edicion.conexion();
    c.tabla = sesion().BaseTemporal + u'.' + tabla.nombre();
    c.numeroFactura = m_edicion.datos().numero;
    c.soloLectura = m_edicion.bloqueado();
    c.extra.insert(QStringLiteral("base"), tabla.base());
    c.extra.insert(QStringLiteral("tipo_base"), tabla.tipoBase());
    // The model takes the spread amounts only when the window was accepted and the table could be
    // read back.
    if (AbrirVentanaItem(QLatin1String(ventana_item::ProrrateoOtros), c).value_or(false) &&
        tabla.leer(m_edicion.modelo())) {
        refrescarDetalle();
        mostrarImportes();
    }
}

// ---- Save ----

bool TfrmFactura::validarFormulario()
{
    auto &u = m_encabezado->ui();
    // Each list box must hold a valid entry; the first one that refuses stops the check.
    for (ComboListado *c : {u.Combo2, u.Combo1, u.ImportadorFinal, u.ComboDocumentos, u.Combo5, u.Combo8,
                            u.Combo3, u.Combo4, u.Combo7, u.ComboEmisores}) {
        if (!c->validar())
            return false;
    }
    validarFecha();
    return !m_validandoFecha;
}

void TfrmFactura::escribirFormulario()
{
    // A locked invoice is never written from the boxes.
    if (m_edicion.bloqueado())
        return;
    auto &u = m_encabezado->ui();
    DatosFactura &d = m_edicion.datos();
    d.numero = u.Celda2->text().trimmed();
    d.serie = u.CeldaSerie->text().trimmed();
    d.idTipo = u.ComboDocumentos->id();
    d.idProveedor = u.Combo2->id().toLongLong();
    d.idImportador = u.Combo1->id().toLongLong();
    d.idImportadorFinal = u.ImportadorFinal->id().toLongLong();
    d.idPaisOrigen = u.Combo3->id();
    d.idPaisVendedor = u.Combo4->id();
    d.idPaisEmision = u.Combo7->id();
    d.idEmisor = u.ComboEmisores->id();
    d.idIncoterm = u.Combo8->id();
    // Currency and amounts are not copied here, since their handlers already set the model when
    // they were edited.
    m_edicion.modelo().establecerPosOtros(qMax(0, u.ComboOtros->currentIndex()));
    m_edicion.modelo().establecerCalcular(u.Calcular->isChecked());
}

void TfrmFactura::BotonGuardarClick()
{
    QAction *guardar = Accion(QStringLiteral("BotonGuardar"));
    // Re-entry, a locked invoice, or a hidden or disabled save action each refuses; this also
    // covers Ctrl+G while a repeated number keeps saving disabled.
    if (m_guardando || m_edicion.bloqueado() || !guardar->isVisible() || !guardar->isEnabled())
        return;
    m_guardando = true;
    // The toolbar is hidden while saving so no command starts meanwhile; the guard shows it again
    // and re-enables saving unless the save locked the invoice.
    m_barra->hide();
    guardar->setEnabled(false);
    const auto alTerminar = qScopeGuard([this, guardar] {
        m_barra->show();
        guardar->setEnabled(!m_edicion.bloqueado());
        m_guardando = false;
    });
    confirmarEdicionGrilla();
    if (!validarFormulario())
        return;
    escribirFormulario();
    // Back to the first page, where a header check that refuses focuses its box.
    m_pestanas->setCurrentIndex(0);
    const Resultado r = m_edicion.guardar();
    // Locking is applied before the result is checked, so it takes effect even when the save
    // fails.
    if (m_edicion.bloqueado())
        aplicarBloqueo();
    if (!r)
        return;
    setWindowTitle(QStringLiteral("Modificar factura"));
    // When the incoterm needs review, the window stays open on the incoterm box instead of
    // closing.
    if (m_edicion.revisarIncotermPedido()) {
        m_encabezado->ui().Combo8->setFocus(Qt::OtherFocusReason);
        return;
    }
    // accept closes through done, which stores the layout and settings.
    accept();
}

void TfrmFactura::BotonCerrarClick()
{
    reject();
}

void TfrmFactura::ValidarDatosClick()
{
    confirmarEdicionGrilla();
    // The boxes are copied into the invoice before validating, so the check sees what is on
    // screen.
    escribirFormulario();
    if (m_edicion.validarDatos())
        prompts().informar(QStringLiteral("Validar Datos"),
                           QStringLiteral("Validacion Terminada puede Guardar."));
}

// ---- Checks and regime marks ----

void TfrmFactura::conectarComprobaciones()
{
    m_marcas = new MarcasEncabezadoFactura(m_encabezado);
    // A header check that refuses shows its box on the first page.
    m_edicion.establecerComprobaciones(
        std::make_unique<ComprobacionesFacturaEstandar>([this](CasillaFactura c) {
            m_pestanas->setCurrentIndex(0);
            if (QWidget *caja = CajaDeCasilla(m_encabezado, c))
                caja->setFocus(Qt::OtherFocusReason);
        }));
    // The characteristics switch starts from the database configuration, not the local settings
    // file.
    m_validarCaracteristicas->setChecked(
        LeerConfiguracion(m_edicion.conexion(), QStringLiteral("Opciones"), QStringLiteral("ValidaCMM"))
            .trimmed() == QLatin1String("1"));
    // Leaving an edited cell of these columns with a short text only warns.
    connect(m_detalle->delegado(), &QAbstractItemDelegate::commitData, this, [this] {
        // Runs on every commit of a grid cell and reads the current cell; with the switch off,
        // nothing is checked.
        const QModelIndex i = Grilla()->currentIndex();
        if (!m_validarCaracteristicas->isChecked() || !i.isValid())
            return;
        const QString aviso =
            AvisoLargoMinimo(i.column(), m_edicion.detalle()->textoCelda(i.row(), i.column()));
        if (!aviso.isEmpty())
            prompts().informar(QStringLiteral("Validar características, marca y modelo"), aviso);
    });
}

void TfrmFactura::btnconsultaregClick()
{
    // The chosen regime and class come back through shared system state, so they are cleared
    // first; a cancelled dialog leaves them empty.
    Sistema().RegimenElegido.clear();
    Sistema().ClaseElegida.clear();
    Tdevselregcla dialogo(this);
    if (!dialogo.Iniciar(kModulo) || dialogo.exec() != QDialog::Accepted)
        return;
    marcarRegimen(Sistema().RegimenElegido, Sistema().ClaseElegida);
}

void TfrmFactura::marcarRegimen(const QString &regimen, const QString &clase)
{
    // Old marks are removed from the header and the grid before reading, so a failed read leaves
    // no marks.
    m_marcas->quitar();
    m_edicion.detalle()->establecerMarcas({});
    MarcasFactura marcas;
    QString error;
    if (!LeerMarcasFactura(regimen, clase, marcas, &error)) {
        MostrarError(error, kModulo, QStringLiteral("ConsultarRegimen"));
        return;
    }
    m_marcas->aplicar(marcas, regimen, clase);
    // Grid columns are marked only when the result has rows.
    if (marcas.filas > 0)
        m_edicion.detalle()->establecerMarcas(marcas.columnas);
}

void TfrmFactura::autoGuardadoTick()
{
    // Counts minutes: with a setting of 5, the save runs on the fifth tick.
    if (++m_ticks < m_edicion.minutosAutoGuardado())
        return;
    // Never while a save, a box or another window is under way: the next tick tries again.
    if (m_guardando || m_edicion.bloqueado() || QApplication::activeModalWidget() != this)
        return;
    // The count restarts only when a save actually runs, so a refused tick is retried on the next
    // one.
    m_ticks = 0;
    // The timer is stopped during the save so a long save queues no ticks; the guard restarts it
    // unless the invoice became locked.
    m_reloj->stop();
    const auto reanudar = qScopeGuard([this] {
        if (!m_edicion.bloqueado())
            m_reloj->start();
    });
    m_estado->showMessage(QStringLiteral("Iniciando auto guardado..."));
    confirmarEdicionGrilla();
    escribirFormulario();
    const Resultado r = m_edicion.autoGuardar();
    // The outcome only goes to the status bar, so no message box interrupts the user.
    if (r) {
        setWindowTitle(QStringLiteral("Modificar factura"));
        m_estado->showMessage(QStringLiteral("Guardado automático a las ") +
                              Ahora().time().toString(QStringLiteral("hh:mm")));
    } else {
        m_estado->showMessage(QStringLiteral("No se guardó automáticamente: ") + r.mensaje);
    }
}

// ---- Commands ----

void TfrmFactura::cmdExportarClick()
{
    confirmarEdicionGrilla();
    QString archivo = prompts().guardarArchivo(QStringLiteral("Guardar archivo delimitado por comas"),
                                               QStringLiteral("Valores separados por comas (*.csv)|*.csv"));
    if (archivo.isEmpty())
        return;
    archivo = NombreArchivoCSV(archivo);
    QList<int> columnas;
    QHeaderView *h = Grilla()->horizontalHeader();
    // Only visible columns are exported, in their on-screen order.
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (!h->isSectionHidden(c))
            columnas.append(c);
    }
    QString error;
    if (!EscribirCSVDetalle(archivo, TextoCSVDetalle(*m_edicion.detalle(), m_edicion.modelo(), columnas),
                            &error)) {
        // A locked file only warns; any other write error is reported as an error.
        if (error.contains(QLatin1String("está bloqueado")))
            prompts().avisar(QStringLiteral("Exportar datos"), error);
        else
            MostrarError(error, kModulo, QStringLiteral("cmdExportarClick"));
        return;
    }
    // Files whose name starts with "~" are written without the completion message.
    if (!QFileInfo(archivo).fileName().startsWith(u'~'))
        prompts().informar(QStringLiteral("Exportar datos"),
                           QStringLiteral("Se completado la exportación de datos\r\r") + archivo);
}

QString TfrmFactura::archivoDisposicion() const
{
    return RutaBasePrograma() + QStringLiteral("_facturadetalle.ini");
}

void TfrmFactura::leerDisposicion(const QString &archivo)
{
    QStringList nombres;
    for (int c = 0; c < ColumnasDetalle; ++c)
        nombres.append(nombreColumna(c));
    QList<DisposicionColumna> columnas = LeerDisposicion(archivo, kSeccionDisposicion, nombres);
    // Sorted by position so each section is moved to its place in order, and later moves do not
    // disturb sections already placed.
    std::sort(columnas.begin(), columnas.end(), [](const DisposicionColumna &a, const DisposicionColumna &b) {
        return a.posicion < b.posicion;
    });
    QHeaderView *h = Grilla()->horizontalHeader();
    for (const DisposicionColumna &d : std::as_const(columnas)) {
        const int c = nombres.indexOf(d.nombre);
        // Unknown names and positions past the last column are skipped.
        if (c < 0 || d.posicion >= ColumnasDetalle)
            continue;
        h->moveSection(h->visualIndex(c), d.posicion);
        if (d.ancho > 0)
            h->resizeSection(c, d.ancho);
        // Columns hidden for the currency keep that state whatever the file says.
        if (!m_ocultasPorMoneda.contains(c))
            h->setSectionHidden(c, !d.visible);
    }
}

void TfrmFactura::guardarDisposicion()
{
    if (RutaBasePrograma().isEmpty())
        return;
    QList<DisposicionColumna> columnas;
    QHeaderView *h = Grilla()->horizontalHeader();
    for (int c = 0; c < ColumnasDetalle; ++c) {
        // A column hidden only for the currency is stored as visible, so it reappears for a
        // foreign-currency invoice.
        const bool oculta = h->isSectionHidden(c) && !m_ocultasPorMoneda.contains(c);
        columnas.append(
            {nombreColumna(c), h->visualIndex(c), h->sectionSize(c) > 0 ? h->sectionSize(c) : 90, !oculta});
    }
    GuardarDisposicion(archivoDisposicion(), kSeccionDisposicion, columnas);
}

void TfrmFactura::ReordenarDetalleClick()
{
    if (!prompts().preguntar(
            QStringLiteral("Reordenar Detalle"),
            QStringLiteral("Esta acción aplicara el orden original en el listado de columnas de "
                           "detalle.¿Esta seguro de continuar?"),
            BotonNo))
        return;
    const QString restaurar = RutaBasePrograma() + QStringLiteral("_facturadetalle_restore.ini");
    // Without a restore file, the question is asked but nothing changes.
    if (!QFile::exists(restaurar))
        return;
    const QString actual = archivoDisposicion();
    // The current file is removed first, because QFile::copy does not overwrite an existing file.
    QFile::remove(actual);
    if (!QFile::copy(restaurar, actual)) {
        MostrarError(QStringLiteral("No fue posible copiar ") + restaurar, kModulo,
                     QStringLiteral("ReordenarDetalle"));
        return;
    }
    leerDisposicion(actual);
}

void TfrmFactura::aplicarNavegacionRapida(bool activa)
{
    QAbstractItemView::EditTriggers t = QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                        QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked;
    // Fast navigation also opens the editor as soon as a cell becomes current.
    if (activa)
        t |= QAbstractItemView::CurrentChanged;
    Grilla()->setEditTriggers(t);
}

void TfrmFactura::leerBarra()
{
    const ArchivoConfiguracion ini(RutaBasePrograma() + QStringLiteral("facturasmenu"));
    const int estilo =
        ini.leerEntero(QStringLiteral("barra"), QStringLiteral("estilo"), int(Qt::ToolButtonTextBesideIcon));
    // Only values inside Qt's tool-button style range are applied; anything else keeps the style
    // already set.
    if (estilo >= int(Qt::ToolButtonIconOnly) && estilo <= int(Qt::ToolButtonFollowStyle))
        m_barra->setToolButtonStyle(Qt::ToolButtonStyle(estilo));
}

void TfrmFactura::guardarBarra()
{
    if (RutaBasePrograma().isEmpty())
        return;
    ArchivoConfiguracion ini(RutaBasePrograma() + QStringLiteral("facturasmenu"));
    if (!ini.ilegible())
        ini.escribir(QStringLiteral("barra"), QStringLiteral("estilo"),
                     QString::number(int(m_barra->toolButtonStyle())));
}

void TfrmFactura::iniciarPrograma(const QString &programa, const QString &titulo, const QString &faltante)
{
    // Only a program found at its absolute path is started, never one looked up by name.
    if (programa.isEmpty() || !QFileInfo(programa).isAbsolute()) {
        prompts().informar(titulo, faltante);
        return;
    }
    // Started detached with no arguments, so it outlives this window.
    if (!QProcess::startDetached(programa, {}))
        prompts().avisar(titulo, QStringLiteral("No fue posible iniciar ") + programa);
}

void TfrmFactura::CalculadoraClick()
{
    iniciarPrograma(ProgramaCalculadora(), QStringLiteral("Calculadora"),
                    QStringLiteral("No se encontró la calculadora del sistema."));
}

void TfrmFactura::ConvertidorClick()
{
    iniciarPrograma(ProgramaConvertidor(), QStringLiteral("Convertidor"),
                    QStringLiteral("No se encontró el convertidor de unidades en la carpeta del programa (") +
                        Sistema().RutaAplicacion + QStringLiteral("convertidor)."));
}

void TfrmFactura::done(int resultado)
{
    // done runs on every way of closing (accept, reject, Escape), so on each of them the timer
    // stops and the settings are stored.
    m_reloj->stop();
    guardarBarra();
    guardarDisposicion();
    Ini().escribir(QStringLiteral("Factura"), QStringLiteral("Autocalcular"),
                   m_encabezado->ui().Calcular->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    QDialog::done(resultado);
}

std::optional<qint64> AbrirFactura(QWidget *parent, bool nuevo, qint64 idFactura)
{
    std::optional<qint64> guardado;
    {
        // The window is destroyed at the end of this block, before the save is published.
        TfrmFactura ventana(parent);
        if (ventana.Iniciar(nuevo, idFactura)) {
            ventana.exec();
            // Only a saved invoice returns its id; closing without saving returns nothing.
            if (ventana.Guardado())
                guardado = ventana.IdFactura();
        }
    }
    // The result is published either way, with nothing when no save happened.
    PublicarGuardado(guardado ? std::optional<QString>(QString::number(*guardado)) : std::nullopt);
    return guardado;
}

} // namespace nbx

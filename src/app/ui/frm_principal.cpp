/*
 * Builds the program's main window: an MDI area in the centre, a menu bar read from a flat table
 * of levelled lines, two toolbars and a five-panel status bar. Every menu and toolbar action is
 * made by nuevaAccion, which files it under its command key so that a change announced by
 * AvisoComandos enables or disables all its copies at once. Triggering an action runs ejecutar,
 * which handles a fixed set of keys here and passes every other key to EjecutarComando. Closing
 * asks each child to close first, then saves the toolbar layout, closes both connections and hands
 * back the previous interface.
 */
#include "app/ui/frm_principal.h"

#include "app/errores.h"
#include "app/inicio_sesion.h"
#include "app/principal.h"
#include "app/registro.h"
#include "app/rutinas.h"
#include "app/sesion.h"
#include "app/ui/area_mdi.h"
#include "app/ui/comandos.h"
#include "app/ui/frm_acerca.h"
#include "app/ui/frm_presentacion.h"
#include "app/ui/imagenes.h"
#include "app/ui/ventanas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <memory>

namespace nbx {

namespace {
// Menu and toolbar texts in the tables are UTF-8 C strings, while keys are read as Latin-1.
QString texto(const char *t)
{
    return QString::fromUtf8(t);
}

// Keys that ejecutar handles itself: their actions are enabled whether or not a command is
// registered, and actualizarComando leaves them alone.
bool esPropio(const QString &clave)
{
    static const QStringList propios = {
        QLatin1String(comando::kUsuarios),
        QLatin1String(comando::kSalir),
        QLatin1String(comando::kCascada),
        QLatin1String(comando::kMosaicoHorizontal),
        QLatin1String(comando::kMosaicoVertical),
        QLatin1String(comando::kOrganizarIconos),
        QLatin1String(comando::kAcerca),
        QLatin1String(comando::kInformacionExpediente),
        QLatin1String(comando::kRestablecerColumnas),
    };
    return propios.contains(clave);
}
} // namespace

TfrmPrincipal::TfrmPrincipal(const OpcionesPrincipal &opciones, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    // The window is not deleted when closed, so its owner keeps control of its lifetime.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowIcon(IconoAplicacion());
    setMinimumSize(300, 200);

    m_area = new AreaMdi(this);
    m_area->setObjectName(QStringLiteral("AreaCliente"));
    setCentralWidget(m_area);
    connect(m_area, &AreaMdi::logoDobleClic, this, &TfrmPrincipal::LogoDobleClic);

    crearMenus();
    crearBarras();
    crearEstado();
    // The layout as built, for "restore the buttons" when no reset copy exists.
    m_barrasIniciales = saveState();
    EstablecerVentanaPrincipal(this);
    connect(&AvisoComandos::instancia(), &AvisoComandos::cambiado, this, &TfrmPrincipal::actualizarComando);

    // esperaPresentacion is the splash time in milliseconds; zero or less shows no splash.
    cargarDatos(opciones.esperaPresentacion);
    aplicarVisual();
}

TfrmPrincipal::~TfrmPrincipal()
{
    // Each step undoes a global only while it still points at this window, so a later owner is not
    // overwritten; closeEvent may already have done the first two.
    if (interfaz() == this)
        EstablecerInterfaz(m_interfazAnterior);
    if (m_ocupadoEstado)
        cursorOcupado(false);
    if (VentanaPrincipal() == this)
        EstablecerVentanaPrincipal(nullptr);
}

QAction *TfrmPrincipal::nuevaAccion(const QString &clave, const QString &textoAccion)
{
    auto *a = new QAction(textoAccion, this);
    a->setObjectName(clave);
    // Own keys start enabled; others only when a command is registered now, and later changes
    // arrive through actualizarComando.
    a->setEnabled(esPropio(clave) || ComandoRegistrado(clave));
    // The key is captured by value, so each action runs its own command.
    connect(a, &QAction::triggered, this, [this, clave] { ejecutar(clave); });
    // One key can appear in the menu and in a toolbar; every copy is kept in the list so all are
    // enabled together.
    m_acciones[clave].append(a);
    return a;
}

QAction *TfrmPrincipal::accionMenu(const QString &clave) const
{
    const auto lista = m_acciones.value(clave);
    // The first action filed under the key, which is the menu copy when the key is in the menu,
    // since crearMenus runs before crearBarras; an unknown key gives null.
    return lista.isEmpty() ? nullptr : lista.first();
}

void TfrmPrincipal::crearMenus()
{
    const auto &lineas = MenuPrincipal();
    // Menus open at each depth while the table is read.
    QMenu *abiertos[3] = {nullptr, nullptr, nullptr};
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const LineaMenu &l = lineas.at(i);
        // A line is a submenu when the next line is deeper; levels 0,1,2,2,1 make the first
        // level-1 line a submenu holding two items and the last level-1 line a plain item.
        const bool tieneHijos = i + 1 < lineas.size() && lineas.at(i + 1).nivel > l.nivel;
        if (l.nivel == 0) {
            abiertos[0] = menuBar()->addMenu(texto(l.texto));
            continue;
        }
        QMenu *padre = abiertos[l.nivel - 1];
        // The group flag puts a separator before the line, whether it is an item or a submenu.
        if (l.grupo)
            padre->addSeparator();
        if (tieneHijos) {
            abiertos[l.nivel] = padre->addMenu(texto(l.texto));
            continue;
        }
        QAction *a = nuevaAccion(QLatin1String(l.clave), texto(l.texto));
        // An empty shortcut string means the action gets no shortcut.
        if (*l.atajo)
            a->setShortcut(QKeySequence(QLatin1String(l.atajo)));
        padre->addAction(a);
    }
}

void TfrmPrincipal::crearBarras()
{
    // Each button becomes an action through nuevaAccion, so toolbar buttons are enabled and
    // disabled with their command just like menu items.
    auto crear = [this](const QString &nombre, const QString &titulo, const QList<BotonBarra> &botones,
                        Qt::ToolButtonStyle estilo, int lado) {
        auto *barra = new QToolBar(titulo, this);
        barra->setObjectName(nombre);
        barra->setToolButtonStyle(estilo);
        barra->setIconSize(QSize(lado, lado));
        for (const BotonBarra &b : botones) {
            if (b.grupo)
                barra->addSeparator();
            const QString clave = QLatin1String(b.clave);
            QAction *a = nuevaAccion(clave, texto(b.texto));
            a->setIcon(IconoComando(clave));
            a->setToolTip(texto(b.texto).trimmed());
            barra->addAction(a);
        }
        addToolBar(Qt::TopToolBarArea, barra);
        return barra;
    };
    m_barraBotones = crear(QStringLiteral("BarraBotones"), QStringLiteral("Botones"), BarraBotonesGrandes(),
                           Qt::ToolButtonTextUnderIcon, 32);
    // The break puts the Listados toolbar on its own row below the large buttons.
    addToolBarBreak();
    m_barraListados = crear(QStringLiteral("BarraListados"), QStringLiteral("Listados"), BarraListados(),
                            Qt::ToolButtonTextBesideIcon, 20);
}

void TfrmPrincipal::crearEstado()
{
    // The first four panels show a fixed image and a placeholder later replaced by cargarDatos;
    // the fifth, empty, takes the remaining width and carries the status set by mostrarEstado.
    const QStringList iniciales = {QStringLiteral("Aplicación"), QStringLiteral("Servidor"),
                                   QStringLiteral("Base de datos"), QStringLiteral("Usuario"), QString()};
    for (int i = 0; i < iniciales.size(); ++i) {
        auto *panel = new QWidget(statusBar());
        auto *fila = new QHBoxLayout(panel);
        fila->setContentsMargins(4, 0, 4, 0);
        fila->setSpacing(4);
        auto *imagen = new QLabel(panel);
        imagen->setFixedSize(16, 16);
        if (i < 4)
            imagen->setPixmap(ImagenEstado(i));
        auto *t = new QLabel(iniciales.at(i), panel);
        t->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        // Server, database and user names and status texts, never markup.
        t->setTextFormat(Qt::PlainText);
        fila->addWidget(imagen);
        fila->addWidget(t, 1);
        statusBar()->addWidget(panel, i == 4 ? 1 : 0);
        m_paneles.append(t);
        m_imagenesPanel.append(imagen);
    }
}

QLabel *TfrmPrincipal::panelEstado(int numero) const
{
    // Numbers are 1-based: panelEstado(5) is the status panel, while 0 or 6 give null.
    return (numero >= 1 && numero <= m_paneles.size()) ? m_paneles.at(numero - 1) : nullptr;
}

void TfrmPrincipal::cargarDatos(int esperaPresentacion)
{
    sesion().ParametrosFactura.Desatendido = false;

    std::unique_ptr<TfrmPresentacion> presentacion;
    // processEvents paints the splash, then a local loop waits out the time without handling user
    // input; the splash is destroyed when cargarDatos returns.
    if (esperaPresentacion > 0) {
        presentacion = std::make_unique<TfrmPresentacion>();
        presentacion->show();
        presentacion->repaint();
        QCoreApplication::processEvents();
        QEventLoop espera;
        QTimer::singleShot(esperaPresentacion, &espera, &QEventLoop::quit);
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    }

    setWindowTitle(QLatin1String(kTituloAplicacion));
    const QString fondo = ArchivoFondo(RutaBasePrograma(), Sistema().RutaAplicacion);
    QPixmap imagen;
    // An empty file name means no background; a failed load hides the splash first, so the
    // always-on-top splash does not cover the error, and the area gets an empty pixmap.
    if (!fondo.isEmpty() && !imagen.load(fondo)) {
        if (presentacion)
            presentacion->hide();
        MostrarError(QStringLiteral("No se pudo cargar la imagen de fondo:\n%1").arg(fondo),
                     QStringLiteral("Factura"), QStringLiteral("CargarDatos()"), true);
    }
    m_area->setFondo(imagen);

    sesion().CodigoEstacion = CalcularCodigoEstacion(NombreEquipoLocal());
    // Kept so the destructor and closeEvent can hand the interface back.
    m_interfazAnterior = interfaz();
    EstablecerInterfaz(this);
    const QString blancos = QStringLiteral("   ");
    const udfSistema &s = Sistema();
    const QStringList textos = {
        QStringLiteral("Versión: ") +
            VersionRecurso(QCoreApplication::applicationFilePath(), QStringLiteral("FileVersion")) + blancos,
        QStringLiteral("Servidor: ") + s.ServidorDatos + blancos,
        QStringLiteral("Datos: ") + s.BaseDatos + blancos,
        QStringLiteral("Usuario: ") + s.UsuarioSesion + blancos,
    };
    for (int i = 0; i < textos.size(); ++i) {
        QLabel *p = m_paneles.at(i);
        p->setText(textos.at(i));
        // Each panel is fixed to its text width plus 15 pixels, so it does not resize later.
        p->setFixedWidth(p->fontMetrics().horizontalAdvance(textos.at(i)) + 15);
    }

    // Without a screen, 1280 by 800 is assumed; the window is at most 1100 by 720 and 40 pixels
    // smaller than the area, so a 1024 by 768 area gives 984 by 720, centred.
    const QRect pantalla = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800);
    QRect marco(QPoint(0, 0), QSize(qMin(1100, pantalla.width() - 40), qMin(720, pantalla.height() - 40)));
    marco.moveCenter(pantalla.center());
    setGeometry(marco);
    if (LeerBooleano(Ini().leer(QStringLiteral("Ventana"), QStringLiteral("Maximizar")), true))
        setWindowState(windowState() | Qt::WindowMaximized);

    sesion().TipoCambio =
        TextoTipoCambio(LeerRegistro(QLatin1String(kTituloAplicacion), QStringLiteral("General"),
                                     QStringLiteral("Cambio"), QStringLiteral("0")));
}

bool TfrmPrincipal::cargarBarras(const QString &archivo)
{
    QFile f(archivo);
    // An empty name or unreadable file returns false and leaves the layout as it was; otherwise
    // the result is that of restoreState.
    if (archivo.isEmpty() || !f.open(QIODevice::ReadOnly))
        return false;
    return restoreState(f.readAll());
}

void TfrmPrincipal::aplicarVisual()
{
    // The result is ignored: with no file the built layout stays.
    cargarBarras(ArchivoBarrasInicial(RutaBasePrograma(), Sistema().RutaAplicacion));
    // Only the exact value "1" makes the toolbars movable and floatable.
    const bool movibles = Ini().leer(QStringLiteral("visual"), QStringLiteral("submenusmov"),
                                     QStringLiteral("0")) == QLatin1String("1");
    for (QToolBar *b : {m_barraBotones, m_barraListados}) {
        b->setMovable(movibles);
        b->setFloatable(movibles);
        b->setAllowedAreas(movibles ? Qt::AllToolBarAreas : Qt::TopToolBarArea);
    }
    // The menu that shows and hides the toolbars is the quick customisation.
    setContextMenuPolicy(movibles ? Qt::DefaultContextMenu : Qt::PreventContextMenu);
}

void TfrmPrincipal::actualizarComando(const QString &clave)
{
    // Own keys are skipped so their actions stay enabled.
    if (esPropio(clave))
        return;
    const bool activo = ComandoRegistrado(clave);
    const auto lista = m_acciones.value(clave);
    for (QAction *a : lista)
        a->setEnabled(activo);
}

void TfrmPrincipal::ejecutar(const QString &clave)
{
    if (clave == QLatin1String(comando::kUsuarios))
        AccionUsuarios();
    else if (clave == QLatin1String(comando::kSalir))
        close();
    else if (clave == QLatin1String(comando::kCascada))
        AccionCascada();
    else if (clave == QLatin1String(comando::kMosaicoHorizontal))
        AccionMosaicoHorizontal();
    else if (clave == QLatin1String(comando::kMosaicoVertical))
        AccionMosaicoVertical();
    else if (clave == QLatin1String(comando::kOrganizarIconos))
        AccionOrganizarIconos();
    else if (clave == QLatin1String(comando::kAcerca))
        AccionAcerca(false);
    else if (clave == QLatin1String(comando::kInformacionExpediente))
        AccionAcerca(true);
    else if (clave == QLatin1String(comando::kRestablecerColumnas))
        AccionRestablecerColumnas();
    else
        EjecutarComando(clave);
}

void TfrmPrincipal::AccionUsuarios()
{
    // The administrator profile is checked first; a user with neither profile gets no action.
    if (EsPerfil(kPerfilAdministrador))
        EjecutarComando(QLatin1String(comando::kUsuariosAdministrar));
    else if (EsPerfil(kPerfilOperador))
        EjecutarComando(QLatin1String(comando::kCambiarClave));
}

namespace {
QList<QMdiSubWindow *> hijasVisibles(QMdiArea *area, bool minimizadas)
{
    // Visible children in the chosen minimised state, in creation order, so tiling keeps a stable
    // order.
    QList<QMdiSubWindow *> r;
    const auto hijas = area->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *h : hijas) {
        if (h->isVisible() && h->isMinimized() == minimizadas)
            r.append(h);
    }
    return r;
}

void acomodar(const QList<QRect> &marcos, const QList<QMdiSubWindow *> &hijas)
{
    // marcos needs at least one rectangle per child; a maximised child is restored first so the
    // new geometry applies to its normal frame.
    for (qsizetype i = 0; i < hijas.size(); ++i) {
        QMdiSubWindow *h = hijas.at(i);
        if (h->isMaximized())
            h->showNormal();
        h->setGeometry(marcos.at(i));
    }
}
} // namespace

void TfrmPrincipal::AccionCascada()
{
    m_area->cascadeSubWindows();
}

void TfrmPrincipal::AccionMosaicoHorizontal()
{
    const auto hijas = hijasVisibles(m_area, false);
    acomodar(MosaicoFilas(m_area->viewport()->rect(), int(hijas.size())), hijas);
}

void TfrmPrincipal::AccionMosaicoVertical()
{
    const auto hijas = hijasVisibles(m_area, false);
    acomodar(MosaicoColumnas(m_area->viewport()->rect(), int(hijas.size())), hijas);
}

void TfrmPrincipal::AccionOrganizarIconos()
{
    // Minimised children in rows along the bottom of the area, from the left.
    const QRect area = m_area->viewport()->rect();
    // y starts just past the bottom; the first child lifts it by its height, and a child that
    // would pass the right edge starts a new row above unless it is first in its row; with a
    // 500-wide area and 160 by 30 icons, the fourth goes to x 0, 30 pixels higher.
    int x = area.left();
    int y = area.bottom() + 1;
    int alto = 0;
    const auto hijas = hijasVisibles(m_area, true);
    for (QMdiSubWindow *h : hijas) {
        const QSize t = h->size();
        if (alto == 0)
            y -= t.height();
        if (x > area.left() && x + t.width() > area.right() + 1) {
            x = area.left();
            y -= t.height();
        }
        h->move(x, y);
        x += t.width();
        alto = t.height();
    }
}

void TfrmPrincipal::AccionAcerca(bool informacionExpediente)
{
    TfrmAcerca acerca(informacionExpediente, this);
    acerca.exec();
}

void TfrmPrincipal::AccionRestablecerColumnas()
{
    // The listing settings are reset only after the user agrees.
    if (!prompts().preguntar(windowTitle(),
                             QStringLiteral("Debe cerrar todas las pantallas antes de realizar este "
                                            "proceso \n¿Desea Restaurar La configuracion de los Listados?")))
        return;
    if (!RestablecerColumnasListado(RutaBasePrograma()))
        prompts().avisar(windowTitle(),
                         QStringLiteral("No fue posible restablecer la configuración de los listados:\n") +
                             RutaBasePrograma() + QStringLiteral("CNF.ini"));
}

void TfrmPrincipal::LogoDobleClic()
{
    if (!prompts().preguntar(windowTitle(), QStringLiteral("¿Desea Restaurar el menú de los Botones?")))
        return;
    // The restore file is tried first; without it the layout captured at construction is used.
    if (!cargarBarras(ArchivoBarrasRestaurar(RutaBasePrograma())))
        restoreState(m_barrasIniciales);
}

void TfrmPrincipal::mostrarEstado(const QString &textoEstado, bool ocupado)
{
    // Index 4 is the fifth, status panel; a busy state also shows its image.
    QLabel *panel = m_paneles.at(4);
    panel->setText(textoEstado);
    m_imagenesPanel.at(4)->setPixmap(ocupado ? ImagenEstado(4) : QPixmap());
    // cursorOcupado is called only on a change of state, so m_ocupadoEstado matches the last call
    // made to it.
    if (ocupado != m_ocupadoEstado) {
        m_ocupadoEstado = ocupado;
        cursorOcupado(ocupado);
    }
    // Repainting now shows the text even while long work keeps the event loop from running.
    statusBar()->repaint();
}

void TfrmPrincipal::closeEvent(QCloseEvent *event)
{
    // Children first, so they drop their scratch tables while the connections are open.
    const auto hijas = m_area->subWindowList(QMdiArea::CreationOrder);
    bool rehusada = false;
    for (QMdiSubWindow *h : hijas) {
        // Every child is asked, even after one refuses, so the others still close.
        if (!h->close())
            rehusada = true;
    }
    // A child that kept itself open (its user cancelled) keeps the program open as well.
    if (rehusada) {
        event->ignore();
        return;
    }
    // The layout is saved only when submenuini is "1"; QSaveFile replaces the file only on a
    // successful commit, so a failed write keeps the old one.
    if (Ini().leer(QStringLiteral("visual"), QStringLiteral("submenuini"), QStringLiteral("0")) ==
        QLatin1String("1")) {
        QSaveFile f(ArchivoBarrasSalida(RutaBasePrograma()));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(saveState());
            f.commit();
        }
    }
    // The connections are closed only after every child has closed.
    ConexionDocumentos().close();
    ConexionCatalogos().close();
    if (interfaz() == this)
        EstablecerInterfaz(m_interfazAnterior);
    if (m_ocupadoEstado) {
        m_ocupadoEstado = false;
        cursorOcupado(false);
    }
    event->accept();
}

} // namespace nbx

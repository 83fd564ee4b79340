// The main window: menu tree and toolbars, commands, status bar, pictures, closing, window routines.
#include "app/inicio_sesion.h"
#include "app/principal.h"
#include "app/prompts.h"
#include "app/registro.h"
#include "app/rutinas.h"
#include "app/sesion.h"
#include "app/ui/area_mdi.h"
#include "app/ui/comandos.h"
#include "app/ui/frm_acerca.h"
#include "app/ui/frm_principal.h"
#include "app/ui/ventanas.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <memory>
#include <stdexcept>

using namespace nbx;
using namespace nbx::prueba;

namespace {
// A child window that notes whether the documents connection was still open when it closed.
class Hija : public QWidget
{
public:
    // Passing true makes the child refuse every close request, which is how
    // hijaQueRehusaMantieneAbierto keeps the main window from closing.
    explicit Hija(bool rehusar = false) : m_rehusar(rehusar) {}
    // Set only when a close is accepted, so it stays false for a refusing child.
    bool cerrada = false;
    // Records whether ConexionDocumentos() was still open at the moment this child accepted its
    // close; cerrarCierraHijasYConexiones uses it to check that children close before the
    // connections do.
    bool conexionAbiertaAlCerrar = false;

protected:
    // A refusing child ignores the event and leaves both flags false; otherwise it records its
    // state before accepting, because the connection state must be read while the close is still
    // in progress.
    void closeEvent(QCloseEvent *e) override
    {
        if (m_rehusar) {
            e->ignore();
            return;
        }
        cerrada = true;
        conexionAbiertaAlCerrar = ConexionDocumentos().isOpen();
        e->accept();
    }

private:
    // Fixed at construction; it decides every close request for this child.
    bool m_rehusar;
};

// The menu as lines "depth|caption|shortcut", with "-" for a separator.
void leerMenu(const QList<QAction *> &acciones, int nivel, QStringList &lineas)
{
    // Walks the tree depth first, so a submenu's items follow their parent line one level deeper.
    // For example, Preferencias under Configuración under Archivo becomes
    // "2|&Preferencias...|Ctrl+O". The shortcut field is added only when one exists, so
    // "1|Usuarios" has just two fields.
    for (QAction *a : acciones) {
        if (a->isSeparator()) {
            lineas.append(QString::number(nivel) + QStringLiteral("|-"));
            continue;
        }
        QString l = QString::number(nivel) + u'|' + a->text();
        if (!a->shortcut().isEmpty())
            l += u'|' + a->shortcut().toString();
        lineas.append(l);
        if (a->menu())
            leerMenu(a->menu()->actions(), nivel + 1, lineas);
    }
}

// Returns a flat list with no depth and no shortcut: each action's text, or "-" for a separator,
// in toolbar order.
QStringList leerBarra(const QToolBar *barra)
{
    QStringList r;
    const auto acciones = barra->actions();
    for (QAction *a : acciones)
        r.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    return r;
}

// Answers the modal dialog that opens next, after reading it.
void alAbrirModal(const std::function<void(QWidget *)> &leer)
{
    // A zero-delay timer runs only once the event loop turns, which happens inside the modal
    // dialog's own loop after the triggering call blocks. Call this before the trigger, or the
    // lambda finds no modal widget. A failing check inside leer returns only from leer, so
    // modal->close() still runs and the blocked trigger returns.
    QTimer::singleShot(0, [leer] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        leer(modal);
        modal->close();
    });
}
} // namespace

// Qt Test runs each private slot as a test function, with init before and cleanup after each one,
// including each data row; m_db and m_config live for the whole run.
class TstFrmPrincipal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void arbolDelMenu();
    void barrasDeBotones();
    void comandoSinVentanaDeshabilitado();
    void usuariosSegunPerfil_data();
    void usuariosSegunPerfil();
    void panelesDeEstado();
    void mostrarEstadoEscribePanelCinco();
    void valoresAlAbrir();
    void fondo_data();
    void fondo();
    void maximizar_data();
    void maximizar();
    void barrasFijasOMovibles();
    void acercaDe_data();
    void acercaDe();
    void restablecerColumnas_data();
    void restablecerColumnas();
    void logoRestauraBotones_data();
    void logoRestauraBotones();
    void cerrarCierraHijasYConexiones();
    void cerrarGuardaBarrasSoloConSubmenuini_data();
    void cerrarGuardaBarrasSoloConSubmenuini();
    void hijaQueRehusaMantieneAbierto();
    void mosaicos();
    void ventanaAbierta();
    void buscarVentanaPorTitulo();
    void areaClienteMDI();

private:
    // Builds a main window owned by the caller, so it is destroyed when the test function ends.
    std::unique_ptr<TfrmPrincipal> crear(bool mostrar = true);
    QMdiSubWindow *agregarHija(TfrmPrincipal &w, const QString &titulo, QWidget *contenido = nullptr);
    // Every test file written with this prefix is a file name appended to the returned path, not a
    // file inside a folder.
    QString base() const { return RutaBasePrograma(); }

    // Test database shared by all tests; init empties it and its folder before each test.
    BaseDatosPrueba m_db;
    // Temporary folder used as the configuration home for the whole run; it is removed when the
    // test object is destroyed.
    QTemporaryDir m_config;
    // Scripted prompt recorder and answerer; it is replaced in init so each test starts with no
    // recorded prompts and no queued answers.
    std::unique_ptr<PromptsGuion> m_prompts;
};

// The configuration home must be redirected before any window or setting is created, so everything
// read under XDG paths comes from the empty temporary folder. If the database cannot be prepared,
// the whole test case stops and reports the error text.
void TstFrmPrincipal::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    QString error;
    QVERIFY2(m_db.preparar(&error), qPrintable(error));
}

// The old recorder is destroyed before the new one is made, so two never exist at once. Files left
// in the database folder by earlier tests, such as logo.bmp from fondo or a written ini, are
// deleted before Ini() reloads. The empty "Cambio" value undoes the exchange rate that
// valoresAlAbrir stores.
void TstFrmPrincipal::init()
{
    m_prompts.reset();
    m_prompts = std::make_unique<PromptsGuion>();
    m_db.limpiar();
    const QDir carpeta(m_db.carpeta());
    for (const QString &f : carpeta.entryList(QDir::Files))
        QFile::remove(carpeta.filePath(f));
    Ini().cargar();
    GuardarRegistro(QLatin1String(kTituloAplicacion), QStringLiteral("General"), QStringLiteral("Cambio"),
                    QString());
}

// Commands registered by a test would otherwise carry over, and a window built in the next test
// would show them enabled from the start, as comandoSinVentanaDeshabilitado demonstrates.
void TstFrmPrincipal::cleanup()
{
    for (const QString &c :
         {QStringLiteral("nueva_factura"), QString::fromLatin1(comando::kUsuariosAdministrar),
          QString::fromLatin1(comando::kCambiarClave)})
        QuitarComando(c);
}

// esperaPresentacion is zeroed for every window the tests build. With mostrar false the window is
// built but never shown. If exposure times out, only a warning is printed and the test goes on.
std::unique_ptr<TfrmPrincipal> TstFrmPrincipal::crear(bool mostrar)
{
    OpcionesPrincipal o;
    o.esperaPresentacion = 0;
    auto w = std::make_unique<TfrmPrincipal>(o);
    if (mostrar) {
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("main window not exposed");
    }
    return w;
}

// With no content given, a plain widget is created. The content takes ownership through the
// subwindow, gets the title, and is shown at a fixed 240x160 so the tiling tests have visible
// children.
QMdiSubWindow *TstFrmPrincipal::agregarHija(TfrmPrincipal &w, const QString &titulo, QWidget *contenido)
{
    QWidget *c = contenido ? contenido : new QWidget;
    c->setWindowTitle(titulo);
    QMdiSubWindow *s = w.area()->addSubWindow(c);
    s->resize(240, 160);
    s->show();
    return s;
}

// The window is not shown, because only the action tree is read. The comparison covers order,
// captions with their & mnemonics, shortcuts and separators, so adding, renaming or moving any
// menu item requires updating this list.
void TstFrmPrincipal::arbolDelMenu()
{
    auto w = crear(false);
    QStringList menu;
    leerMenu(w->menuBar()->actions(), 0, menu);
    const QStringList esperado = {
        QStringLiteral("0|&Archivo"),
        QStringLiteral("1|Nuevo Doc. de Embarque (Ctrl+F2)|Ctrl+F2"),
        QStringLiteral("1|Listado Doc. de Embarque (Ctrl+F3)|Ctrl+F3"),
        QStringLiteral("1|-"),
        QStringLiteral("1|Nueva Factura (Ctrl+F4)|Ctrl+F4"),
        QStringLiteral("1|Listado Facturas (Ctrl+F5)|Ctrl+F5"),
        QStringLiteral("1|-"),
        QStringLiteral("1|Usuarios"),
        QStringLiteral("1|-"),
        QStringLiteral("1|&Configuración"),
        QStringLiteral("2|&Preferencias...|Ctrl+O"),
        QStringLiteral("2|-"),
        QStringLiteral("2|&Importación de datos"),
        QStringLiteral("1|-"),
        QStringLiteral("1|&Salir"),
        QStringLiteral("0|Reportes"),
        QStringLiteral("1|Historial"),
        QStringLiteral("2|Conocimientos de embarque"),
        QStringLiteral("2|Facturas"),
        QStringLiteral("2|-"),
        QStringLiteral("2|Bitacora Detalle de Facturas"),
        QStringLiteral("2|Bitacora Detalle de Doc. Embarque"),
        QStringLiteral("1|Productos"),
        QStringLiteral("1|-"),
        QStringLiteral("1|Ver advertencias con las que se guardó el Conocimiento de Embarque"),
        QStringLiteral("1|Ver advertencias con las que se guardó la Factura"),
        QStringLiteral("0|Catálogos"),
        QStringLiteral("1|Productos"),
        QStringLiteral("1|Partida por Importador"),
        QStringLiteral("1|Partida por Proveedor"),
        QStringLiteral("0|Expediente Digital"),
        QStringLiteral("1|Creación Expediente/Ubicación Fisica"),
        QStringLiteral("1|-"),
        QStringLiteral("1|Integrar Expediente"),
        QStringLiteral("1|Digitalizar Expediente"),
        QStringLiteral("1|-"),
        QStringLiteral("1|Visualizar Expediente"),
        QStringLiteral("1|Cierre y Validación"),
        QStringLiteral("1|Compartir Expediente"),
        QStringLiteral("2|Importar Expediente"),
        QStringLiteral("2|Exportar Expediente"),
        QStringLiteral("0|&Ventana"),
        QStringLiteral("1|&Cascada"),
        QStringLiteral("1|Mosaico &horizontal"),
        QStringLiteral("1|Mosaico &vertical"),
        QStringLiteral("1|-"),
        QStringLiteral("1|&Organizar íconos"),
        QStringLiteral("0|&Ayuda"),
        QStringLiteral("1|&Acerca de..."),
        QStringLiteral("1|Información Expediente Digital"),
        QStringLiteral("1|-"),
        QStringLiteral("1|Restablecer el orden de las columnas listado"),
    };
    QCOMPARE(menu, esperado);
}

// The leading spaces in "    Listado Facturas (Ctrl+F5)" are part of the expected caption. The
// button toolbar must use wider icons than the list toolbar. The window is shown before Salir is
// triggered so that hiding it is observable.
void TstFrmPrincipal::barrasDeBotones()
{
    auto w = crear(false);
    QCOMPARE(leerBarra(w->barraBotones()),
             (QStringList{QStringLiteral("Nuevo Doc. de Embarque (Ctrl+F2)"), QStringLiteral("-"),
                          QStringLiteral("Nueva Factura (Ctrl+F4)"), QStringLiteral("-"),
                          QStringLiteral("Usuarios"), QStringLiteral("-"), QStringLiteral("Salir")}));
    QCOMPARE(leerBarra(w->barraListados()),
             (QStringList{QStringLiteral("Listado Doc. de Embarque (Ctrl+F3)"), QStringLiteral("-"),
                          QStringLiteral("    Listado Facturas (Ctrl+F5)"), QStringLiteral("-"),
                          QStringLiteral("Manejo Procesos de Consumo"), QStringLiteral("-"),
                          QStringLiteral("Registo Partidas Homologado")}));
    QCOMPARE(w->barraListados()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QVERIFY(w->barraBotones()->iconSize().width() > w->barraListados()->iconSize().width());
    // The toolbar "Salir" closes the window like the menu item.
    QAction *salir = w->barraBotones()->actions().constLast();
    QVERIFY(salir->isEnabled());
    w->show();
    salir->trigger();
    QVERIFY(!w->isVisible());
}

// An action whose command has no registered handler starts disabled, while Acerca de is enabled
// without one. acciones() returns both the menu item and the toolbar button for a key. Registering
// enables existing actions at once, each trigger calls the handler once (two triggers give two
// calls), and removing the command disables them again.
void TstFrmPrincipal::comandoSinVentanaDeshabilitado()
{
    auto w = crear(false);
    const QList<QAction *> factura = w->acciones(QStringLiteral("nueva_factura"));
    QCOMPARE(factura.size(), 2); // menu item and toolbar button
    for (QAction *a : factura)
        QVERIFY(!a->isEnabled());
    QVERIFY(!w->accionMenu(QStringLiteral("preferencias"))->isEnabled());
    QVERIFY(w->accionMenu(QLatin1String(comando::kAcerca))->isEnabled());

    // A window that registers its command enables it, in the menu and on the toolbar.
    int llamadas = 0;
    RegistrarComando(QStringLiteral("nueva_factura"), [&llamadas] { ++llamadas; });
    for (QAction *a : factura)
        QVERIFY(a->isEnabled());
    factura.first()->trigger();
    factura.last()->trigger();
    QCOMPARE(llamadas, 2);
    QuitarComando(QStringLiteral("nueva_factura"));
    QVERIFY(!factura.first()->isEnabled());

    // Registered before the window exists: enabled from the start.
    RegistrarComando(QStringLiteral("nueva_factura"), [] {});
    auto otra = crear(false);
    QVERIFY(otra->accionMenu(QStringLiteral("nueva_factura"))->isEnabled());
}

// Each row's last two columns are the expected call counts of the administer and change-password
// handlers: profile 1000 reaches administration, 1001 reaches the password change, and 1002 or 0
// reaches neither.
void TstFrmPrincipal::usuariosSegunPerfil_data()
{
    QTest::addColumn<int>("perfil");
    QTest::addColumn<int>("administrar");
    QTest::addColumn<int>("cambiarClave");
    QTest::newRow("administrador") << 1000 << 1 << 0;
    QTest::newRow("operador") << 1001 << 0 << 1;
    QTest::newRow("otro perfil") << 1002 << 0 << 0;
    QTest::newRow("sin perfil") << 0 << 0 << 0;
}

// Both handlers are registered and the profile is set before the window exists. Usuarios must be
// enabled whatever the profile, a single trigger must run at most the one handler its row expects,
// and no prompt may appear even when neither runs.
void TstFrmPrincipal::usuariosSegunPerfil()
{
    QFETCH(int, perfil);
    QFETCH(int, administrar);
    QFETCH(int, cambiarClave);
    int a = 0;
    int c = 0;
    RegistrarComando(QLatin1String(comando::kUsuariosAdministrar), [&a] { ++a; });
    RegistrarComando(QLatin1String(comando::kCambiarClave), [&c] { ++c; });
    sesion().PerfilActual = perfil;
    auto w = crear(false);
    QAction *usuarios = w->accionMenu(QLatin1String(comando::kUsuarios));
    QVERIFY(usuarios->isEnabled());
    usuarios->trigger();
    QCOMPARE(a, administrar);
    QCOMPARE(c, cambiarClave);
    QVERIFY(m_prompts->vacio());
}

// The Sistema values are set before the window is built, so the panels show them at construction.
// Panels 1 to 4 end in three spaces, and panel 5 starts empty. A panel's width is its text advance
// plus 15; for example, a 150-pixel text gives a 165-pixel panel.
void TstFrmPrincipal::panelesDeEstado()
{
    Sistema().ServidorDatos = QStringLiteral("srv-aduana");
    Sistema().BaseDatos = QStringLiteral("dae_documentos");
    Sistema().UsuarioSesion = QStringLiteral("admin");
    auto w = crear(false);
    QCOMPARE(w->windowTitle(), QStringLiteral("NbxQuivander"));
    QCOMPARE(w->panelEstado(1)->text(), QStringLiteral("Versión: ") +
                                            VersionRecurso({}, QStringLiteral("FileVersion")) +
                                            QStringLiteral("   "));
    QCOMPARE(w->panelEstado(2)->text(), QStringLiteral("Servidor: srv-aduana   "));
    QCOMPARE(w->panelEstado(3)->text(), QStringLiteral("Datos: dae_documentos   "));
    QCOMPARE(w->panelEstado(4)->text(), QStringLiteral("Usuario: admin   "));
    QCOMPARE(w->panelEstado(5)->text(), QString());
    const QLabel *p2 = w->panelEstado(2);
    QCOMPARE(p2->width(), p2->fontMetrics().horizontalAdvance(p2->text()) + 15);
    QCOMPARE(w->minimumSize(), QSize(300, 200));
}

// The window must be shown and registered as interfaz() for MostrarEstado to reach it. Busy text
// also sets a wait cursor override. After close, the window is no longer interfaz(), so the later
// text leaves panel 5 at "Listo".
void TstFrmPrincipal::mostrarEstadoEscribePanelCinco()
{
    auto w = crear();
    QCOMPARE(interfaz(), static_cast<Interfaz *>(w.get()));
    MostrarEstado(QStringLiteral("Procesando 3 de 10"), true);
    QCOMPARE(w->panelEstado(5)->text(), QStringLiteral("Procesando 3 de 10"));
    QVERIFY(w->estadoOcupado());
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Repeated busy texts do not pile up cursors: one normal text clears the busy state.
    MostrarEstado(QStringLiteral("Procesando 4 de 10"), true);
    MostrarEstado(QStringLiteral("Listo"), false);
    QCOMPARE(w->panelEstado(5)->text(), QStringLiteral("Listo"));
    QVERIFY(!w->estadoOcupado());
    QVERIFY(!QApplication::overrideCursor());
    // After closing, status texts reach no window.
    w->close();
    QVERIFY(interfaz() != static_cast<Interfaz *>(w.get()));
    MostrarEstado(QStringLiteral("nada"), false);
    QCOMPARE(w->panelEstado(5)->text(), QStringLiteral("Listo"));
}

// Building the window clears Desatendido, reads the exchange rate "7.85" from the registry, and
// sets the station code to the first five characters of the MD5 digest of the local machine name.
// A value that is not a number, such as "siete", gives a rate of 0.0 without any prompt.
void TstFrmPrincipal::valoresAlAbrir()
{
    sesion().ParametrosFactura.Desatendido = true;
    GuardarRegistro(QLatin1String(kTituloAplicacion), QStringLiteral("General"), QStringLiteral("Cambio"),
                    QStringLiteral("7.85"));
    auto w = crear(false);
    QVERIFY(!sesion().ParametrosFactura.Desatendido);
    QCOMPARE(sesion().TipoCambio, 7.85);
    QCOMPARE(sesion().CodigoEstacion, DigestoMD5(NombreEquipoLocal()).left(5));
    QCOMPARE(sesion().CodigoEstacion.size(), 5);

    GuardarRegistro(QLatin1String(kTituloAplicacion), QStringLiteral("General"), QStringLiteral("Cambio"),
                    QStringLiteral("siete"));
    auto otra = crear(false);
    QCOMPARE(sesion().TipoCambio, 0.0);
    QVERIFY(m_prompts->vacio());
}

// A name starting with "." is appended to base(), for example base() + ".jpg". Any other name is
// placed in the database folder. An empty format means non-image bytes are written instead of a
// picture. The last two columns are whether the area shows a background and whether one error
// prompt is expected.
void TstFrmPrincipal::fondo_data()
{
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<bool>("imagen");
    QTest::addColumn<bool>("error");
    QTest::newRow("ninguno") << ""
                             << "" << false << false;
    QTest::newRow("jpg del programa") << ".jpg"
                                      << "JPG" << true << false;
    QTest::newRow("logo.bmp de la carpeta") << "logo.bmp"
                                            << "BMP" << true << false;
    QTest::newRow("jpg danado") << ".jpg"
                                << "" << false << true;
}

// The file is written before the window is built, because the background is chosen during
// construction. The QFile and QImage writes finish inside their scopes. A damaged picture leaves
// no background and exactly one error message naming module Factura and CargarDatos(). The title
// is the same in every row.
void TstFrmPrincipal::fondo()
{
    QFETCH(QString, archivo);
    QFETCH(QString, formato);
    QFETCH(bool, imagen);
    QFETCH(bool, error);
    if (!archivo.isEmpty()) {
        const QString ruta =
            archivo.startsWith(u'.') ? base() + archivo : QDir(m_db.carpeta()).filePath(archivo);
        if (formato.isEmpty()) {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("esto no es una imagen");
        } else {
            QImage i(40, 30, QImage::Format_RGB32);
            i.fill(Qt::darkCyan);
            QVERIFY(i.save(ruta, formato.toLatin1().constData()));
        }
    }
    auto w = crear(false);
    QCOMPARE(w->area()->tieneFondo(), imagen);
    if (error) {
        QCOMPARE(m_prompts->pedidos().size(), 1);
        QVERIFY(m_prompts->huboMensaje(QStringLiteral("Error"),
                                       QStringLiteral("Módulo: Factura\nProceso: CargarDatos()")));
    } else {
        QVERIFY(m_prompts->vacio());
    }
    QCOMPARE(w->windowTitle(), QStringLiteral("NbxQuivander"));
}

// A missing key means maximized; both "0" and "False" mean a normal window.
void TstFrmPrincipal::maximizar_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<bool>("maximizada");
    QTest::newRow("sin clave") << "" << true;
    QTest::newRow("1") << "[Ventana]\nMaximizar=1\n" << true;
    QTest::newRow("0") << "[Ventana]\nMaximizar=0\n" << false;
    QTest::newRow("False") << "[Ventana]\nMaximizar=False\n" << false;
}

// The QFile closes, flushing its data, at the end of the if block, before Ini() reloads. The
// window then reads the new Maximizar value during construction.
void TstFrmPrincipal::maximizar()
{
    QFETCH(QString, ini);
    QFETCH(bool, maximizada);
    if (!ini.isEmpty()) {
        QFile f(Sistema().ArchivoIni);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini.toUtf8());
    }
    Ini().cargar();
    auto w = crear(false);
    QCOMPARE(bool(w->windowState() & Qt::WindowMaximized), maximizada);
}

// By default both toolbars are locked and the window blocks context menus. Writing submenusmov=1
// under [visual] before construction makes the toolbars movable and floatable and restores the
// default context menu.
void TstFrmPrincipal::barrasFijasOMovibles()
{
    auto fijas = crear(false);
    QVERIFY(!fijas->barraBotones()->isMovable());
    QVERIFY(!fijas->barraListados()->isFloatable());
    QCOMPARE(fijas->contextMenuPolicy(), Qt::PreventContextMenu);

    QVERIFY(Ini().escribir(QStringLiteral("visual"), QStringLiteral("submenusmov"), QStringLiteral("1")));
    auto movibles = crear(false);
    QVERIFY(movibles->barraBotones()->isMovable());
    QVERIFY(movibles->barraListados()->isFloatable());
    QCOMPARE(movibles->contextMenuPolicy(), Qt::DefaultContextMenu);
}

// Both commands open the same dialog; the last column says whether the notice label is shown, in
// which case the address label is hidden.
void TstFrmPrincipal::acercaDe_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<bool>("aviso");
    QTest::newRow("acerca de") << QString::fromLatin1(comando::kAcerca) << "Acerca de..." << false;
    QTest::newRow("informacion") << QString::fromLatin1(comando::kInformacionExpediente)
                                 << "Información Expediente Digital" << true;
}

// The window is shown so the dialog has a parent on screen. The trigger blocks until alAbrirModal
// closes the dialog. The notice text is checked in both rows even where it is hidden, and leido
// proves the reading lambda actually ran.
void TstFrmPrincipal::acercaDe()
{
    QFETCH(QString, clave);
    QFETCH(QString, titulo);
    QFETCH(bool, aviso);
    auto w = crear();
    bool leido = false;
    alAbrirModal([&](QWidget *modal) {
        auto *acerca = qobject_cast<TfrmAcerca *>(modal);
        QVERIFY(acerca);
        QCOMPARE(acerca->windowTitle(), titulo);
        QCOMPARE(acerca->aviso()->isVisible(), aviso);
        QCOMPARE(acerca->direccion()->isVisible(), !aviso);
        QCOMPARE(acerca->aviso()->text(),
                 QStringLiteral(
                     "Favor tomar en cuenta los siguientes artículos del CAUCA:\n\nArticulo 21, literales b, "
                     "c y d así como el artículo 36. \n\nAsí mismo el artículo 170 del RECAUCA"));
        QCOMPARE(acerca->findChild<QLabel *>(QStringLiteral("Titulo"))->text(),
                 QStringLiteral("NbxQuivander"));
        QCOMPARE(acerca->findChild<QLabel *>(QStringLiteral("Version"))->text(), VersionCorta().trimmed());
        leido = true;
    });
    w->accionMenu(clave)->trigger();
    QVERIFY(leido);
}

// A yes with a backup overwrites CNF.ini with the backup's "original" content. A yes without a
// backup deletes CNF.ini. A no leaves the user's file. In every row the backup's existence is
// unchanged.
void TstFrmPrincipal::restablecerColumnas_data()
{
    QTest::addColumn<bool>("copia");
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<QString>("resultado"); // contents of X + "CNF.ini" afterwards; "(ninguno)" when gone
    QTest::newRow("si, con copia") << true << int(BotonSi) << "original";
    QTest::newRow("si, sin copia") << false << int(BotonSi) << "(ninguno)";
    QTest::newRow("no") << true << int(BotonNo) << "usuario";
}

// The answer is queued before the trigger, because the trigger asks at once. The question must use
// the question icon with exactly Yes and No.
void TstFrmPrincipal::restablecerColumnas()
{
    QFETCH(bool, copia);
    QFETCH(int, respuesta);
    QFETCH(QString, resultado);
    auto escribir = [](const QString &ruta, const QByteArray &datos) {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(datos);
    };
    escribir(base() + QStringLiteral("CNF.ini"), "usuario");
    if (copia)
        escribir(base() + QStringLiteral("CNF_restore.ini"), "original");
    auto w = crear(false);
    m_prompts->responderBoton(respuesta);
    w->accionMenu(QLatin1String(comando::kRestablecerColumnas))->trigger();
    const Pedido &p = m_prompts->ultimo();
    QCOMPARE(p.icono, Icono::Pregunta);
    QCOMPARE(p.botones, int(BotonSi | BotonNo));
    QCOMPARE(p.texto, QStringLiteral("Debe cerrar todas las pantallas antes de realizar este proceso \n"
                                     "¿Desea Restaurar La configuracion de los Listados?"));
    QFile f(base() + QStringLiteral("CNF.ini"));
    if (resultado == QLatin1String("(ninguno)")) {
        QVERIFY(!f.exists());
    } else {
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), resultado);
    }
    QCOMPARE(QFile::exists(base() + QStringLiteral("CNF_restore.ini")), copia);
}

// Rows differ only in whether a saved toolbar layout exists to restore from.
void TstFrmPrincipal::logoRestauraBotones_data()
{
    QTest::addColumn<bool>("copia");
    QTest::newRow("desde menuprincipalR") << true;
    QTest::newRow("sin copia: la disposicion de fabrica") << false;
}

// The saved copy comes from a throwaway window with the list toolbar hidden, so restoring it hides
// that toolbar, while the factory layout shows both. A No answer to the double click on the logo
// changes nothing; a Yes shows the button toolbar again in both rows.
void TstFrmPrincipal::logoRestauraBotones()
{
    QFETCH(bool, copia);
    if (copia) {
        // The reset copy hides the list toolbar.
        auto modelo = crear(false);
        modelo->barraListados()->setVisible(false);
        QFile f(ArchivoBarrasRestaurar(base()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(modelo->saveState());
    }
    auto w = crear();
    w->barraBotones()->setVisible(false);
    m_prompts->responderBoton(BotonNo);
    QTest::mouseDClick(w->area()->logo(), Qt::LeftButton);
    QCOMPARE(m_prompts->ultimo().texto, QStringLiteral("¿Desea Restaurar el menú de los Botones?"));
    QVERIFY(w->barraBotones()->isHidden());

    m_prompts->responderBoton(BotonSi);
    QTest::mouseDClick(w->area()->logo(), Qt::LeftButton);
    QVERIFY(!w->barraBotones()->isHidden());
    QCOMPARE(w->barraListados()->isHidden(), copia);
}

// Closing must close the child while the documents connection is still open, then close both
// connections. The child pointer stays valid because the main window still exists.
void TstFrmPrincipal::cerrarCierraHijasYConexiones()
{
    auto w = crear();
    auto *hija = new Hija;
    agregarHija(*w, QStringLiteral("Hija"), hija);
    QVERIFY(ConexionDocumentos().isOpen());
    QVERIFY(w->close());
    QVERIFY(hija->cerrada);
    QVERIFY(hija->conexionAbiertaAlCerrar);
    QVERIFY(!ConexionDocumentos().isOpen());
    QVERIFY(!ConexionCatalogos().isOpen());
}

// Only submenuini=1 under [visual] makes closing save the toolbar layout; a missing key or "0"
// saves nothing.
void TstFrmPrincipal::cerrarGuardaBarrasSoloConSubmenuini_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("guardado");
    QTest::newRow("sin clave") << "" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("1") << "1" << true;
}

// The list toolbar is hidden before closing so the saved file carries a visible difference. A
// later window must start from that file with the toolbar hidden.
void TstFrmPrincipal::cerrarGuardaBarrasSoloConSubmenuini()
{
    QFETCH(QString, valor);
    QFETCH(bool, guardado);
    if (!valor.isEmpty())
        QVERIFY(Ini().escribir(QStringLiteral("visual"), QStringLiteral("submenuini"), valor));
    auto w = crear();
    w->barraListados()->setVisible(false);
    QVERIFY(w->close());
    QCOMPARE(QFile::exists(ArchivoBarrasSalida(base())), guardado);
    if (!guardado)
        return;
    // The next window starts with the saved layout.
    auto otra = crear();
    QVERIFY(otra->barraListados()->isHidden());
}

// A child that ignores its close event makes close() return false and leaves the window visible
// with its documents connection open.
void TstFrmPrincipal::hijaQueRehusaMantieneAbierto()
{
    auto w = crear();
    agregarHija(*w, QStringLiteral("Con cambios"), new Hija(true));
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QVERIFY(ConexionDocumentos().isOpen());
}

// Horizontal tiling gives each child the full viewport width and a top at height*i/3, truncated;
// for a 300-pixel height the tops are 0, 100 and 200. Vertical tiling does the same across the
// width.
void TstFrmPrincipal::mosaicos()
{
    auto w = crear();
    QList<QMdiSubWindow *> hijas;
    for (int i = 0; i < 3; ++i)
        hijas.append(agregarHija(*w, QStringLiteral("Ventana %1").arg(i)));
    const QRect area = w->area()->viewport()->rect();
    w->AccionMosaicoHorizontal();
    for (qsizetype i = 0; i < hijas.size(); ++i) {
        QCOMPARE(hijas.at(i)->geometry().width(), area.width());
        QCOMPARE(hijas.at(i)->geometry().top(), int(area.height() * i / 3));
    }
    w->AccionMosaicoVertical();
    for (qsizetype i = 0; i < hijas.size(); ++i) {
        QCOMPARE(hijas.at(i)->geometry().height(), area.height());
        QCOMPARE(hijas.at(i)->geometry().left(), int(area.width() * i / 3));
    }
    // Minimised children line up along the bottom.
    hijas.at(0)->showMinimized();
    hijas.at(1)->showMinimized();
    // Only children 0 and 1 are minimised; they must sit on the viewport's bottom edge, starting
    // at x 0 and touching each other with no gap.
    w->AccionOrganizarIconos();
    QCOMPARE(hijas.at(0)->geometry().bottom(), area.bottom());
    QCOMPARE(hijas.at(1)->geometry().bottom(), area.bottom());
    QCOMPARE(hijas.at(0)->geometry().left(), 0);
    QCOMPARE(hijas.at(1)->geometry().left(), hijas.at(0)->geometry().right() + 1);
}

// The catalogue child is minimised and another child made active, so the test can see whether a
// search restores and activates its match.
void TstFrmPrincipal::ventanaAbierta()
{
    auto w = crear();
    auto *lista = new QWidget;
    lista->setObjectName(QStringLiteral("frmCatalogo"));
    EstablecerPalabraAyuda(lista, QStringLiteral("#facturas"));
    QMdiSubWindow *s = agregarHija(*w, QStringLiteral("Listado de Facturas"), lista);
    QMdiSubWindow *otra = agregarHija(*w, QStringLiteral("Otra"));
    s->showMinimized();
    w->area()->setActiveSubWindow(otra);

    // Help-word search ignores case and surrounding spaces. With false the match is reported
    // without being restored. The default restores and activates it. Title and name searches
    // ignore case but need the whole text, so "Listado" finds nothing.
    QVERIFY(!VentanaAbierta(QStringLiteral("#bl"), BuscarPor::PalabraAyuda));
    QVERIFY(VentanaAbierta(QStringLiteral("  #FACTURAS "), BuscarPor::PalabraAyuda, false));
    QVERIFY(s->isMinimized());
    QVERIFY(VentanaAbierta(QStringLiteral("#facturas"), BuscarPor::PalabraAyuda));
    QVERIFY(!s->isMinimized());
    QCOMPARE(w->area()->activeSubWindow(), s);
    QVERIFY(VentanaAbierta(QStringLiteral("listado de facturas"), BuscarPor::Titulo));
    QVERIFY(VentanaAbierta(QStringLiteral("FRMCATALOGO"), BuscarPor::Nombre));
    QVERIFY(!VentanaAbierta(QStringLiteral("Listado"), BuscarPor::Titulo));
}

// Two children share a title at positions 0 and 2; the search gives 2, and that index into
// VentanasAbiertas() holds the title. Title search is case-sensitive, so the lowercase title and
// an absent title both give -1.
void TstFrmPrincipal::buscarVentanaPorTitulo()
{
    auto w = crear();
    agregarHija(*w, QStringLiteral("Integrar Expediente"));
    agregarHija(*w, QStringLiteral("Visualizar Expediente"));
    agregarHija(*w, QStringLiteral("Integrar Expediente"));
    const int i = BuscarVentanaPorTitulo(QStringLiteral("Integrar Expediente"));
    QCOMPARE(i, 2);
    QCOMPARE(VentanasAbiertas().at(i)->windowTitle(), QStringLiteral("Integrar Expediente"));
    QCOMPARE(BuscarVentanaPorTitulo(QStringLiteral("integrar expediente")), -1);
    QCOMPARE(BuscarVentanaPorTitulo(QStringLiteral("Cierre y Validacion")), -1);
}

// The inner block destroys the window at its end. AreaClienteMDI() must then fail with a
// std::logic_error carrying that exact message rather than return an empty rectangle.
void TstFrmPrincipal::areaClienteMDI()
{
    {
        auto w = crear();
        QCOMPARE(AreaClienteMDI(), w->area()->viewport()->rect());
        QCOMPARE(AreaMDI(), static_cast<QMdiArea *>(w->area()));
    }
    QVERIFY(!VentanaPrincipal());
    try {
        AreaClienteMDI();
        QFAIL("no exception");
    } catch (const std::logic_error &e) {
        QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("MDIForm is not an MDI form"));
    }
}

// The moc output is included because the Q_OBJECT test class is defined in this .cpp file.
QTEST_MAIN(TstFrmPrincipal)
#include "tst_frm_principal.moc"

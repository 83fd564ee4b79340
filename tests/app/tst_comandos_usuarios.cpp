/*
 * Checks that the main window's users command opens the window that fits the session profile, and
 * that the preferences command is enabled, bound to Ctrl+O and opens its dialog. Each test builds
 * a TfrmPrincipal with no presentation wait and calls abre, which triggers a menu action while a
 * zero-delay timer, started just before, inspects and rejects whatever modal dialog is active.
 * init seeds two profiles and two users and registers the user commands, and cleanup removes the
 * command names again, so every test starts from the same registry and data.
 */
#include "app/datos.h"
#include "app/principal.h"
#include "app/sesion.h"
#include "app/ui/comandos.h"
#include "app/ui/comandos_usuarios.h"
#include "app/ui/frm_contrasena.h"
#include "app/ui/frm_empleados.h"
#include "app/ui/frm_preferencias.h"
#include "app/ui/frm_principal.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace nbx;

// The main window opens the users and preferences windows through its commands.
class TstComandosUsuarios : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void usuariosSegunPerfil_data();
    void usuariosSegunPerfil();
    void preferenciasConCtrlO();

private:
    // Runs the command and returns what the modal window that it opened was, then closes it.
    QString abre(QAction *accion, QString *detalle = nullptr);

    prueba::BaseDatosPrueba m_bd;
};

void TstComandosUsuarios::initTestCase()
{
    QString error;
    // Runs once for the whole class; if the database cannot be prepared, its message is shown and
    // no test runs.
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstComandosUsuarios::init()
{
    m_bd.limpiar();
    QVERIFY(m_bd.ejecutarScript(
        m_bd.baseDocumentos(),
        QStringLiteral("INSERT INTO perfiles VALUES (1000, 'Administrador'), (1001, 'Operador');\n"
                       "INSERT INTO usuarios (usuario, genero, id_estado, id_perfil) VALUES "
                       "('jefe', 'F', 'A', 1000), ('carlos', 'M', 'A', 1001);")));
    // Registered after seeding, per test; cleanup removes these names so the next init can
    // register them again.
    RegistrarComandosUsuarios();
}

void TstComandosUsuarios::cleanup()
{
    for (const char *c : {comando::kUsuariosAdministrar, comando::kCambiarClave, "preferencias"})
        QuitarComando(QLatin1String(c));
}

QString TstComandosUsuarios::abre(QAction *accion, QString *detalle)
{
    QString clase;
    // Owned here, so it never fires after this returns when no window opened.
    QTimer temporizador;
    // Started with zero delay before the trigger: if the action runs a modal loop, the timeout is
    // processed inside it while the dialog is the active modal widget.
    temporizador.setSingleShot(true);
    connect(&temporizador, &QTimer::timeout, this, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        // The class name includes the namespace, which is why the expected values read "nbx::...".
        clase = QString::fromLatin1(w->metaObject()->className());
        if (detalle) {
            // For the password dialog the detail is the lblUsuario label, which names the user;
            // any other window gives its title.
            if (auto *c = qobject_cast<TfrmContrasena *>(w))
                *detalle = c->findChild<QLabel *>(QStringLiteral("lblUsuario"))->text();
            else
                *detalle = w->windowTitle();
        }
        // Rejecting ends the modal loop, so trigger returns and abre can hand back the class name.
        qobject_cast<QDialog *>(w)->reject();
    });
    temporizador.start(0);
    accion->trigger();
    return clase;
}

void TstComandosUsuarios::usuariosSegunPerfil_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<int>("perfil");
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<QString>("detalle");
    // Profile 1000 opens the employees window; its title starts with a space.
    QTest::newRow("1000") << "jefe" << 1000 << "nbx::TfrmEmpleados"
                          << " Manejo de usuarios";
    // Profile 1001 opens the password dialog labelled with the session user.
    QTest::newRow("1001") << "carlos" << 1001 << "nbx::TfrmContrasena"
                          << "carlos";
    // Profile 1002 is not seeded: no modal window opens, so the class name and the detail both
    // stay empty.
    QTest::newRow("other") << "carlos" << 1002 << ""
                           << "";
}

void TstComandosUsuarios::usuariosSegunPerfil()
{
    QFETCH(QString, usuario);
    QFETCH(int, perfil);
    QFETCH(QString, ventana);
    QFETCH(QString, detalle);
    // Captures the prompts shown; vacio at the end confirms that no message appeared, not even for
    // the unknown profile.
    prueba::PromptsGuion guion;
    Sistema().UsuarioSesion = usuario;
    // The users command decides which window to open from these two session values.
    sesion().PerfilActual = perfil;
    OpcionesPrincipal o;
    o.esperaPresentacion = 0;
    TfrmPrincipal principal(o);
    QString visto;
    QCOMPARE(abre(principal.accionMenu(QLatin1String(comando::kUsuarios)), &visto), ventana);
    QCOMPARE(visto, detalle);
    QVERIFY(guion.vacio());
}

void TstComandosUsuarios::preferenciasConCtrlO()
{
    prueba::PromptsGuion guion;
    OpcionesPrincipal o;
    o.esperaPresentacion = 0;
    TfrmPrincipal principal(o);
    QAction *preferencias = principal.accionMenu(QStringLiteral("preferencias"));
    // The command must be enabled by default, with no user or profile set in this test.
    QVERIFY(preferencias->isEnabled());
    QCOMPARE(preferencias->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QString titulo;
    QCOMPARE(abre(preferencias, &titulo), QStringLiteral("nbx::TfrmPreferencias"));
    QCOMPARE(titulo, QStringLiteral("Preferencias..."));
}

QTEST_MAIN(TstComandosUsuarios)
#include "tst_comandos_usuarios.moc"

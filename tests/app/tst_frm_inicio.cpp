// The login window: its fields as opened, Enter as Tab, connect, reject and cancel.
#include "app/inicio_sesion.h"
#include "app/rutinas.h"
#include "app/sesion.h"
#include "app/ui/frm_inicio.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace nbx;
using namespace nbx::prueba;

// Fixture for the login window; each test builds its own TfrmInicio against the test database and
// the files written in init, and checks its fields, the resulting session state and the messages
// recorded by PromptsGuion.
class TstFrmInicio : public QObject
{
    Q_OBJECT

private slots:
    // Points XDG_CONFIG_HOME at the temporary directory before anything runs, so settings written
    // during the tests land there, then prepares the test database once; a failure is reported
    // with its error text.
    void initTestCase();
    void init();

    void abreConLosValoresDelArchivo();
    void enterPasaAlCampoSiguiente();
    void conectarAceptaLaVentana();
    void rechazoDejaLaVentanaAbierta();
    void escapeCancela();

private:
    // The password is the only argument, so one helper serves both the accepted login
    // ("Admin2026") and the rejected one; the database user "root" matches the [root] section
    // written to the accounts file.
    void llenar(TfrmInicio &f, const QString &clave);

    BaseDatosPrueba m_db;
    QTemporaryDir m_config;
    // Rebuilt in init so each test starts with an empty record of messages.
    std::unique_ptr<PromptsGuion> m_prompts;
};

void TstFrmInicio::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    QString error;
    QVERIFY2(m_db.preparar(&error), qPrintable(error));
}

void TstFrmInicio::init()
{
    // Resetting first destroys the previous PromptsGuion before the new one is made, so two never
    // exist at once.
    m_prompts.reset();
    m_prompts = std::make_unique<PromptsGuion>();
    // Clears the data, closes both connections and resets the session, so no login from an earlier
    // test carries over.
    m_db.limpiar();
    ConexionDocumentos().close();
    ConexionCatalogos().close();
    sesion() = Sesion{};
    // The INI and accounts files share this base path, and both are written before
    // PrepararRutasPrograma(x) is called.
    const QString x = m_db.carpeta() + QStringLiteral("/nbxquivander");
    QFile ini(x + QStringLiteral(".INI"));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The documents server is localhost and the catalogue server is "otro";
    // abreConLosValoresDelArchivo expects these values, and conectarAceptaLaVentana expects the
    // catalogue server to read localhost after connecting.
    ini.write(
        QStringLiteral("[Servidor]\nServidor=localhost\nDatos=%1\nSocket=%2\n[Usuario_DB]\nUsu_DB=norbelux\n"
                       "[ServidorCatalogos]\nServidor=otro\nDatos=%3\n")
            .arg(m_db.baseDocumentos(), qEnvironmentVariable("NBX_DB_SOCKET"), m_db.baseCatalogos())
            .toUtf8());
    ini.close();
    QFile cuentas(x + QStringLiteral(".cuentas"));
    QVERIFY(cuentas.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The database user defaults to "root" when NBX_DB_USER is unset; the password comes only from
    // NBX_DB_PASSWORD.
    cuentas.write(QStringLiteral("[root]\nUsuario=%1\nClave=%2\n")
                      .arg(qEnvironmentVariable("NBX_DB_USER", QStringLiteral("root")),
                           qEnvironmentVariable("NBX_DB_PASSWORD"))
                      .toUtf8());
    cuentas.close();
    // Leaves the accounts file readable and writable by its owner only; the test fails if the
    // permissions cannot be set.
    QVERIFY(cuentas.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    PrepararRutasPrograma(x);
    QString error;
    // Stores the MD5 digest of "Admin2026" for user admin with profile 1000, which
    // conectarAceptaLaVentana later expects to see as PerfilActual.
    QVERIFY2(m_db.ejecutarScript(m_db.baseDocumentos(),
                                 QStringLiteral("INSERT INTO usuarios (usuario, clave, id_estado, id_perfil) "
                                                "VALUES ('admin', '%1', 'A', 1000);")
                                     .arg(DigestoMD5(QStringLiteral("Admin2026"))),
                                 &error),
             qPrintable(error));
}

void TstFrmInicio::llenar(TfrmInicio &f, const QString &clave)
{
    f.ComboUsuDB->setEditText(QStringLiteral("root"));
    f.CeldaUsuario->setText(QStringLiteral("admin"));
    f.CeldaClave->setText(clave);
}

void TstFrmInicio::abreConLosValoresDelArchivo()
{
    TfrmInicio f;
    QCOMPARE(f.windowTitle(), QStringLiteral("Conexión a base de datos"));
    QCOMPARE(f.CeldaServidor->text(), QStringLiteral("localhost"));
    QCOMPARE(f.CeldaDatos->text(), m_db.baseDocumentos());
    QCOMPARE(f.ComboUsuDB->currentText(), QStringLiteral("norbelux"));
    QVERIFY(f.ComboUsuDB->isEditable());
    // The editable combo lists "root" then "norbelux", and shows "norbelux" because Usu_DB names
    // it.
    QCOMPARE(f.ComboUsuDB->count(), 2);
    QCOMPARE(f.ComboUsuDB->itemText(0), QStringLiteral("root"));
    QCOMPARE(f.ComboUsuDB->itemText(1), QStringLiteral("norbelux"));
    QCOMPARE(f.txtCatalogosBaseDatos->text(), m_db.baseCatalogos());
    QCOMPARE(f.txtCatalogosServidor->text(), QStringLiteral("otro"));
    // Passes whether the catalogue server field itself is hidden or its parent is not visible
    // inside the window.
    QVERIFY(f.txtCatalogosServidor->isHidden() || !f.txtCatalogosServidor->parentWidget()->isVisibleTo(&f));
    QCOMPARE(f.CeldaClave->echoMode(), QLineEdit::Password);
    QCOMPARE(f.CeldaServidor->maxLength(), 25);
    QCOMPARE(f.CeldaDatos->maxLength(), 50);
    QCOMPARE(f.CeldaUsuario->maxLength(), 25);
    QCOMPARE(f.CeldaClave->maxLength(), 25);
    QCOMPARE(f.Info1->text(), QStringLiteral("NbxQuivander"));
    QCOMPARE(f.Info2->text(), VersionArchivo(QString()));
    QCOMPARE(f.BotonAceptar->text(), QStringLiteral("&Conectar"));
    QCOMPARE(f.BotonCancelar->text(), QStringLiteral("&Cancelar"));
    QStringList etiquetas;
    const auto labels = f.findChildren<QLabel *>();
    for (const QLabel *l : labels)
        etiquetas.append(l->text());
    // Labels are matched by text among all QLabel children, so their order and place in the layout
    // are not checked.
    for (const char *e :
         {"Servidor", "Base de datos", "Usuario de BD:", "Base de datos Catalogos:", "Usuario", "Password"})
        QVERIFY2(etiquetas.contains(QString::fromUtf8(e)), e);
}

void TstFrmInicio::enterPasaAlCampoSiguiente()
{
    TfrmInicio f;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.CeldaServidor->setFocus();
    QTest::keyClick(f.CeldaServidor, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.CeldaDatos);
    // Keypad Enter carries KeypadModifier; it moves focus just as Return does.
    QTest::keyClick(f.CeldaDatos, Qt::Key_Enter, Qt::KeypadModifier);
    // The combo is editable, so focus may sit on its inner line edit rather than the combo itself.
    QVERIFY(f.ComboUsuDB->isAncestorOf(QApplication::focusWidget()) ||
            QApplication::focusWidget() == f.ComboUsuDB);
    // Enter never connects from a field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Return on the combo also moves on, the window stays open and no message is shown.
    QCOMPARE(QApplication::focusWidget(), f.txtCatalogosBaseDatos);
    QVERIFY(f.isVisible());
    QVERIFY(m_prompts->vacio());
}

void TstFrmInicio::conectarAceptaLaVentana()
{
    TfrmInicio f;
    f.show();
    llenar(f, QStringLiteral("Admin2026"));
    // With the correct password the dialog is accepted and hidden, the catalogue server field now
    // shows localhost instead of "otro", and EstadoSesion becomes 1.
    QTest::mouseClick(f.BotonAceptar, Qt::LeftButton);
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QVERIFY(!f.isVisible());
    QCOMPARE(f.txtCatalogosServidor->text(), QStringLiteral("localhost"));
    QCOMPARE(Sistema().EstadoSesion, quint8(1));
    QCOMPARE(sesion().PerfilActual, 1000);
    QVERIFY(m_prompts->vacio());
}

void TstFrmInicio::rechazoDejaLaVentanaAbierta()
{
    TfrmInicio f;
    f.show();
    llenar(f, QStringLiteral("otra"));
    // A wrong password leaves the window open, shows one Aviso message and keeps EstadoSesion at
    // 0.
    QTest::mouseClick(f.BotonAceptar, Qt::LeftButton);
    QVERIFY(f.isVisible());
    QVERIFY(m_prompts->huboMensaje(QStringLiteral("Aviso"), QStringLiteral("Usuario/Clave no válidos")));
    QCOMPARE(Sistema().EstadoSesion, quint8(0));
    // Another attempt goes through.
    f.CeldaClave->setText(QStringLiteral("Admin2026"));
    QTest::mouseClick(f.BotonAceptar, Qt::LeftButton);
    QCOMPARE(f.result(), int(QDialog::Accepted));
}

void TstFrmInicio::escapeCancela()
{
    TfrmInicio f;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // Escape rejects the dialog without opening the documents connection.
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    QCOMPARE(f.result(), int(QDialog::Rejected));
    QCOMPARE(Sistema().EstadoSesion, quint8(0));
    QVERIFY(!ConexionDocumentos().isOpen());
}

QTEST_MAIN(TstFrmInicio)
#include "tst_frm_inicio.moc"

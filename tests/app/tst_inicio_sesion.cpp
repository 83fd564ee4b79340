// Login against the test server: settings file, accounts file, connections, user check, session.
#include "app/archivo_configuracion.h"
#include "app/datos.h"
#include "app/inicio_sesion.h"
#include "app/registro.h"
#include "app/rutinas.h"
#include "app/sesion.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace nbx;
using namespace nbx::prueba;

// Login checks against a real database server: settings file, accounts file, the user table, the
// two connections and the session state. Each slot starts with empty files, closed connections and
// the same four seeded users.
class TstInicioSesion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void abrirSinArchivoMuestraValoresPorDefecto();
    void abrirLeeArchivoDeConfiguracion();
    void aceptadoSinArchivoCreaLasTresSecciones();
    void aceptado_data();
    void aceptado();
    void rechazado_data();
    void rechazado();
    void fallo_data();
    void fallo();
    void perfilNoNumericoEsError();
    void catalogosVanAlServidorDeDocumentos();
    void cuentaSegunLista_data();
    void cuentaSegunLista();
    void archivoDeCuentas_data();
    void archivoDeCuentas();

private:
    // The settings file of the program in the test folder, reached through the test socket.
    void escribirIni(const QString &texto);
    // Writes the accounts file with two sections, then applies the given permissions so that loose
    // permissions can be tested.
    void escribirCuentas(const QString &claveRoot, const QString &claveSecundaria,
                         QFile::Permissions permisos);
    // The login form as filled for the test databases, with the database account list value
    // "root".
    FormularioInicio formulario(const QString &usuario, const QString &clave) const;
    // Checks every piece of state that a successful login sets, after a refused or failed one.
    void verificarSesionVacia();
    // Settings file path in the test folder; fallo can replace it with a folder.
    QString rutaIni() const { return m_db.carpeta() + QStringLiteral("/nbxquivander.INI"); }
    // Accounts file read at login, next to the settings file.
    QString rutaCuentas() const { return m_db.carpeta() + QStringLiteral("/nbxquivander.cuentas"); }

    // Test database, its folder and the administrator connection details.
    BaseDatosPrueba m_db;
    QTemporaryDir m_config;
    std::unique_ptr<PromptsGuion> m_prompts;
    // Second database account, created per run with rights on the two test databases only, and its
    // password.
    QString m_cuenta;
    QString m_claveCuenta;
};

namespace {
// Name of the administrator connection used only to create, grant and drop the second account.
constexpr auto kAdmin = "prueba_cuentas";

// Runs on the named administrator connection. On failure it logs the server error and returns
// false, so a QVERIFY around it fails with the reason visible in the output.
bool ejecutarAdmin(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(QLatin1String(kAdmin)));
    if (!q.exec(sql)) {
        qWarning() << q.lastError().text();
        return false;
    }
    return true;
}
} // namespace

void TstInicioSesion::initTestCase()
{
    // The per-user store of this program only.
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    // Without a settings file the server is "localhost": the client library's default socket.
    qputenv("MYSQL_UNIX_PORT", qgetenv("NBX_DB_SOCKET"));
    QString error;
    QVERIFY2(m_db.preparar(&error), qPrintable(error));

    // The second database account: rights on this program's databases only.
    QVERIFY(AbrirConexion(QLatin1String(kAdmin), m_db.conexionAdministrador(QString()), &error));
    // The process id in the account name keeps concurrent runs apart. The password is the first 16
    // characters of the account name's MD5 digest.
    m_cuenta = QStringLiteral("tc%1").arg(QCoreApplication::applicationPid());
    m_claveCuenta = DigestoMD5(m_cuenta).left(16);
    const QString quien = QStringLiteral("'%1'@'localhost'").arg(m_cuenta);
    // The account is dropped first, so a leftover from an earlier run with the same process id
    // cannot make CREATE USER fail.
    QVERIFY(ejecutarAdmin(QStringLiteral("DROP USER IF EXISTS ") + quien));
    QVERIFY(ejecutarAdmin(QStringLiteral("CREATE USER %1 IDENTIFIED BY '%2'").arg(quien, m_claveCuenta)));
    // Rights are granted on both databases, with each name quoted by CitarIdentificador.
    for (const QString &base : {m_db.baseDocumentos(), m_db.baseCatalogos()})
        QVERIFY(
            ejecutarAdmin(QStringLiteral("GRANT ALL ON %1.* TO %2").arg(CitarIdentificador(base), quien)));
}

// The connection is closed before removeDatabase, so Qt does not remove a connection that is still
// open.
void TstInicioSesion::cleanupTestCase()
{
    ejecutarAdmin(QStringLiteral("DROP USER IF EXISTS '%1'@'localhost'").arg(m_cuenta));
    QSqlDatabase::database(QLatin1String(kAdmin)).close();
    QSqlDatabase::removeDatabase(QLatin1String(kAdmin));
}

void TstInicioSesion::init()
{
    // The old prompts object is destroyed before the new one is made, so the two never coexist.
    m_prompts.reset();
    m_prompts = std::make_unique<PromptsGuion>();
    m_db.limpiar();
    // The state of the program when its login window opens: no connection yet.
    ConexionDocumentos().close();
    ConexionCatalogos().close();
    sesion() = Sesion{};
    QFile::remove(rutaCuentas());
    QFile::remove(rutaIni());
    // Also removes a folder left at the settings path by the "iniIlegible" case.
    QDir(rutaIni()).removeRecursively();
    PrepararRutasPrograma(m_db.carpeta() + QStringLiteral("/nbxquivander"));
    // The saved last user is emptied, so verificarSesionVacia and the prefill check start from an
    // empty value.
    GuardarRegistro(QLatin1String(kTituloAplicacion), QStringLiteral("General"), QStringLiteral("Usuario"),
                    QString());
    // Owner-only permissions let the default accounts file pass the permission check that
    // archivoDeCuentas exercises.
    escribirCuentas(qEnvironmentVariable("NBX_DB_PASSWORD"), m_claveCuenta,
                    QFile::ReadOwner | QFile::WriteOwner);
    QString error;
    // Four users: two active with profiles 1000 and 1001, one inactive, and one active with a NULL
    // profile. The last two share a password, stored as an MD5 digest.
    QVERIFY2(m_db.ejecutarScript(
                 m_db.baseDocumentos(),
                 QStringLiteral("INSERT INTO usuarios (usuario, clave, id_estado, id_perfil) VALUES "
                                "('admin', '%1', 'A', 1000), ('operador', '%2', 'A', 1001), "
                                "('inactivo', '%3', 'I', 1001), ('sinperfil', '%3', 'A', NULL);")
                     .arg(DigestoMD5(QStringLiteral("Admin2026")), DigestoMD5(QStringLiteral("Operador2026")),
                          DigestoMD5(QStringLiteral("Clave2026"))),
                 &error),
             qPrintable(error));
}

// After writing, Ini().cargar() reloads the in-memory settings, so the next AbrirInicioSesion
// reads the new text.
void TstInicioSesion::escribirIni(const QString &texto)
{
    QFile f(rutaIni());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto.toUtf8());
    f.close();
    Ini().cargar();
}

// The first section's user comes from NBX_DB_USER, default "root". The second section holds the
// per-run account.
void TstInicioSesion::escribirCuentas(const QString &claveRoot, const QString &claveSecundaria,
                                      QFile::Permissions permisos)
{
    QFile f(rutaCuentas());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("[root]\nUsuario=%1\nClave=%2\n\n[norbelux]\nUsuario=%3\nClave=%4\n")
                .arg(qEnvironmentVariable("NBX_DB_USER", QStringLiteral("root")), claveRoot, m_cuenta,
                     claveSecundaria)
                .toUtf8());
    f.close();
    // Permissions are set after writing, so a restrictive mode cannot block the write itself.
    QVERIFY(f.setPermissions(permisos));
}

// usuarioBD "root" picks the first account section; cuentaSegunLista shows that only that exact
// spelling does.
FormularioInicio TstInicioSesion::formulario(const QString &usuario, const QString &clave) const
{
    FormularioInicio f;
    f.servidor = QStringLiteral("localhost");
    f.datos = m_db.baseDocumentos();
    f.usuarioBD = QStringLiteral("root");
    f.datosCat = m_db.baseCatalogos();
    f.usuario = usuario;
    f.clave = clave;
    return f;
}

void TstInicioSesion::verificarSesionVacia()
{
    QCOMPARE(Sistema().EstadoSesion, quint8(0));
    QVERIFY(Sistema().UsuarioSesion.isEmpty());
    QVERIFY(Sistema().ClaveBD.isEmpty());
    QVERIFY(sesion().UsuarioActual.isEmpty());
    QCOMPARE(sesion().PerfilActual, 0);
    QCOMPARE(sesion().UsuarioLog, QStringLiteral("(ninguno)"));
    QVERIFY(!ConexionDocumentos().isOpen());
    QVERIFY(!ConexionCatalogos().isOpen());
    QCOMPARE(
        LeerRegistro(QLatin1String(kTituloAplicacion), QStringLiteral("General"), QStringLiteral("Usuario")),
        QString());
}

// With no settings file, the defaults appear in the returned data and in the global state. The log
// path is the program path prefix plus ".log". Opening alone never creates the settings file.
void TstInicioSesion::abrirSinArchivoMuestraValoresPorDefecto()
{
    const DatosInicio d = AbrirInicioSesion();
    QCOMPARE(d.servidor, QStringLiteral("localhost"));
    QCOMPARE(d.datos, QStringLiteral("dae_documentos"));
    QCOMPARE(d.usuarioBD, QStringLiteral("root"));
    QCOMPARE(d.servidorCat, QStringLiteral("localhost"));
    QCOMPARE(d.datosCat, QStringLiteral("dae_catalogos"));
    QCOMPARE(d.usuario, QString());
    QCOMPARE(Sistema().ArchivoLog, m_db.carpeta() + QStringLiteral("/nbxquivander.log"));
    QCOMPARE(sesion().ArchivoLog, Sistema().ArchivoLog);
    QCOMPARE(sesion().UsuarioLog, QStringLiteral("(ninguno)"));
    QCOMPARE(sesion().NombreEquipo, NombreEquipoLocal());
    QCOMPARE(Sistema().RutaExpedienteSQL,
             QStringLiteral(
                 "C:\\\\Archivos de programa\\\\MySQL\\\\MySQL Server 5.0\\\\data\\\\Declaraciones\\\\"));
    QVERIFY(!QFile::exists(rutaIni()));
}

// The section "[ servidor ]" and the key "SERVIDOR = srv1" differ from the canonical spacing and
// case, yet they are read, so the reader trims and ignores case. Values also reach the global
// Sistema() fields.
void TstInicioSesion::abrirLeeArchivoDeConfiguracion()
{
    escribirIni(QStringLiteral(
        "[ servidor ]\nSERVIDOR = srv1\nDatos=docs\n[Usuario_DB]\nUsu_DB=norbelux\n"
        "[ServidorCatalogos]\nServidor=srv2\nDatos=cats\n"
        "[Envio_EXP]\nPATH_FI=/srv/exp/\nPATH_DB=/srv/exp/\n[WS_EXP]\nURL_WS=http://ws/x.php\n"));
    const DatosInicio d = AbrirInicioSesion();
    QCOMPARE(d.servidor, QStringLiteral("srv1"));
    QCOMPARE(d.datos, QStringLiteral("docs"));
    QCOMPARE(d.usuarioBD, QStringLiteral("norbelux"));
    QCOMPARE(d.servidorCat, QStringLiteral("srv2"));
    QCOMPARE(d.datosCat, QStringLiteral("cats"));
    QCOMPARE(Sistema().ServidorDatos, QStringLiteral("srv1"));
    QCOMPARE(Sistema().BaseCat, QStringLiteral("cats"));
    QCOMPARE(Sistema().RutaExpediente, QStringLiteral("/srv/exp/"));
    QCOMPARE(Sistema().UrlServicio, QStringLiteral("http://ws/x.php"));
}

// A first accepted login creates exactly three sections, in this order, holding the form's values.
// Neither account password appears anywhere in the file. The next opening prefills the user who
// logged in.
void TstInicioSesion::aceptadoSinArchivoCreaLasTresSecciones()
{
    AbrirInicioSesion();
    QCOMPARE(IniciarSesion(formulario(QStringLiteral("admin"), QStringLiteral("Admin2026"))),
             ResultadoInicio::Aceptado);
    QVERIFY(m_prompts->vacio());
    const ArchivoConfiguracion escrito(rutaIni());
    QCOMPARE(escrito.secciones(), (QStringList{QStringLiteral("Servidor"), QStringLiteral("Usuario_DB"),
                                               QStringLiteral("ServidorCatalogos")}));
    QCOMPARE(escrito.leer(QStringLiteral("Servidor"), QStringLiteral("Servidor")),
             QStringLiteral("localhost"));
    QCOMPARE(escrito.leer(QStringLiteral("Servidor"), QStringLiteral("Datos")), m_db.baseDocumentos());
    QCOMPARE(escrito.leer(QStringLiteral("Usuario_DB"), QStringLiteral("Usu_DB")), QStringLiteral("root"));
    QCOMPARE(escrito.leer(QStringLiteral("ServidorCatalogos"), QStringLiteral("Datos")),
             m_db.baseCatalogos());
    // No password of any account reaches the settings file.
    QFile f(rutaIni());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    QVERIFY(!texto.contains(qgetenv("NBX_DB_PASSWORD")));
    QVERIFY(!texto.contains(m_claveCuenta.toUtf8()));
    // The next opening shows the user.
    QCOMPARE(AbrirInicioSesion().usuario, QStringLiteral("admin"));
}

// The user name is matched through the database's collation, so the upper-case name logs in. The
// session keeps the name as typed, which aceptado checks.
void TstInicioSesion::aceptado_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<int>("perfil");
    QTest::newRow("administrador") << "admin"
                                   << "Admin2026" << 1000;
    QTest::newRow("operador") << "operador"
                              << "Operador2026" << 1001;
    // The user name follows the database's collation.
    QTest::newRow("nombre en mayusculas") << "ADMIN"
                                          << "Admin2026" << 1000;
}

// A settings file holding only the socket line still lets the login write its sections, and the
// socket line survives that rewrite. SELECT DATABASE() confirms that each connection points at its
// own database. Sistema().ClaveBD holds the first account's password because the form asks for
// "root".
void TstInicioSesion::aceptado()
{
    QFETCH(QString, usuario);
    QFETCH(QString, clave);
    QFETCH(int, perfil);
    escribirIni(QStringLiteral("[Servidor]\nSocket=%1\n").arg(qEnvironmentVariable("NBX_DB_SOCKET")));
    AbrirInicioSesion();
    QCOMPARE(IniciarSesion(formulario(usuario, clave)), ResultadoInicio::Aceptado);
    QVERIFY(m_prompts->vacio());
    QCOMPARE(Sistema().EstadoSesion, quint8(1));
    QCOMPARE(sesion().UsuarioActual, usuario);
    QCOMPARE(sesion().PerfilActual, perfil);
    QVERIFY(EsPerfil(perfil));
    QCOMPARE(Sistema().UsuarioSesion, usuario);
    QCOMPARE(sesion().UsuarioLog, usuario);
    QCOMPARE(Sistema().Motor, QStringLiteral("mysql"));
    QCOMPARE(Sistema().ClaveBD, qEnvironmentVariable("NBX_DB_PASSWORD"));
    QCOMPARE(Sistema().BaseDatos, m_db.baseDocumentos());
    QCOMPARE(Sistema().BaseCat, m_db.baseCatalogos());
    QCOMPARE(
        LeerRegistro(QLatin1String(kTituloAplicacion), QStringLiteral("General"), QStringLiteral("Usuario")),
        usuario);
    QVERIFY(ConexionDocumentos().isOpen());
    QVERIFY(ConexionCatalogos().isOpen());
    QCOMPARE(ZValue(ConexionDocumentos(), QStringLiteral("SELECT DATABASE() AS d"), QStringLiteral("d")),
             m_db.baseDocumentos());
    QCOMPARE(ZValue(ConexionCatalogos(), QStringLiteral("SELECT DATABASE() AS d"), QStringLiteral("d")),
             m_db.baseCatalogos());
    // The socket line written by the installation stays.
    QCOMPARE(Ini().leer(QStringLiteral("Servidor"), QStringLiteral("Socket")),
             qEnvironmentVariable("NBX_DB_SOCKET"));
}

// The password comparison is case sensitive: a password that differs only in the case of its first
// letter is refused, as is an empty one.
void TstInicioSesion::rechazado_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("clave");
    QTest::newRow("clave equivocada") << "admin"
                                      << "Admin2025";
    QTest::newRow("clave en otra letra") << "admin"
                                         << "admin2026";
    QTest::newRow("usuario inactivo") << "inactivo"
                                      << "Clave2026";
    QTest::newRow("usuario desconocido") << "nadie"
                                         << "Admin2026";
    QTest::newRow("sin clave") << "admin"
                               << "";
}

// A refusal shows exactly one warning with a fixed text, leaves every session field empty and
// writes no settings file.
void TstInicioSesion::rechazado()
{
    QFETCH(QString, usuario);
    QFETCH(QString, clave);
    AbrirInicioSesion();
    QCOMPARE(IniciarSesion(formulario(usuario, clave)), ResultadoInicio::Rechazado);
    QCOMPARE(m_prompts->pedidos().size(), 1);
    QCOMPARE(m_prompts->ultimo().titulo, QStringLiteral("Aviso"));
    QCOMPARE(m_prompts->ultimo().texto, QStringLiteral("Usuario/Clave no válidos"));
    QCOMPARE(m_prompts->ultimo().icono, Icono::Aviso);
    verificarSesionVacia();
    QVERIFY(!QFile::exists(rutaIni()));
}

// Each case changes one input and names a fragment that the error text must contain.
void TstInicioSesion::fallo_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("fragmento");
    QTest::newRow("perfil vacio") << "sinperfil"
                                  << "perfil";
    QTest::newRow("clave de la cuenta de BD") << "cuentaMala"
                                              << "Access denied";
    QTest::newRow("base inexistente") << "baseInexistente"
                                      << "Unknown database";
    QTest::newRow("servidor desconocido") << "servidorDesconocido"
                                          << "servidor-inexistente.invalid";
    QTest::newRow("configuracion ilegible") << "iniIlegible"
                                            << "archivo de configuración";
    QTest::newRow("catalogos no es un nombre") << "catalogosInvalidos"
                                               << "base de datos de catálogos \"x`; DROP DATABASE y; --\"";
    QTest::newRow("tls sin autoridad") << "tlsSinAutoridad"
                                       << "CertificadoCA";
}

// Each branch alters only one thing from a valid login. A failure shows a single error whose text
// ends with the module and process lines and never holds the refusal text or either password; the
// log gets an entry without the password. The settings path is a folder still for "iniIlegible",
// exists without a Servidor key for the TLS case, and is absent otherwise.
void TstInicioSesion::fallo()
{
    QFETCH(QString, caso);
    QFETCH(QString, fragmento);
    FormularioInicio f = formulario(QStringLiteral("admin"), QStringLiteral("Admin2026"));
    if (caso == QLatin1String("sinperfil")) {
        f.usuario = caso;
        f.clave = QStringLiteral("Clave2026");
    } else if (caso == QLatin1String("cuentaMala")) {
        escribirCuentas(QStringLiteral("equivocada"), m_claveCuenta, QFile::ReadOwner | QFile::WriteOwner);
    } else if (caso == QLatin1String("baseInexistente")) {
        f.datos = QStringLiteral("no_existe_%1").arg(QCoreApplication::applicationPid());
    } else if (caso == QLatin1String("servidorDesconocido")) {
        f.servidor = QStringLiteral("servidor-inexistente.invalid");
    } else if (caso == QLatin1String("iniIlegible")) {
        // A folder in place of the file: it exists but cannot be read.
        QVERIFY(QDir().mkpath(rutaIni()));
        Ini().cargar();
    } else if (caso == QLatin1String("catalogosInvalidos")) {
        f.datosCat = QStringLiteral("x`; DROP DATABASE y; --");
    } else if (caso == QLatin1String("tlsSinAutoridad")) {
        // A server elsewhere with TLS asked for: without the authority nothing is verified, so no login.
        escribirIni(QStringLiteral("[Servidor]\nTLS=1\n"));
        f.servidor = QStringLiteral("127.0.0.1");
    }
    AbrirInicioSesion();
    QCOMPARE(IniciarSesion(f), ResultadoInicio::Fallo);
    QCOMPARE(m_prompts->pedidos().size(), 1);
    const Pedido &p = m_prompts->ultimo();
    QCOMPARE(p.titulo, QStringLiteral("Error"));
    QCOMPARE(p.icono, Icono::Error);
    QVERIFY2(p.texto.contains(fragmento), qPrintable(p.texto));
    QVERIFY2(p.texto.endsWith(QStringLiteral("\n\nMódulo: Inicio de sesión\nProceso: Conexión")),
             qPrintable(p.texto));
    QVERIFY(!p.texto.contains(QStringLiteral("Usuario/Clave no válidos")));
    QVERIFY(!p.texto.contains(m_claveCuenta));
    QVERIFY(!p.texto.contains(qEnvironmentVariable("NBX_DB_PASSWORD")));
    verificarSesionVacia();
    // The log has the entry, without any password.
    QFile log(Sistema().ArchivoLog);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray texto = log.readAll();
    QVERIFY(texto.contains("Inicio de sesi"));
    QVERIFY(!texto.contains(qgetenv("NBX_DB_PASSWORD")));
    if (caso == QLatin1String("iniIlegible"))
        QVERIFY(QFileInfo(rutaIni()).isDir());
    else if (caso == QLatin1String("tlsSinAutoridad"))
        QCOMPARE(Ini().leer(QStringLiteral("Servidor"), QStringLiteral("Servidor")), QString());
    else
        QVERIFY(!QFile::exists(rutaIni()));
    // The folder made for "iniIlegible" is removed here as well as in init.
    QDir(rutaIni()).removeRecursively();
}

// Turns the profile column into text holding "abc" for the first user. The table is restored
// before the QCOMPARE, because a failing QCOMPARE returns at once and would leave it altered for
// later slots. The error must quote the value, and no warning may appear.
void TstInicioSesion::perfilNoNumericoEsError()
{
    // Installations whose profile column is text.
    QString error;
    const QString docs = m_db.baseDocumentos();
    QVERIFY2(
        m_db.ejecutarScript(docs,
                            QStringLiteral("ALTER TABLE usuarios MODIFY id_perfil VARCHAR(10) NULL;\n"
                                           "UPDATE usuarios SET id_perfil = 'abc' WHERE usuario = 'admin';"),
                            &error),
        qPrintable(error));
    AbrirInicioSesion();
    const ResultadoInicio r = IniciarSesion(formulario(QStringLiteral("admin"), QStringLiteral("Admin2026")));
    QVERIFY(
        m_db.ejecutarScript(docs,
                            QStringLiteral("DELETE FROM usuarios;\n"
                                           "ALTER TABLE usuarios MODIFY id_perfil INT NULL DEFAULT NULL;"),
                            &error));
    QCOMPARE(r, ResultadoInicio::Fallo);
    QVERIFY2(m_prompts->huboMensaje(QStringLiteral("Error"), QStringLiteral("'abc'")),
             m_prompts->vacio() ? "" : qPrintable(m_prompts->ultimo().texto));
    QVERIFY(!m_prompts->huboMensaje(QStringLiteral("Aviso")));
    verificarSesionVacia();
}

// The catalogs server shown from the settings is not used: the catalogs connection goes to the
// documents server, and that server is written back into the catalogs section.
void TstInicioSesion::catalogosVanAlServidorDeDocumentos()
{
    escribirIni(QStringLiteral(
                    "[Servidor]\nServidor=localhost\nSocket=%1\n[ServidorCatalogos]\nServidor=otro.invalid\n")
                    .arg(qEnvironmentVariable("NBX_DB_SOCKET")));
    QCOMPARE(AbrirInicioSesion().servidorCat, QStringLiteral("otro.invalid"));
    QCOMPARE(IniciarSesion(formulario(QStringLiteral("admin"), QStringLiteral("Admin2026"))),
             ResultadoInicio::Aceptado);
    QCOMPARE(ConexionCatalogos().hostName(), QStringLiteral("localhost"));
    QCOMPARE(Sistema().ServidorCat, QStringLiteral("localhost"));
    QCOMPARE(
        ArchivoConfiguracion(rutaIni()).leer(QStringLiteral("ServidorCatalogos"), QStringLiteral("Servidor")),
        QStringLiteral("localhost"));
}

// Only the exact lower-case "root" selects the first account; any other value, including "Root",
// selects the second.
void TstInicioSesion::cuentaSegunLista_data()
{
    QTest::addColumn<QString>("lista");
    QTest::addColumn<bool>("administrador");
    QTest::newRow("root") << "root" << true;
    QTest::newRow("norbelux") << "norbelux" << false;
    QTest::newRow("otro texto") << "cualquiera" << false;
    QTest::newRow("Root en otra letra") << "Root" << false;
}

// Both connections use the chosen account, Sistema().ClaveBD holds its password, and the list
// value is saved as typed.
void TstInicioSesion::cuentaSegunLista()
{
    QFETCH(QString, lista);
    QFETCH(bool, administrador);
    FormularioInicio f = formulario(QStringLiteral("operador"), QStringLiteral("Operador2026"));
    f.usuarioBD = lista;
    AbrirInicioSesion();
    QCOMPARE(IniciarSesion(f), ResultadoInicio::Aceptado);
    const QString esperado =
        administrador ? qEnvironmentVariable("NBX_DB_USER", QStringLiteral("root")) : m_cuenta;
    QCOMPARE(ConexionDocumentos().userName(), esperado);
    QCOMPARE(ConexionCatalogos().userName(), esperado);
    QCOMPARE(Sistema().ClaveBD, administrador ? qEnvironmentVariable("NBX_DB_PASSWORD") : m_claveCuenta);
    QCOMPARE(ArchivoConfiguracion(rutaIni()).leer(QStringLiteral("Usuario_DB"), QStringLiteral("Usu_DB")),
             lista);
}

// Permissions as int, because QTest data columns need a registered type. Any read right for the
// group or others, or a write right for others, is refused, as is a missing file.
void TstInicioSesion::archivoDeCuentas_data()
{
    QTest::addColumn<int>("permisos");
    QTest::addColumn<bool>("existe");
    QTest::addColumn<QString>("fragmento");
    const int dueno = int(QFile::ReadOwner | QFile::WriteOwner);
    QTest::newRow("legible por el grupo") << int(dueno | QFile::ReadGroup) << true << "otros usuarios";
    QTest::newRow("legible por todos") << int(dueno | QFile::ReadOther) << true << "otros usuarios";
    QTest::newRow("modificable por otros") << int(dueno | QFile::WriteOther) << true << "otros usuarios";
    QTest::newRow("sin archivo") << dueno << false << "No existe el archivo de cuentas";
}

// Each refusal is an error naming the accounts file path, and it leaves the session empty.
void TstInicioSesion::archivoDeCuentas()
{
    QFETCH(int, permisos);
    QFETCH(bool, existe);
    QFETCH(QString, fragmento);
    escribirCuentas(qEnvironmentVariable("NBX_DB_PASSWORD"), m_claveCuenta, QFile::Permissions(permisos));
    if (!existe)
        QVERIFY(QFile::remove(rutaCuentas()));
    AbrirInicioSesion();
    QCOMPARE(IniciarSesion(formulario(QStringLiteral("admin"), QStringLiteral("Admin2026"))),
             ResultadoInicio::Fallo);
    QVERIFY(m_prompts->huboMensaje(QStringLiteral("Error"), fragmento));
    QVERIFY(m_prompts->huboMensaje(QStringLiteral("Error"), rutaCuentas()));
    verificarSesionVacia();
}

// No QApplication is needed: prompts are scripted and no widget is shown.
QTEST_GUILESS_MAIN(TstInicioSesion)
#include "tst_inicio_sesion.moc"

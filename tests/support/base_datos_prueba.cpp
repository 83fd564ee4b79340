/*
 * Gives each test process its own MySQL databases and account and points the application at them.
 * Names carry the process id so runs at the same time do not collide; three databases are cloned
 * table by table from template databases, and a program account with a random password gets the
 * grants from a script. preparar must succeed before any other use; limpiar resets state between
 * tests, and the destructor drops what preparar created. All administration goes through a
 * separate connection named kAdmin, while tests use the program's connections.
 */
#include "support/base_datos_prueba.h"

#include "app/sesion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

namespace nbx::prueba {

namespace {
constexpr auto kAdmin = "prueba_admin";

QSqlDatabase admin()
{
    // Passing false returns the registered connection without trying to open it again.
    return QSqlDatabase::database(QLatin1String(kAdmin), false);
}

bool exec(const QString &sql, QString *error)
{
    QSqlQuery q(admin());
    if (q.exec(sql))
        return true;
    // The error text holds only the first 300 characters of the statement, to keep long scripts
    // out of the message.
    if (error)
        *error = q.lastError().text() + QStringLiteral(" in: ") + sql.left(300);
    return false;
}
} // namespace

BaseDatosPrueba::BaseDatosPrueba()
{
    // The process id makes the names unique per run: process 4242 uses "t4242_documentos",
    // "t4242_catalogos" and so on.
    const QString sufijo = QString::number(QCoreApplication::applicationPid());
    m_documentos = QStringLiteral("t%1_documentos").arg(sufijo);
    m_catalogos = QStringLiteral("t%1_catalogos").arg(sufijo);
    m_temporal = QStringLiteral("t%1_temporal").arg(sufijo);
    m_prefijoPlantilla = qEnvironmentVariable("NBX_TEST_TEMPLATE_PREFIX", QStringLiteral("nbx_tmpl_"));
    m_usuarioPrograma = QStringLiteral("t%1_prog").arg(sufijo);
    // A new random 64-bit number, written in base 36, is the program account's password for this
    // run.
    m_clavePrograma = QString::number(QRandomGenerator::system()->generate64(), 36);
}

BaseDatosPrueba::~BaseDatosPrueba()
{
    // The program connections are closed before being removed so no open handle keeps a removed
    // name.
    for (const char *n : {kConexionDocumentos, kConexionCatalogos}) {
        if (QSqlDatabase::contains(QLatin1String(n))) {
            QSqlDatabase::database(QLatin1String(n), false).close();
            QSqlDatabase::removeDatabase(QLatin1String(n));
        }
    }
    if (QSqlDatabase::contains(QLatin1String(kAdmin))) {
        // m_preparada is set only after cloning, so a run that failed earlier drops nothing it did
        // not create.
        if (m_preparada) {
            for (const QString &b : {m_documentos, m_catalogos, m_temporal})
                exec(QStringLiteral("DROP DATABASE IF EXISTS ") + CitarIdentificador(b), nullptr);
            exec(QStringLiteral("DROP USER IF EXISTS ") + cuentaPrograma(), nullptr);
        }
        admin().close();
        QSqlDatabase::removeDatabase(QLatin1String(kAdmin));
    }
}

DatosConexion BaseDatosPrueba::conexion(const QString &base) const
{
    DatosConexion d = conexionAdministrador(base);
    // Same server and socket as the administrator, but with the program account's credentials.
    d.usuario = m_usuarioPrograma;
    d.clave = m_clavePrograma;
    return d;
}

QString BaseDatosPrueba::cuentaPrograma() const
{
    return QStringLiteral("'%1'@'localhost'").arg(m_usuarioPrograma);
}

bool BaseDatosPrueba::crearCuentaPrograma(QString *error)
{
    QFile f(QStringLiteral(NBX_SOURCE_DIR "/sql/cuentas/programa.sql"));
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.fileName() + QStringLiteral(": ") + f.errorString();
        return false;
    }
    QString derechos = QString::fromUtf8(f.readAll());
    derechos.replace(QStringLiteral("@CUENTA@"), cuentaPrograma())
        .replace(QStringLiteral("@DOCUMENTOS@"), m_documentos)
        .replace(QStringLiteral("@CATALOGOS@"), m_catalogos)
        .replace(QStringLiteral("@TEMPORAL@"), m_temporal);
    // Any leftover account with this name is dropped first so CREATE USER does not fail.
    if (!exec(QStringLiteral("DROP USER IF EXISTS ") + cuentaPrograma(), error) ||
        !exec(QStringLiteral("CREATE USER %1 IDENTIFIED BY '%2'").arg(cuentaPrograma(), m_clavePrograma),
              error))
        return false;
    QString sentencia;
    // Blank and "--" lines before a statement are skipped; lines are gathered until one ends with
    // ";", then the gathered statement runs.
    for (const QString &linea : derechos.split(u'\n')) {
        const QString t = linea.trimmed();
        if (sentencia.isEmpty() && (t.isEmpty() || t.startsWith(QLatin1String("--"))))
            continue;
        sentencia += linea + u'\n';
        if (t.endsWith(u';')) {
            if (!exec(sentencia, error))
                return false;
            sentencia.clear();
        }
    }
    return true;
}

DatosConexion BaseDatosPrueba::conexionAdministrador(const QString &base) const
{
    DatosConexion d;
    d.servidor = QStringLiteral("localhost");
    d.base = base;
    // The user defaults to root; password and socket come from the environment and may be empty.
    d.usuario = qEnvironmentVariable("NBX_DB_USER", QStringLiteral("root"));
    d.clave = qEnvironmentVariable("NBX_DB_PASSWORD");
    d.socket = qEnvironmentVariable("NBX_DB_SOCKET");
    return d;
}

QSqlDatabase BaseDatosPrueba::documentos() const
{
    return ConexionDocumentos();
}

QSqlDatabase BaseDatosPrueba::catalogos() const
{
    return ConexionCatalogos();
}

QStringList BaseDatosPrueba::tablas(const QString &base) const
{
    QStringList r;
    QSqlQuery q(admin());
    // Only base tables are listed, in name order, so views are never cloned or dropped; a failing
    // query yields an empty list.
    q.prepare(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? "
                             "AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME"));
    q.addBindValue(base);
    q.exec();
    while (q.next())
        r.append(q.value(0).toString());
    return r;
}

bool BaseDatosPrueba::clonar(const QString &plantilla, const QString &destino, QString *error)
{
    const QStringList lista = tablas(plantilla);
    QSqlQuery existe(admin());
    existe.prepare(QStringLiteral("SELECT 1 FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"));
    existe.addBindValue(plantilla);
    // The template is checked before anything is dropped, so a missing template leaves the
    // destination untouched.
    if (!existe.exec() || !existe.next()) {
        if (error)
            *error = QStringLiteral("template database %1 is missing (run the tests through ./test.sh)")
                         .arg(plantilla);
        return false;
    }
    if (!exec(QStringLiteral("DROP DATABASE IF EXISTS ") + CitarIdentificador(destino), error) ||
        !exec(QStringLiteral("CREATE DATABASE ") + CitarIdentificador(destino) +
                  QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"),
              error))
        return false;
    for (const QString &t : lista) {
        // CREATE TABLE LIKE copies columns and indexes but no rows.
        if (!exec(QStringLiteral("CREATE TABLE %1.%2 LIKE %3.%2")
                      .arg(CitarIdentificador(destino), CitarIdentificador(t), CitarIdentificador(plantilla)),
                  error))
            return false;
    }
    return true;
}

bool BaseDatosPrueba::preparar(QString *error)
{
    if (!m_carpeta.isValid()) {
        if (error)
            *error = QStringLiteral("no temporary folder");
        return false;
    }
    if (qEnvironmentVariable("NBX_DB_SOCKET").isEmpty()) {
        if (error)
            *error = QStringLiteral("NBX_DB_SOCKET is not set: run the tests through ./test.sh");
        return false;
    }
    QString fallo;
    if (!AbrirConexion(QLatin1String(kAdmin), conexionAdministrador(QString()), &fallo)) {
        if (error)
            *error = QStringLiteral("cannot reach the test server: ") + fallo;
        return false;
    }
    if (!clonar(m_prefijoPlantilla + QStringLiteral("documentos"), m_documentos, error) ||
        !clonar(m_prefijoPlantilla + QStringLiteral("catalogos"), m_catalogos, error) ||
        !clonar(m_prefijoPlantilla + QStringLiteral("temporal"), m_temporal, error))
        return false;
    // Set before the account is created so the destructor drops the databases even when the
    // account step fails.
    m_preparada = true;
    if (!crearCuentaPrograma(error))
        return false;
    // These lists record the template tables, which limpiar uses to tell them apart from tables a
    // test created.
    m_tablasDocumentos = tablas(m_documentos);
    m_tablasCatalogos = tablas(m_catalogos);
    m_tablasTemporal = tablas(m_temporal);
    // The program connections open only after the account exists, because they log in with it.
    if (!AbrirConexion(QLatin1String(kConexionDocumentos), conexion(m_documentos), &fallo) ||
        !AbrirConexion(QLatin1String(kConexionCatalogos), conexion(m_catalogos), &fallo)) {
        if (error)
            *error = fallo;
        return false;
    }
    apuntarSesion();
    return true;
}

void BaseDatosPrueba::apuntarSesion()
{
    // The session is replaced before the globals are set so nothing from a previous test survives.
    sesion() = Sesion{};
    Sistema().ServidorDatos = QStringLiteral("localhost");
    Sistema().ServidorCat = QStringLiteral("localhost");
    Sistema().BaseDatos = m_documentos;
    Sistema().BaseCat = m_catalogos;
    Sistema().Motor = QStringLiteral("mysql");
    Sistema().UsuarioSesion = QStringLiteral("prueba");
    Sistema().EstadoSesion = 1;
    // The log and INI files live in the temporary folder, away from any real installation.
    Sistema().ArchivoLog = m_carpeta.filePath(QStringLiteral("nbxquivander.log"));
    Sistema().ArchivoIni = m_carpeta.filePath(QStringLiteral("nbxquivander.INI"));
    Sistema().RutaAplicacion = m_carpeta.path() + u'/';
    sesion().ArchivoLog = Sistema().ArchivoLog;
    sesion().BaseTemporal = m_temporal;
    sesion().UsuarioActual = QStringLiteral("prueba");
    sesion().UsuarioLog = QStringLiteral("prueba");
    sesion().NombreEquipo = QStringLiteral("EQUIPO-PRUEBA");
    sesion().CodigoEstacion = QStringLiteral("abcde");
    sesion().Ini = ArchivoConfiguracion(Sistema().ArchivoIni);
}

void BaseDatosPrueba::limpiar()
{
    // References to members suffice because the array only lives during this call.
    const struct
    {
        const QString &base;
        const QStringList &plantilla;
    } bases[] = {
        {m_documentos, m_tablasDocumentos}, {m_catalogos, m_tablasCatalogos}, {m_temporal, m_tablasTemporal}};
    for (const auto &b : bases) {
        // Tables a test created (scratch tables) go; template tables that hold rows are emptied.
        QStringList conFilas;
        QStringList partes;
        for (const QString &t : tablas(b.base)) {
            if (!b.plantilla.contains(t)) {
                exec(
                    QStringLiteral("DROP TABLE %1.%2").arg(CitarIdentificador(b.base), CitarIdentificador(t)),
                    nullptr);
                continue;
            }
            // One probe per table returns its name if it holds at least one row; joined with UNION
            // ALL, a single query finds every non-empty table.
            partes.append(QStringLiteral("(SELECT '%1' FROM %2.%3 LIMIT 1)")
                              .arg(t, CitarIdentificador(b.base), CitarIdentificador(t)));
        }
        if (partes.isEmpty())
            continue;
        QSqlQuery q(admin());
        q.setForwardOnly(true);
        // If the probe query fails, only the auto-increment check below chooses tables to empty.
        if (q.exec(partes.join(QLatin1String(" UNION ALL ")))) {
            while (q.next())
                conFilas.append(q.value(0).toString());
        }
        QSqlQuery ai(admin());
        // A table whose counter moved past 1 is emptied even without rows, so TRUNCATE restarts
        // ids at 1 for the next test.
        ai.prepare(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? "
                                  "AND AUTO_INCREMENT > 1"));
        ai.addBindValue(b.base);
        if (ai.exec()) {
            while (ai.next()) {
                if (!conFilas.contains(ai.value(0).toString()))
                    conFilas.append(ai.value(0).toString());
            }
        }
        for (const QString &t : conFilas)
            exec(
                QStringLiteral("TRUNCATE TABLE %1.%2").arg(CitarIdentificador(b.base), CitarIdentificador(t)),
                nullptr);
    }
    // Program connections a test closed are reopened.
    for (const char *n : {kConexionDocumentos, kConexionCatalogos}) {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(n), false);
        if (!db.isOpen())
            db.open();
    }
    QFile::remove(m_carpeta.filePath(QStringLiteral("nbxquivander.log")));
    QFile::remove(m_carpeta.filePath(QStringLiteral("nbxquivander.INI")));
    apuntarSesion();
}

bool BaseDatosPrueba::ejecutarAdministrador(const QString &base, const QString &sentencia, QString *error)
{
    // USE changes the default database of the admin connection, and that choice stays for later
    // statements on it.
    return exec(QStringLiteral("USE ") + CitarIdentificador(base), error) && exec(sentencia, error);
}

bool BaseDatosPrueba::crearTablaPrograma(const QString &tabla, const QString &definicion, QString *error)
{
    // The new table is granted only row operations to the program account, right after being
    // created.
    return exec(QStringLiteral("CREATE TABLE ") + CitarNombreCalificado(tabla) + u' ' + definicion, error) &&
           exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ") + CitarNombreCalificado(tabla) +
                    QStringLiteral(" TO ") + cuentaPrograma(),
                error);
}

bool BaseDatosPrueba::borrarTabla(const QString &tabla, QString *error)
{
    return exec(QStringLiteral("DROP TABLE IF EXISTS ") + CitarNombreCalificado(tabla), error);
}

QString BaseDatosPrueba::valorAdministrador(const QString &base, const QString &consulta)
{
    QString error;
    if (!exec(QStringLiteral("USE ") + CitarIdentificador(base), &error))
        return QStringLiteral("<error: %1>").arg(error);
    QSqlQuery q(admin());
    if (!q.exec(consulta))
        return QStringLiteral("<error: %1>").arg(q.lastError().text());
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

bool BaseDatosPrueba::ejecutarScript(const QString &base, const QString &script, QString *error)
{
    if (!exec(QStringLiteral("USE ") + CitarIdentificador(base), error))
        return false;
    QString sentencia;
    const QStringList lineas = script.split(u'\n');
    for (const QString &linea : lineas) {
        const QString t = linea.trimmed();
        if (sentencia.isEmpty() && (t.isEmpty() || t.startsWith(QLatin1String("--"))))
            continue;
        sentencia += linea + u'\n';
        if (t.endsWith(u';')) {
            if (!exec(sentencia, error))
                return false;
            sentencia.clear();
        }
    }
    // Unlike the account script, a final statement without ";" still runs here.
    if (!sentencia.trimmed().isEmpty())
        return exec(sentencia, error);
    return true;
}

bool BaseDatosPrueba::cargarArchivo(const QString &base, const QString &ruta, QString *error)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = ruta + QStringLiteral(": ") + f.errorString();
        return false;
    }
    return ejecutarScript(base, QString::fromUtf8(f.readAll()), error);
}

bool BaseDatosPrueba::cargarDemo(QString *error)
{
    const QDir demo(QStringLiteral(NBX_SOURCE_DIR "/sql/demo"));
    for (const QString &archivo : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        // Files run in name order; those whose names start with "catalogos" go to the catalog
        // database, all others to the documents database.
        const QString base = archivo.startsWith(QLatin1String("catalogos")) ? m_catalogos : m_documentos;
        if (!cargarArchivo(base, demo.filePath(archivo), error))
            return false;
    }
    return true;
}

} // namespace nbx::prueba

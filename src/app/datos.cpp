/*
 * Wraps the program's database access on Qt SQL connections: quoting of names and LIKE patterns,
 * running statements with positional values, reading single values, lists and settings, writing
 * history rows, opening MySQL connections and nesting transactions. Every runner goes through
 * EjecutarConsulta. Failures become the server's text through TextoError, which is then shown,
 * reported or handed back. AbrirConexion builds the driver options with OpcionesConexion and, for
 * TLS, first makes a test login through the client library that checks the certificate.
 * Transaccion guards on one connection share a level count per connection name, and that count
 * assumes the innermost guard ends first.
 */
#include "app/datos.h"

#include "app/cliente_mariadb.h"
#include "app/confirmacion.h"
#include "app/escritor_filas.h"
#include "app/historial_documento.h"

#include "app/errores.h"
#include "app/rutinas.h"
#include "app/sesion.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

#include <errmsg.h>

namespace nbx {

QString CitarIdentificador(const QString &nombre)
{
    QString n = nombre;
    // Backquotes inside the name are doubled, so a`b becomes `a``b` and cannot close the quote
    // early.
    n.replace(u'`', QLatin1String("``"));
    return u'`' + n + u'`';
}

QString CitarNombreCalificado(const QString &nombre)
{
    // Every backquote is stripped before splitting, so "`cat`.tabla" becomes `cat`.`tabla`. Only
    // the first dot splits: "a.b.c" gives `a`.`b.c`.
    QString limpio = nombre.trimmed();
    limpio.remove(u'`');
    const auto punto = limpio.indexOf(u'.');
    if (punto < 0)
        return CitarIdentificador(limpio);
    return CitarIdentificador(limpio.left(punto)) + u'.' + CitarIdentificador(limpio.mid(punto + 1));
}

bool EsIdentificadorValido(const QString &nombre)
{
    // Built once and shared by every call.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_$]{1,64}$"));
    return re.match(nombre).hasMatch();
}

QString PrefijoCatalogos()
{
    const QString &base = Sistema().BaseCat;
    // With no catalogs database the prefix is empty, so catalog tables are named without a
    // database.
    if (base.isEmpty())
        return {};
    return CitarIdentificador(base) + u'.';
}

QString TablaTemporal(const QString &tabla)
{
    return CitarIdentificador(sesion().BaseTemporal) + u'.' + CitarIdentificador(tabla);
}

bool EjecutarConsulta(QSqlQuery &q, const QString &sql, const Parametros &parametros)
{
    // Without values the text runs directly and prepare is skipped; with values each one is bound
    // in the order of its "?".
    if (parametros.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : parametros)
        q.addBindValue(v);
    return q.exec();
}

QString EscaparComodines(const QString &texto)
{
    QString t;
    t.reserve(texto.size() + 4);
    for (const QChar c : texto) {
        // Each wildcard and the backslash itself get a backslash before them: 50%_a becomes
        // 50\%\_a.
        if (c == u'\\' || c == u'%' || c == u'_')
            t += u'\\';
        t += c;
    }
    return t;
}

QString PatronContiene(const QString &texto)
{
    return u'%' + EscaparComodines(texto) + u'%';
}

bool LeerListado(const QString &sql, const Parametros &parametros, Listado &lista, QString *error,
                 const QSqlDatabase &db)
{
    lista.clear();
    // A default-constructed (invalid) database means the documents connection.
    QSqlQuery q(db.isValid() ? db : ConexionDocumentos());
    // Rows are read once in order, so the driver need not keep those already read.
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, sql, parametros)) {
        if (error)
            *error = TextoError(q);
        return false;
    }
    while (q.next()) {
        QString texto = q.value(1).toString();
        // Only CR LF pairs are replaced: "a\r\nb" becomes "a·b", while a lone LF stays.
        texto.replace(QLatin1String("\r\n"), QStringLiteral("·"));
        lista.append({q.value(0).toString(), texto});
    }
    return true;
}

QString TextoError(const QSqlQuery &q)
{
    const QSqlError e = q.lastError();
    const QString servidor = e.databaseText().trimmed();
    // The server's text is preferred; Qt's text is used only when the server gave none.
    return servidor.isEmpty() ? e.text().trimmed() : servidor;
}

QString ObtenerValor(const QString &sql, const QString &columna, const QSqlDatabase &db, bool cero,
                     const Parametros &parametros)
{
    const QString defecto = cero ? QStringLiteral("0") : QString();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, sql, parametros)) {
        MostrarError(TextoError(q), QStringLiteral("Funciones"),
                     QStringLiteral("Getvalue(") + sql + QStringLiteral("):") + columna, true);
        return defecto;
    }
    // Counts rows by stepping through all of them: three rows give "3", while none gives the
    // default rather than "0" unless cero is set.
    if (columna.compare(QLatin1String("count()"), Qt::CaseInsensitive) == 0) {
        int n = 0;
        while (q.next())
            ++n;
        return (n == 0) ? defecto : QString::number(n);
    }
    if (!q.next())
        return defecto;
    // The column is looked up by name in the first row only.
    const QVariant v = q.value(columna);
    const QString texto = v.isNull() ? QString() : v.toString();
    // An empty or null value is treated like a missing row.
    return texto.isEmpty() ? defecto : texto;
}

QString ZValue(const QSqlDatabase &db, const QString &sql, const QString &columna,
               const Parametros &parametros)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, sql, parametros)) {
        ReportarError(TextoError(q), QStringLiteral("mdeGeneral"), QStringLiteral("ZValue(") + sql + u')');
        return {};
    }
    if (!q.next())
        return {};
    return q.value(columna).toString().trimmed();
}

bool ZExists(const QSqlDatabase &db, const QString &sql, const Parametros &parametros)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, sql, parametros)) {
        MostrarError(TextoError(q), QStringLiteral("mdeGeneral"), QStringLiteral("ZExists"), true);
        return false;
    }
    return q.next();
}

bool EsErrorDuplicado(const QString &mensaje)
{
    // Covers the server's English and Spanish duplicate-key messages.
    return mensaje.contains(QLatin1String("duplicate entry"), Qt::CaseInsensitive) ||
           mensaje.contains(QLatin1String("entrada duplicada"), Qt::CaseInsensitive);
}

namespace {
// Shared by Ejecutar and ZExecute: it fills fallo and filas for the caller and leaves the message
// in mensaje for that caller's own report.
bool ejecutarSinResultado(const QSqlDatabase &db, const QString &sql, const Parametros &parametros,
                          QString *fallo, int *filas, QString &mensaje)
{
    QSqlQuery q(db);
    if (!EjecutarConsulta(q, sql, parametros)) {
        mensaje = TextoError(q);
        if (fallo)
            *fallo = mensaje;
        if (filas)
            *filas = 0;
        return false;
    }
    if (fallo)
        fallo->clear();
    if (filas)
        *filas = q.numRowsAffected();
    return true;
}
} // namespace

bool Ejecutar(const QSqlDatabase &db, const QString &sql, const Parametros &parametros, bool reportar,
              QString *fallo, int *filas)
{
    QString mensaje;
    if (ejecutarSinResultado(db, sql, parametros, fallo, filas, mensaje))
        return true;
    if (reportar) {
        // A duplicate key is shown with an added sentence and without the statement. Any other
        // failure is shown with the statement text.
        if (EsErrorDuplicado(mensaje))
            MostrarError(mensaje + QLatin1String("\n\n") +
                             QStringLiteral("No se permite el ingreso de valores duplicados."),
                         QStringLiteral("Funciones"), QStringLiteral("Execute()"), false);
        else
            MostrarError(mensaje, QStringLiteral("Funciones"), QStringLiteral("MyExecute(") + sql + u')',
                         true);
    }
    return false;
}

bool ZExecute(const QSqlDatabase &db, const QString &sql, const Parametros &parametros, bool reportar,
              QString *fallo, int *filas)
{
    QString mensaje;
    if (ejecutarSinResultado(db, sql, parametros, fallo, filas, mensaje))
        return true;
    if (reportar)
        ReportarError(mensaje, QStringLiteral("Funciones"), QStringLiteral("ZExecute(") + sql + u')');
    return false;
}

QString LeerConfiguracion(const QSqlDatabase &db, const QString &seccion, const QString &clave,
                          const QString &defecto, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q,
                          QStringLiteral("SELECT valor FROM configuracion WHERE seccion = ? AND clave = ? "
                                         "ORDER BY id_configuracion LIMIT 1"),
                          {seccion, clave})) {
        if (error)
            *error = TextoError(q);
        return defecto;
    }
    if (error)
        error->clear();
    if (!q.next())
        return defecto;
    // A stored NULL gives an empty text, not the default, so only a missing row falls back.
    return q.value(0).isNull() ? QString() : q.value(0).toString();
}

bool GuardarConfiguracion(const QSqlDatabase &db, const QString &seccion, const QString &clave,
                          const QString &valor, QString *fallo)
{
    // One statement, so two stations saving at once can never create a second row for a pair. A null
    // text would be bound as NULL, which the column refuses: an empty value is stored as empty.
    return Ejecutar(db,
                    QStringLiteral("INSERT INTO configuracion (seccion, clave, valor) VALUES (?, ?, ?) "
                                   "ON DUPLICATE KEY UPDATE valor = VALUES(valor)"),
                    {seccion, clave, valor.isNull() ? QStringLiteral("") : valor}, fallo == nullptr, fallo);
}

bool RegistrarHistorial(const QString &tabla, const QString &numero, const QString &serie,
                        const QString &descripcion, qint64 sid, const QString &accion, const QSqlDatabase &db)
{
    // The row writer binds a null text as '' (the history columns are NOT NULL texts).
    const Resultado r = InsertarFila(db.isValid() ? db : ConexionDocumentos(), tabla,
                                     FilaHistorial(sid, numero, serie, descripcion, accion));
    // Cleared on success, so the session keeps only the latest history failure.
    sesion().ErrorHistorial = r.ok() ? QString() : r.mensaje;
    if (!r.ok())
        MostrarError(r.mensaje, QStringLiteral("Funciones"),
                     QStringLiteral("MyExecute(") + r.sentencia + u')', true);
    return r.ok();
}

QString EstacionHistorial()
{
    return QStringLiteral("%1 por %2").arg(NombreEquipoLocal(), UsuarioWindows());
}

namespace {
// Seconds to wait for a connection, used both by the certificate test and in the driver's options.
constexpr unsigned int kEsperaConexion = 10;

// "localhost" is this machine through the client library's socket: TLS is for a server elsewhere.
bool usaTls(const DatosConexion &d)
{
    // TLS needs all three conditions: it was asked for, no socket is set, and the host is not
    // "localhost".
    return d.tls && d.socket.isEmpty() &&
           d.servidor.trimmed().compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0;
}

// The driver cannot check the host name in the server's certificate (only its authority), so a
// connection of our own that checks both runs first; a server that fails here is never logged in to.
bool verificarCertificado(const DatosConexion &d, QString *error)
{
    // When the client library cannot be had, MariaDB fills error and the check fails.
    const ClienteMariaDB *cliente = MariaDB(error);
    if (!cliente)
        return false;
    MYSQL *m = cliente->mysql_init(nullptr);
    if (!m) {
        if (error)
            *error = QStringLiteral("No hay memoria para la conexión.");
        return false;
    }
    const QByteArray ca = QFile::encodeName(d.certificadoCA);
    const QByteArray servidor = d.servidor.trimmed().toUtf8();
    const QByteArray usuario = d.usuario.toUtf8();
    const QByteArray clave = d.clave.toUtf8();
    const unsigned int espera = kEsperaConexion;
    // TCP is forced, since TLS is only used when no socket is set.
    const unsigned int protocolo = MYSQL_PROTOCOL_TCP;
    const my_bool si = 1;
    cliente->mysql_optionsv(m, MYSQL_OPT_CONNECT_TIMEOUT, &espera);
    cliente->mysql_optionsv(m, MYSQL_OPT_PROTOCOL, &protocolo);
    cliente->mysql_optionsv(m, MYSQL_OPT_SSL_CA, ca.constData());
    cliente->mysql_optionsv(m, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &si);
    cliente->mysql_optionsv(m, MYSQL_OPT_SSL_ENFORCE, &si);
    // Port 0 lets the client library use its default port. No database is chosen, because only the
    // handshake matters here.
    const bool conectada =
        cliente->mysql_real_connect(m, servidor.constData(), usuario.constData(), clave.constData(), nullptr,
                                    d.puerto > 0 ? unsigned(d.puerto) : 0u, nullptr, 0) != nullptr;
    // The number and message are read before mysql_close frees the handle.
    const unsigned int numero = cliente->mysql_errno(m);
    const QString mensaje = QString::fromUtf8(cliente->mysql_error(m));
    cliente->mysql_close(m);
    // Any other failure (a wrong password, an unknown host) is the login's to report as it comes.
    if (conectada || numero != CR_SSL_CONNECTION_ERROR)
        return true;
    if (error)
        *error = QStringLiteral("No se pudo verificar el certificado del servidor %1: %2")
                     .arg(d.servidor.trimmed(), mensaje);
    return false;
}
} // namespace

bool OpcionesConexion(const DatosConexion &datos, QString &opciones, QString *error)
{
    // Stores the message when asked for one and yields false, so each check below can return it
    // directly.
    auto falla = [&](const QString &m) {
        if (error)
            *error = m;
        return false;
    };
    // The driver's option text is split at ";" and "=": a path holding either cannot be passed.
    auto pasable = [](const QString &ruta) { return !ruta.contains(u';') && !ruta.contains(u'='); };
    if (!pasable(datos.socket))
        return falla(QStringLiteral("Ruta de socket no válida: ") + datos.socket);
    // For example "CLIENT_FOUND_ROWS=1;MYSQL_OPT_CONNECT_TIMEOUT=10", with ";UNIX_SOCKET=..." and
    // ";SSL_CA=..." appended when they apply.
    opciones = QStringLiteral("CLIENT_FOUND_ROWS=1;MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(kEsperaConexion);
    if (!datos.socket.isEmpty())
        opciones += QStringLiteral(";UNIX_SOCKET=") + datos.socket;
    if (!usaTls(datos))
        return true;
    if (datos.certificadoCA.trimmed().isEmpty())
        return falla(QStringLiteral("La conexión cifrada con el servidor %1 necesita el certificado de la "
                                    "autoridad que firmó el del servidor (clave CertificadoCA de la sección "
                                    "Servidor del archivo de configuración).")
                         .arg(datos.servidor.trimmed()));
    if (!pasable(datos.certificadoCA))
        return falla(QStringLiteral("Ruta de certificado no válida: ") + datos.certificadoCA);
    // A missing or unreadable file is caught here with its path, before the driver is ever given
    // it.
    if (!QFileInfo(datos.certificadoCA).isReadable())
        return falla(
            QStringLiteral("No se puede leer el certificado de la autoridad:\n%1").arg(datos.certificadoCA));
    opciones += QStringLiteral(";SSL_CA=") + datos.certificadoCA;
    return true;
}

bool AbrirConexion(const QString &nombre, const DatosConexion &datos, QString *error)
{
    QString opciones;
    if (!OpcionesConexion(datos, opciones, error))
        return false;
    // The cheap checks on the options run first, then the certificate test, then the driver's
    // login.
    if (usaTls(datos) && !verificarCertificado(datos, error))
        return false;
    // An existing connection of that name is reused without opening it. Otherwise a new QMYSQL
    // connection is added under the name.
    QSqlDatabase db = QSqlDatabase::contains(nombre)
                          ? QSqlDatabase::database(nombre, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nombre);
    // Closed first so that the settings below take effect on the open that follows.
    if (db.isOpen())
        db.close();
    db.setHostName(datos.servidor);
    db.setDatabaseName(datos.base);
    db.setUserName(datos.usuario);
    db.setPassword(datos.clave);
    // -1 leaves the port to the driver.
    db.setPort(datos.puerto > 0 ? datos.puerto : -1);
    db.setConnectOptions(opciones);
    if (!db.open()) {
        if (error) {
            const QSqlError e = db.lastError();
            *error = e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText();
        }
        return false;
    }
    return true;
}

namespace {
// Open guards per connection: the first is the transaction, the others savepoints.
QHash<QString, int> &niveles()
{
    static QHash<QString, int> n;
    return n;
}

// The server's error number of the last failed commit of each connection.
QHash<QString, int> &codigosConfirmacion()
{
    static QHash<QString, int> c;
    return c;
}

QString puntoGuardado(int nivel)
{
    // Level 2 gives nbx_punto_2; each nesting depth has its own name.
    return QStringLiteral("nbx_punto_%1").arg(nivel);
}
} // namespace

Transaccion::Transaccion(const QSqlDatabase &db) : m_db(db)
{
    // An unseen connection name is inserted with level 0.
    int &nivel = niveles()[m_db.connectionName()];
    if (nivel == 0) {
        // Level 0 starts a real transaction; deeper guards take the next level's savepoint. For
        // example, an outer guard gets level 1 and an inner one runs SAVEPOINT nbx_punto_2 and
        // gets level 2.
        m_activa = m_db.transaction();
    } else {
        QSqlQuery q(m_db);
        m_activa = q.exec(QStringLiteral("SAVEPOINT ") + puntoGuardado(nivel + 1));
    }
    // If the start fails, the count stays as it was and m_nivel stays 0, so commit() returns false
    // and the destructor does nothing.
    if (m_activa)
        m_nivel = ++nivel;
}

Transaccion::~Transaccion()
{
    // A no-op after commit(), which has already cleared m_activa.
    rollback();
}

bool Transaccion::commit()
{
    if (!m_activa)
        return false;
    // The guard is marked ended and the level lowered before any SQL, so a failed commit is not
    // rolled back twice by the destructor and later guards see the right depth.
    m_activa = false;
    niveles()[m_db.connectionName()] = m_nivel - 1;
    // Clears the last stored code, so CodigoFalloConfirmacion reflects only this commit.
    codigosConfirmacion().remove(m_db.connectionName());
    QSqlQuery q(m_db);
    if (m_nivel > 1) {
        if (q.exec(QStringLiteral("RELEASE SAVEPOINT ") + puntoGuardado(m_nivel)))
            return true;
        m_error = TextoError(q);
        // The native code is text; one that is not a number becomes 0.
        codigosConfirmacion()[m_db.connectionName()] = q.lastError().nativeErrorCode().toInt();
        return false;
    }
    // After a deadlock or a lost connection the server has rolled the transaction back, and
    // anything that ran afterwards ran on its own: COMMIT would still answer OK.
    if (!q.exec(QStringLiteral("SELECT @@in_transaction")) || !q.next() || q.value(0).toInt() != 1) {
        // When the query itself worked but no transaction was open, a fixed message is used and
        // the stored code is 0.
        m_error = q.lastError().isValid()
                      ? TextoError(q)
                      : QStringLiteral("El servidor canceló la transacción antes de confirmarla");
        codigosConfirmacion()[m_db.connectionName()] =
            q.lastError().isValid() ? q.lastError().nativeErrorCode().toInt() : 0;
        // Ends whatever the server still has open on this connection.
        m_db.rollback();
        return false;
    }
    // The COMMIT itself may fail too: a cluster refuses it when another node's transaction on the
    // same rows was certified first, a lock wait may end it, the connection may go.
    if (m_db.commit())
        return true;
    const QSqlError e = m_db.lastError();
    m_error = e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText();
    codigosConfirmacion()[m_db.connectionName()] = e.nativeErrorCode().toInt();
    m_db.rollback();
    return false;
}

Resultado FalloInicio(const QSqlDatabase &db, const QString &proceso)
{
    // For a guard that failed to start: the connection's own last error gives both the message and
    // the code.
    Resultado r = Resultado::fallo(db.lastError().text(), proceso);
    r.codigo = db.lastError().nativeErrorCode().toInt();
    return r;
}

void SinBloqueoDeHuecos(const QSqlDatabase &db)
{
    // Without GLOBAL or SESSION, SET TRANSACTION applies only to the next transaction started, so
    // it is skipped while one of this program's guards is open.
    if (EnTransaccion(db))
        return;
    // Without it the save still works, with the gap locks of the default level.
    QSqlQuery q(db);
    // The result is ignored.
    q.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"));
}

int CodigoFalloConfirmacion(const QSqlDatabase &db)
{
    // 0 when no failure is stored for the connection.
    return codigosConfirmacion().value(db.connectionName());
}

Resultado FalloConfirmacion(const QSqlDatabase &db, const Transaccion &t, const QString &proceso,
                            const QString &prefijo)
{
    Resultado r = Resultado::fallo(prefijo + t.error(), proceso);
    r.codigo = CodigoFalloConfirmacion(db);
    return r;
}

bool EnTransaccion(const QSqlDatabase &db)
{
    // Sees only guards of this program; a transaction begun in some other way is not counted.
    return niveles().value(db.connectionName()) > 0;
}

void Transaccion::rollback()
{
    if (!m_activa)
        return;
    m_activa = false;
    niveles()[m_db.connectionName()] = m_nivel - 1;
    // An inner guard undoes only its own work back to its savepoint and then releases the name;
    // results are ignored. The outer guard rolls back the whole transaction.
    if (m_nivel > 1) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + puntoGuardado(m_nivel));
        q.exec(QStringLiteral("RELEASE SAVEPOINT ") + puntoGuardado(m_nivel));
        return;
    }
    m_db.rollback();
}

} // namespace nbx

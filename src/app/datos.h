#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace nbx {

// Values of a statement, bound in the order of its "?" placeholders.
using Parametros = QVariantList;

// One item of a drop-down list: the id stored and the text shown. Texts need not be unique, so
// lists keep the id beside each text.
struct ElementoLista
{
    QString id;
    QString texto;
    bool operator==(const ElementoLista &) const = default;
};
using Listado = QList<ElementoLista>;

// Identifiers come only from the program; this quotes one for MySQL.
QString CitarIdentificador(const QString &nombre);
// A table name the program made, plain ("tabla") or with its database ("base.tabla", either part
// possibly back-quoted already, as PrefijoCatalogos() gives it): each part quoted.
QString CitarNombreCalificado(const QString &nombre);
// A plain database or table name: letters, digits, "_" and "$", at most 64 characters.
bool EsIdentificadorValido(const QString &nombre);

// The catalogs database as a prefix of table names on the documents connection: the quoted
// database name and "."; empty when no catalogs database is set.
QString PrefijoCatalogos();
// A table of the scratch schema, quoted.
QString TablaTemporal(const QString &tabla);

// Prepares, binds and runs a statement. The error stays in q.lastError().
bool EjecutarConsulta(QSqlQuery &q, const QString &sql, const Parametros &parametros = {});
// Typed text for a LIKE pattern: "\\", "%" and "_" escaped, so they are found literally.
QString EscaparComodines(const QString &texto);
// "%" + escaped text + "%": the rows whose value contains the text.
QString PatronContiene(const QString &texto);
// The ESCAPE clause that goes after every LIKE whose pattern came from EscaparComodines or
// PatronContiene. Without it the server's SQL mode decides: under NO_BACKSLASH_ESCAPES a LIKE has no
// escape character at all, so "a\\_b" would look for a backslash. CHAR(92) reads the same in every mode.
inline constexpr auto kEscapeLike = " ESCAPE CHAR(92)";

// Runs a query of two columns (id, text), on the documents connection unless another is given.
// Texts spread over several lines show "·" for each line break. False with the server's message
// on failure; the items read until then stay.
bool LeerListado(const QString &sql, const Parametros &parametros, Listado &lista, QString *error = nullptr,
                 const QSqlDatabase &db = {});
// The server's own message of the last failure of a query.
QString TextoError(const QSqlQuery &q);

// First row's column as text; "count()" (any case) as column gives the number of rows. No row or
// an empty value gives the default: "0" when cero is set, else empty. Failures are shown.
QString ObtenerValor(const QString &sql, const QString &columna, const QSqlDatabase &db, bool cero,
                     const Parametros &parametros = {});
// First row's column, trimmed; empty when no row. Failures are reported.
QString ZValue(const QSqlDatabase &db, const QString &sql, const QString &columna,
               const Parametros &parametros = {});
// Whether the query returns a row; false on failure (shown).
bool ZExists(const QSqlDatabase &db, const QString &sql, const Parametros &parametros = {});

// Runs a statement without result set. On failure: fallo gets the message and, when reporting,
// a duplicate key is shown as a warning and anything else as an error. filas gets the rows
// matched (the connection reports matched rows, not only changed ones).
bool Ejecutar(const QSqlDatabase &db, const QString &sql, const Parametros &parametros = {},
              bool reportar = true, QString *fallo = nullptr, int *filas = nullptr);
// Whether a server message is a duplicate-key failure.
bool EsErrorDuplicado(const QString &mensaje);
// As Ejecutar, reporting through ReportarError.
bool ZExecute(const QSqlDatabase &db, const QString &sql, const Parametros &parametros = {},
              bool reportar = true, QString *fallo = nullptr, int *filas = nullptr);

// Office settings in table configuracion. A missing key gives the default; an empty value is empty.
// A failed read also gives the default and nothing is shown: error gets the server's message (and
// is cleared on success), so a caller that must not take a default for a stored value can tell.
QString LeerConfiguracion(const QSqlDatabase &db, const QString &seccion, const QString &clave,
                          const QString &defecto = {}, QString *error = nullptr);
// With fallo the server's message goes there instead of a box (for callers inside a transaction,
// which show it only after rolling back).
bool GuardarConfiguracion(const QSqlDatabase &db, const QString &seccion, const QString &clave,
                          const QString &valor, QString *fallo = nullptr);

// Appends a row to a document history table (facturas_historico, bl_historico, ...). The
// caller goes on either way; a failure is shown and its text kept in sesion().ErrorHistorial.
bool RegistrarHistorial(const QString &tabla, const QString &numero, const QString &serie,
                        const QString &descripcion, qint64 sid, const QString &accion,
                        const QSqlDatabase &db = {});
// The estacion of the history rows this station writes: "<computer> por <system user>".
QString EstacionHistorial();

// How to reach the server. The socket is used for a server on this machine when given.
struct DatosConexion
{
    QString servidor;
    QString base;
    QString usuario;
    QString clave;
    QString socket;
    int puerto = 0;
    // TLS to a server on another computer: the server's certificate must chain to the authority
    // in certificadoCA (a PEM file) and name the server. Never used through the socket.
    bool tls = false;
    QString certificadoCA;
};
// The driver's connect options for these data (matched rows, timeout, socket or TLS). False with a
// message when a path cannot be passed to the driver or TLS lacks its authority file.
bool OpcionesConexion(const DatosConexion &datos, QString &opciones, QString *error = nullptr);
// Opens (or reopens) the named connection with the driver's own fields; UPDATE reports matched rows.
// With TLS the server's certificate is verified (authority and host name) before the login.
bool AbrirConexion(const QString &nombre, const DatosConexion &datos, QString *error = nullptr);

// A transaction on one connection that rolls back unless commit() succeeded. Inside another
// transaction of the same connection it becomes a savepoint, so an inner guard never commits
// or ends the outer one. commit() fails when the server ended the transaction meanwhile (a
// deadlock, a lost connection): what ran after that was not part of it, so the caller must
// treat the whole save as failed.
class Transaccion
{
public:
    explicit Transaccion(const QSqlDatabase &db);
    ~Transaccion();
    Transaccion(const Transaccion &) = delete;
    Transaccion &operator=(const Transaccion &) = delete;

    bool activa() const { return m_activa; }
    bool commit();
    // The server's message when commit() failed.
    const QString &error() const { return m_error; }
    void rollback();

private:
    QSqlDatabase m_db;
    int m_nivel = 0;
    bool m_activa = false;
    QString m_error;
};

// Whether a Transaccion of this program is open on the connection: savers that write inside
// their caller's transaction refuse to run outside one.
bool EnTransaccion(const QSqlDatabase &db);

} // namespace nbx

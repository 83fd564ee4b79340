/*
 * Reads and writes user accounts and their lookup lists over one database connection, and checks
 * the fields of the user forms. AlmacenUsuarios methods signal failure by their return
 * (ResultadoUsuario::Fallo, nullopt, empty or zero) and keep the details in m_fallo through
 * anotarFallo until tomarFallo takes them. Changes that can leave no administrator, modificar and
 * desactivar, run in a transaction that commits only after counting the active administrators
 * left. Passwords are stored and compared as MD5 digests. The free functions leerOpciones and
 * FiltraImpoUsu show their errors at once instead.
 */
#include "app/usuarios.h"

#include "app/datos.h"
#include "app/errores.h"
#include "app/escritor_filas.h"
#include "app/rutinas.h"

#include <QSqlError>
#include <QSqlQuery>

namespace nbx {

namespace {
// Module name shown with the errors of the free functions.
const QString kModulo = QStringLiteral("Usuarios");

QString unirNombre(const QString &nombre, const QString &apellido1, const QString &apellido2)
{
    // Trimming removes the spaces left at the ends by empty parts, but an empty middle part leaves
    // two inside: "Ana", "", "Ruiz" gives "Ana  Ruiz".
    return (nombre + u' ' + apellido1 + u' ' + apellido2).trimmed();
}

// Reads a list of (id, text) rows; a failure is shown and gives what was read.
Listado leerOpciones(const QSqlDatabase &db, const QString &sql, const Parametros &parametros,
                     const QString &proceso)
{
    Listado r;
    QString error;
    if (!LeerListado(sql, parametros, r, &error, db))
        MostrarError(error, kModulo, proceso);
    return r;
}
} // namespace

QString TextoGenero(const QString &genero)
{
    // Any value other than "M", empty included, reads as "Femenino".
    return genero == QLatin1String("M") ? QStringLiteral("Masculino") : QStringLiteral("Femenino");
}

QString GeneroDeTexto(const QString &texto)
{
    // Empty stays empty so an unset choice stays blank; any text other than "Masculino" gives "F".
    if (texto.isEmpty())
        return {};
    return texto == QLatin1String("Masculino") ? QStringLiteral("M") : QStringLiteral("F");
}

// One message per required field that is empty or only spaces, in form order; apellido2 is
// optional, and only the email message's wording depends on the mode. An empty list means every
// field is filled.
QStringList ComprobarCamposUsuario(const DatosUsuario &d, ModoUsuario modo)
{
    QStringList r;
    auto vacio = [&r](const QString &valor, const char *mensaje) {
        if (valor.trimmed().isEmpty())
            r.append(QString::fromUtf8(mensaje));
    };
    vacio(d.usuario, "El campo usuario no puede quedar en blanco ");
    vacio(d.descripcion, "El campo Descripcion Usuario no puede quedar en blanco ");
    vacio(d.nombre, "El campo Nombre no puede quedar en blanco ");
    vacio(d.apellido1, "El campo Apellido no puede quedar en blanco ");
    vacio(d.idEstado, "El campo Estado no puede quedar en blanco ");
    vacio(d.genero, "El campo Genero no puede quedar en blanco ");
    vacio(d.idPerfil, "El campo Perfil no puede quedar en blanco ");
    vacio(d.email, modo == ModoUsuario::Nuevo ? "El campo Email no puede quedar en blanco "
                                              : "El campo EMAIL no puede quedar en blanco ");
    return r;
}

QStringList ComprobarClaveNueva(const QString &clave, const QString &confirmacion,
                                const QString &mensajeDistintas)
{
    // At most one message, with the mismatch checked first; both empty counts as matching and
    // gives the missing-password message.
    if (clave != confirmacion)
        return {mensajeDistintas};
    if (clave.isEmpty())
        return {QStringLiteral("Debe de ingresar la contraseña nueva")};
    return {};
}

// Every check runs and the messages add up: an empty new password with confirmation "x" gives two.
QStringList ComprobarCambioClave(const QString &anterior, const QString &nueva, const QString &confirmacion)
{
    QStringList r;
    if (anterior.isEmpty())
        r.append(QStringLiteral("Debe de ingresar la contraseña anterior"));
    if (nueva.isEmpty())
        r.append(QStringLiteral("Debe de ingresar la contraseña nueva"));
    if (confirmacion.isEmpty())
        r.append(QStringLiteral("Debe de ingresar la verificacion"));
    if (nueva != confirmacion)
        r.append(QStringLiteral("La contraseña no coicide con la verificacion, revise"));
    return r;
}

AlmacenUsuarios::AlmacenUsuarios(const QSqlDatabase &db) : m_db(db) {}

// The inner join leaves out users whose profile has no row in perfiles; the left join keeps users
// with an unknown state, with an empty estado. On failure the list is empty and the details are
// kept for tomarFallo.
QList<FilaUsuario> AlmacenUsuarios::listar() const
{
    QList<FilaUsuario> r;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(
            q, QStringLiteral("SELECT u.id_usuario, u.usuario, u.nombre, u.apellido1, u.apellido2, "
                              "u.descripcion, e.descripcion FROM usuarios u "
                              "JOIN perfiles p ON p.id_perfil = u.id_perfil "
                              "LEFT JOIN estado_usuario e ON e.id_estado = u.id_estado "
                              "ORDER BY u.usuario, u.id_usuario"))) {
        anotarFallo(Resultado::fallo(q, QStringLiteral("CargarUsuarios()")));
        return r;
    }
    while (q.next()) {
        FilaUsuario f;
        f.id = q.value(0).toLongLong();
        f.usuario = q.value(1).toString();
        f.nombre = unirNombre(q.value(2).toString(), q.value(3).toString(), q.value(4).toString());
        f.descripcion = q.value(5).toString();
        f.estado = q.value(6).toString();
        r.append(f);
    }
    return r;
}

// Nullopt both on a failed query, kept for tomarFallo, and when no row comes back; a user whose
// profile is missing from perfiles also reads as not found.
std::optional<DatosUsuario> AlmacenUsuarios::leer(qint64 id) const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(
            q,
            QStringLiteral("SELECT u.usuario, u.descripcion, u.nombre, u.apellido1, u.apellido2, "
                           "u.email, u.id_estado, u.genero, u.id_perfil FROM usuarios u "
                           "JOIN perfiles p ON p.id_perfil = u.id_perfil WHERE u.id_usuario = ?"),
            {id})) {
        anotarFallo(Resultado::fallo(q, QStringLiteral("MostrarUsuario()")));
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    DatosUsuario d;
    d.id = id;
    d.usuario = q.value(0).toString();
    d.descripcion = q.value(1).toString();
    d.nombre = q.value(2).toString();
    d.apellido1 = q.value(3).toString();
    d.apellido2 = q.value(4).toString();
    d.email = q.value(5).toString();
    d.idEstado = q.value(6).toString();
    d.genero = q.value(7).toString();
    d.idPerfil = q.value(8).toString();
    return d;
}

Listado AlmacenUsuarios::leerLista(const QString &sql, const QString &proceso) const
{
    Listado r;
    QString error;
    // The failure keeps the SQL text as well; the list returned is whatever LeerListado left in r.
    if (!LeerListado(sql, {}, r, &error, m_db))
        anotarFallo(Resultado::fallo(error, proceso, sql));
    return r;
}

Listado AlmacenUsuarios::estados() const
{
    return leerLista(QStringLiteral("SELECT id_estado, descripcion FROM estado_usuario ORDER BY descripcion"),
                     QStringLiteral("CargarEstados()"));
}

Listado AlmacenUsuarios::perfiles() const
{
    return leerLista(QStringLiteral("SELECT id_perfil, descripcion FROM perfiles ORDER BY descripcion"),
                     QStringLiteral("CargarPerfiles()"));
}

QString AlmacenUsuarios::valor(const QString &sql, const Parametros &parametros, const QString &proceso) const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, sql, parametros)) {
        anotarFallo(Resultado::fallo(q, proceso));
        return {};
    }
    // First column of the first row, trimmed; a missing row and a failure both give an empty
    // string, so callers look at m_fallo to tell them apart.
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

void AlmacenUsuarios::anotarFallo(const Resultado &r) const
{
    // Only the latest failure is kept; one not yet taken is overwritten.
    m_fallo = r;
}

Resultado AlmacenUsuarios::tomarFallo()
{
    // Hands over the kept failure and resets it to success, so each one is reported once.
    return std::exchange(m_fallo, Resultado::exito());
}

ResultadoUsuario AlmacenUsuarios::ejecutar(const QString &sql, const Parametros &parametros,
                                           const QString &proceso, int *filas)
{
    QSqlQuery q(m_db);
    if (!EjecutarConsulta(q, sql, parametros)) {
        anotarFallo(Resultado::fallo(q, proceso));
        return ResultadoUsuario::Fallo;
    }
    // The caller learns how many rows changed, which the update methods use to tell a missing user
    // apart.
    if (filas)
        *filas = q.numRowsAffected();
    return ResultadoUsuario::Hecho;
}

bool AlmacenUsuarios::existe(const QString &usuario) const
{
    // Zero also comes from a failed lookup, since the empty string from valor converts to 0.
    return idDe(usuario) != 0;
}

qint64 AlmacenUsuarios::idDe(const QString &usuario) const
{
    // The name is trimmed before the lookup.
    return valor(QStringLiteral("SELECT id_usuario FROM usuarios WHERE usuario = ?"), {usuario.trimmed()},
                 QStringLiteral("Usuario()"))
        .toLongLong();
}

QString AlmacenUsuarios::generoDe(qint64 id) const
{
    return valor(QStringLiteral("SELECT genero FROM usuarios WHERE id_usuario = ?"), {id},
                 QStringLiteral("Genero()"));
}

// Text fields are trimmed, the start date is today's and the password goes in as its MD5 digest;
// *id receives the new row's id through InsertarFila.
ResultadoUsuario AlmacenUsuarios::crear(const DatosUsuario &d, const QString &clave, qint64 *id)
{
    const Fila fila{{QStringLiteral("usuario"), d.usuario.trimmed()},
                    {QStringLiteral("descripcion"), d.descripcion.trimmed()},
                    {QStringLiteral("nombre"), d.nombre.trimmed()},
                    {QStringLiteral("apellido1"), d.apellido1.trimmed()},
                    {QStringLiteral("apellido2"), d.apellido2.trimmed()},
                    {QStringLiteral("id_estado"), d.idEstado},
                    {QStringLiteral("id_perfil"), d.idPerfil.toInt()},
                    {QStringLiteral("email"), d.email.trimmed()},
                    {QStringLiteral("genero"), d.genero},
                    {QStringLiteral("fecha_inicio"), Ahora().date()},
                    {QStringLiteral("clave"), DigestoMD5(clave)}};
    Resultado r = InsertarFila(m_db, QStringLiteral("usuarios"), fila, id);
    if (!r.ok()) {
        // A duplicate, recognised by error code or by message, is returned as Duplicado without
        // keeping a failure.
        if (r.codigo == kErrorClaveDuplicada || EsErrorDuplicado(r.mensaje))
            return ResultadoUsuario::Duplicado;
        r.proceso = QStringLiteral("AgregarUsuario()");
        anotarFallo(r);
        return ResultadoUsuario::Fallo;
    }
    return ResultadoUsuario::Hecho;
}

// -1 when the count cannot be read; the caller treats that as a failure.
int AlmacenUsuarios::administradoresActivos() const
{
    // A locking read sees what other sessions committed, so two administrators demoting each other
    // at once cannot both pass.
    QSqlQuery q(m_db);
    if (!EjecutarConsulta(
            q,
            QStringLiteral("SELECT COUNT(*) FROM usuarios WHERE id_estado = ? AND id_perfil = ? FOR UPDATE"),
            {QLatin1String(kEstadoActivo), kPerfilUsuarios}) ||
        !q.next()) {
        anotarFallo(Resultado::fallo(q, QStringLiteral("ContarAdministradores()")));
        return -1;
    }
    return q.value(0).toInt();
}

// Called with the transaction open after the change, so the count includes it; with none left it
// returns SinAdministrador without committing.
ResultadoUsuario AlmacenUsuarios::confirmarConAdministrador(Transaccion &t) const
{
    const int n = administradoresActivos();
    if (n < 0)
        return ResultadoUsuario::Fallo;
    if (n == 0)
        return ResultadoUsuario::SinAdministrador;
    if (!t.commit()) {
        anotarFallo(Resultado::fallo(t.error(), QStringLiteral("Commit()")));
        return ResultadoUsuario::Fallo;
    }
    return ResultadoUsuario::Hecho;
}

// The login name is not among the fields written, so it never changes here. No matching row gives
// NoEncontrado without committing.
ResultadoUsuario AlmacenUsuarios::modificar(const DatosUsuario &d)
{
    Transaccion t(m_db);
    if (!t.activa()) {
        anotarFallo(Resultado::fallo(m_db.lastError().text(), QStringLiteral("ModificarUsuario()")));
        return ResultadoUsuario::Fallo;
    }
    const Fila fila{{QStringLiteral("descripcion"), d.descripcion.trimmed()},
                    {QStringLiteral("nombre"), d.nombre.trimmed()},
                    {QStringLiteral("apellido1"), d.apellido1.trimmed()},
                    {QStringLiteral("apellido2"), d.apellido2.trimmed()},
                    {QStringLiteral("email"), d.email.trimmed()},
                    {QStringLiteral("id_estado"), d.idEstado},
                    {QStringLiteral("genero"), d.genero},
                    {QStringLiteral("id_perfil"), d.idPerfil.toInt()}};
    int filas = 0;
    Resultado r = ActualizarFila(m_db, QStringLiteral("usuarios"), fila,
                                 Fila{{QStringLiteral("id_usuario"), d.id}}, &filas);
    if (!r.ok()) {
        r.proceso = QStringLiteral("ModificarUsuario()");
        anotarFallo(r);
        return ResultadoUsuario::Fallo;
    }
    if (filas == 0)
        return ResultadoUsuario::NoEncontrado;
    return confirmarConAdministrador(t);
}

// A plain update outside any transaction and with no administrator check; no matching row gives
// NoEncontrado.
ResultadoUsuario AlmacenUsuarios::cambiarClave(qint64 id, const QString &clave)
{
    int filas = 0;
    if (ejecutar(QStringLiteral("UPDATE usuarios SET clave = ? WHERE id_usuario = ?"),
                 {DigestoMD5(clave), id}, QStringLiteral("CambiarClave()"),
                 &filas) != ResultadoUsuario::Hecho)
        return ResultadoUsuario::Fallo;
    return filas > 0 ? ResultadoUsuario::Hecho : ResultadoUsuario::NoEncontrado;
}

// Existence is checked first so that a missing user is told apart from a wrong old password.
ResultadoUsuario AlmacenUsuarios::cambiarClavePropia(qint64 id, const QString &anterior, const QString &nueva)
{
    const QString existe = valor(QStringLiteral("SELECT 1 FROM usuarios WHERE id_usuario = ?"), {id},
                                 QStringLiteral("CambiarClave()"));
    if (!m_fallo.ok())
        return ResultadoUsuario::Fallo;
    if (existe.isEmpty())
        return ResultadoUsuario::NoEncontrado;
    // The old digest is part of the condition, so a password changed meanwhile is not overwritten.
    int filas = 0;
    if (ejecutar(QStringLiteral("UPDATE usuarios SET clave = ? WHERE id_usuario = ? AND clave = ?"),
                 {DigestoMD5(nueva), id, DigestoMD5(anterior)}, QStringLiteral("CambiarClave()"),
                 &filas) != ResultadoUsuario::Hecho)
        return ResultadoUsuario::Fallo;
    // The user exists, so no row changed means the old digest did not match.
    return filas > 0 ? ResultadoUsuario::Hecho : ResultadoUsuario::ClaveIncorrecta;
}

// Example: with states "A", "B" and "I" and "A" active, "I" is chosen; without "I", "B", the
// lowest remaining id. With no other state it gives SinEstadoInactivo and changes nothing.
ResultadoUsuario AlmacenUsuarios::desactivar(qint64 id)
{
    // An existing state other than the active one, "I" when there is one, so the grid shows a name.
    const QString estado = valor(QStringLiteral("SELECT id_estado FROM estado_usuario WHERE id_estado <> ? "
                                                "ORDER BY (id_estado = 'I') DESC, id_estado LIMIT 1"),
                                 {QLatin1String(kEstadoActivo)}, QStringLiteral("DesactivarUsuario()"));
    if (!m_fallo.ok())
        return ResultadoUsuario::Fallo;
    if (estado.isEmpty())
        return ResultadoUsuario::SinEstadoInactivo;
    Transaccion t(m_db);
    if (!t.activa()) {
        anotarFallo(Resultado::fallo(m_db.lastError().text(), QStringLiteral("DesactivarUsuario()")));
        return ResultadoUsuario::Fallo;
    }
    int filas = 0;
    if (ejecutar(QStringLiteral("UPDATE usuarios SET id_estado = ? WHERE id_usuario = ?"), {estado, id},
                 QStringLiteral("DesactivarUsuario()"), &filas) != ResultadoUsuario::Hecho)
        return ResultadoUsuario::Fallo;
    if (filas == 0)
        return ResultadoUsuario::NoEncontrado;
    return confirmarConAdministrador(t);
}

// The setting opciones/FiltraImpoUsu defaults to "0"; only "1" after trimming limits the list.
// Off: every active importer; on: only the active ones linked to the session user in
// importadores_usuarios. Errors are shown at once and give an empty or partial list.
Listado FiltraImpoUsu(const QSqlDatabase &db)
{
    QString error;
    const bool filtrar = LeerConfiguracion(db, QStringLiteral("opciones"), QStringLiteral("FiltraImpoUsu"),
                                           QStringLiteral("0"), &error)
                             .trimmed() == QLatin1String("1");
    // Without the setting it is unknown whether the user is limited to some importers: none is offered.
    if (!error.isEmpty()) {
        MostrarError(error, kModulo, QStringLiteral("FiltraImpoUsu()"));
        return {};
    }
    if (!filtrar)
        return leerOpciones(db,
                            QStringLiteral("SELECT id_importador, nombre FROM importadores WHERE activo = 1 "
                                           "ORDER BY nombre, id_importador"),
                            {}, QStringLiteral("FiltraImpoUsu()"));
    return leerOpciones(
        db,
        QStringLiteral("SELECT i.id_importador, i.nombre FROM importadores i WHERE i.activo = 1 "
                       "AND EXISTS (SELECT 1 FROM importadores_usuarios iu WHERE "
                       "iu.id_importador = i.id_importador AND iu.usuario = ?) "
                       "ORDER BY i.nombre, i.id_importador"),
        {Sistema().UsuarioSesion}, QStringLiteral("FiltraImpoUsu()"));
}

} // namespace nbx

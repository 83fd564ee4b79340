#pragma once

#include "app/datos.h"
#include "app/resultado.h"
#include "app/sesion.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace nbx {

// A row of the users grid.
struct FilaUsuario
{
    qint64 id = 0;
    QString usuario;
    QString nombre; // first name and both surnames joined by blanks
    QString descripcion;
    QString estado; // description of the state; empty when the state is unknown
};

// The editable fields of a user. Empty ids mean "nothing chosen".
struct DatosUsuario
{
    qint64 id = 0;
    QString usuario;
    QString descripcion;
    QString nombre;
    QString apellido1;
    QString apellido2;
    QString email;
    QString idEstado;
    QString genero; // "M", "F" or empty
    QString idPerfil;
};

// The state a user must have to log in.
inline constexpr auto kEstadoActivo = "A";
// The profile that manages users; at least one active user keeps it.
inline constexpr qint32 kPerfilUsuarios = 1000;

// "Masculino" for "M", "Femenino" for anything else; the reverse gives "M" or "F".
QString TextoGenero(const QString &genero);
QString GeneroDeTexto(const QString &texto);

enum class ModoUsuario { Nuevo, Modificar };

// Messages for the empty fields of the users form, one per field, in the order of the form.
QStringList ComprobarCamposUsuario(const DatosUsuario &datos, ModoUsuario modo);
// Messages for a new password typed twice: differing texts give mensajeDistintas, an empty
// password (both texts empty) is refused as well.
QStringList ComprobarClaveNueva(const QString &clave, const QString &confirmacion,
                                const QString &mensajeDistintas);
// Messages for the own-password form, all of them.
QStringList ComprobarCambioClave(const QString &anterior, const QString &nueva, const QString &confirmacion);

// How a write of the user store ended. On Fallo the store keeps the failure (tomarFallo) for the
// caller to show: the store itself shows nothing.
enum class ResultadoUsuario {
    Hecho,
    NoEncontrado,
    Duplicado,
    SinAdministrador,
    ClaveIncorrecta,
    SinEstadoInactivo,
    Fallo
};

// Users, their profiles and states on one connection. Every typed value is bound.
class AlmacenUsuarios
{
public:
    explicit AlmacenUsuarios(const QSqlDatabase &db = ConexionDocumentos());

    // Users whose profile exists, by login name.
    QList<FilaUsuario> listar() const;
    // A user whose profile exists; nullopt otherwise.
    std::optional<DatosUsuario> leer(qint64 id) const;
    Listado estados() const;
    Listado perfiles() const;
    // Whether a login name is taken (the comparison follows the column's collation).
    bool existe(const QString &usuario) const;
    // id_usuario of a login name; 0 when none.
    qint64 idDe(const QString &usuario) const;
    // genero of a user; empty when none.
    QString generoDe(qint64 id) const;

    // Inserts a user created today with the digest of the password. Duplicate for a taken name.
    ResultadoUsuario crear(const DatosUsuario &datos, const QString &clave, qint64 *id = nullptr);
    // Updates every field except the login name and the password.
    ResultadoUsuario modificar(const DatosUsuario &datos);
    ResultadoUsuario cambiarClave(qint64 id, const QString &clave);
    // Changes the password only when the old one matches the stored digest.
    ResultadoUsuario cambiarClavePropia(qint64 id, const QString &anterior, const QString &nueva);
    // Gives the user a state other than the active one.
    ResultadoUsuario desactivar(qint64 id);

    // The last failure of a statement (a read that returned nothing, a write that gave Fallo),
    // cleared by taking it; Exito when there was none.
    Resultado tomarFallo();

private:
    Listado leerLista(const QString &sql, const QString &proceso) const;
    QString valor(const QString &sql, const Parametros &parametros, const QString &proceso) const;
    ResultadoUsuario ejecutar(const QString &sql, const Parametros &parametros, const QString &proceso,
                              int *filas = nullptr);
    void anotarFallo(const Resultado &r) const;

    // Active users of the managing profile, -1 on failure.
    int administradoresActivos() const;
    // Commits when an active managing user is left; otherwise the transaction rolls back.
    ResultadoUsuario confirmarConAdministrador(Transaccion &t) const;

    QSqlDatabase m_db;
    mutable Resultado m_fallo;
};

// The importers the session user may pick in the invoice and shipping-document editors, by name:
// the active ones, or, when "opciones"/"FiltraImpoUsu" is "1", only the active ones that
// importadores_usuarios assigns to the user.
Listado FiltraImpoUsu(const QSqlDatabase &db = ConexionDocumentos());

} // namespace nbx

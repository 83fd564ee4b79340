#pragma once

#include <QString>

namespace nbx {

// Paths beside the executable: RutaAplicacion, ArchivoIni, and the settings file opened into
// Ini() for the whole run.
void PrepararRutasPrograma(const QString &ejecutable);
// The executable's path without extension (X): the settings file is X + ".INI"; the log, the
// accounts file, the background picture and the layout files are named from it as well.
QString RutaBasePrograma();
// The database accounts beside the settings file: X + ".cuentas".
QString ArchivoCuentas();

// Entries of the database-account list and the sections of the accounts file behind them.
inline constexpr auto kCuentaAdministrador = "root";
inline constexpr auto kCuentaSecundaria = "norbelux";

struct CuentaBD
{
    QString usuario;
    QString clave;
};

// The section of the accounts file for a text of the account list: exactly "root" selects the
// administrator account, any other text the second account.
QString SeccionCuenta(const QString &textoLista);
// Reads one account. False with a message for the user when the file is missing, cannot be
// read, is open to other users, or lacks the account.
bool LeerCuentaBD(const QString &archivo, const QString &seccion, CuentaBD &cuenta, QString *error);

// What the login window shows when it opens.
struct DatosInicio
{
    QString servidor;
    QString datos;
    QString usuarioBD;
    QString servidorCat;
    QString datosCat;
    QString usuario;
};

// Opening of the login window: the settings file into the session record, the log path, the
// computer name and "(ninguno)" as log user.
DatosInicio AbrirInicioSesion();

// The fields of the login window at "&Conectar".
struct FormularioInicio
{
    QString servidor;
    QString datos;
    QString usuarioBD;
    QString datosCat;
    QString usuario;
    QString clave;
};

enum class ResultadoInicio { Aceptado, Rechazado, Fallo };

// Connects both connections to the documents server with the chosen database account and checks
// the user against usuarios. Shows its own messages. Only Aceptado sets the session (and writes
// the settings back); otherwise both connections are closed again.
ResultadoInicio IniciarSesion(const FormularioInicio &f);

// Module and process of the failures of the login.
inline constexpr auto kModuloInicio = "Inicio de sesión";
inline constexpr auto kProcesoInicio = "Conexión";

} // namespace nbx

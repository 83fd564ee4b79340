/*
 * Sets up the program's paths and settings file, fills the login window from that file, and
 * carries out the login. PrepararRutasPrograma must run first, because RutaBasePrograma,
 * ArchivoCuentas and AbrirInicioSesion all derive from Sistema().ArchivoIni and Ini().
 * IniciarSesion reads the database account from the accounts file, opens the documents connection
 * and then the catalogs connection, and checks the user's name and hashed password against the
 * usuarios table. Only an accepted login writes the session record, the registry and the settings
 * file. Every rejected or failed path closes both connections before it returns.
 */
#include "app/inicio_sesion.h"

#include "app/archivo_configuracion.h"
#include "app/datos.h"
#include "app/errores.h"
#include "app/prompts.h"
#include "app/registro.h"
#include "app/rutinas.h"
#include "app/sesion.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace nbx {

namespace {
// Default server for both the documents and the catalogs connection when the settings file names
// none.
const QString kServidorLocal = QStringLiteral("localhost");

QString titulo()
{
    return QLatin1String(kTituloAplicacion);
}

// Called on every rejected or failed path of IniciarSesion, whichever connections were opened by
// then, so the next attempt starts with both closed.
void cerrarConexiones()
{
    ConexionDocumentos().close();
    ConexionCatalogos().close();
}

// All login failures go through here, so they share the same module and process in the error box.
void fallo(const QString &mensaje)
{
    MostrarError(mensaje, QString::fromUtf8(kModuloInicio), QString::fromUtf8(kProcesoInicio), true);
}
} // namespace

// Example: for the executable /opt/app/nbx, RutaAplicacion becomes "/opt/app/" in native
// separators with a trailing separator, and ArchivoIni becomes "/opt/app/nbx.INI". Ini() is then
// replaced by a configuration object over that file.
void PrepararRutasPrograma(const QString &ejecutable)
{
    const QFileInfo info(ejecutable);
    Sistema().RutaAplicacion = QDir::toNativeSeparators(info.absolutePath()) + QDir::separator();
    Sistema().ArchivoIni = RutaSinExtension(info.absoluteFilePath()) + QStringLiteral(".INI");
    Ini() = ArchivoConfiguracion(Sistema().ArchivoIni);
}

QString RutaBasePrograma()
{
    // ArchivoIni always ends in ".INI", so stripping the extension gives back the executable's
    // path without extension. The result is only meaningful after PrepararRutasPrograma.
    return RutaSinExtension(Sistema().ArchivoIni);
}

QString ArchivoCuentas()
{
    return RutaBasePrograma() + QStringLiteral(".cuentas");
}

QString SeccionCuenta(const QString &textoLista)
{
    // The comparison is exact and case-sensitive: "Root", an empty text or any other entry reads
    // the secondary section.
    return textoLista == QLatin1String(kCuentaAdministrador) ? QLatin1String(kCuentaAdministrador)
                                                             : QLatin1String(kCuentaSecundaria);
}

// error may be null, so falla stores the message only when it has a place for it, and it always
// yields false. The checks run in order: the file exists, its permission bits, the file is
// readable, the Usuario key is present. cuenta is written only after all of them pass. Clave is
// read without a presence check.
bool LeerCuentaBD(const QString &archivo, const QString &seccion, CuentaBD &cuenta, QString *error)
{
    auto falla = [&](const QString &m) {
        if (error)
            *error = m;
        return false;
    };
    const QFileInfo info(archivo);
    if (!info.exists())
        return falla(QStringLiteral("No existe el archivo de cuentas de la base de datos:\n%1").arg(archivo));
    // The file holds passwords: only its owner may read or change it.
    constexpr auto kOtros =
        QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // Any group or other bit fails the check. Mode 0640 has ReadGroup set and is refused, while
    // 0600 passes.
    if (info.permissions() & kOtros)
        return falla(
            QStringLiteral("El archivo de cuentas de la base de datos puede ser leído o modificado por "
                           "otros usuarios:\n%1\nDeje el acceso sólo a su dueño (chmod 600).")
                .arg(archivo));
    const ArchivoConfiguracion cuentas(archivo);
    if (cuentas.ilegible())
        return falla(
            QStringLiteral("No se puede leer el archivo de cuentas de la base de datos:\n%1").arg(archivo));
    if (!cuentas.existe(seccion, QStringLiteral("Usuario")))
        return falla(QStringLiteral("El archivo de cuentas de la base de datos no tiene la cuenta [%1]:\n%2")
                         .arg(seccion, archivo));
    cuenta.usuario = cuentas.leer(seccion, QStringLiteral("Usuario"));
    cuenta.clave = cuentas.leer(seccion, QStringLiteral("Clave"));
    return true;
}

// Copies the servers, the database names, the expedient paths and the service URL from the
// settings file into Sistema(), each with a fallback for a missing key. It also sets the log path
// and computer name in the session and takes the last accepted user from the registry. Nothing is
// written back to the settings file here.
DatosInicio AbrirInicioSesion()
{
    udfSistema &s = Sistema();
    const ArchivoConfiguracion &ini = Ini();
    s.ServidorDatos = ini.leer(QStringLiteral("Servidor"), QStringLiteral("Servidor"), kServidorLocal);
    s.BaseDatos =
        ini.leer(QStringLiteral("Servidor"), QStringLiteral("Datos"), QStringLiteral("dae_documentos"));
    DatosInicio d;
    d.usuarioBD =
        ini.leer(QStringLiteral("Usuario_DB"), QStringLiteral("Usu_DB"), QLatin1String(kCuentaAdministrador));
    // The log sits beside the settings file: the base path plus ".log".
    s.ArchivoLog = RutaBasePrograma() + QStringLiteral(".log");
    s.RutaExpediente =
        ini.leer(QStringLiteral("Envio_EXP"), QStringLiteral("PATH_FI "),
                 QStringLiteral("C:\\Archivos de programa\\MySQL\\MySQL Server 5.0\\data\\Declaraciones\\"));
    // The default is the same folder as RutaExpediente, but with every backslash doubled.
    s.RutaExpedienteSQL =
        ini.leer(QStringLiteral("Envio_EXP"), QStringLiteral("PATH_DB "),
                 QStringLiteral(
                     "C:\\\\Archivos de programa\\\\MySQL\\\\MySQL Server 5.0\\\\data\\\\Declaraciones\\\\"));
    s.UrlServicio = ini.leer(QStringLiteral("WS_EXP"), QStringLiteral("URL_WS "),
                             QStringLiteral("http://localhost/nusoap/pruebas/Incidencias.php"));
    s.ServidorCat = ini.leer(QStringLiteral("ServidorCatalogos"), QStringLiteral("Servidor"), kServidorLocal);
    s.BaseCat = ini.leer(QStringLiteral("ServidorCatalogos"), QStringLiteral("Datos"),
                         QStringLiteral("dae_catalogos"));

    Sesion &g = sesion();
    g.ArchivoLog = s.ArchivoLog;
    g.NombreEquipo = NombreEquipoLocal();
    // Placeholder log user until a login is accepted; IniciarSesion then replaces it with the
    // session user.
    g.UsuarioLog = QStringLiteral("(ninguno)");

    d.servidor = s.ServidorDatos;
    d.datos = s.BaseDatos;
    d.servidorCat = s.ServidorCat;
    d.datosCat = s.BaseCat;
    d.usuario = LeerRegistro(titulo(), QStringLiteral("General"), QStringLiteral("Usuario"));
    return d;
}

// Checks that need no connection come first: a readable settings file, the catalogs name, and the
// account file. After them come the documents connection, the catalogs connection and finally the
// user check. CursorOcupado lives for the whole call, so the busy cursor covers every return path.
ResultadoInicio IniciarSesion(const FormularioInicio &f)
{
    const CursorOcupado ocupado;
    // Both connections always go to the same server.
    const QString servidorCat = f.servidor;

    if (Ini().ilegible()) {
        fallo(QStringLiteral("No se puede leer el archivo de configuración:\n%1").arg(Ini().ruta()));
        return ResultadoInicio::Fallo;
    }
    // The catalogs database names every catalog table in the program's statements: only a plain name.
    if (!EsIdentificadorValido(f.datosCat)) {
        fallo(
            QStringLiteral("El nombre de la base de datos de catálogos \"%1\" no es válido: use sólo letras, "
                           "números, \"_\" y \"$\", hasta 64 caracteres.")
                .arg(f.datosCat));
        return ResultadoInicio::Fallo;
    }
    CuentaBD cuenta;
    QString error;
    // Example: usuarioBD "root" reads the [root] section; any other list text reads the secondary
    // section.
    if (!LeerCuentaBD(ArchivoCuentas(), SeccionCuenta(f.usuarioBD), cuenta, &error)) {
        fallo(error);
        return ResultadoInicio::Fallo;
    }

    DatosConexion d;
    d.servidor = f.servidor;
    d.base = f.datos;
    d.usuario = cuenta.usuario;
    d.clave = cuenta.clave;
    d.socket = Ini().leer(QStringLiteral("Servidor"), QStringLiteral("Socket"));
    // Without the key, the socket is empty and the port falls back to 0.
    d.puerto = Ini().leerEntero(QStringLiteral("Servidor"), QStringLiteral("Puerto"), 0);
    // A server on another computer: TLS with the certificate checked against the office's authority.
    d.tls = Ini().leer(QStringLiteral("Servidor"), QStringLiteral("TLS")) == QLatin1String("1");
    // Only the exact text "1" turns TLS on; "true" or "yes" leave it off.
    d.certificadoCA = Ini().leer(QStringLiteral("Servidor"), QStringLiteral("CertificadoCA"));
    if (!AbrirConexion(QLatin1String(kConexionDocumentos), d, &error)) {
        cerrarConexiones();
        fallo(error);
        return ResultadoInicio::Fallo;
    }
    // Only the server and the database change, so the catalogs connection reuses the documents
    // account, socket, port, TLS setting and certificate.
    d.servidor = servidorCat;
    d.base = f.datosCat;
    if (!AbrirConexion(QLatin1String(kConexionCatalogos), d, &error)) {
        cerrarConexiones();
        fallo(error);
        return ResultadoInicio::Fallo;
    }

    const QSqlDatabase db = ConexionDocumentos();
    // The password is compared as its MD5 digest with usuarios.clave, and only users whose
    // id_estado is 'A' can match.
    const Parametros usuarioYClave{f.usuario, DigestoMD5(f.clave)};
    const QString consulta =
        QStringLiteral("SELECT id_usuario FROM usuarios WHERE id_estado = 'A' AND usuario = ? AND clave = ?");
    // A wrong user or password is a rejection, not a failure: it shows a warning box, closes the
    // connections and returns Rechazado without an error box.
    if (!ZExists(db, consulta, usuarioYClave)) {
        OpcionesMensaje o;
        o.siempreEncima = true;
        prompts().mensaje(QStringLiteral("Aviso"), QStringLiteral("Usuario/Clave no válidos"), Icono::Aviso,
                          o);
        cerrarConexiones();
        return ResultadoInicio::Rechazado;
    }

    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The same query runs again to fetch id_usuario. A failure or an empty result here is a Fallo,
    // and the error text is taken from the query before the connections close.
    if (!EjecutarConsulta(q, consulta, usuarioYClave) || !q.next()) {
        const QString m = TextoError(q);
        cerrarConexiones();
        fallo(m);
        return ResultadoInicio::Fallo;
    }
    const QVariant idUsuario = q.value(0);
    QSqlQuery p(db);
    p.setForwardOnly(true);
    if (!EjecutarConsulta(p, QStringLiteral("SELECT id_perfil FROM usuarios WHERE id_usuario = ?"),
                          {idUsuario}) ||
        !p.next()) {
        const QString m = TextoError(p);
        cerrarConexiones();
        fallo(m);
        return ResultadoInicio::Fallo;
    }
    // A NULL profile becomes an empty text, which toInt rejects, so a user without a profile fails
    // here. Example: " 3 " trims to 3 and passes, while "A1" fails.
    const QString textoPerfil = p.value(0).isNull() ? QString() : p.value(0).toString();
    bool esNumero = false;
    const qint32 perfil = textoPerfil.trimmed().toInt(&esNumero);
    if (!esNumero) {
        cerrarConexiones();
        fallo(QStringLiteral("'%1' no es un perfil de usuario válido: el perfil debe ser un número entero.")
                  .arg(textoPerfil));
        return ResultadoInicio::Fallo;
    }

    // Accepted: from here on the session is set.
    Sesion &g = sesion();
    udfSistema &s = Sistema();
    g.UsuarioActual = f.usuario;
    g.PerfilActual = perfil;
    s.ServidorDatos = f.servidor;
    s.BaseDatos = f.datos;
    s.UsuarioSesion = f.usuario;
    s.ClaveBD = cuenta.clave;
    s.Motor = QStringLiteral("mysql");
    // The registry keeps the user name, and AbrirInicioSesion reads it on the next start to
    // prefill the login window.
    GuardarRegistro(titulo(), QStringLiteral("General"), QStringLiteral("Usuario"), f.usuario);
    s.EstadoSesion = 1;
    g.UsuarioLog = s.UsuarioSesion;
    s.ServidorCat = servidorCat;
    s.BaseCat = f.datosCat;

    ArchivoConfiguracion &ini = Ini();
    // Each escribir call runs before "&& escrito", so all five writes are tried even after one
    // fails, and escrito stays true only if every write succeeded. A failed save is reported but
    // does not undo the accepted login.
    bool escrito = ini.escribir(QStringLiteral("Servidor"), QStringLiteral("Servidor"), s.ServidorDatos);
    escrito = ini.escribir(QStringLiteral("Servidor"), QStringLiteral("Datos"), s.BaseDatos) && escrito;
    escrito = ini.escribir(QStringLiteral("Usuario_DB"), QStringLiteral("Usu_DB"), f.usuarioBD) && escrito;
    escrito = ini.escribir(QStringLiteral("ServidorCatalogos"), QStringLiteral("Servidor"), s.ServidorCat) &&
              escrito;
    escrito =
        ini.escribir(QStringLiteral("ServidorCatalogos"), QStringLiteral("Datos"), s.BaseCat) && escrito;
    if (!escrito)
        MostrarError(QStringLiteral("No se pudo guardar el archivo de configuración:\n%1").arg(ini.ruta()),
                     QString::fromUtf8(kModuloInicio), QString::fromUtf8(kProcesoInicio), false);
    return ResultadoInicio::Aceptado;
}

} // namespace nbx

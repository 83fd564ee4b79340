#pragma once

#include <QList>
#include <QRect>
#include <QString>

namespace nbx {

// One line of the main menu: depth 0 is a menu of the bar, 1 an item of it, 2 an item of a
// submenu. A line followed by deeper lines is a submenu. clave names the command (empty for
// menus and submenus); grupo puts a separator before the line.
struct LineaMenu
{
    int nivel;
    const char *clave;
    const char *texto;
    const char *atajo;
    bool grupo;
};

// A button of a toolbar.
struct BotonBarra
{
    const char *clave;
    const char *texto;
    bool grupo;
};

const QList<LineaMenu> &MenuPrincipal();
const QList<BotonBarra> &BarraBotonesGrandes();
const QList<BotonBarra> &BarraListados();

// Commands the main window carries out itself; the others are wired by RegistrarComando.
namespace comando {
inline constexpr auto kUsuarios = "usuarios";
inline constexpr auto kSalir = "salir";
inline constexpr auto kCascada = "cascada";
inline constexpr auto kMosaicoHorizontal = "mosaico_horizontal";
inline constexpr auto kMosaicoVertical = "mosaico_vertical";
inline constexpr auto kOrganizarIconos = "organizar_iconos";
inline constexpr auto kAcerca = "acerca";
inline constexpr auto kInformacionExpediente = "informacion_expediente";
inline constexpr auto kRestablecerColumnas = "restablecer_columnas";
// What "Usuarios" opens: the users window for profile 1000, the password change for 1001.
inline constexpr auto kUsuariosAdministrar = "usuarios_administrar";
inline constexpr auto kCambiarClave = "cambiar_clave";
} // namespace comando

inline constexpr int kPerfilAdministrador = 1000;
inline constexpr int kPerfilOperador = 1001;

// The background picture of the client area: X + ".jpg", else the program folder + "logo.bmp";
// empty when neither exists.
QString ArchivoFondo(const QString &base, const QString &carpeta);

// Toolbar layout files: the one read at creation, the one written at exit, the reset copy.
QString ArchivoBarrasInicial(const QString &base, const QString &carpeta);
QString ArchivoBarrasSalida(const QString &base);
QString ArchivoBarrasRestaurar(const QString &base);

// A boolean of the settings file: a whole number is true unless 0; "true"/"false" in any case;
// anything else gives the default.
bool LeerBooleano(const QString &texto, bool defecto);
// "General"/"Cambio" as a number; 0 when it is not one.
double TextoTipoCambio(const QString &texto);
// First 5 digits of the lower-case MD5 of the computer name.
QString CalcularCodigoEstacion(const QString &nombreEquipo);

// Deletes X + "CNF.ini" and, when X + "CNF_restore.ini" exists, copies it in its place.
// False when the layout file could not be deleted or the copy failed.
bool RestablecerColumnasListado(const QString &base);

// Child windows tiled in rows (each as wide as the area) or in columns.
QList<QRect> MosaicoFilas(const QRect &area, int cantidad);
QList<QRect> MosaicoColumnas(const QRect &area, int cantidad);

} // namespace nbx

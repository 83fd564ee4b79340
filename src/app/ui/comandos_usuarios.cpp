/*
 * Binds three main-window command keys to the user-management, own-password and preferences
 * dialogs. Each action builds its dialog on the stack with the main window as parent and runs it
 * modally, so the dialog is destroyed when the action returns.
 */
#include "app/ui/comandos_usuarios.h"

#include "app/principal.h"
#include "app/ui/comandos.h"
#include "app/ui/frm_contrasena.h"
#include "app/ui/frm_empleados.h"
#include "app/ui/frm_preferencias.h"
#include "app/ui/ventanas.h"

#include <QMainWindow>

namespace nbx {

namespace {
const QString kTabla = QStringLiteral("usuarios");
const QString kClave = QStringLiteral("id_usuario");
const QString kTitulo = QStringLiteral("Manejo de usuarios");
} // namespace

void RegistrarComandosUsuarios()
{
    RegistrarComando(QLatin1String(comando::kUsuariosAdministrar), [] {
        // Both user dialogs get the same table, key column and title.
        TfrmEmpleados ventana(kTabla, kClave, kTitulo, VentanaPrincipal());
        ventana.exec();
    });
    RegistrarComando(QLatin1String(comando::kCambiarClave), [] {
        TfrmContrasena ventana(kTabla, kClave, kTitulo, VentanaPrincipal());
        ventana.exec();
    });
    RegistrarComando(QStringLiteral("preferencias"), [] {
        TfrmPreferencias ventana(VentanaPrincipal());
        ventana.exec();
    });
}

} // namespace nbx

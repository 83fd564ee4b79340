#include "app/ui/comandos.h"
#include "app/ui/comandos_usuarios.h"

namespace nbx {

void RegistrarComandosPrograma()
{
    // One call per subsystem that wires commands of the main window, for example
    // RegistrarComandosListas(); keys are those of MenuPrincipal() and the toolbars.
    RegistrarComandosUsuarios();
}

} // namespace nbx

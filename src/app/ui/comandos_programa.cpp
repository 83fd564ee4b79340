#include "app/ui/comandos.h"

#include "app/ui/comandos_reportes.h"
#include "app/ui/comandos_usuarios.h"
#include "catalog/ui/comandos_catalogo.h"
#include "lists/ui/comandos_listas.h"
#include "shipping/ui/comandos_embarque.h"

namespace nbx {

void RegistrarComandosPrograma()
{
    // One call per subsystem that wires commands of the main window, for example
    // RegistrarComandosListas(); keys are those of MenuPrincipal() and the toolbars.
    RegistrarComandosUsuarios();
    RegistrarComandosEmbarque();
    RegistrarComandosListas();
    RegistrarComandosCatalogo();
    RegistrarComandosReportes();
}

} // namespace nbx

#include "app/ui/comandos.h"
#include "catalog/ui/comandos_catalogo.h"
#include "lists/ui/comandos_listas.h"

namespace nbx {

void RegistrarComandosPrograma()
{
    // One call per subsystem that wires commands of the main window, for example
    // RegistrarComandosListas(); keys are those of MenuPrincipal() and the toolbars.
    RegistrarComandosListas();
    RegistrarComandosCatalogo();
}

} // namespace nbx

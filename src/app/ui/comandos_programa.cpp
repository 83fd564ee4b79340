#include "app/ui/comandos.h"

#include "app/ui/comandos_reportes.h"

namespace nbx {

void RegistrarComandosPrograma()
{
    // One call per subsystem that wires commands of the main window, for example
    // RegistrarComandosListas(); keys are those of MenuPrincipal() and the toolbars.
    RegistrarComandosReportes();
}

} // namespace nbx

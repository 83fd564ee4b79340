#include "items/ui/comandos_items.h"

#include "items/ui/ventanas_descripciones.h"

namespace nbx {

void RegistrarComandosItems()
{
    RegistrarVentanasDescripciones();
}

} // namespace nbx

#include "comandos_programa.h"

#include "app/ui/comandos_usuarios.h"
#include "catalog/ui/comandos_catalogo.h"
#include "invoices/ui/comandos_facturas.h"
#include "items/ui/comandos_items.h"
#include "lists/ui/comandos_listas.h"
#include "lists/ui/comandos_reportes.h"
#include "shipping/ui/comandos_embarque.h"

namespace nbx {

void RegistrarComandosPrograma()
{
    // Lower rooms first: a higher one may replace what a lower one registered.
    RegistrarComandosUsuarios();
    RegistrarComandosCatalogo();
    RegistrarComandosListas();
    RegistrarComandosReportes();
    RegistrarComandosEmbarque();
    RegistrarComandosFacturas();
    RegistrarComandosItems();
}

} // namespace nbx

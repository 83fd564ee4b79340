/*
 * Registers three item dialogs under their ventana_item keys, then the description windows. Each
 * launcher builds a modal dialog on the context's parent and runs Iniciar. It shows the dialog
 * only if Iniciar succeeded, and returns true only when the dialog was accepted.
 */
#include "items/ui/comandos_items.h"

#include "catalog/ui/ventanas_item.h"
#include "items/ui/frm_composicion.h"
#include "items/ui/frm_docs_item.h"
#include "items/ui/frm_lista_adicionales_datos.h"
#include "items/ui/ventanas_descripciones.h"

namespace nbx {

void RegistrarComandosItems()
{
    RegistrarVentanaItem(QLatin1String(ventana_item::DocumentosSoporte), [](const ContextoItem &c) {
        TfrmDocsItem v(c.padre);
        // If Iniciar fails, the short-circuit skips exec and the launcher returns false.
        return v.Iniciar(c) && v.exec() == QDialog::Accepted;
    });
    RegistrarVentanaItem(QLatin1String(ventana_item::SeriesAdicionales), [](const ContextoItem &c) {
        TfrmListaAdicionalesDatos v(c.padre);
        return v.Iniciar(c) && v.exec() == QDialog::Accepted;
    });
    RegistrarVentanaItem(QLatin1String(ventana_item::Composicion), [](const ContextoItem &c) {
        TfrmComposicion v(c.padre);
        return v.Iniciar(c) && v.exec() == QDialog::Accepted;
    });
    // The description windows are registered by their own routine, after these three.
    RegistrarVentanasDescripciones();
}

} // namespace nbx

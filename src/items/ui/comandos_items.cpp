#include "items/ui/comandos_items.h"

#include "catalog/ui/ventanas_item.h"
#include "items/ui/frm_panelpro.h"

namespace nbx {

void RegistrarComandosItems()
{
    RegistrarVentanaItem(QLatin1String(ventana_item::ProrrateoOtros), [](const ContextoItem &c) {
        Tfrmpanelpro v(c.db, c.tabla, c.extra.value(QLatin1String(extra_item::Base)).toDouble(),
                       c.extra.value(QLatin1String(extra_item::TipoBase)).toInt(), c.padre);
        return v.Iniciar() && v.exec() == QDialog::Accepted;
    });
}

} // namespace nbx

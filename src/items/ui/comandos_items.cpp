#include "items/ui/comandos_items.h"

#include "catalog/ui/ventanas_item.h"
#include "items/ui/frm_composicion.h"
#include "items/ui/frm_docs_item.h"
#include "items/ui/frm_lista.h"
#include "items/ui/frm_lista_adicionales_datos.h"
#include "items/ui/frm_lista_unidades.h"
#include "items/ui/frm_panelpro.h"
#include "items/ui/ventanas_descripciones.h"

namespace nbx {

namespace {
template <class Ventana> bool abrirVentana(const ContextoItem &c)
{
    Ventana v(c);
    return v.Iniciar() && v.exec() == QDialog::Accepted;
}
} // namespace

void RegistrarComandosItems()
{
    RegistrarVentanaItem(QLatin1String(ventana_item::DocumentosSoporte), [](const ContextoItem &c) {
        TfrmDocsItem v(c.padre);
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
    RegistrarVentanasDescripciones();
    RegistrarVentanaItem(QLatin1String(ventana_item::Aeronaves), abrirVentana<TfrmListaAeros>);
    RegistrarVentanaItem(QLatin1String(ventana_item::Maquinaria), abrirVentana<TfrmListaMaq>);
    RegistrarVentanaItem(QLatin1String(ventana_item::Embarcaciones), abrirVentana<TfrmListaEmbarcaciones>);
    RegistrarVentanaItem(QLatin1String(ventana_item::Vehiculos), abrirVentana<TfrmLista>);
    RegistrarVentanaItem(QLatin1String(ventana_item::ProrrateoOtros), [](const ContextoItem &c) {
        Tfrmpanelpro v(c.db, c.tabla, c.extra.value(QLatin1String(extra_item::Base)).toDouble(),
                       c.extra.value(QLatin1String(extra_item::TipoBase)).toInt(), c.padre);
        return v.Iniciar() && v.exec() == QDialog::Accepted;
    });
}

} // namespace nbx

/*
 * Registers four description dialogs as item windows and supplies helpers shared by the
 * characteristics and commercial-name dialogs. Each registered function builds its dialog from the
 * ContextoItem, runs Iniciar and only then shows it modally, returning true only when the dialog
 * was accepted; a failed Iniciar skips the dialog. Values beyond the context's common fields
 * travel in c.extra under extra_item keys and are read as text through Extra.
 */
#include "items/ui/ventanas_descripciones.h"

#include "catalog/descripciones_minimas.h"
#include "items/ui/frm_caracteristicas_dva.h"
#include "items/ui/frm_comercial_item_dva.h"
#include "items/ui/frm_items_descripcion.h"
#include "items/ui/frm_manejo_descripciones.h"

#include <QComboBox>
#include <QLineEdit>

namespace nbx {

namespace {

QString Extra(const ContextoItem &c, const char *clave)
{
    // A missing key yields an empty string.
    return c.extra.value(QLatin1String(clave)).toString();
}

TablasMinimas TablasDeContexto(const ContextoItem &c)
{
    return {Extra(c, extra_item::TablaNombreComercial), Extra(c, extra_item::TablaCaracteristicas)};
}

} // namespace

DestinoMinimas DestinoDeContexto(const ContextoItem &c, bool caracteristicas)
{
    DestinoMinimas d;
    d.db = c.db;
    d.tabla = c.tabla;
    d.caracteristicas = caracteristicas;
    const QString origen = Extra(c, extra_item::Origen);
    // Without an origin, a product key says the rows are a product's.
    d.producto = origen == QLatin1String(extra_item::OrigenProducto) ||
                 (origen.isEmpty() && c.extra.contains(QLatin1String(extra_item::Codigo)));
    d.orden = c.idLinea;
    d.codigo = Extra(c, extra_item::Codigo);
    // A missing id converts to 0.
    d.idProveedor = c.extra.value(QLatin1String(extra_item::IdProveedor)).toLongLong();
    d.idImportador = c.extra.value(QLatin1String(extra_item::IdImportador)).toLongLong();
    return d;
}

void RegistrarVentanasDescripciones()
{
    RegistrarVentanaItem(QLatin1String(ventana_item::Caracteristicas), [](const ContextoItem &c) {
        TfrmCaracteristicasDVA v(DestinoDeContexto(c, true), c.partida, c.soloLectura, c.padre);
        // The && makes Iniciar run first; when it fails, exec is never called.
        return v.Iniciar() && v.exec() == QDialog::Accepted;
    });
    RegistrarVentanaItem(QLatin1String(ventana_item::NombreComercial), [](const ContextoItem &c) {
        TfrmComercialItemDVA v(DestinoDeContexto(c, false), c.partida, c.soloLectura, c.padre);
        return v.Iniciar() && v.exec() == QDialog::Accepted;
    });
    RegistrarVentanaItem(QLatin1String(ventana_item::CopiaDescripciones), [](const ContextoItem &c) {
        // The source line for the copy: its id, tariff heading, and the description and
        // characteristics texts from extra.
        const LineaDescripcion origen{c.idLinea, c.partida, Extra(c, extra_item::Descripcion),
                                      Extra(c, extra_item::Caracteristicas)};
        TfrmManejoDescripciones v(c.db, TablasDeContexto(c), c.tabla, origen, c.soloLectura, c.padre);
        return v.Iniciar() && v.exec() == QDialog::Accepted;
    });
    RegistrarVentanaItem(QLatin1String(ventana_item::LineasDescripciones), [](const ContextoItem &c) {
        TfrmItemsDescripcion v(c.db, TablasDeContexto(c), c.tabla, c.soloLectura, c.padre);
        return v.Iniciar() && v.exec() == QDialog::Accepted;
    });
}

void LlenarCajaValores(QComboBox *caja, const QList<ValorCatalogo> &valores)
{
    // Signals stay blocked through the filling and the final setCurrentIndex(-1), so no change is
    // announced for any intermediate state.
    caja->blockSignals(true);
    caja->clear();
    for (const ValorCatalogo &v : valores)
        caja->addItem(v.texto(), v.codigo);
    caja->setCurrentIndex(-1);
    caja->blockSignals(false);
}

void AjustarTextoLibre(const QComboBox *caja, const QList<ValorCatalogo> &valores, QLineEdit *texto,
                       bool soloLectura)
{
    const int i = caja->currentIndex();
    // The box position indexes valores directly, as LlenarCajaValores adds them in the same order;
    // no selection or an out-of-range index counts as not coded.
    const bool codificado = i >= 0 && i < valores.size() && valores.at(i).tipo == u"C";
    if (codificado)
        texto->clear();
    // A non-coded value enables the text unless the window is read-only.
    texto->setEnabled(!codificado && !soloLectura);
}

} // namespace nbx

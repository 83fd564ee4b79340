/*
 * Registers the invoice commands with the application's command and list registries, and prints an
 * invoice. The "nueva_factura" command and the record window of the "facturas" list both open the
 * editor through AbrirFactura. The list's "imprimir" entry goes through ImprimirFactura, which
 * asks for the quetzal rate, builds the report and hands it to the viewer. Registering the invoice
 * commands also registers the shipping-document requirement command.
 */
#include "invoices/ui/comandos_facturas.h"

#include "app/ui/comandos.h"
#include "app/ui/frm_reporte.h"
#include "app/ui/ventanas.h"
#include "catalog/ui/frm_catalogo.h"
#include "catalog/ui/registro_listados.h"
#include "invoices/reporte_factura.h"
#include "invoices/ui/comandos_requerimiento.h"
#include "invoices/ui/frm_factura.h"

namespace nbx {

TfrmReporte *ImprimirFactura(qint64 idFactura)
{
    const std::optional<double> tasa = PedirTasaGTQ();
    // A cancelled rate prompt ends here, before any report is built.
    if (!tasa)
        return nullptr;
    const std::optional<Reporte> reporte = ReporteFactura(idFactura, *tasa);
    // When no report could be built, null is returned as well, so the caller can tell that nothing
    // was shown.
    return reporte ? MostrarReporte(*reporte) : nullptr;
}

void RegistrarComandosFacturas()
{
    RegistrarComando(QStringLiteral("nueva_factura"), [] { AbrirFactura(VentanaPrincipal(), true, 0); });
    // The editor is the record window of the invoice list.
    RegistrarVentanaRegistro(QStringLiteral("facturas"), [](const PeticionRegistro &p) {
        // A new record opens with id 0; otherwise the list's key is trimmed and read as the id,
        // and a key that is not a number also becomes 0.
        const std::optional<qint64> id =
            AbrirFactura(p.lista, p.nuevo, p.nuevo ? 0 : p.clave.trimmed().toLongLong());
        // The saved id goes back to the list as text; nothing goes back when the editor closed
        // without saving.
        return id ? std::optional<QString>(QString::number(*id)) : std::nullopt;
    });
    RegistrarComandoListado(QStringLiteral("#facturas"), QStringLiteral("imprimir"),
                            [](TfrmCatalogo &, const QString &clave) {
                                ImprimirFactura(clave.trimmed().toLongLong());
                                return false;
                            });
    RegistrarComandosRequerimiento();
}

} // namespace nbx

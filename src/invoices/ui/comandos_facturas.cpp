#include "invoices/ui/comandos_facturas.h"

#include "app/ui/frm_reporte.h"
#include "catalog/ui/registro_listados.h"
#include "invoices/reporte_factura.h"
#include "invoices/ui/comandos_requerimiento.h"

namespace nbx {

TfrmReporte *ImprimirFactura(qint64 idFactura)
{
    const std::optional<double> tasa = PedirTasaGTQ();
    if (!tasa)
        return nullptr;
    const std::optional<Reporte> reporte = ReporteFactura(idFactura, *tasa);
    return reporte ? MostrarReporte(*reporte) : nullptr;
}

void RegistrarComandosFacturas()
{
    RegistrarComandoListado(QStringLiteral("#facturas"), QStringLiteral("imprimir"),
                            [](TfrmCatalogo &, const QString &clave) {
                                ImprimirFactura(clave.trimmed().toLongLong());
                                return false;
                            });
    RegistrarComandosRequerimiento();
}

} // namespace nbx

/*
 * Stored-details window fixed to the invoice kind of document; only its object name is set here.
 */
#include "app/ui/frm_consulta_detalle_bitacora_factura.h"

namespace nbx {

TfrmConsultaDetalleBitacoraFactura::TfrmConsultaDetalleBitacoraFactura(QWidget *parent)
    : TfrmConsultaDetalleBitacora(DocumentoBitacora::Factura, parent)
{
    setObjectName(QStringLiteral("frmConsultaDetalleBitacoraFactura"));
}

} // namespace nbx

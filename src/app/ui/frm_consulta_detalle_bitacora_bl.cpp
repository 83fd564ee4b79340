/*
 * Stored-details window fixed to the shipping-document kind; only its object name is set here.
 */
#include "app/ui/frm_consulta_detalle_bitacora_bl.h"

namespace nbx {

TfrmConsultaDetalleBitacoraBL::TfrmConsultaDetalleBitacoraBL(QWidget *parent)
    : TfrmConsultaDetalleBitacora(DocumentoBitacora::Conocimiento, parent)
{
    setObjectName(QStringLiteral("frmConsultaDetalleBitacoraBL"));
}

} // namespace nbx

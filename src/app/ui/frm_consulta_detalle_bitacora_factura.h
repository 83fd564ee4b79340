#pragma once

#include "app/ui/frm_consulta_detalle_bitacora.h"

namespace nbx {

// The stored details of an invoice (`factura_bitacora_detalles`).
class TfrmConsultaDetalleBitacoraFactura : public TfrmConsultaDetalleBitacora
{
    Q_OBJECT
public:
    explicit TfrmConsultaDetalleBitacoraFactura(QWidget *parent = nullptr);
};

} // namespace nbx

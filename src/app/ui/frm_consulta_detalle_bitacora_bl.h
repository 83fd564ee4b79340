#pragma once

#include "app/ui/frm_consulta_detalle_bitacora.h"

namespace nbx {

// The stored details of a shipping document (`bl_bitacora_detalles`).
class TfrmConsultaDetalleBitacoraBL : public TfrmConsultaDetalleBitacora
{
    Q_OBJECT
public:
    explicit TfrmConsultaDetalleBitacoraBL(QWidget *parent = nullptr);
};

} // namespace nbx

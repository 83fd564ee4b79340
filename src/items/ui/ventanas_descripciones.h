#pragma once

#include "catalog/ui/ventanas_item.h"
#include "items/filas_minimas.h"

namespace nbx {

// Registers the characteristics, commercial-name, copy and line-list windows as item windows.
void RegistrarVentanasDescripciones();

// The rows a characteristics or commercial-name window edits, from what its opener gave.
DestinoMinimas DestinoDeContexto(const ContextoItem &contexto, bool caracteristicas);

} // namespace nbx

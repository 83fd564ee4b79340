#pragma once

#include "catalog/configuracion_listado.h"

namespace nbx {

// The catalogues the main window lists in the list window.
ConfiguracionListado ConfiguracionProductos();
// partida_importador or partida_proveedor.
ConfiguracionListado ConfiguracionPartidas(bool porImportador);
ConfiguracionListado ConfiguracionImportacionDatos();
ConfiguracionListado ConfiguracionExpedientes();

} // namespace nbx

#pragma once

#include "catalog/configuracion_listado.h"

namespace nbx {

// The catalogues the main window lists in the list window.
// The products list carries the supplier and importer ids in hidden columns: with the code they
// are the product's key.
inline constexpr int kColumnaIdProveedorProducto = 6;
inline constexpr int kColumnaIdImportadorProducto = 7;
ConfiguracionListado ConfiguracionProductos();
// The tariff lines per importer (supplier) list: code, owner id (hidden), owner name,
// description and the row's id (hidden).
inline constexpr int kColumnaIdPartida = 4;
// partida_importador or partida_proveedor.
ConfiguracionListado ConfiguracionPartidas(bool porImportador);
ConfiguracionListado ConfiguracionImportacionDatos();
ConfiguracionListado ConfiguracionExpedientes();

} // namespace nbx

#pragma once

namespace nbx {

// The catalogues of the main window listed in the list window: products, tariff lines per
// importer and per supplier, text-import formats and the digital-file register; the record
// windows of products and of tariff lines per importer and per supplier.
void RegistrarComandosCatalogo();

} // namespace nbx

#pragma once

namespace nbx {

// The catalogues of the main window listed in the list window: products, tariff lines per
// importer and per supplier, text-import formats and the digital-file register.
void RegistrarComandosCatalogo();

} // namespace nbx

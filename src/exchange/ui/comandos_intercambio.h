#pragma once

namespace nbx {

// The record window of the import-format list ("aforo_archivos"): the text-file format window.
void RegistrarComandosIntercambio();

} // namespace nbx

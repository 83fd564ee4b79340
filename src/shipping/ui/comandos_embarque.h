#pragma once

namespace nbx {

// Commands of the main window that open shipping-document windows.
void RegistrarComandosEmbarque();

} // namespace nbx

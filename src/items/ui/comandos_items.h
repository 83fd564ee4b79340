#pragma once

namespace nbx {

// The item windows of this room under their keys of catalog/ui/ventanas_item.h.
void RegistrarComandosItems();

} // namespace nbx

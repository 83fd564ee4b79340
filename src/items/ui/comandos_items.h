#pragma once

namespace nbx {

// The item windows of this room under their keys of catalog/ui/ventanas_item.h: the unit lists
// of aircraft, machinery and vessels, the vehicle list of a line and the spreading of other
// expenses.
void RegistrarComandosItems();

} // namespace nbx

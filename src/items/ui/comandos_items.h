#pragma once

namespace nbx {

// The item windows of this room under their keys of catalog/ui/ventanas_item.h: the supporting
// documents of an invoice's lines, the additional series and the composition of a line, the
// minimum descriptions (characteristics, commercial name, their copy and the lines that carry
// them), the unit lists of aircraft, machinery and vessels, the vehicle list of a line and the
// spreading of other expenses.
void RegistrarComandosItems();

} // namespace nbx

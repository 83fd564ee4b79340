#pragma once

namespace nbx {

// The item windows of this room under their keys of catalog/ui/ventanas_item.h: the supporting
// documents of an invoice's lines, the additional series and the composition of a line, and the
// minimum descriptions (characteristics, commercial name, their copy and the lines that carry them).
void RegistrarComandosItems();

} // namespace nbx

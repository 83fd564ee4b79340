#pragma once

namespace nbx {

// Registers the commands, list commands and record windows of every subsystem. Each subsystem
// wires its own from its ui/comandos_<subsystem>.cpp; this only composes them.
void RegistrarComandosPrograma();

} // namespace nbx

#pragma once

namespace nbx {

// Main-window commands of the users and preferences windows: the two that "Usuarios" dispatches by
// profile (user management, own password) and "&Configuración" ▸ "&Preferencias...".
void RegistrarComandosUsuarios();

} // namespace nbx

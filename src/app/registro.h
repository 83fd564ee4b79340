#pragma once

#include <QString>

namespace nbx {

// Per-user store: values addressed by application title, section and name.
QString LeerRegistro(const QString &titulo, const QString &seccion, const QString &nombre,
                     const QString &defecto = {});
void GuardarRegistro(const QString &titulo, const QString &seccion, const QString &nombre,
                     const QString &valor);

} // namespace nbx

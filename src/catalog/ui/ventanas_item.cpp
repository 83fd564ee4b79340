/*
 * Process-wide map from item-window key to opener, with keys compared exactly as given (no case
 * folding). Registering a key that already exists replaces its opener.
 */
#include "catalog/ui/ventanas_item.h"

#include <QHash>

namespace nbx {

namespace {
QHash<QString, AbridorVentanaItem> &ventanas()
{
    static QHash<QString, AbridorVentanaItem> v;
    return v;
}
} // namespace

void RegistrarVentanaItem(const QString &clave, AbridorVentanaItem abrir)
{
    ventanas().insert(clave, std::move(abrir));
}

void QuitarVentanaItem(const QString &clave)
{
    ventanas().remove(clave);
}

bool VentanaItemDisponible(const QString &clave)
{
    return ventanas().contains(clave);
}

// Returns nullopt only for an unknown key; otherwise it returns the opener's own true or false.
std::optional<bool> AbrirVentanaItem(const QString &clave, const ContextoItem &contexto)
{
    const auto it = ventanas().constFind(clave);
    if (it == ventanas().constEnd())
        return std::nullopt;
    // A copy: the window may change the registry while it runs.
    const AbridorVentanaItem abrir = it.value();
    return abrir(contexto);
}

} // namespace nbx

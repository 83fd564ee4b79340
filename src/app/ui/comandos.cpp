/*
 * Keeps main-window command actions in one static hash keyed by command. It announces each change
 * through the AvisoComandos singleton so menus and buttons can follow.
 */
#include "app/ui/comandos.h"

#include <QHash>

namespace nbx {

namespace {
QHash<QString, AccionComando> &registro()
{
    static QHash<QString, AccionComando> r;
    return r;
}
} // namespace

AvisoComandos &AvisoComandos::instancia()
{
    static AvisoComandos a;
    return a;
}

void RegistrarComando(const QString &clave, AccionComando accion)
{
    // An empty action counts as removal of the key.
    if (!accion) {
        QuitarComando(clave);
        return;
    }
    // Replaces any earlier action of the key; the signal fires even when the key already had one.
    registro().insert(clave, std::move(accion));
    emit AvisoComandos::instancia().cambiado(clave);
}

void QuitarComando(const QString &clave)
{
    // Signals only when a key was actually removed.
    if (registro().remove(clave) > 0)
        emit AvisoComandos::instancia().cambiado(clave);
}

bool ComandoRegistrado(const QString &clave)
{
    return registro().contains(clave);
}

bool EjecutarComando(const QString &clave)
{
    const auto it = registro().constFind(clave);
    if (it == registro().constEnd())
        return false;
    // A copy: the action may register or remove commands while it runs.
    const AccionComando accion = it.value();
    accion();
    return true;
}

} // namespace nbx

#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace nbx {

// Commands of the main window by a stable key (the keys of MenuPrincipal() and the toolbars).
// A window that exists registers what its command does; the main window enables every menu
// item and button of that key and calls the action when one is chosen. Keys without an action
// stay disabled.
using AccionComando = std::function<void()>;

void RegistrarComando(const QString &clave, AccionComando accion);
void QuitarComando(const QString &clave);
bool ComandoRegistrado(const QString &clave);
// Runs the action of the key; false when none is registered.
bool EjecutarComando(const QString &clave);

// Tells the open main window when a key gains or loses its action.
class AvisoComandos : public QObject
{
    Q_OBJECT
public:
    static AvisoComandos &instancia();
signals:
    void cambiado(const QString &clave);
};

} // namespace nbx

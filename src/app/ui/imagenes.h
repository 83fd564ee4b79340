#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace nbx {

// The pictures of the program, drawn so they stay sharp at any size.

// The application's logo (square).
QPixmap LogoAplicacion(int lado);
// The logo of one size drawn ahead on another thread: the window thread announces the size, the other
// thread draws it, and the next LogoAplicacion of that size waits for that drawing instead of making
// its own. Nothing is drawn ahead when no size was announced.
void AnunciarLogoAdelantado(int lado);
void DibujarLogoAdelantado();
// The icon of the windows of the program.
QIcon IconoAplicacion();
// The picture of a command of the toolbars by its key; a plain document for unknown keys.
QIcon IconoComando(const QString &clave);

// Images of the status bar: 0 application, 1 server, 2 database, 3 user, 4 busy.
QPixmap ImagenEstado(int indice, int lado = 16);

} // namespace nbx

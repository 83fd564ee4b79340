#pragma once

#include "catalog/configuracion_listado.h"

#include <QString>

namespace nbx {

class TfrmCatalogo;

// Opens a list window in the main window's area, sized to its client area (or as a window of
// its own when there is no main window), unless the window with the same help keyword is open:
// that one is brought to the front instead. When the list cannot be loaded the window is
// released and the warning mensajeFallo is shown with the main window's caption. Returns the
// list window shown, or null.
TfrmCatalogo *AbrirListado(const ConfiguracionListado &configuracion, const QString &mensajeFallo);

// "No fue posible cargar la ventana para [" + tabla + "]".
QString MensajeFalloListado(const QString &tabla);

// The open list window with this help keyword ("#bl"); null when none.
TfrmCatalogo *ListadoAbierto(const QString &palabraAyuda);

} // namespace nbx

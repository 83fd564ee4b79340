#pragma once

#include <QtGlobal>

namespace nbx {

// Asks for an import format of the given kind (aforo_archivos.tipo) in the list chooser; the
// chosen id_archivo, 0 when nothing was chosen.
qint32 ElegirFormatoImportacion(int tipo);

} // namespace nbx

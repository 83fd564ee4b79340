/*
 * Lets the user pick one import format of a given kind from a list read from aforo_archivos and
 * turns the chosen text into its id.
 */
#include "app/elegir_formato.h"

#include "app/prompts.h"

namespace nbx {

qint32 ElegirFormatoImportacion(int tipo)
{
    EleccionLista e;
    e.titulo = QStringLiteral("Formato de archivo a importar");
    e.sql = QStringLiteral(
        "SELECT id_archivo, descripcion FROM aforo_archivos WHERE tipo = ? ORDER BY descripcion");
    e.parametros = {tipo};
    e.campos = QStringLiteral("id_archivo,descripcion");
    e.columnas = QStringLiteral("Registro,Descripción");
    e.columnaRetorno = -1;
    e.casillas = false;
    e.botonesTodos = false;
    e.seleccionMultiple = false;
    bool ok = false;
    // An answer that does not parse as an integer after trimming, an empty one included, comes
    // back as 0.
    const qint32 id = prompts().elegirDeLista(e).trimmed().toInt(&ok);
    return ok ? id : 0;
}

} // namespace nbx

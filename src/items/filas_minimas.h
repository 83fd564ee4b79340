#pragma once

#include "app/resultado.h"
#include "catalog/descripciones_minimas.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace nbx {

// The scratch rows an item window of minimum descriptions edits: the rows of one invoice line
// (by orden) in the editor's copy of facturas_item_nombre_comercial or
// facturas_item_caracteristicas, or all rows of the product window's copy of
// productos_descripciones_minimas or productos_caracteristicas (written with the product's key).
struct DestinoMinimas
{
    QSqlDatabase db;
    QString tabla; // "base.tabla" as the opener made it
    bool caracteristicas = false;
    bool producto = false;
    qint64 orden = 0; // invoice side: the line key
    // Product side: the product's key.
    QString codigo;
    qint64 idProveedor = 0;
    qint64 idImportador = 0;
};

// The rows of the item, characteristics in id_caracteristicas order; a commercial name gives at
// most its first row.
Resultado LeerFilasMinimas(const DestinoMinimas &destino, QList<FilaMinima> &filas);

// Replaces the item's rows with these (characteristics numbered as given) as one unit: nothing
// changes unless every statement ran.
Resultado ReemplazarFilasMinimas(const DestinoMinimas &destino, const QList<FilaMinima> &filas);

// The widths (characters) of the columns that take a value description and a free text, read from
// the scratch table itself.
struct AnchosMinimas
{
    int descripcion = 0;
    int texto = 0;
};
Resultado LeerAnchosMinimas(const DestinoMinimas &destino, AnchosMinimas &anchos);
// The refusal for a row whose texts do not fit the columns; empty when they fit.
QString ExcesoAncho(const FilaMinima &fila, const AnchosMinimas &anchos);

} // namespace nbx

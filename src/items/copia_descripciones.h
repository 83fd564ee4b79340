#pragma once

#include "app/resultado.h"
#include "catalog/descripciones_minimas.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace nbx {

// What the copy window copies from the chosen line to the ticked ones. The description and
// characteristics texts are replaced only together with their rows.
struct OpcionesCopia
{
    bool copiarDescripciones = true;      // the commercial-name row
    bool copiarCaracteristicas = true;    // the characteristic rows
    bool remplazarDescripciones = true;   // the "Descripción" text (with copiarDescripciones)
    bool remplazarCaracteristicas = true; // the "Características" text (with copiarCaracteristicas)
    bool remplazarPartida = true;
};

// Copies the minimum description of the line origen.clave (its scratch rows, and the texts given
// in origen) to the lines with the keys destinos, in the editor's scratch tables and in its lines
// table (PrepararLineasDescripciones), where every line is found by its key. One unit: on any
// failure nothing changed.
Resultado CopiarDescripciones(const QSqlDatabase &db, const TablasMinimas &tablas, const QString &tablaLineas,
                              const LineaDescripcion &origen, const OpcionesCopia &opciones,
                              const QList<qint64> &destinos);

} // namespace nbx

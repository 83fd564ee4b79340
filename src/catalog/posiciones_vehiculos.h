#pragma once

#include "app/resultado.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace nbx {

// The 20 vehicle fields of a text-file format (aforo_archivos_vehiculos.id_campo 1..20):
// "Item", "Vin", "Chasis", ... "Fecha Fabricacion Electrico".
inline constexpr int kCamposVehiculo = 20;
const QStringList &NombresCamposVehiculo();

// Where each vehicle field starts in the lines of a format; index 0 is field 1. A field the
// format does not place reads 0.
Resultado LeerPosicionesVehiculos(const QSqlDatabase &db, qint32 idArchivo, QList<int> &posiciones);
// Replaces the format's positions with these (one row per field, in one transaction).
Resultado GuardarPosicionesVehiculos(const QSqlDatabase &db, qint32 idArchivo, const QList<int> &posiciones);

} // namespace nbx

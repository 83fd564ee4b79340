#pragma once

#include "app/datos.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace nbx {

// The named fields of every row of a read-only query, as texts (NULL as empty). False with the
// reason on failure; the rows read until then stay.
bool LeerFilas(const QSqlDatabase &db, const QString &sql, const Parametros &parametros,
               const QStringList &campos, QList<QStringList> &filas, QString *error);

// The display column of every row of a table, ordered by it, each with its return column as id.
// Table and columns come from the program.
bool ElementosDeTabla(const QSqlDatabase &db, const QString &tabla, const QString &mostrar,
                      const QString &retorno, Listado &elementos, QString *error);

// A field shown through another table: "tabla,clave,mostrar,marca"; the mark "%lista%" reads it
// on the second connection.
struct BusquedaCampo
{
    QString tabla;
    QString clave;
    QString mostrar;
    bool segundaConexion = false;
};
// nullopt unless the definition has its four parts (the mark may be empty).
std::optional<BusquedaCampo> LeerBusquedaCampo(const QString &definicion);
// The display column of the row whose key equals the value; empty when none.
QString ValorBuscado(const BusquedaCampo &busqueda, const QSqlDatabase &db, const QString &valor);

} // namespace nbx

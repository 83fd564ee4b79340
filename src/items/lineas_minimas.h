#pragma once

#include "app/resultado.h"
#include "catalog/descripciones_minimas.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace nbx {

// The lines of the editor's lines table (PrepararLineasDescripciones) that have a commercial-name
// or a characteristic row in the scratch tables, in the order of the lines.
Resultado LineasConDescripciones(const QSqlDatabase &db, const TablasMinimas &tablas,
                                 const QString &tablaLineas, QList<LineaDescripcion> &lineas);

// Deletes the characteristic and commercial-name rows of these line keys as one unit.
Resultado EliminarDescripcionesLineas(const QSqlDatabase &db, const TablasMinimas &tablas,
                                      const QList<qint64> &claves);

// The detail page of a line: its commercial-name rows and its characteristic rows as tables,
// every value escaped.
Resultado PaginaDetalleLinea(const QSqlDatabase &db, const TablasMinimas &tablas, qint64 clave,
                             QString &html);

// Writes a page into a new file of the temporary folder that only this user can read and that no
// other process can have made first (the name starts with the time, "yyyyMMddHHmmss"). Empty
// with the reason when it could not be written (and nothing is left behind).
QString EscribirPaginaTemporal(const QString &html, QString *error = nullptr);

} // namespace nbx

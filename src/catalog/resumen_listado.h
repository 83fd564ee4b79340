#pragma once

#include <QSqlDatabase>
#include <QString>

namespace nbx {

// Text of the summary panel when no row is focused.
QString ResumenSinSeleccion();

// The summary of a listed row: markup with the line breaks written as "\n"; every value read
// from the database is HTML-escaped. For "bl" and "facturas" the id also becomes the selected
// shipping document or invoice of the session.
QString TextoResumen(const QString &tabla, const QString &id);

// The first action and, when there are more, the last one of a document's history (rows by
// id_registro), one line each; "(No existe Informacion de Usuarios)" without rows.
QString LineasAccion(const QSqlDatabase &db, const QString &tablaHistorico, const QString &id);

// The declarations an invoice is bound to, "agente-0000123" and "declarante-anio00000123";
// empty when none.
QString DeclaracionesRelacionadas(const QSqlDatabase &db, const QString &idFactura);

// The markup as the panel renders it: "\n" as a line break, colour numbers written as a
// Windows colour value (blue, green, red from the high byte down) as "#rrggbb".
QString ResumenComoHtml(const QString &texto);

} // namespace nbx

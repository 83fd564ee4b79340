#pragma once

#include "catalog/configuracion_listado.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace nbx {

// Why a listed row may not be deleted: for "bl" its invoices and its declarations with an
// electronic signature (estado >= 3), for "facturas" its signed declarations; other tables are
// never refused. Empty when the row may go; otherwise the whole text of the refusal. With
// bloquear the rows read are locked until the transaction ends, so a declaration cannot be
// signed between this check and the delete.
QString MotivoNoEliminar(const QSqlDatabase &db, const QString &tabla, const QString &clave,
                         bool bloquear = false);

enum class Eliminacion {
    Eliminada,
    Rechazada, // the guard refused it; its message was shown
    NoExiste,  // another station deleted it meanwhile; nothing was written
    Fallida,   // a statement failed (shown); nothing changed
};

// Deletes a listed row with its child rows and, for documents, an "ELIMINAR" history row, in
// one transaction; the guard is checked inside it. fila holds the row's texts as listed
// (products and tariff lines are found by their other columns too). Boxes are captioned with
// the list window's caption.
Eliminacion EliminarFilaListado(const ConfiguracionListado &configuracion, const QString &clave,
                                const QStringList &fila);

} // namespace nbx

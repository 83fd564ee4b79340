#pragma once

#include "app/resultado.h"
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
                         bool bloquear = false, Resultado *fallo = nullptr);

enum class Eliminacion {
    Eliminada,
    Rechazada, // the guard refused it
    NoExiste,  // another station deleted it meanwhile; nothing was written
    Fallida,   // a statement failed; nothing changed
};

struct ResultadoEliminacion
{
    Eliminacion estado = Eliminacion::Eliminada;
    // The refusal's text, or the failure with its statement.
    Resultado detalle;
};

// Deletes a listed row with its child rows and, for documents, an "ELIMINAR" history row, in
// one transaction; the guard is checked inside it with locking reads. fila holds the row's texts
// as listed (products and tariff lines carry their full keys in hidden columns). Shows nothing.
ResultadoEliminacion EliminarFila(const ConfiguracionListado &configuracion, const QString &clave,
                                  const QStringList &fila);

// EliminarFila, then the refusal or the failure told to the user once the transaction ended;
// boxes are captioned with the list window's caption.
Eliminacion EliminarFilaListado(const ConfiguracionListado &configuracion, const QString &clave,
                                const QStringList &fila);

} // namespace nbx

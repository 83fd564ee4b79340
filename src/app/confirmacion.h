#pragma once

#include "app/datos.h"
#include "app/resultado.h"

#include <QSqlDatabase>
#include <QString>

namespace nbx {

// The server's error number of the last failed Transaccion::commit() on the connection (1213 for a
// deadlock or a cluster's certification failure at COMMIT, 1205 for a lock wait, 2006/2013 for a
// lost connection); 0 when it gave none or the last commit succeeded.
int CodigoFalloConfirmacion(const QSqlDatabase &db);

// That failure as an outcome: prefijo + the server's message, with its error number, so a caller
// can retry a save that a deadlock or a certification failure ended, or restore a lost connection.
Resultado FalloConfirmacion(const QSqlDatabase &db, const Transaccion &t, const QString &proceso,
                            const QString &prefijo = {});

// A Transaccion that could not begin, as an outcome: the driver's message with the server's error
// number (2006 when the connection had gone meanwhile, so the caller may restore it).
Resultado FalloInicio(const QSqlDatabase &db, const QString &proceso);

// Before the transaction that stores a new document: READ COMMITTED for that one transaction. The
// save deletes the child rows of the fresh id before writing them; those deletions match nothing,
// and under REPEATABLE READ they still lock the gap at the end of each index, where every other new
// document inserts as well, so two stations saving new documents at once deadlock. Nothing of a new
// document's save relies on gap locks (its checks ran before, or lock the rows they read). Does
// nothing when a transaction is already open on the connection.
void SinBloqueoDeHuecos(const QSqlDatabase &db);

} // namespace nbx

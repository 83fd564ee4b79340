/*
 * Builds a Resultado for each way an operation can end. Only the QSqlQuery overload of fallo takes
 * the failing statement and the server's error number from the query; every other factory leaves
 * codigo at 0. EsTransaccionPerdida tells from such a number whether the server ended the whole
 * transaction.
 */
#include "app/resultado.h"

#include "app/datos.h"

#include <QSqlError>
#include <QSqlQuery>

namespace nbx {

Resultado Resultado::rechazo(const QString &mensaje, const QString &proceso)
{
    return {Desenlace::Rechazo, mensaje, proceso, {}, 0};
}

Resultado Resultado::cancelado(const QString &mensaje)
{
    return {Desenlace::Cancelado, mensaje, {}, {}, 0};
}

Resultado Resultado::conflicto(const QString &mensaje)
{
    return {Desenlace::Conflicto, mensaje, {}, {}, 0};
}

Resultado Resultado::bloqueado(const QString &mensaje)
{
    return {Desenlace::Bloqueado, mensaje, {}, {}, 0};
}

Resultado Resultado::fallo(const QString &mensaje, const QString &proceso, const QString &sentencia)
{
    return {Desenlace::Fallo, mensaje, proceso, sentencia, 0};
}

Resultado Resultado::fallo(const QSqlQuery &q, const QString &proceso)
{
    Resultado r{Desenlace::Fallo, TextoError(q), proceso, q.lastQuery(), 0};
    // nativeErrorCode is text; toInt gives 0 when it is empty or not numeric, the same as a
    // failure built without a query.
    r.codigo = q.lastError().nativeErrorCode().toInt();
    return r;
}

bool EsTransaccionPerdida(int codigo)
{
    // 1213 deadlock (also a cluster's certification failure), 2006/2013 connection gone,
    // 1927 connection killed, 4031 disconnected by the server.
    return codigo == 1213 || codigo == 2006 || codigo == 2013 || codigo == 1927 || codigo == 4031;
}

} // namespace nbx

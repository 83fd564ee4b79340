/*
 * Turns query results into plain texts. LeerFilas copies chosen columns of every row.
 * ElementosDeTabla and ValorBuscado build SELECT statements from a table's column names, putting
 * those names in quoted. LeerBusquedaCampo parses the "tabla,clave,mostrar,marca" definition whose
 * result ValorBuscado then uses.
 */
#include "app/consulta_filas.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace nbx {

bool LeerFilas(const QSqlDatabase &db, const QString &sql, const Parametros &parametros,
               const QStringList &campos, QList<QStringList> &filas, QString *error)
{
    QSqlQuery q(db);
    // Rows are read once in order, so the driver need not keep earlier ones.
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, sql, parametros)) {
        if (error)
            *error = TextoError(q);
        return false;
    }
    const QSqlRecord registro = q.record();
    QList<int> posiciones;
    // Each name is trimmed and resolved to a position once, before any row is read; one unknown
    // name fails the whole call. New rows are appended after whatever filas already held.
    for (const QString &campo : campos) {
        const int p = registro.indexOf(campo.trimmed());
        if (p < 0) {
            if (error)
                *error = QStringLiteral("El campo %1 no está en la consulta").arg(campo.trimmed());
            return false;
        }
        posiciones.append(p);
    }
    while (q.next()) {
        QStringList fila;
        for (int p : posiciones)
            fila.append(q.value(p).isNull() ? QString() : q.value(p).toString());
        filas.append(fila);
    }
    return true;
}

bool ElementosDeTabla(const QSqlDatabase &db, const QString &tabla, const QString &mostrar,
                      const QString &retorno, Listado &elementos, QString *error)
{
    return LeerListado(QStringLiteral("SELECT ") + CitarIdentificador(retorno) + QStringLiteral(", ") +
                           CitarIdentificador(mostrar) + QStringLiteral(" FROM ") +
                           CitarNombreCalificado(tabla) + QStringLiteral(" ORDER BY ") +
                           CitarIdentificador(mostrar),
                       {}, elementos, error, db);
}

std::optional<BusquedaCampo> LeerBusquedaCampo(const QString &definicion)
{
    // Needs exactly four comma parts: "clientes,id,nombre," is valid with an empty mark
    // (segundaConexion false), while "a,b,c" is not. The mark is compared after trimming.
    const QStringList partes = definicion.split(u',');
    if (partes.size() != 4)
        return std::nullopt;
    BusquedaCampo b{partes.at(0).trimmed(), partes.at(1).trimmed(), partes.at(2).trimmed(),
                    partes.at(3).trimmed() == QLatin1String("%lista%")};
    if (b.tabla.isEmpty() || b.clave.isEmpty() || b.mostrar.isEmpty())
        return std::nullopt;
    return b;
}

QString ValorBuscado(const BusquedaCampo &b, const QSqlDatabase &db, const QString &valor)
{
    // The key value is bound as a parameter rather than written into the text. LIMIT 1 takes a
    // single row when the key repeats.
    return ObtenerValor(QStringLiteral("SELECT ") + CitarIdentificador(b.mostrar) + QStringLiteral(" FROM ") +
                            CitarNombreCalificado(b.tabla) + QStringLiteral(" WHERE ") +
                            CitarIdentificador(b.clave) + QStringLiteral(" = ? LIMIT 1"),
                        b.mostrar, db, false, {valor});
}

} // namespace nbx

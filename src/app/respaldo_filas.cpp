/*
 * Keeps a copy of every column of the rows of a table that match a condition, and writes it back
 * when the table no longer holds the same rows. tomar stores the connection, table, condition and
 * bound values, then reads the rows through leer. restaurar reads them again with the same
 * statement and compares both sets by their sorted row texts. Only when they differ does it delete
 * the matching rows and insert the copy, inside one transaction. tomar must run first, since
 * restaurar relies on what it stored.
 */
#include "app/respaldo_filas.h"

#include "app/confirmacion.h"
#include "app/escritor_filas.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace nbx {

namespace {

// An empty condition adds no WHERE clause, so the statements built from it cover every row of the
// table.
QString Donde(const QString &condicion)
{
    return condicion.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion;
}

// Each row becomes one text, its values joined by a control character; a null value is written as
// a marker rather than the empty text, so a NULL and an empty string give different rows. Sorting
// makes two lists equal when they hold the same rows in any order, duplicates counted.
QStringList Firmas(const QList<QList<QVariant>> &filas)
{
    QStringList r;
    for (const QList<QVariant> &f : filas) {
        QStringList v;
        for (const QVariant &x : f)
            v.append(x.isNull() ? QStringLiteral("\x1bNULL") : x.toString());
        r.append(v.join(u'\x1f'));
    }
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace

Resultado RespaldoFilas::leer(QList<QList<QVariant>> &filas, QStringList *columnas) const
{
    // Cleared first so a failed read leaves no rows from an earlier call.
    filas.clear();
    QSqlQuery q(m_db);
    if (!EjecutarConsulta(
            q, QStringLiteral("SELECT * FROM ") + CitarNombreCalificado(m_tabla) + Donde(m_condicion),
            m_valores))
        return Resultado::fallo(q, QStringLiteral("RespaldoFilas"));
    // The record is taken before stepping, so the column names are known even when no row matches.
    const QSqlRecord registro = q.record();
    if (columnas) {
        columnas->clear();
        for (int i = 0; i < registro.count(); ++i)
            columnas->append(registro.fieldName(i));
    }
    while (q.next()) {
        QList<QVariant> v;
        for (int i = 0; i < registro.count(); ++i)
            v.append(q.value(i));
        filas.append(v);
    }
    return Resultado::exito();
}

Resultado RespaldoFilas::tomar(const QSqlDatabase &db, const QString &tabla, const QString &condicion,
                               const Parametros &valores)
{
    m_db = db;
    m_tabla = tabla;
    m_condicion = condicion;
    m_valores = valores;
    return leer(m_filas, &m_columnas);
}

Resultado RespaldoFilas::restaurar() const
{
    QList<QList<QVariant>> actuales;
    if (Resultado r = leer(actuales, nullptr); !r)
        return r;
    // Equal row sets mean the failed write left the rows as they were, so nothing is written.
    if (Firmas(actuales) == Firmas(m_filas))
        return Resultado::exito();
    Transaccion t(m_db);
    if (!t.activa())
        return Resultado::fallo(QStringLiteral("No se pudo iniciar la transacción."),
                                QStringLiteral("RespaldoFilas"));
    QSqlQuery q(m_db);
    // Deletes exactly the rows the copy came from, by the same condition and values, then inserts
    // the copy under the column names read at tomar; every failure below returns before the
    // commit.
    if (!EjecutarConsulta(
            q, QStringLiteral("DELETE FROM ") + CitarNombreCalificado(m_tabla) + Donde(m_condicion),
            m_valores))
        return Resultado::fallo(q, QStringLiteral("RespaldoFilas"));
    InsercionMultiple ins(m_db, m_tabla, m_columnas);
    for (const QList<QVariant> &f : m_filas) {
        if (Resultado r = ins.agregar(f); !r)
            return r;
    }
    if (Resultado r = ins.terminar(); !r)
        return r;
    if (!t.commit())
        return FalloConfirmacion(m_db, t, QStringLiteral("RespaldoFilas(COMMIT)"));
    return Resultado::exito();
}

} // namespace nbx

#pragma once

#include "app/datos.h"
#include "app/resultado.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace nbx {

// A copy of some rows of a table, every column, to put them back after a write that was rolled
// back. Why: on an InnoDB temporary table (MariaDB 10.11) a ROLLBACK loses a deleted row whose
// key the same transaction inserted again (a row replaced by delete and insert, a key shifted
// onto another one's old value). A writer that replaces rows of a scratch table takes a copy
// first and, when its transaction failed, restores it.
class RespaldoFilas
{
public:
    // The rows of tabla ("base.tabla") that match condicion (SQL after WHERE, with "?" bound to
    // valores; empty for every row).
    Resultado tomar(const QSqlDatabase &db, const QString &tabla, const QString &condicion = {},
                    const Parametros &valores = {});
    // After a rolled-back write: when the rows differ from the copy they are written again from
    // it, in a transaction of their own.
    Resultado restaurar() const;

    qsizetype filas() const { return m_filas.size(); }

private:
    Resultado leer(QList<QList<QVariant>> &filas, QStringList *columnas) const;

    QSqlDatabase m_db;
    QString m_tabla;
    QString m_condicion;
    Parametros m_valores;
    QStringList m_columnas;
    QList<QList<QVariant>> m_filas;
};

// Runs escribir (a write in a transaction of its own) over the rows of tabla that match
// condicion, and puts those rows back when it fails. The failure of escribir is returned, with a
// note when the rows could not be put back.
template <class F>
Resultado EscribirConRespaldo(const QSqlDatabase &db, const QString &tabla, const QString &condicion,
                              const Parametros &valores, F escribir)
{
    RespaldoFilas respaldo;
    if (Resultado r = respaldo.tomar(db, tabla, condicion, valores); !r)
        return r;
    Resultado r = escribir();
    if (!r) {
        if (const Resultado restaurado = respaldo.restaurar(); !restaurado)
            r.mensaje +=
                QStringLiteral("\nNo se pudieron restaurar las filas anteriores: ") + restaurado.mensaje;
    }
    return r;
}

} // namespace nbx

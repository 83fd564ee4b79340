/*
 * Copies a source line's rows in the commercial-name and characteristics tables to other lines. It
 * can also set their description, characteristics and partida texts in the lines table.
 * CopiarDescripciones first backs up the destination lines' rows in both tables, then runs Copiar.
 * Copiar reads the source rows, then, inside one transaction, deletes each destination's rows,
 * inserts the source rows with orden set to that destination, and updates the texts. It commits
 * only when every step succeeds; on failure the commercial-name backup is restored and any restore
 * error is added to the message.
 */
#include "items/copia_descripciones.h"

#include "app/datos.h"
#include "app/escritor_filas.h"
#include "app/respaldo_filas.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace nbx {

namespace {

// The rows of a line as they are, every column (a temporary table cannot be read and written in
// one INSERT ... SELECT).
Resultado LeerFilas(const QSqlDatabase &db, const QString &tabla, qint64 orden, QStringList &columnas,
                    QList<QList<QVariant>> &filas)
{
    // Both outputs are cleared so that a failed read carries nothing over from an earlier call.
    columnas.clear();
    filas.clear();
    QSqlQuery q(db);
    if (!EjecutarConsulta(q,
                          QStringLiteral("SELECT * FROM ") + CitarNombreCalificado(tabla) +
                              QStringLiteral(" WHERE orden = ?"),
                          {orden}))
        return Resultado::fallo(q, QStringLiteral("CopiarDescripciones"));
    // Column names are taken from the result record in SELECT * order, and each row's values are
    // stored in that same order.
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        columnas.append(r.fieldName(i));
    while (q.next()) {
        QList<QVariant> v;
        for (int i = 0; i < r.count(); ++i)
            v.append(q.value(i));
        filas.append(v);
    }
    return Resultado::exito();
}

Resultado CopiarFilas(const QSqlDatabase &db, const QString &tabla, const QStringList &columnas,
                      const QList<QList<QVariant>> &filas, qint64 destino)
{
    // The destination's rows are deleted even when the source has none, so copying from an empty
    // line empties the destination.
    if (Resultado r = BorrarFilas(db, tabla, Fila{{QStringLiteral("orden"), destino}}); !r)
        return r;
    if (filas.isEmpty())
        return Resultado::exito();
    // Every copied row has its orden value overwritten with the destination key; all other columns
    // are inserted exactly as read.
    const qsizetype orden = columnas.indexOf(QStringLiteral("orden"));
    InsercionMultiple ins(db, tabla, columnas);
    // v is taken by value, so the source rows stay unchanged for the next destination.
    for (QList<QVariant> v : filas) {
        v[orden] = destino;
        if (Resultado r = ins.agregar(v); !r)
            return r;
    }
    return ins.terminar();
}

} // namespace

namespace {

Resultado Copiar(const QSqlDatabase &db, const TablasMinimas &tablas, const QString &tablaLineas,
                 const LineaDescripcion &origen, const OpcionesCopia &opciones, const QList<qint64> &destinos)
{
    QStringList columnasNombre, columnasCaracteristicas;
    QList<QList<QVariant>> nombre, caracteristicas;
    // The source rows are read once, before the transaction begins, and reused for every
    // destination.
    if (opciones.copiarDescripciones) {
        if (Resultado r = LeerFilas(db, tablas.nombreComercial, origen.clave, columnasNombre, nombre); !r)
            return r;
    }
    if (opciones.copiarCaracteristicas) {
        if (Resultado r =
                LeerFilas(db, tablas.caracteristicas, origen.clave, columnasCaracteristicas, caracteristicas);
            !r)
            return r;
    }

    Transaccion t(db);
    if (!t.activa())
        return Resultado::fallo(QStringLiteral("No se pudo iniciar la transacción."),
                                QStringLiteral("CopiarDescripciones"));
    // Sets one text column of the lines table on the row whose "linea" equals the given key.
    const auto texto = [&](const QString &columna, const QString &valor, qint64 linea) {
        return ActualizarFila(db, tablaLineas, Fila{{columna, valor}},
                              Fila{{QStringLiteral("linea"), linea}});
    };
    for (const qint64 l : destinos) {
        // The source line is skipped when it also appears among the destinations.
        if (l == origen.clave)
            continue;
        if (opciones.copiarDescripciones) {
            if (Resultado r = CopiarFilas(db, tablas.nombreComercial, columnasNombre, nombre, l); !r)
                return r;
            // The description text is replaced only when the commercial-name rows are copied too,
            // and the characteristics text likewise; partida is replaced independently of both.
            if (opciones.remplazarDescripciones) {
                if (Resultado r = texto(QStringLiteral("descripcion"), origen.descripcion, l); !r)
                    return r;
            }
        }
        if (opciones.copiarCaracteristicas) {
            if (Resultado r =
                    CopiarFilas(db, tablas.caracteristicas, columnasCaracteristicas, caracteristicas, l);
                !r)
                return r;
            if (opciones.remplazarCaracteristicas) {
                if (Resultado r = texto(QStringLiteral("caracteristicas"), origen.caracteristicas, l); !r)
                    return r;
            }
        }
        if (opciones.remplazarPartida) {
            if (Resultado r = texto(QStringLiteral("partida"), origen.partida, l); !r)
                return r;
        }
    }
    // Any early return in the loop above leaves without a commit.
    if (!t.commit())
        return Resultado::fallo(t.error(), QStringLiteral("CopiarDescripciones(COMMIT)"));
    return Resultado::exito();
}

} // namespace

Resultado CopiarDescripciones(const QSqlDatabase &db, const TablasMinimas &tablas, const QString &tablaLineas,
                              const LineaDescripcion &origen, const OpcionesCopia &opciones,
                              const QList<qint64> &destinos)
{
    // Rows are replaced under their old keys: a rolled-back copy is repaired from copies of the
    // ticked lines' rows (the lines table only has its texts updated).
    if (destinos.isEmpty())
        return Resultado::exito();
    QStringList marcas;
    Parametros claves;
    // One "?" per destination, with its key bound in the same order; three lines give "orden IN
    // (?,?,?)".
    for (const qint64 l : destinos) {
        marcas.append(QStringLiteral("?"));
        claves.append(l);
    }
    const QString condicion = QStringLiteral("orden IN (") + marcas.join(u',') + u')';
    RespaldoFilas nombres, caracteristicas;
    // If the commercial-name backup fails, nothing is written at all.
    if (Resultado r = nombres.tomar(db, tablas.nombreComercial, condicion, claves); !r)
        return r;
    return EscribirConRespaldo(db, tablas.caracteristicas, condicion, claves, [&] {
        Resultado r = Copiar(db, tablas, tablaLineas, origen, opciones, destinos);
        // Only the commercial-name backup is restored here. The characteristics rows are handled
        // by EscribirConRespaldo, which backed them up under the same condition.
        if (!r) {
            if (const Resultado restaurado = nombres.restaurar(); !restaurado)
                r.mensaje +=
                    QStringLiteral("\nNo se pudieron restaurar las filas anteriores: ") + restaurado.mensaje;
        }
        return r;
    });
}

} // namespace nbx

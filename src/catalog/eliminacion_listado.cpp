/*
 * Deletes a row shown in a catalog list inside one transaction on the list's connection, or the
 * documents connection. EliminarFila reads the guard counts with shared locks, reads a document's
 * number and series for its history row, deletes by table kind, writes the history and commits;
 * each earlier return comes before the commit. EliminarFilaListado calls it and only then shows a
 * refusal or a failure.
 */
#include "catalog/eliminacion_listado.h"

#include "app/confirmacion.h"
#include "app/datos.h"
#include "app/errores.h"
#include "app/historial_documento.h"
#include "app/prompts.h"
#include "app/sesion.h"
#include "catalog/almacen_productos.h"
#include "catalog/listados_catalogos.h"

#include <QSqlError>
#include <QSqlQuery>

namespace nbx {

namespace {
// Refusal text, used alone when a guard failed and as the head of a refusal with reasons.
const QString kNoEsPosible = QStringLiteral("No es posible eliminar el registro seleccionado.");

const QString kProceso = QStringLiteral("Eliminar");

// COUNT(*) of a guard statement; -1 when it failed (the failure in fallo): a guard that cannot
// look never lets a row go.
qint64 contar(const QSqlDatabase &db, const QString &sql, const QString &clave, bool bloquear,
              Resultado *fallo)
{
    // MySQL's LOCK IN SHARE MODE holds shared locks on the rows read until the transaction ends,
    // so a concurrent change to them has to wait.
    const QString texto = bloquear ? sql + QStringLiteral(" LOCK IN SHARE MODE") : sql;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A statement that runs but returns no row also counts as a failure.
    if (!EjecutarConsulta(q, texto, {clave}) || !q.next()) {
        if (fallo)
            *fallo = Resultado::fallo(q, kProceso);
        return -1;
    }
    return q.value(0).toLongLong();
}

// Adds the counts and stops at the first failure, returning -1. Example: counts 2, 0 and 1 give 3.
qint64 sumar(const QSqlDatabase &db, const QStringList &sentencias, const QString &clave, bool bloquear,
             Resultado *fallo)
{
    qint64 total = 0;
    for (const QString &s : sentencias) {
        const qint64 n = contar(db, s, clave, bloquear, fallo);
        if (n < 0)
            return -1;
        total += n;
    }
    return total;
}

// The table name is quoted and the condition is inserted as given, with the values bound. A
// failure is labelled "MyExecute(...)" with the statement, which EliminarFilaListado uses to
// choose the caption.
Resultado borrar(const QSqlDatabase &db, const QString &tabla, const QString &condicion,
                 const Parametros &valores, int *filas = nullptr)
{
    QSqlQuery q(db);
    if (!EjecutarConsulta(q,
                          QStringLiteral("DELETE FROM ") + CitarNombreCalificado(tabla) +
                              QStringLiteral(" WHERE ") + condicion,
                          valores))
        return Resultado::fallo(q, QStringLiteral("MyExecute(") + q.lastQuery() + u')');
    if (filas)
        *filas = q.numRowsAffected();
    return Resultado::exito();
}
} // namespace

// Only bl and facturas are checked. A sum of 0 allows the delete, -1 gives the bare refusal with
// fallo set, and any positive sum gives the refusal with its reason. The bl reason names both
// invoices and signature whichever count was positive.
QString MotivoNoEliminar(const QSqlDatabase &db, const QString &tabla, const QString &clave, bool bloquear,
                         Resultado *fallo)
{
    if (tabla == QLatin1String("bl")) {
        const qint64 n = sumar(
            db,
            {QStringLiteral("SELECT COUNT(*) AS total FROM facturas WHERE id_bl = ?"),
             QStringLiteral("SELECT COUNT(*) AS total FROM dua_bl r JOIN dua d ON d.id_declaracion = "
                            "r.id_declaracion WHERE r.id_bl = ? AND d.estado >= 3"),
             QStringLiteral("SELECT COUNT(*) AS total FROM duca_bl r JOIN duca_encabezado e ON e.id_duca = "
                            "r.id_declaracion WHERE r.id_bl = ? AND e.estado >= 3")},
            clave, bloquear, fallo);
        if (n == 0)
            return {};
        if (n < 0)
            return kNoEsPosible;
        return kNoEsPosible + QStringLiteral("\n\nMOTIVO:\n\nDatos relacionados: Facturas\n"
                                             "Declaración asociada tiene firma electrónica");
    }
    if (tabla == QLatin1String("facturas")) {
        const qint64 n = sumar(
            db,
            {QStringLiteral("SELECT COUNT(*) AS total FROM dua_facturas r JOIN dua d ON d.id_declaracion = "
                            "r.id_declaracion WHERE r.id_factura = ? AND d.estado >= 3"),
             QStringLiteral("SELECT COUNT(*) AS total FROM duca_facturas r JOIN duca_encabezado e ON "
                            "e.id_duca = r.id_declaracion WHERE r.id_factura = ? AND e.estado >= 3")},
            clave, bloquear, fallo);
        if (n == 0)
            return {};
        if (n < 0)
            return kNoEsPosible;
        return kNoEsPosible + QStringLiteral("\n\nMOTIVO:\n\nDeclaración asociada tiene firma electrónica");
    }
    return {};
}

ResultadoEliminacion EliminarFila(const ConfiguracionListado &c, const QString &clave,
                                  const QStringList &fila)
{
    const auto fallida = [](Resultado r) { return ResultadoEliminacion{Eliminacion::Fallida, std::move(r)}; };
    // An invalid list connection falls back to the documents connection.
    const QSqlDatabase db = c.conexion.isValid() ? c.conexion : ConexionDocumentos();
    Transaccion t(db);
    if (!t.activa())
        return fallida(Resultado::fallo(
            QStringLiteral("No se pudo iniciar la transacción: ") + db.lastError().text(), kProceso));

    Resultado fallo;
    // fallo is written only when a guard statement failed.
    const QString motivo = MotivoNoEliminar(db, c.tabla, clave, true, &fallo);
    if (!fallo)
        return fallida(fallo);
    if (!motivo.isEmpty())
        return {Eliminacion::Rechazada, Resultado::rechazo(motivo)};

    const bool documento = c.esDocumento();
    QString numero, serie;
    // Number and series are read before the delete, which removes the row; when no row is found
    // they stay empty.
    if (documento) {
        QSqlQuery q(db);
        if (!EjecutarConsulta(q,
                              QStringLiteral("SELECT numero, serie FROM ") + CitarIdentificador(c.tabla) +
                                  QStringLiteral(" WHERE ") + CitarIdentificador(c.campoClave) +
                                  QStringLiteral(" = ? LIMIT 1"),
                              {clave}))
            return fallida(Resultado::fallo(q, kProceso));
        if (q.next()) {
            numero = q.value(0).toString();
            serie = q.value(1).toString();
        }
    }

    int filas = 0;
    // Both hidden ids must parse as numbers, or nothing is deleted.
    if (c.tabla == QLatin1String("productos")) {
        // A product is its code for one supplier and one importer: the row carries both ids.
        bool okProveedor = false, okImportador = false;
        const ClaveProducto producto{clave, fila.value(kColumnaIdProveedorProducto).toLongLong(&okProveedor),
                                     fila.value(kColumnaIdImportadorProducto).toLongLong(&okImportador)};
        if (!okProveedor || !okImportador)
            return fallida(Resultado::fallo(
                QStringLiteral("El listado no trae la clave completa del producto."), kProceso));
        const Resultado r = AlmacenProductos(db).eliminar(producto, &filas);
        if (!r)
            return fallida(r);
    } else if (c.tabla == QLatin1String("partida_importador") ||
               c.tabla == QLatin1String("partida_proveedor")) {
        // One row of a tariff line of one importer (supplier): its id, from the hidden column.
        bool ok = false;
        const qint64 id = fila.value(kColumnaIdPartida).toLongLong(&ok);
        if (!ok)
            return fallida(
                Resultado::fallo(QStringLiteral("El listado no trae el registro de la partida."), kProceso));
        // Both the hidden id and the listed code must match.
        if (Resultado r = borrar(db, c.tabla, QStringLiteral("id = ? AND codigo = ?"), {id, clave}, &filas);
            !r)
            return fallida(r);
    } else {
        if (Resultado r = borrar(db, c.tabla, CitarIdentificador(c.campoClave) + QStringLiteral(" = ?"),
                                 {clave}, &filas);
            !r)
            return fallida(r);
        // Child rows are deleted only when the parent row was, each by its own column equal to the
        // key.
        if (filas > 0) {
            for (const TablaHija &h : c.hijas) {
                if (Resultado r =
                        borrar(db, h.tabla, CitarIdentificador(h.columna) + QStringLiteral(" = ?"), {clave});
                    !r)
                    return fallida(r);
            }
        }
    }
    // No row was deleted: the result is NoExiste and the transaction is not committed.
    if (filas == 0)
        return {Eliminacion::NoExiste, Resultado::exito()};

    // The history row goes into the table's "_historico" table, with the key converted to a
    // number.
    if (documento) {
        const Resultado r =
            HistorialDocumento(
                DefinicionHistorial{
                    c.tabla, c.campoClave, c.tabla + QStringLiteral("_historico"), {}, {}, {}, {}, {}},
                db)
                .registrar(clave.toLongLong(), numero, serie, QString(), QStringLiteral("ELIMINAR"));
        if (!r)
            return fallida(r);
    }

    if (!t.commit())
        return fallida(
            FalloConfirmacion(db, t, kProceso, QStringLiteral("No se pudo confirmar la eliminación: ")));
    return {Eliminacion::Eliminada, Resultado::exito()};
}

// Refusals and failures are shown only after EliminarFila returned. A "MyExecute" failure from a
// delete statement gets the caption "Funciones", any other failure "devCatalogo". Eliminada and
// NoExiste show nothing here.
Eliminacion EliminarFilaListado(const ConfiguracionListado &c, const QString &clave, const QStringList &fila)
{
    const ResultadoEliminacion r = EliminarFila(c, clave, fila);
    // The transaction has ended: the boxes hold no lock while they wait.
    if (r.estado == Eliminacion::Rechazada)
        prompts().avisar(c.tituloVentana(), r.detalle.mensaje);
    else if (r.estado == Eliminacion::Fallida)
        MostrarError(r.detalle.mensaje,
                     r.detalle.proceso.startsWith(QStringLiteral("MyExecute"))
                         ? QStringLiteral("Funciones")
                         : QStringLiteral("devCatalogo"),
                     r.detalle.proceso, true);
    return r.estado;
}

} // namespace nbx

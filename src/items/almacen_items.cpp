/*
 * Reads and replaces the rows of one scratch table for three kinds of item data: supporting
 * documents, additional series and line composition. Each reader clears its output list and fills
 * it from a forward-only SELECT. Each replacer builds value rows in the column order it names and
 * goes through reemplazar. reemplazar runs reemplazarEnTransaccion inside EscribirConRespaldo,
 * which backs up the rows under the delete key first. The transaction deletes those rows, inserts
 * the new ones in bulk, and commits only if every step succeeded.
 */
#include "items/almacen_items.h"

#include "app/confirmacion.h"
#include "app/datos.h"
#include "app/escritor_filas.h"
#include "app/respaldo_filas.h"

#include <QSqlError>
#include <QSqlQuery>

namespace nbx {

Resultado AlmacenItems::reemplazar(const Fila &claveBorrado, const QStringList &columnas,
                                   const QList<QList<QVariant>> &filas, const QString &proceso) const
{
    // The rows replaced may be lost by the server when the transaction rolls back (a deleted key
    // inserted again): they are copied first and put back after a failure.
    QStringList condiciones;
    // Each key column becomes a quoted "col = ?" term joined with AND. This way the backup selects
    // the same rows the transaction deletes under that key, with the key's values bound in the
    // same order.
    for (const QString &c : claveBorrado.columnas())
        condiciones.append(CitarIdentificador(c) + QStringLiteral(" = ?"));
    return EscribirConRespaldo(
        m_db, m_tabla, condiciones.join(QLatin1String(" AND ")), claveBorrado.valores(),
        [&] { return reemplazarEnTransaccion(claveBorrado, columnas, filas, proceso); });
}

Resultado AlmacenItems::reemplazarEnTransaccion(const Fila &claveBorrado, const QStringList &columnas,
                                                const QList<QList<QVariant>> &filas,
                                                const QString &proceso) const
{
    Transaccion transaccion(m_db);
    // When BEGIN fails nothing has been written, and the reported step gets "(BEGIN)" appended.
    if (!transaccion.activa())
        return FalloInicio(m_db, proceso + QStringLiteral("(BEGIN)"));
    Resultado r;
    // An empty key clears the whole table with a bare DELETE; otherwise only the rows matching the
    // key are removed.
    if (claveBorrado.vacia()) {
        QSqlQuery q(m_db);
        if (!EjecutarConsulta(q, QStringLiteral("DELETE FROM ") + CitarNombreCalificado(m_tabla)))
            r = Resultado::fallo(q, proceso);
    } else {
        r = BorrarFilas(m_db, m_tabla, claveBorrado);
    }
    InsercionMultiple insercion(m_db, m_tabla, columnas);
    // The loop stops at the first failed row, and r keeps that error. If the delete failed, no row
    // is added at all.
    for (qsizetype i = 0; r && i < filas.size(); ++i)
        r = insercion.agregar(filas.at(i));
    // terminar runs only when the delete and every agregar succeeded.
    if (r)
        r = insercion.terminar();
    // Returns without committing. The caller's step name is put in front of the inner one; for
    // example, "GuardarSeries()" with an inner step "X" gives "GuardarSeries(): X".
    if (!r) {
        if (r.proceso.isEmpty())
            r.proceso = proceso;
        else
            r.proceso = proceso + QStringLiteral(": ") + r.proceso;
        return r;
    }
    if (!transaccion.commit())
        return FalloConfirmacion(m_db, transaccion, proceso + QStringLiteral("(COMMIT)"));
    return Resultado::exito();
}

Resultado AlmacenItems::leerDocumentos(QList<DocumentoSoporte> &filas) const
{
    // The output is cleared first, so a failed query leaves the caller an empty list rather than
    // stale rows.
    filas.clear();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q,
                          QStringLiteral("SELECT id_linea, documentospartida, documentosdescripcion, tipo, "
                                         "documento, permiso, fecha_exp, fecha FROM ") +
                              CitarNombreCalificado(m_tabla) + QStringLiteral(" ORDER BY id")))
        return Resultado::fallo(q, QStringLiteral("LeerDocumentos()"));
    while (q.next()) {
        // Positions follow the SELECT list: 0 is id_linea as a 64-bit integer, 1 to 5 are texts,
        // and 6 and 7 are the dates fecha_exp and fecha.
        filas.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                      q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                      q.value(6).toDate(), q.value(7).toDate()});
    }
    return Resultado::exito();
}

Resultado AlmacenItems::reemplazarDocumentos(const QList<DocumentoSoporte> &filas) const
{
    // This order must match, position by position, the values appended in the loop below.
    const QStringList columnas{QStringLiteral("id_factura"),
                               QStringLiteral("id_linea"),
                               QStringLiteral("documentospartida"),
                               QStringLiteral("documentosdescripcion"),
                               QStringLiteral("tipo"),
                               QStringLiteral("documento"),
                               QStringLiteral("permiso"),
                               QStringLiteral("fecha_exp"),
                               QStringLiteral("fecha")};
    QList<QList<QVariant>> valores;
    valores.reserve(filas.size());
    for (const DocumentoSoporte &d : filas) {
        // Every row gets -1 as id_factura, and both dates pass through FechaONulo.
        valores.append({-1, d.idLinea, d.partida, d.descripcion, d.tipo, d.documento, d.permiso,
                        FechaONulo(d.fechaExpedicion), FechaONulo(d.fechaVencimiento)});
    }
    // The empty key empties and refills the whole table, so filas must hold the documents of every
    // line, not just one.
    return reemplazar({}, columnas, valores, QStringLiteral("GuardarDocumentos()"));
}

Resultado AlmacenItems::leerSeries(qint64 idLinea, QStringList &descripciones) const
{
    descripciones.clear();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q,
                          QStringLiteral("SELECT descripcion FROM ") + CitarNombreCalificado(m_tabla) +
                              QStringLiteral(" WHERE id_linea = ? ORDER BY orden"),
                          {idLinea}))
        return Resultado::fallo(q, QStringLiteral("LeerSeries()"));
    while (q.next())
        descripciones.append(q.value(0).toString());
    return Resultado::exito();
}

Resultado AlmacenItems::reemplazarSeries(qint64 idLinea, const QStringList &descripciones) const
{
    QList<QList<QVariant>> valores;
    for (qsizetype i = 0; i < descripciones.size(); ++i)
        valores.append({0, idLinea, int(i + 1), descripciones.at(i)});
    return reemplazar({{QStringLiteral("id_linea"), idLinea}},
                      {QStringLiteral("id_factura"), QStringLiteral("id_linea"), QStringLiteral("orden"),
                       QStringLiteral("descripcion")},
                      valores, QStringLiteral("GuardarSeries()"));
}

Resultado AlmacenItems::leerComposicion(qint64 idLinea, QList<ElementoComposicion> &elementos) const
{
    elementos.clear();
    const QString prefijo = PrefijoCatalogos();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // The LEFT JOINs keep a row whose catalogue table or entry is gone. Its null texts then read
    // back as empty strings.
    if (!EjecutarConsulta(q,
                          QStringLiteral("SELECT s.id_tabla, s.codigo, t.descripcion, d.descripcion FROM ") +
                              CitarNombreCalificado(m_tabla) + QStringLiteral(" s LEFT JOIN ") + prefijo +
                              QStringLiteral("tablas t ON t.id_tabla = s.id_tabla LEFT JOIN ") + prefijo +
                              QStringLiteral("descripciones d ON d.id_tabla = s.id_tabla AND d.codigo = "
                                             "s.codigo WHERE s.id_linea = ? ORDER BY s.orden"),
                          {idLinea}))
        return Resultado::fallo(q, QStringLiteral("CargarComposicion()"));
    while (q.next()) {
        QString descripcion = q.value(3).toString();
        // A multi-line catalogue description is flattened to one line, with "·" where each line
        // break was.
        descripcion.replace(QLatin1String("\r\n"), QStringLiteral("·"));
        elementos.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), descripcion});
    }
    return Resultado::exito();
}

Resultado AlmacenItems::reemplazarComposicion(qint64 idLinea,
                                              const QList<ElementoComposicion> &elementos) const
{
    QList<QList<QVariant>> valores;
    for (qsizetype i = 0; i < elementos.size(); ++i)
        valores.append({0, idLinea, elementos.at(i).idTabla, elementos.at(i).codigo, int(i + 1)});
    return reemplazar({{QStringLiteral("id_linea"), idLinea}},
                      {QStringLiteral("id_factura"), QStringLiteral("id_linea"), QStringLiteral("id_tabla"),
                       QStringLiteral("codigo"), QStringLiteral("orden")},
                      valores, QStringLiteral("GuardarComposicion()"));
}

} // namespace nbx

/*
 * Keeps the history of document edits. A temporary-table snapshot holds a document's row as it was
 * loaded. At save time HistorialDocumento locks the stored row and compares it with the snapshot
 * to detect another station's save. It then writes the save row with its counter, moves the
 * creation row to a new number or series, and writes one row per changed field by comparing the
 * snapshot with the stored row through ValorComparable. The snapshot is refilled with reemplazar
 * after the commit. ContarDeclaracionesFirmadas checks whether linked declarations are already
 * signed.
 */
#include "app/historial_documento.h"

#include "app/datos.h"
#include "app/escritor_filas.h"
#include "app/rutinas.h"
#include "app/sesion.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>

namespace nbx {

namespace {

// Maps column name to value for the current row; a later field with the same name replaces an
// earlier one.
QVariantMap registro(const QSqlQuery &q)
{
    QVariantMap m;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        m.insert(r.fieldName(i), q.value(i));
    return m;
}

} // namespace

void AgregarCambio(const QString &antes, const QString &despues, const QString &descripcion,
                   const QString &accionAgregado, const QString &accionModificado,
                   QList<CambioCampo> &cambios)
{
    // Equal values give no row; this covers two empty values, such as NULL against "".
    if (antes == despues)
        return;
    // Example: "" to "ABC" gives "Se agregó <descripción>" with accionAgregado. "ABC" to "" gives
    // "Se modificó <descripción>" with accionModificado.
    if (antes.isEmpty())
        cambios.append({QStringLiteral("Se agregó ") + descripcion, accionAgregado});
    else
        cambios.append({QStringLiteral("Se modificó ") + descripcion, accionModificado});
}

QString ValorComparable(const QVariant &v, bool entero)
{
    // Invalid and NULL both read as empty, so a missing key in a map counts as empty.
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QString t = v.toString();
    // For id columns, "0" and " 0 " become empty, and so does any text that does not parse as a
    // number. "12" stays "12".
    if (entero && t.trimmed().toLongLong() == 0)
        return {};
    return t;
}

QList<CambioCampo> DiferenciasCampos(const DefinicionHistorial &def, const QVariantMap &antes,
                                     const QVariantMap &despues)
{
    QList<CambioCampo> r;
    // A column absent from a map, an empty antes for a new document say, reads as empty through
    // value().
    for (const CampoHistorial &c : def.campos)
        AgregarCambio(ValorComparable(antes.value(c.columna), c.entero),
                      ValorComparable(despues.value(c.columna), c.entero), c.descripcion, def.accionAgregado,
                      def.accionModificado, r);
    return r;
}

// ---- Snapshot ----

InstantaneaTabla::InstantaneaTabla(const QSqlDatabase &db, const QString &tabla, const QString &columnaClave,
                                   const QString &base)
    : m_db(db), m_tablaOrigen(tabla), m_columnaClave(columnaClave), m_base(base)
{
}

InstantaneaTabla::~InstantaneaTabla()
{
    // Drops the temporary table on destruction, if it was created and the connection is still
    // open.
    eliminar();
}

QString InstantaneaTabla::tabla() const
{
    return TablaTemporal(m_nombre);
}

Resultado InstantaneaTabla::crear(qint64 id)
{
    // Any earlier copy is dropped first, so crear can be called again on the same object.
    eliminar();
    // bounded(0x1000000) gives 0 to 16^6 - 1; in hex, padded to six digits, 255 becomes "0000ff".
    const QString token =
        QString::number(QRandomGenerator::global()->bounded(0x1000000u), 16).rightJustified(6, u'0');
    // Fourteen digits of the moment, then the base, "_" and the token.
    m_nombre = Ahora().toString(QStringLiteral("ddMMyyyyhhmmss")) + m_base + u'_' + token;
    QSqlQuery q(m_db);
    // LIKE copies the source table's columns and indexes, with no rows.
    const QString sql = QStringLiteral("CREATE TEMPORARY TABLE %1 LIKE %2")
                            .arg(tabla(), CitarNombreCalificado(m_tablaOrigen));
    if (!q.exec(sql))
        return Resultado::fallo(q, QStringLiteral("Instantanea(") + sql + u')');
    // Set before filling, so the eliminar below can drop the table when the fill fails.
    m_creada = true;
    // With id 0 or less the copy stays empty, and leerFila then reports an empty row.
    if (id > 0) {
        Resultado r = reemplazar(id);
        if (!r) {
            eliminar();
            return r;
        }
    }
    return Resultado::exito();
}

Resultado InstantaneaTabla::reemplazar(qint64 id)
{
    QSqlQuery q(m_db);
    // Empties the copy first; if the copy step below fails, the snapshot is left empty.
    const QString borrar = QStringLiteral("DELETE FROM ") + tabla();
    if (!q.exec(borrar))
        return Resultado::fallo(q, QStringLiteral("Instantanea(") + borrar + u')');
    const QString copiar =
        QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE %3 = ?")
            .arg(tabla(), CitarNombreCalificado(m_tablaOrigen), CitarIdentificador(m_columnaClave));
    if (!EjecutarConsulta(q, copiar, {id}))
        return Resultado::fallo(q, QStringLiteral("Instantanea(") + copiar + u')');
    return Resultado::exito();
}

void InstantaneaTabla::eliminar()
{
    // Calling it again does nothing, since the flag is cleared.
    if (!m_creada)
        return;
    // Cleared before the DROP, so a failed drop is not retried.
    m_creada = false;
    // On a closed connection no DROP is sent.
    if (!m_db.isOpen())
        return;
    QSqlQuery q(m_db);
    // The result is ignored, and IF EXISTS makes a missing table harmless.
    q.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + tabla());
}

Resultado InstantaneaTabla::leerFila(QVariantMap &fila) const
{
    fila.clear();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // Only the first row is read.
    const QString sql = QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(tabla());
    if (!q.exec(sql))
        return Resultado::fallo(q, QStringLiteral("Instantanea(") + sql + u')');
    // No row leaves fila empty and still succeeds.
    if (q.next())
        fila = registro(q);
    return Resultado::exito();
}

// ---- History ----

HistorialDocumento::HistorialDocumento(DefinicionHistorial definicion, const QSqlDatabase &db)
    : m_def(std::move(definicion)), m_db(db)
{
}

Resultado HistorialDocumento::leerFila(qint64 id, QVariantMap &fila, bool bloquear) const
{
    fila.clear();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // Example: SELECT * FROM bl WHERE id_bl = ? FOR UPDATE, names quoted. The lock lasts until the
    // caller's transaction ends.
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?%3")
                            .arg(CitarIdentificador(m_def.tabla), CitarIdentificador(m_def.columnaClave),
                                 bloquear ? QStringLiteral(" FOR UPDATE") : QString());
    if (!EjecutarConsulta(q, sql, {id}))
        return Resultado::fallo(q, QStringLiteral("Guardar(") + sql + u')');
    if (q.next())
        fila = registro(q);
    return Resultado::exito();
}

Resultado HistorialDocumento::bloquearSinCambios(qint64 id, const InstantaneaTabla &instantanea, bool forzar,
                                                 const QString &mensajeConflicto,
                                                 const QString &mensajeBorrado, QVariantMap &guardada)
{
    // The lock comes first, so nobody can save between this read and the caller's write.
    Resultado r = leerFila(id, guardada, true);
    if (!r)
        return r;
    // A deleted row is refused even when forzar is set.
    if (guardada.isEmpty())
        return Resultado::rechazo(mensajeBorrado);
    // forzar skips only the comparison; the lock and guardada stay.
    if (forzar)
        return Resultado::exito();
    QVariantMap cargada;
    r = instantanea.leerFila(cargada);
    if (!r)
        return r;
    // Every save changes the row (its version at least), so any difference is someone else's save.
    for (auto it = guardada.cbegin(); it != guardada.cend(); ++it) {
        // Compared with entero false, so 0 and NULL differ here. A column that the snapshot row
        // lacks counts as empty.
        if (ValorComparable(it.value(), false) != ValorComparable(cargada.value(it.key()), false))
            return Resultado::conflicto(mensajeConflicto);
    }
    return Resultado::exito();
}

Resultado HistorialDocumento::registrar(qint64 sid, const QString &numero, const QString &serie,
                                        const QString &descripcion, const QString &accion, qint64 *idRegistro)
{
    return InsertarFila(m_db, m_def.tablaHistorial, FilaHistorial(sid, numero, serie, descripcion, accion),
                        idRegistro);
}

Fila FilaHistorial(qint64 sid, const QString &numero, const QString &serie, const QString &descripcion,
                   const QString &accion)
{
    // The moment is taken to the second, along with the session user and the history station.
    return Fila{{QStringLiteral("fecha"), AhoraAlSegundo()},
                {QStringLiteral("sid"), sid},
                {QStringLiteral("numero"), numero},
                {QStringLiteral("serie"), serie},
                {QStringLiteral("accion"), accion},
                {QStringLiteral("usuario"), Sistema().UsuarioSesion},
                {QStringLiteral("estacion"), EstacionHistorial()},
                {QStringLiteral("descripcion"), descripcion}};
}

Resultado HistorialDocumento::registrarGuardado(qint64 id, bool nuevo, const QString &numero,
                                                const QString &serie, const QString &numeroCargado,
                                                const QString &serieCargada, int *contador)
{
    const QString accion = nuevo ? QStringLiteral("AGREGAR") : QStringLiteral("MODIFICAR");
    qint64 fila = 0;
    // fila receives the new row's id, used below to write its counter.
    Resultado r =
        registrar(id, numero, serie, nuevo ? m_def.textoCreacion : m_def.textoModificacion, accion, &fila);
    if (!r)
        return r;
    // The creation row follows a renumbered document, so the lists still find its date.
    if (!nuevo && (numero != numeroCargado || serie != serieCargada)) {
        // The creation row is found by document, AGREGAR, the creation text and the old number and
        // series, and only its number and series change.
        r = ActualizarFila(m_db, m_def.tablaHistorial,
                           Fila{{QStringLiteral("numero"), numero}, {QStringLiteral("serie"), serie}},
                           Fila{{QStringLiteral("sid"), id},
                                {QStringLiteral("accion"), QStringLiteral("AGREGAR")},
                                {QStringLiteral("descripcion"), m_def.textoCreacion},
                                {QStringLiteral("numero"), numeroCargado},
                                {QStringLiteral("serie"), serieCargada}});
        if (!r)
            return r;
    }
    QSqlQuery q(m_db);
    // Example: an existing highest id_dato of 4 gives 5; with no matching rows, COALESCE gives 0
    // and the counter is 1.
    const QString sql = QStringLiteral("SELECT COALESCE(MAX(id_dato), 0) FROM %1 "
                                       "WHERE accion = ? AND usuario = ? AND estacion = ? AND sid = ?")
                            .arg(CitarIdentificador(m_def.tablaHistorial));
    if (!EjecutarConsulta(q, sql, {accion, QString(Sistema().UsuarioSesion), EstacionHistorial(), id}) ||
        !q.next())
        return Resultado::fallo(q, QStringLiteral("Guardar(") + sql + u')');
    const int siguiente = q.value(0).toInt() + 1;
    r = ActualizarFila(m_db, m_def.tablaHistorial, Fila{{QStringLiteral("id_dato"), siguiente}},
                       Fila{{QStringLiteral("id_registro"), fila}});
    // The counter is set only when the update succeeded.
    if (r && contador)
        *contador = siguiente;
    return r;
}

Resultado HistorialDocumento::registrarCampos(qint64 id, const QString &numero, const QString &serie,
                                              const InstantaneaTabla &instantanea)
{
    QVariantMap antes, despues;
    // Snapshot as loaded against stored row as written. This must run after the caller's write and
    // before reemplazar, or it finds no differences.
    Resultado r = instantanea.leerFila(antes);
    if (!r)
        return r;
    r = leerFila(id, despues);
    if (!r)
        return r;
    // Rows are written one by one, stopping at the first failure; earlier rows stay in the
    // caller's transaction.
    for (const CambioCampo &c : DiferenciasCampos(m_def, antes, despues)) {
        r = registrar(id, numero, serie, c.descripcion, c.accion);
        if (!r)
            return r;
    }
    return Resultado::exito();
}

Resultado ContarDeclaracionesFirmadas(const QSqlDatabase &db, const QString &enlaceDua,
                                      const QString &enlaceDuca, const QString &columna, qint64 id,
                                      bool bloquear, const QString &proceso, int &firmadas)
{
    // The shared lock applies only when bloquear is set.
    const QString cierre = bloquear ? QStringLiteral(" LOCK IN SHARE MODE") : QString();
    const QString consultas[] = {
        QStringLiteral("SELECT COUNT(*) FROM %1 d JOIN dua x ON x.id_declaracion = d.id_declaracion "
                       "WHERE d.%2 = ? AND x.estado >= 3")
                .arg(CitarIdentificador(enlaceDua), CitarIdentificador(columna)) +
            cierre,
        QStringLiteral("SELECT COUNT(*) FROM %1 d JOIN duca_encabezado x ON x.id_duca = d.id_declaracion "
                       "WHERE d.%2 = ? AND x.estado >= 3")
                .arg(CitarIdentificador(enlaceDuca), CitarIdentificador(columna)) +
            cierre,
    };
    firmadas = 0;
    // Stops at the first positive count, so firmadas is one table's count, not a sum. Example: 2
    // DUA rows return 2 without reading DUCA; 0 DUA and 1 DUCA return 1.
    for (const QString &sql : consultas) {
        QSqlQuery q(db);
        Resultado r = ConsultarComoEscritas(q, sql, {id}, proceso);
        if (!r)
            return r;
        // COUNT(*) always returns a row, so a missing one is treated as a failure.
        if (!q.next())
            return Resultado::fallo(q, proceso + u'(' + sql + u')');
        firmadas = q.value(0).toInt();
        if (firmadas > 0)
            break;
    }
    return Resultado::exito();
}

} // namespace nbx

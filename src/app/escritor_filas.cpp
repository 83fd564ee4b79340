/*
 * Builds INSERT, UPDATE and DELETE statements from Fila column-value lists, with quoted names and
 * positional placeholders. Each value is bound through ValorEscrito, so a null QString becomes ''.
 * InsercionMultiple buffers rows and flushes them as multi-row INSERTs. Full batches reuse one
 * prepared statement and rebind only the values that changed, while a shorter last batch gets its
 * own statement. Failures come back as a Resultado that names the process and the statement text.
 */
#include "app/escritor_filas.h"

#include "app/datos.h"

#include <QDate>
#include <QSqlQuery>

namespace nbx {

namespace {

// Example: {"a", "b"} gives the quoted a, a comma and a space, then the quoted b.
QString columnasCitadas(const QStringList &columnas)
{
    QStringList r;
    r.reserve(columnas.size());
    for (const QString &c : columnas)
        r.append(CitarIdentificador(c));
    return r.join(QLatin1String(", "));
}

// Every column of clave must match: {id, tipo} gives "id = ? AND tipo = ?" with the names quoted.
// The placeholders take clave's values in the same order.
QString condicion(const Fila &clave)
{
    QStringList r;
    for (const QString &c : clave.columnas())
        r.append(CitarIdentificador(c) + QStringLiteral(" = ?"));
    return r.join(QLatin1String(" AND "));
}

// A multi-row statement is long: the log keeps its head.
QString pasoDe(const QString &proceso, const QString &sql)
{
    // Example: a 1,000-character statement is logged as its first 400 characters followed by
    // "...".
    return proceso + u'(' + (sql.size() > 400 ? sql.left(400) + QStringLiteral("...") : sql) + u')';
}

// Binds and runs a prepared statement.
Resultado ejecutarPreparada(QSqlQuery &q, const QList<QVariant> &valores, const QString &proceso,
                            int *filas = nullptr)
{
    for (const QVariant &v : valores)
        q.addBindValue(ValorEscrito(v));
    // The failure names lastQuery(), the text as prepared, with its placeholders and without the
    // values.
    if (!q.exec())
        return Resultado::fallo(q, pasoDe(proceso, q.lastQuery()));
    // Affected rows are reported only on success; on failure *filas is left untouched.
    if (filas)
        *filas = q.numRowsAffected();
    return Resultado::exito();
}

Resultado ejecutar(const QSqlDatabase &db, const QString &sql, const QList<QVariant> &valores,
                   const QString &proceso, int *filas = nullptr)
{
    QSqlQuery q(db);
    // A prepare failure reports the text that was passed in, since nothing was prepared.
    if (!q.prepare(sql))
        return Resultado::fallo(q, pasoDe(proceso, sql));
    return ejecutarPreparada(q, valores, proceso, filas);
}

// The server takes at most 65,535 placeholders in one statement; far fewer keep packets small,
// and Qt's binding slows down as a statement's placeholders grow (measured best near 2,000).
constexpr int kMarcadoresPorSentencia = 2000;
// Caps rows per statement whatever the width, so a narrow table still stops at 500 rows.
constexpr int kFilasPorSentencia = 500;

} // namespace

// Pairs are appended in the order written, which is the order of the columns and the placeholders.
Fila::Fila(std::initializer_list<std::pair<QString, QVariant>> valores)
{
    for (const auto &[c, v] : valores)
        con(c, v);
}

// No duplicate check: a column added twice appears twice in the statement.
Fila &Fila::con(const QString &columna, const QVariant &valor)
{
    m_columnas.append(columna);
    m_valores.append(valor);
    return *this;
}

QVariant Nulo()
{
    return QVariant();
}

QVariant FechaONulo(const QDate &fecha)
{
    // An invalid date, a default-constructed QDate included, is written as NULL.
    return fecha.isValid() ? QVariant(fecha) : Nulo();
}

QVariant ValorEscrito(const QVariant &valor)
{
    // Only a null QString changes. An empty but non-null string and any non-string value pass
    // through unchanged, and so does an invalid QVariant, which binds as NULL.
    if (valor.metaType().id() == QMetaType::QString && valor.toString().isNull())
        return QVariant(QStringLiteral(""));
    return valor;
}

Resultado ConsultarComoEscritas(QSqlQuery &q, const QString &sql, const QList<QVariant> &valores,
                                const QString &proceso)
{
    // Set before the query runs, so a result read once keeps no cached rows.
    q.setForwardOnly(true);
    Parametros escritos;
    for (const QVariant &v : valores)
        escritos.append(ValorEscrito(v));
    if (!EjecutarConsulta(q, sql, escritos))
        return Resultado::fallo(q, proceso + u'(' + sql + u')');
    return Resultado::exito();
}

Resultado InsertarFila(const QSqlDatabase &db, const QString &tabla, const Fila &fila, qint64 *id)
{
    QStringList marcas;
    // One placeholder per column, e.g. three columns give "?, ?, ?".
    for (qsizetype i = 0; i < fila.columnas().size(); ++i)
        marcas.append(QStringLiteral("?"));
    const QString sql = QStringLiteral("INSERT INTO ") + CitarNombreCalificado(tabla) + QStringLiteral(" (") +
                        columnasCitadas(fila.columnas()) + QStringLiteral(") VALUES (") +
                        marcas.join(QLatin1String(", ")) + u')';
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return Resultado::fallo(q, QStringLiteral("Insertar(") + sql + u')');
    for (const QVariant &v : fila.valores())
        q.addBindValue(ValorEscrito(v));
    if (!q.exec())
        return Resultado::fallo(q, QStringLiteral("Insertar(") + sql + u')');
    if (id) {
        // The id of this statement, from the driver; the server's LAST_INSERT_ID() when it has none.
        const QVariant v = q.lastInsertId();
        if (v.isValid()) {
            *id = v.toLongLong();
        } else {
            // This reuses q, so it replaces the insert's query. The insert has already run when
            // this lookup fails.
            if (!q.exec(QStringLiteral("SELECT LAST_INSERT_ID()")) || !q.next())
                return Resultado::fallo(q, QStringLiteral("Insertar(LAST_INSERT_ID)"));
            *id = q.value(0).toLongLong();
        }
    }
    return Resultado::exito();
}

Resultado ActualizarFila(const QSqlDatabase &db, const QString &tabla, const Fila &fila, const Fila &clave,
                         int *filas)
{
    QStringList asignaciones;
    for (const QString &c : fila.columnas())
        asignaciones.append(CitarIdentificador(c) + QStringLiteral(" = ?"));
    const QString sql = QStringLiteral("UPDATE ") + CitarNombreCalificado(tabla) + QStringLiteral(" SET ") +
                        asignaciones.join(QLatin1String(", ")) + QStringLiteral(" WHERE ") + condicion(clave);
    // The SET values come first and the key values after, matching the placeholders left to right.
    return ejecutar(db, sql, fila.valores() + clave.valores(), QStringLiteral("Actualizar"), filas);
}

Resultado BorrarFilas(const QSqlDatabase &db, const QString &tabla, const Fila &clave, int *filas)
{
    const QString sql = QStringLiteral("DELETE FROM ") + CitarNombreCalificado(tabla) +
                        QStringLiteral(" WHERE ") + condicion(clave);
    return ejecutar(db, sql, clave.valores(), QStringLiteral("Borrar"), filas);
}

InsercionMultiple::InsercionMultiple(const QSqlDatabase &db, const QString &tabla,
                                     const QStringList &columnas)
    : m_db(db), m_tabla(tabla), m_columnas(columnas)
{
    // Zero columns count as one, so the division below never divides by zero.
    const int n = qMax(1, int(columnas.size()));
    // Rows per batch: 3 columns give 2000/3 = 666, capped to 500; 10 columns give 200; 2,500
    // columns give 0, raised to 1.
    m_porSentencia = qBound(1, kMarcadoresPorSentencia / n, kFilasPorSentencia);
}

Resultado InsercionMultiple::agregar(const QList<QVariant> &valores)
{
    // The values must be flat and in column order; the check runs only in debug builds.
    Q_ASSERT(valores.size() == m_columnas.size());
    m_pendientes.append(valores);
    // Reaching the batch size flushes at once, so m_pendientes never holds more than one
    // statement's rows.
    if (++m_filasPendientes >= m_porSentencia)
        return escribir();
    return Resultado::exito();
}

Resultado InsercionMultiple::agregar(const Fila &fila)
{
    // Same names in the same order, since the values are taken by position only.
    Q_ASSERT(fila.columnas() == m_columnas);
    return agregar(fila.valores());
}

Resultado InsercionMultiple::terminar()
{
    // With nothing pending it succeeds without running a statement.
    return escribir();
}

Resultado InsercionMultiple::ejecutarCompleta()
{
    // The statement keeps its values from one run to the next: only those that differ from the
    // previous batch are bound again (binding is most of the client's time on wide rows). Same type
    // and same value, so an int never stands in for a double or '' for NULL.
    const bool primera = m_enviados.isEmpty();
    // The index runs over the whole batch flattened, so position i holds row i / columns, column i
    // % columns. That is the placeholder index as well.
    for (qsizetype i = 0; i < m_pendientes.size(); ++i) {
        const QVariant v = ValorEscrito(m_pendientes.at(i));
        if (primera) {
            m_completa->addBindValue(v);
            m_enviados.append(v);
        } else if (QVariant &anterior = m_enviados[i]; anterior.metaType() != v.metaType() || anterior != v) {
            m_completa->bindValue(int(i), v);
            anterior = v;
        }
    }
    // On success the bound values stay in place for the next full batch to diff against.
    if (m_completa->exec())
        return Resultado::exito();
    const Resultado r =
        Resultado::fallo(*m_completa, pasoDe(QStringLiteral("Insertar"), m_completa->lastQuery()));
    // After a failure the prepared statement and its cache are dropped, so the next full batch
    // prepares again and binds every value.
    m_completa.reset();
    m_enviados.clear();
    return r;
}

QString InsercionMultiple::sentencia(int filas) const
{
    // Example: three columns give "(?, ?, ?)", repeated once per row with ", " between.
    QString fila = QStringLiteral("(");
    for (qsizetype i = 0; i < m_columnas.size(); ++i)
        fila += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    fila += u')';
    QString sql = QStringLiteral("INSERT INTO ") + CitarNombreCalificado(m_tabla) + QStringLiteral(" (") +
                  columnasCitadas(m_columnas) + QStringLiteral(") VALUES ");
    // Room for each row's group plus its ", " separator.
    sql.reserve(sql.size() + filas * (fila.size() + 2));
    for (int i = 0; i < filas; ++i) {
        if (i > 0)
            sql += QLatin1String(", ");
        sql += fila;
    }
    // Example: alDuplicar({"x"}) appends " ON DUPLICATE KEY UPDATE x = VALUES(x)" with x quoted.
    // Each further column adds ", y = VALUES(y)".
    for (qsizetype i = 0; i < m_alDuplicar.size(); ++i) {
        const QString c = CitarIdentificador(m_alDuplicar.at(i));
        sql += (i == 0 ? QStringLiteral(" ON DUPLICATE KEY UPDATE ") : QStringLiteral(", ")) + c +
               QStringLiteral(" = VALUES(") + c + u')';
    }
    return sql;
}

Resultado InsercionMultiple::escribir()
{
    // Nothing pending, so no statement runs. This is what terminar does after an exact multiple of
    // the batch size.
    if (m_filasPendientes == 0)
        return Resultado::exito();
    Resultado r;
    // Only a batch of exactly m_porSentencia rows uses the cached statement. A shorter batch,
    // which only terminar can leave, builds and prepares its own.
    if (m_filasPendientes == m_porSentencia) {
        // The server parses a full statement once; later full batches only bind their values.
        if (!m_completa) {
            m_completa.emplace(m_db);
            const QString sql = sentencia(m_porSentencia);
            // On a prepare failure the optional is emptied, so the next full batch tries to
            // prepare again.
            if (!m_completa->prepare(sql)) {
                r = Resultado::fallo(*m_completa, pasoDe(QStringLiteral("Insertar"), sql));
                m_completa.reset();
            }
        }
        if (m_completa)
            r = ejecutarCompleta();
    } else {
        r = ejecutar(m_db, sentencia(m_filasPendientes), m_pendientes, QStringLiteral("Insertar"));
    }
    // escritas() counts only rows of statements that succeeded.
    if (r)
        m_escritas += m_filasPendientes;
    // Pending rows are cleared even on failure, so rows of a failed batch are not retried.
    m_pendientes.clear();
    m_filasPendientes = 0;
    return r;
}

} // namespace nbx

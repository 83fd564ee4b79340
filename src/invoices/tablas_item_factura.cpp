/*
 * Keeps temporary copies of an invoice's item-detail tables on the editor's connection. crear()
 * makes one empty copy of each real table plus a map table for line numbers, and copiar() loads an
 * invoice's rows into the copies, which the item windows then edit. Deleting a line shifts later
 * keys down in every copy; guardar(), inside the invoice's save transaction, renumbers the keys to
 * grid positions through the map and replaces the invoice's real rows. respaldar() and restaurar()
 * keep a second copy around a save that moves keys, and leerFilas() and escribirFilas() hold the
 * rows in memory so they can be written again into recreated tables.
 */
#include "invoices/tablas_item_factura.h"

#include "app/confirmacion.h"
#include "app/datos.h"
#include "app/escritor_filas.h"
#include "app/rutinas.h"
#include "app/sesion.h"

#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>

namespace nbx {

namespace {

// Runs one statement with its bound parameters. On failure the result carries the query's error,
// labelled GuardarLista with the SQL; most callers then relabel it for their own step.
Resultado ejecutar(const QSqlDatabase &db, const QString &sql, const Parametros &parametros = {})
{
    QSqlQuery q(db);
    if (!EjecutarConsulta(q, sql, parametros))
        return Resultado::fallo(q, QStringLiteral("GuardarLista(") + sql + u')');
    return Resultado::exito();
}

// Quotes each name and joins them with commas, for the column lists of INSERT and SELECT; an empty
// list gives an empty string.
QString columnasCitadas(const QStringList &columnas)
{
    QStringList r;
    for (const QString &c : columnas)
        r.append(CitarIdentificador(c));
    return r.join(QLatin1String(", "));
}

// The workstation part of the scratch names; computed here when no main window set it.
QString codigoEstacion()
{
    const QString c = sesion().CodigoEstacion.trimmed().toLower();
    // With no station code in the session, the first five characters of the host name's digest
    // stand in, so the scratch names still carry a per-machine part.
    return c.isEmpty() ? DigestoMD5(NombreEquipoLocal()).left(5) : c;
}

} // namespace

const QList<TablaItem> &TablasItem()
{
    // This order fixes the order of m_copias, the order of the save's writes, and the index of
    // each list in FilasEnMemoria.
    static const QList<TablaItem> tablas{
        {QLatin1String(kTablaVehiculos), QStringLiteral("id_linea"), QStringLiteral("vehiculos")},
        {QLatin1String(kTablaMaquinaria), QStringLiteral("id_linea"), QStringLiteral("maquinarias")},
        {QLatin1String(kTablaAeronaves), QStringLiteral("id_linea"), QStringLiteral("aeronaves")},
        {QLatin1String(kTablaAdicionales), QStringLiteral("id_linea"), QStringLiteral("adicionalesdatos")},
        {QLatin1String(kTablaEmbarcaciones), QStringLiteral("id_linea"), QStringLiteral("embarcaciones")},
        {QLatin1String(kTablaNombreComercial), QStringLiteral("orden"),
         QStringLiteral("tb_itemsCatalogoDVA")},
        {QLatin1String(kTablaCaracteristicas), QStringLiteral("orden"),
         QStringLiteral("tb_itemsCaracteristicasDVA")},
        {QLatin1String(kTablaComposicion), QStringLiteral("id_linea"), QStringLiteral("composicion")},
        {QLatin1String(kTablaDocumentos), QStringLiteral("id_linea"), QStringLiteral("factdocs")},
    };
    return tablas;
}

TablasItemFactura::TablasItemFactura(const QSqlDatabase &db) : m_db(db) {}

TablasItemFactura::~TablasItemFactura()
{
    // Drops the scratch tables only if crear() succeeded and the connection is still open; see
    // eliminar().
    eliminar();
}

QString TablasItemFactura::citada(const Copia &c) const
{
    return TablaTemporal(c.nombre);
}

QString TablasItemFactura::tabla(const QString &tablaReal) const
{
    // Unlike citada(), the result is the schema and name joined by a dot, unquoted.
    for (const Copia &c : m_copias) {
        if (c.item.tabla == tablaReal)
            return sesion().BaseTemporal + u'.' + c.nombre;
    }
    return {};
}

Resultado TablasItemFactura::leerColumnas()
{
    QStringList marcas;
    Parametros nombres;
    // One placeholder and one bound parameter per table, so the table names are not spliced into
    // the SQL.
    for (const TablaItem &t : TablasItem()) {
        marcas.append(QStringLiteral("?"));
        nombres.append(t.tabla);
    }
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    const QString sql =
        QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, EXTRA FROM information_schema.COLUMNS "
                       "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME IN (%1) "
                       "ORDER BY TABLE_NAME, ORDINAL_POSITION")
            .arg(marcas.join(QLatin1String(", ")));
    if (!EjecutarConsulta(q, sql, nombres))
        return Resultado::fallo(q, QStringLiteral("Iniciar(") + sql + u')');
    QHash<QString, QStringList> columnas;
    while (q.next()) {
        // Auto-increment columns are left out, so each copy numbers those itself. copiar,
        // leerFilas, escribirFilas and guardar all use this list.
        if (q.value(2).toString().contains(QLatin1String("auto_increment"), Qt::CaseInsensitive))
            continue;
        columnas[q.value(0).toString()].append(q.value(1).toString());
    }
    // Every copy needs its line key and id_factura. A table missing from the schema gets an empty
    // list and fails here.
    for (Copia &c : m_copias) {
        c.columnas = columnas.value(c.item.tabla);
        if (!c.columnas.contains(c.item.clave) || !c.columnas.contains(QStringLiteral("id_factura")))
            return Resultado::fallo(
                QStringLiteral("La tabla %1 no tiene las columnas de una tabla de ítems").arg(c.item.tabla),
                QStringLiteral("Iniciar()"));
    }
    return Resultado::exito();
}

Resultado TablasItemFactura::crear()
{
    // Any earlier set is dropped first, while m_copias still holds its names; only then is the
    // list rebuilt.
    eliminar();
    const QString estacion = codigoEstacion();
    // Two editors of one connection (a batch beside a window) keep apart by the token.
    const QString token =
        QString::number(QRandomGenerator::global()->bounded(0x1000000u), 16).rightJustified(6, u'0');
    m_copias.clear();
    for (const TablaItem &t : TablasItem()) {
        Copia c;
        c.item = t;
        // The name is the station part, five characters of the fixed word's digest, "_" and the
        // token. The token is a random value below 0x1000000 written as six hex digits with
        // leading zeros, so 0xabc becomes "000abc".
        c.nombre = estacion + DigestoMD5(t.palabra).left(5) + u'_' + token;
        c.respaldo = c.nombre + QStringLiteral("_r");
        // Only the supporting documents are copied with an ORDER BY, by tipo and then id_linea.
        if (t.tabla == QLatin1String(kTablaDocumentos))
            c.orden = QStringLiteral(" ORDER BY tipo, id_linea");
        m_copias.append(c);
    }
    m_mapa = estacion + DigestoMD5(QStringLiteral("mapalineas")).left(5) + u'_' + token;
    // Runs after m_copias is filled, because leerColumnas stores the column list in each Copia. A
    // failure here makes the loop below create nothing.
    Resultado r = leerColumnas();
    QList<Copia> creadas;
    for (const Copia &c : std::as_const(m_copias)) {
        if (!r)
            break;
        r = ejecutar(m_db, QStringLiteral("CREATE TEMPORARY TABLE %1 LIKE %2")
                               .arg(citada(c), CitarIdentificador(c.item.tabla)));
        if (!r)
            break;
        // creadas lists only the tables that really exist, so a later failure drops those and no
        // others.
        creadas.append(c);
        r = ejecutar(m_db, QStringLiteral("DELETE FROM ") + citada(c));
    }
    if (r)
        r = ejecutar(m_db, QStringLiteral("CREATE TEMPORARY TABLE %1 (viejo INT NOT NULL PRIMARY KEY, "
                                          "nuevo INT NOT NULL) ENGINE=InnoDB")
                               .arg(TablaTemporal(m_mapa)));
    // On any failure the created copies are dropped, m_copias is emptied and m_creadas stays
    // false, so eliminar() and guardar() treat the set as absent.
    if (!r) {
        QSqlQuery q(m_db);
        for (const Copia &c : std::as_const(creadas))
            q.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + citada(c));
        r.proceso = QStringLiteral("Iniciar()");
        m_copias.clear();
        return r;
    }
    m_creadas = true;
    return Resultado::exito();
}

void TablasItemFactura::eliminar()
{
    // m_creadas is cleared before the drops, so a second call, or the destructor after an explicit
    // call, does nothing.
    if (!m_creadas)
        return;
    m_creadas = false;
    // With the connection closed, no statement is sent.
    if (!m_db.isOpen())
        return;
    QSqlQuery q(m_db);
    for (const Copia &c : std::as_const(m_copias)) {
        q.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + citada(c));
        // Backup copies are dropped only once tomarRespaldo has made at least one.
        if (m_respaldosCreados)
            q.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + TablaTemporal(c.respaldo));
    }
    q.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + TablaTemporal(m_mapa));
    m_respaldosCreados = false;
}

// True only when ids is exactly 1, 2, …, N; an empty list counts as in order. For example, {1,3,2}
// fails at index 1.
bool TablasItemFactura::enOrden(const QList<int> &ids)
{
    for (int i = 0; i < ids.size(); ++i) {
        if (ids.at(i) != i + 1)
            return false;
    }
    return true;
}

Resultado TablasItemFactura::respaldar(const QList<int> &ids, bool &tomado)
{
    tomado = false;
    // No copy is needed when the keys will not move or no scratch tables exist; tomado then stays
    // false and the result is success.
    if (enOrden(ids) || !m_creadas)
        return Resultado::exito();
    Resultado r = tomarRespaldo();
    tomado = r.ok();
    return r;
}

Resultado TablasItemFactura::tomarRespaldo()
{
    for (const Copia &c : std::as_const(m_copias)) {
        const QString respaldo = TablaTemporal(c.respaldo);
        // IF NOT EXISTS reuses a copy left by an earlier save, which is then emptied and refilled
        // from the current scratch rows.
        Resultado r = ejecutar(
            m_db, QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS %1 LIKE %2").arg(respaldo, citada(c)));
        // Set as soon as any copy is made, even if a later step fails, so restaurar() and
        // eliminar() still see the copies.
        m_respaldosCreados = m_respaldosCreados || r;
        if (r)
            r = ejecutar(m_db, QStringLiteral("DELETE FROM ") + respaldo);
        if (r)
            r = ejecutar(m_db, QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(respaldo, citada(c)));
        if (!r) {
            // Relabels the failure with the failing statement, and stops at the first table that
            // fails.
            r.proceso = QStringLiteral("GuardarLista(") + r.sentencia + u')';
            return r;
        }
    }
    return Resultado::exito();
}

Resultado TablasItemFactura::restaurar()
{
    // With no copy ever taken there is nothing to put back, and the result is success.
    if (!m_respaldosCreados)
        return Resultado::exito();
    // Every table is put back inside one transaction. An early return on failure skips the commit.
    Transaccion transaccion(m_db);
    for (const Copia &c : std::as_const(m_copias)) {
        Resultado r = ejecutar(m_db, QStringLiteral("DELETE FROM ") + citada(c));
        if (r)
            r = ejecutar(
                m_db,
                QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(citada(c), TablaTemporal(c.respaldo)));
        if (!r)
            return r;
    }
    if (!transaccion.commit())
        return FalloConfirmacion(m_db, transaccion, QStringLiteral("GuardarLista(COMMIT)"));
    return Resultado::exito();
}

Resultado TablasItemFactura::copiar(qint64 idFactura)
{
    // Each table's DELETE and INSERT run inside one transaction, which is committed only after
    // every table succeeded.
    Transaccion transaccion(m_db);
    if (!transaccion.activa())
        return Resultado::fallo(QStringLiteral("No fue posible iniciar la transacción"),
                                QStringLiteral("Iniciar()"));
    for (const Copia &c : std::as_const(m_copias)) {
        Resultado r = ejecutar(m_db, QStringLiteral("DELETE FROM ") + citada(c));
        if (r) {
            const QString columnas = columnasCitadas(c.columnas);
            // Only the non-auto-increment columns are named, so the scratch table assigns its own
            // auto keys. c.orden adds the documents' ORDER BY.
            r = ejecutar(m_db,
                         QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE id_factura = ?%4")
                             .arg(citada(c), columnas, CitarIdentificador(c.item.tabla), c.orden),
                         {idFactura});
        }
        if (!r) {
            r.proceso = QStringLiteral("Iniciar()");
            return r;
        }
    }
    if (!transaccion.commit())
        return Resultado::fallo(transaccion.error(), QStringLiteral("Iniciar()"));
    return Resultado::exito();
}

Resultado TablasItemFactura::leerFilas(FilasEnMemoria &filas) const
{
    // Makes one list per copy in m_copias order, even when a table is empty, so escribirFilas can
    // match the lists by index.
    filas.clear();
    for (const Copia &c : m_copias) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columnasCitadas(c.columnas), citada(c));
        if (!q.exec(sql))
            return Resultado::fallo(q, QStringLiteral("Guardar(") + sql + u')');
        QList<QList<QVariant>> &tabla = filas.emplaceBack();
        while (q.next()) {
            QList<QVariant> fila;
            fila.reserve(c.columnas.size());
            // The values are taken by position, in the same column order escribirFilas inserts
            // them with.
            for (int i = 0; i < c.columnas.size(); ++i)
                fila.append(q.value(i));
            tabla.append(fila);
        }
    }
    return Resultado::exito();
}

Resultado TablasItemFactura::escribirFilas(const FilasEnMemoria &filas)
{
    // The lists must match the copies one for one, as leerFilas wrote them. Any other count is
    // refused before anything is inserted.
    if (filas.size() != m_copias.size())
        return Resultado::fallo(QStringLiteral("Las filas guardadas no corresponden a las tablas de trabajo"),
                                QStringLiteral("Guardar(reconexión)"));
    for (qsizetype t = 0; t < m_copias.size(); ++t) {
        const Copia &c = m_copias.at(t);
        // Rows are written in batches; terminar() sends whatever is still pending, and any failure
        // returns at once.
        InsercionMultiple insercion(m_db, sesion().BaseTemporal + u'.' + c.nombre, c.columnas);
        for (const QList<QVariant> &fila : filas.at(t)) {
            if (Resultado r = insercion.agregar(fila); !r)
                return r;
        }
        if (Resultado r = insercion.terminar(); !r)
            return r;
    }
    return Resultado::exito();
}

Resultado TablasItemFactura::contar(const QString &tablaReal, QHash<int, int> &conteos) const
{
    conteos.clear();
    for (const Copia &c : m_copias) {
        // Only the first copy whose real table matches is counted, and the result is line key to
        // number of rows, for example {1: 2, 3: 1}.
        if (c.item.tabla != tablaReal)
            continue;
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        const QString sql = QStringLiteral("SELECT %1, COUNT(*) FROM %2 GROUP BY %1")
                                .arg(CitarIdentificador(c.item.clave), citada(c));
        if (!q.exec(sql))
            return Resultado::fallo(q, QStringLiteral("CargarDatos(") + sql + u')');
        while (q.next())
            conteos.insert(q.value(0).toInt(), q.value(1).toInt());
        return Resultado::exito();
    }
    // A table that is not one of the item tables fails, with conteos left empty.
    return Resultado::fallo(QStringLiteral("Tabla de ítems desconocida: ") + tablaReal,
                            QStringLiteral("CargarDatos()"));
}

Resultado TablasItemFactura::contarTodas(ConteosItems &conteos) const
{
    conteos.clear();
    for (const Copia &c : m_copias) {
        QHash<int, int> filas;
        // Calls contar once for each copy, so every table is looked up again by its name.
        Resultado r = contar(c.item.tabla, filas);
        if (!r)
            return r;
        conteos.insert(c.item.tabla, filas);
    }
    return Resultado::exito();
}

Resultado TablasItemFactura::borrarLinea(int idLinea)
{
    // Keys move onto the deleted line's: should the transaction fail, the rows come back from a copy.
    Resultado r = tomarRespaldo();
    if (r)
        r = desplazar(idLinea);
    if (!r) {
        r.proceso = QStringLiteral("EliminarLinea(") + r.sentencia + u')';
        // A failed restore adds its message to the original error; the original failure is what
        // gets returned.
        if (const Resultado restaurado = restaurar(); !restaurado)
            r.mensaje +=
                QStringLiteral("\nNo se pudieron restaurar los detalles de ítems: ") + restaurado.mensaje;
    }
    return r;
}

Resultado TablasItemFactura::desplazar(int idLinea)
{
    Transaccion transaccion(m_db);
    if (!transaccion.activa())
        return Resultado::fallo(QStringLiteral("No fue posible iniciar la transacción"),
                                QStringLiteral("BEGIN"));
    for (const Copia &c : std::as_const(m_copias)) {
        const QString clave = CitarIdentificador(c.item.clave);
        Resultado r =
            ejecutar(m_db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(citada(c), clave), {idLinea});
        // In ascending order, so a row never lands on a key still held by the next line's rows.
        if (r)
            r = ejecutar(
                m_db,
                QStringLiteral("UPDATE %1 SET %2 = %2 - 1 WHERE %2 > ? ORDER BY %2").arg(citada(c), clave),
                {idLinea});
        if (!r)
            return r;
    }
    // Runs outside any outer transaction and commits every table's change at once; an early return
    // above skips the commit.
    if (!transaccion.commit())
        return Resultado::fallo(transaccion.error(), QStringLiteral("COMMIT"));
    return Resultado::exito();
}

Resultado TablasItemFactura::borrarSobrantes(int idMaximo)
{
    // Runs without its own transaction. For example, idMaximo 3 removes the rows keyed 4 and up in
    // every copy.
    for (const Copia &c : std::as_const(m_copias)) {
        Resultado r = ejecutar(
            m_db,
            QStringLiteral("DELETE FROM %1 WHERE %2 > ?").arg(citada(c), CitarIdentificador(c.item.clave)),
            {idMaximo});
        if (!r) {
            r.proceso = QStringLiteral("AgregarLinea()");
            return r;
        }
    }
    return Resultado::exito();
}

Resultado TablasItemFactura::renumerar(const Copia &c, bool identidad, int lineas)
{
    const QString tabla = citada(c);
    const QString clave = CitarIdentificador(c.item.clave);
    // When the keys already run 1..N, only rows outside 1..lineas go. With lineas 3, rows keyed 0
    // and 4 are removed and nothing is renumbered.
    if (identidad)
        return ejecutar(m_db, QStringLiteral("DELETE FROM %1 WHERE %2 < 1 OR %2 > ?").arg(tabla, clave),
                        {lineas});
    const QString mapa = TablaTemporal(m_mapa);
    // A row whose key has no entry in the map belongs to no line of the grid.
    Resultado r = ejecutar(m_db, QStringLiteral("DELETE t FROM %1 t LEFT JOIN %2 m ON m.viejo = t.%3 "
                                                "WHERE m.viejo IS NULL")
                                     .arg(tabla, mapa, clave));
    // Through negative keys, so no row meets another's key half way.
    if (r)
        r = ejecutar(m_db, QStringLiteral("UPDATE %1 t JOIN %2 m ON m.viejo = t.%3 SET t.%3 = -m.nuevo")
                               .arg(tabla, mapa, clave));
    // For example, the map {3→1, 1→2} turns key 3 into -1 and key 1 into -2, and then both signs
    // flip to give 1 and 2.
    if (r)
        r = ejecutar(m_db, QStringLiteral("UPDATE %1 SET %2 = -%2 WHERE %2 < 0").arg(tabla, clave));
    return r;
}

Resultado TablasItemFactura::guardar(qint64 idFactura, const QList<int> &ids)
{
    // The caller must already hold the invoice's transaction, because the real rows are deleted
    // and inserted here.
    if (!EnTransaccion(m_db))
        return Resultado::fallo(
            QStringLiteral("Las tablas de ítems se guardan solo dentro de la transacción de la factura"),
            QStringLiteral("GuardarLista()"));
    if (!m_creadas)
        return Resultado::fallo(QStringLiteral("Las tablas de trabajo de la factura no existen"),
                                QStringLiteral("GuardarLista()"));
    bool identidad = true;
    QSet<int> vistos;
    // Each id must be positive and unused so far. A zero, negative or repeated id fails, naming
    // its 1-based grid position. identidad stays true only while ids[i] == i + 1 at every
    // position.
    for (int i = 0; i < ids.size(); ++i) {
        if (ids.at(i) <= 0 || vistos.contains(ids.at(i)))
            return Resultado::fallo(
                QStringLiteral("La línea %1 no tiene una identificación propia").arg(i + 1),
                QStringLiteral("GuardarLista()"));
        vistos.insert(ids.at(i));
        identidad = identidad && ids.at(i) == i + 1;
    }
    Resultado r;
    // The map is filled only when keys move, with one row (old key, position) per line. For
    // example, ids {3,1,2} give (3,1), (1,2) and (2,3).
    if (!identidad) {
        r = ejecutar(m_db, QStringLiteral("DELETE FROM ") + TablaTemporal(m_mapa));
        InsercionMultiple mapa(m_db, sesion().BaseTemporal + u'.' + m_mapa,
                               {QStringLiteral("viejo"), QStringLiteral("nuevo")});
        // The loop stops at the first failed insert.
        for (int i = 0; r && i < ids.size(); ++i)
            r = mapa.agregar(QList<QVariant>{ids.at(i), i + 1});
        if (r)
            r = mapa.terminar();
    }
    // Most tables of an invoice hold no rows, and in a save that moves no key few hold rows of no
    // line: one read (0 empty, 1 rows of lines only, 2 also others) spares them everything but the
    // DELETE.
    QList<int> estados;
    if (r) {
        QStringList estado;
        Parametros lineas;
        for (const Copia &c : std::as_const(m_copias)) {
            // Each subquery gives 0, 1 or 2. With 3 lines, keys {1,2,5} give 2 and keys {1,3} give
            // 1. ids.size() is bound once for each table.
            estado.append(QStringLiteral("(SELECT IF(COUNT(*) = 0, 0, IF(MIN(%1) < 1 OR MAX(%1) > ?, 2, 1)) "
                                         "FROM %2)")
                              .arg(CitarIdentificador(c.item.clave), citada(c)));
            lineas.append(int(ids.size()));
        }
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        // All states come from one SELECT; a failed query or an empty result fails the save before
        // any table is touched.
        if (!EjecutarConsulta(q, QStringLiteral("SELECT ") + estado.join(QLatin1String(", ")), lineas) ||
            !q.next())
            r = Resultado::fallo(q, QStringLiteral("GuardarLista(") + q.lastQuery() + u')');
        for (qsizetype i = 0; r && i < m_copias.size(); ++i)
            estados.append(q.value(int(i)).toInt());
    }
    for (qsizetype i = 0; r && i < m_copias.size(); ++i) {
        const Copia &c = m_copias.at(i);
        const bool conFilas = estados.at(i) != 0;
        // Renumbers when the copy has rows and either the keys move or stray keys exist; state 1
        // in key order skips it.
        if (conFilas && (!identidad || estados.at(i) == 2))
            r = renumerar(c, identidad, int(ids.size()));
        // The invoice's real rows are deleted for every table, including tables whose copy is
        // empty, so details removed in the editor disappear from the stored invoice.
        if (r)
            r = BorrarFilas(m_db, c.item.tabla, Fila{{QStringLiteral("id_factura"), idFactura}});
        if (r && conFilas) {
            // The rows take the invoice's id on their way in; the scratch rows keep theirs.
            QStringList origen;
            for (const QString &columna : c.columnas)
                origen.append(columna == QLatin1String("id_factura") ? QStringLiteral("?")
                                                                     : CitarIdentificador(columna));
            // The single ? takes the id_factura position in the column list and is bound to
            // idFactura; c.orden keeps the documents' order.
            r = ejecutar(m_db,
                         QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4%5")
                             .arg(CitarIdentificador(c.item.tabla), columnasCitadas(c.columnas),
                                  origen.join(QLatin1String(", ")), citada(c), c.orden),
                         {idFactura});
        }
        // Failures in the composition table are labelled GuardarComposicion and all others
        // GuardarLista. The loop condition then stops at the first failure.
        if (!r)
            r.proceso =
                (c.item.tabla == QLatin1String(kTablaComposicion) ? QStringLiteral("GuardarComposicion(")
                                                                  : QStringLiteral("GuardarLista(")) +
                r.sentencia + u')';
    }
    return r;
}

} // namespace nbx

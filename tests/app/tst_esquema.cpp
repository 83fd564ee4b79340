/*
 * Checks, against the prepared test databases, rules that hold across the whole schema rather than
 * for one form. Every base table in the documents, catalogs and scratch schemas must have one
 * primary key, use InnoDB and use a utf8mb4 collation. Each listed list and search column must
 * lead some index. Two unique keys must reject rows that differ only in letter case. initTestCase
 * prepares the databases once, and clavesUnicas empties them before each insert, so only the
 * duplicate pair inside the statement can collide.
 */
#include "support/base_datos_prueba.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace nbx;

// Invariants every schema script must keep, whoever adds a table. A replicated server (Galera)
// needs every table InnoDB with a primary key: the scratch schema and the version tables too.
class TstEsquema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void todaTablaTieneClavePrimariaInnoDBUtf8mb4();
    void indicesDeListasYBusquedas_data();
    void indicesDeListasYBusquedas();
    void clavesUnicas_data();
    void clavesUnicas();

private:
    QStringList columnasIndexadasAlInicio(const QString &base, const QString &tabla);
    prueba::BaseDatosPrueba m_bd;
};

void TstEsquema::initTestCase()
{
    QString error;
    // A failed preparation stops the whole case and shows the error text, because every check
    // below reads information_schema for those databases.
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstEsquema::todaTablaTieneClavePrimariaInnoDBUtf8mb4()
{
    QSqlQuery q(m_bd.documentos());
    // Returns one row per base table of the three schemas, with a correlated count of its PRIMARY
    // KEY constraints. Views are excluded by TABLE_TYPE. The schema names are spliced into the
    // text with arg, not bound.
    QVERIFY(q.exec(
        QStringLiteral("SELECT t.TABLE_SCHEMA, t.TABLE_NAME, t.ENGINE, t.TABLE_COLLATION, "
                       "  (SELECT COUNT(*) FROM information_schema.TABLE_CONSTRAINTS c WHERE c.TABLE_SCHEMA "
                       "= t.TABLE_SCHEMA "
                       "     AND c.TABLE_NAME = t.TABLE_NAME AND c.CONSTRAINT_TYPE = 'PRIMARY KEY') AS pk "
                       "FROM information_schema.TABLES t WHERE t.TABLE_SCHEMA IN ('%1', '%2', '%3') AND "
                       "t.TABLE_TYPE = 'BASE TABLE'")
            .arg(m_bd.baseDocumentos(), m_bd.baseCatalogos(), m_bd.baseTemporal())));
    int tablas = 0;
    QStringList malas;
    while (q.next()) {
        ++tablas;
        const QString nombre = q.value(0).toString() + u'.' + q.value(1).toString();
        // Any count other than 1 is reported. A MySQL table can hold at most one primary key, so
        // in practice this flags a table with none.
        if (q.value(4).toInt() != 1)
            malas << nombre + QStringLiteral(" sin clave primaria");
        if (q.value(2).toString() != QLatin1String("InnoDB"))
            malas << nombre + QStringLiteral(" no es InnoDB");
        // startsWith accepts any utf8mb4 collation, for example utf8mb4_general_ci or
        // utf8mb4_0900_ai_ci.
        if (!q.value(3).toString().startsWith(QLatin1String("utf8mb4")))
            malas << nombre + QStringLiteral(" no es utf8mb4");
    }
    // Guards against an empty pass when the schema names match nothing.
    QVERIFY(tablas > 0);
    // Problems are collected first, so one failure lists every offending table, joined by commas.
    QVERIFY2(malas.isEmpty(), qPrintable(malas.join(QLatin1String(", "))));
}

QStringList TstEsquema::columnasIndexadasAlInicio(const QString &base, const QString &tabla)
{
    QSqlQuery q(m_bd.documentos());
    // SEQ_IN_INDEX = 1 keeps only the leading column of each index, the primary key included. A
    // column that only comes second in a composite index does not count, because MySQL can use an
    // index only from its leftmost column.
    q.prepare(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = ? "
                             "AND TABLE_NAME = ? AND SEQ_IN_INDEX = 1"));
    q.addBindValue(base);
    q.addBindValue(tabla);
    // A failed exec leaves the query with no rows, so the result is an empty list and the caller
    // reports a missing index.
    q.exec();
    QStringList r;
    while (q.next())
        r << q.value(0).toString();
    return r;
}

void TstEsquema::indicesDeListasYBusquedas_data()
{
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("columna");
    // Each pair is a table of the documents schema and the column that must lead one of its
    // indexes. The row tag "tabla.columna" names the pair when a check fails.
    for (const auto &[t, c] : {std::pair{"facturas", "fecha"},
                               {"facturas", "id_bl"},
                               {"facturas_detalle", "id_factura"},
                               {"facturas_historico", "sid"},
                               {"bl_historico", "sid"},
                               {"bl", "fecha"},
                               {"bl_contenedores", "id_bl"},
                               {"factura_advertencias", "id_factura"},
                               {"bl_facturas", "factura"},
                               {"dua_facturas", "id_factura"},
                               {"duca_facturas", "id_factura"}})
        QTest::newRow(qPrintable(QStringLiteral("%1.%2").arg(QLatin1String(t), QLatin1String(c))))
            << QString::fromLatin1(t) << QString::fromLatin1(c);
}

void TstEsquema::indicesDeListasYBusquedas()
{
    QFETCH(QString, tabla);
    QFETCH(QString, columna);
    QVERIFY2(columnasIndexadasAlInicio(m_bd.baseDocumentos(), tabla).contains(columna),
             qPrintable(tabla + QStringLiteral(" has no index that starts with ") + columna));
}

void TstEsquema::clavesUnicas_data()
{
    QTest::addColumn<QString>("insercion");
    // Each statement inserts two rows whose key columns differ only in letter case, such as
    // 'Opciones' and 'opciones'. The second row must collide, so the unique key has to compare
    // case-insensitively under the table's collation.
    QTest::newRow("configuracion pair") << QStringLiteral(
        "INSERT INTO configuracion (seccion, clave, valor) VALUES ('Opciones', 'ValidaContenedor', '1'), "
        "('opciones', 'validacontenedor', '0')");
    QTest::newRow("login name") << QStringLiteral(
        "INSERT INTO usuarios (usuario, nombre, clave, id_perfil, id_estado) VALUES "
        "('ana', 'Ana', '', 1001, 'A'), ('ANA', 'Otra', '', 1001, 'A')");
}

void TstEsquema::clavesUnicas()
{
    QFETCH(QString, insercion);
    // The tables are emptied first, so a rejected insert can only come from the pair inside the
    // statement, not from leftover rows.
    m_bd.limpiar();
    QSqlQuery q(m_bd.documentos());
    QVERIFY(!q.exec(insercion));
    // Checking the server's message, not just the failure, tells a duplicate key apart from other
    // errors such as an unknown column or table.
    QVERIFY(q.lastError().databaseText().contains(QLatin1String("Duplicate entry")));
}

QTEST_GUILESS_MAIN(TstEsquema)
#include "tst_esquema.moc"

/*
 * Checks that EscribirConRespaldo undoes a failed write. Each test builds a temporary table with a
 * two-column key and three rows. It then runs a write that deletes and reinserts the rows of orden
 * 1 under the same keys, shifts the key of the orden 2 row, and returns a failure without
 * committing. The table dump must match the one taken before, and no transaction may stay open.
 */
#include "app/datos.h"
#include "app/respaldo_filas.h"
#include "app/sesion.h"
#include "support/ayudantes.h"
#include "support/base_datos_prueba.h"

#include <QTest>

using namespace nbx;

// Rows of a temporary table put back after a rolled-back replace that reused their keys.
class TstRespaldoFilas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void reemplazoRevertidoSeRestaura();

private:
    // Text dump of the test table through the documents connection, compared before and after the
    // write.
    QString volcado() const { return prueba::Volcado(m_bd.documentos(), {m_tabla}); }

    prueba::BaseDatosPrueba m_bd;
    QString m_tabla;
};

void TstRespaldoFilas::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstRespaldoFilas::init()
{
    m_bd.limpiar();
    m_tabla = sesion().BaseTemporal + ".respaldo_prueba";
    const QSqlDatabase db = m_bd.documentos();
    // A temporary table lives as long as its connection, so one left from an earlier test is
    // dropped first.
    prueba::Ejecutar(db, "DROP TEMPORARY TABLE IF EXISTS " + CitarNombreCalificado(m_tabla));
    prueba::Ejecutar(db, "CREATE TEMPORARY TABLE " + CitarNombreCalificado(m_tabla) +
                             " (orden INT NOT NULL, numero INT NOT NULL, texto VARCHAR(20) NULL, "
                             "PRIMARY KEY (orden, numero)) ENGINE=InnoDB");
    // The NULL in (1, 2) checks that a null comes back as null after the restore.
    prueba::Ejecutar(db, "INSERT INTO " + CitarNombreCalificado(m_tabla) +
                             " VALUES (1, 1, 'a'), (1, 2, NULL), (2, 1, 'otra linea')");
}

void TstRespaldoFilas::reemplazoRevertidoSeRestaura()
{
    const QSqlDatabase db = m_bd.documentos();
    const QString antes = volcado();
    const QString t = CitarNombreCalificado(m_tabla);
    // The filter names only the orden 1 rows, yet the dump must also match for the orden 2 row the
    // lambda changes.
    const Resultado r = EscribirConRespaldo(db, m_tabla, "orden = ?", {1}, [&] {
        Transaccion tr(db);
        QSqlQuery q(db);
        q.exec("DELETE FROM " + t + " WHERE orden = 1");
        q.exec("INSERT INTO " + t + " VALUES (1, 1, 'nueva'), (1, 2, 'nueva')");
        q.exec("UPDATE " + t + " SET numero = numero + 1 WHERE orden = 2");
        // This message must come back unchanged in r.mensaje.
        return Resultado::fallo("falla a mitad", "prueba");
    });
    QCOMPARE(r.mensaje, QString("falla a mitad"));
    QCOMPARE(volcado(), antes);
    QVERIFY(!EnTransaccion(db));
}

QTEST_MAIN(TstRespaldoFilas)
#include "tst_respaldo_filas.moc"

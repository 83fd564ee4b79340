// The demo office made through the program's own edit objects over the demo catalogues: what it
// holds, that it is consistent the way the program keeps invoices, and that it is made once.

#include "app/datos.h"
#include "app/sesion.h"
#include "batch/oficina_demo.h"
#include "support/ayudantes.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QTest>

using namespace nbx;
using prueba::Valor;

class TstOficinaDemo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oficinaCompletaYUnaSolaVez();

private:
    prueba::BaseDatosPrueba m_bd;
};

void TstOficinaDemo::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
    m_bd.limpiar();
    QVERIFY2(m_bd.cargarDemo(&error), qPrintable(error));
}

void TstOficinaDemo::oficinaCompletaYUnaSolaVez()
{
    prueba::PromptsGuion guion;
    const QDate hoy(2026, 3, 20);
    InformeOficinaDemo informe;
    const Resultado r = CrearOficinaDemo(hoy, informe);
    QVERIFY2(r, qPrintable(r.mensaje + " / " + r.proceso));
    QVERIFY(guion.vacio()); // nothing was asked or shown
    const QSqlDatabase db = m_bd.documentos();
    QCOMPARE(informe.documentos, 30);
    QCOMPARE(informe.facturas, 60);
    QCOMPARE(Valor(db, "SELECT COUNT(*) FROM bl"), QString("30"));
    QCOMPARE(Valor(db, "SELECT COUNT(*) FROM bl b WHERE NOT EXISTS (SELECT 1 FROM bl_contenedores c WHERE "
                       "c.id_bl = b.id_bl)"),
             QString("0"));
    QCOMPARE(Valor(db, "SELECT COUNT(*) FROM facturas"), QString("60"));
    QCOMPARE(Valor(db, "SELECT CONCAT(MIN(n), '-', MAX(n)) FROM (SELECT COUNT(*) AS n FROM facturas_detalle "
                       "GROUP BY id_factura) x"),
             QString("1-40"));
    QCOMPARE(Valor(db, "SELECT COUNT(*) FROM facturas_detalle"), QString::number(informe.lineas));
    // Over the last three months.
    QVERIFY(Valor(db, "SELECT MIN(fecha) FROM facturas") >= hoy.addDays(-90).toString(Qt::ISODate));
    QVERIFY(Valor(db, "SELECT MAX(fecha) FROM bl") <= hoy.toString(Qt::ISODate));
    // Every line classified under a tariff line of the tariff, with a unit and an origin.
    QCOMPARE(
        Valor(db,
              QString("SELECT COUNT(*) FROM facturas_detalle d LEFT JOIN %1.sac s ON s.codigo = d.partida "
                      "WHERE s.codigo IS NULL OR d.id_medida = '' OR d.id_pais_origen = ''")
                  .arg(m_bd.baseCatalogos())),
        QString("0"));
    // The header FOB is the sum of the lines (US$ invoices).
    QCOMPARE(Valor(db, "SELECT COUNT(*) FROM facturas f WHERE f.id_moneda = 'USD' AND ABS(f.fob - (SELECT "
                       "SUM(d.total) FROM facturas_detalle d WHERE d.id_factura = f.id_factura)) > 0.011"),
             QString("0"));
    // History: a creation row per document, later saves with their field rows, numbered saves.
    QCOMPARE(Valor(db, "SELECT COUNT(DISTINCT sid) FROM facturas_historico WHERE accion = 'AGREGAR' AND "
                       "descripcion = 'Se agregó factura.'"),
             QString("60"));
    QCOMPARE(Valor(db, "SELECT COUNT(*) FROM facturas_historico WHERE descripcion = 'Se modifico factura.'"),
             QString::number(informe.modificadas));
    QVERIFY(informe.modificadas >= 10);
    QVERIFY(
        Valor(db, "SELECT COUNT(*) FROM facturas_historico WHERE descripcion LIKE 'Se modificó %'").toInt() >
        0);
    QCOMPARE(Valor(db, "SELECT COUNT(DISTINCT usuario) FROM facturas_historico"), QString("2"));
    // A few accepted warnings, stored with their save.
    QVERIFY(informe.conAdvertencias >= 3);
    QCOMPARE(Valor(db, "SELECT COUNT(*) FROM factura_advertencias"),
             QString::number(informe.conAdvertencias));
    QVERIFY(Valor(db, "SELECT COUNT(*) FROM factura_advertencias_bitacora").toInt() >=
            informe.conAdvertencias);
    QCOMPARE(Valor(db, "SELECT COUNT(*) FROM factura_advertencias_bitacora b WHERE NOT EXISTS (SELECT 1 FROM "
                       "facturas_historico h WHERE h.sid = b.id_factura AND h.id_dato = b.id_registro AND "
                       "h.descripcion IN ('Se agregó factura.', 'Se modifico factura.'))"),
             QString("0"));
    // Invoices point to documents of their importer; vehicles name lines that exist.
    QCOMPARE(Valor(db,
                   "SELECT COUNT(*) FROM facturas f JOIN bl b ON b.id_bl = f.id_bl WHERE b.id_importador <> "
                   "f.id_importador"),
             QString("0"));
    QVERIFY(Valor(db, "SELECT COUNT(*) FROM bl_facturas").toInt() > 0);
    QVERIFY(informe.vehiculos > 0);
    QCOMPARE(Valor(db,
                   "SELECT COUNT(*) FROM facturas_vehiculos v LEFT JOIN facturas_detalle d ON d.id_factura = "
                   "v.id_factura AND d.id_linea = v.id_linea WHERE d.id_linea IS NULL"),
             QString("0"));

    // Made once: a second run leaves everything as it is.
    const QString antes = prueba::Volcado(db, {"bl", "facturas", "facturas_detalle", "facturas_historico"});
    InformeOficinaDemo otra;
    QVERIFY(CrearOficinaDemo(hoy, otra));
    QVERIFY(otra.yaExistia);
    QCOMPARE(prueba::Volcado(db, {"bl", "facturas", "facturas_detalle", "facturas_historico"}), antes);
}

QTEST_MAIN(TstOficinaDemo)
#include "tst_oficina_demo.moc"

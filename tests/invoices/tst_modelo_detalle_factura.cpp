// The grids of the invoice editor as models (no database): formats, edits through the invoice
// arithmetic, the rules of the tariff-line and text cells, the item columns, and the CSV export
// read back as the CSV import reads it.

#include "app/rutinas.h"
#include "invoices/determinacion_valor.h"
#include "invoices/exportacion_detalle.h"
#include "invoices/modelo_detalle_factura.h"
#include "invoices/modelo_determinacion.h"
#include "invoices/modelo_factura.h"
#include "invoices/modelo_totales_factura.h"
#include "support/prompts_guion.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace nbx;

// Runs the detail, totals and determination grid models with no database behind them, each slot
// starting from a fresh invoice of two lines with ids 1 and 2 and Calcular on.
class TstModeloDetalleFactura : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modelosBajoElProbador();
    void formatos_data();
    void formatos();
    void edicionDeCeldas();
    void columnasDeItems();
    void exportacionCSV();

private:
    // Holds the invoice the detail grid edits; init replaces it with a fresh ModeloFactura before
    // the grid is rebuilt over it.
    ModeloFactura m_modelo;
    // Counts for the item columns, filled per test; conteosCambiados must be called after changing
    // them for the grid to show the new values.
    ConteosItems m_conteos;
    std::unique_ptr<ModeloDetalleFactura> m_detalle;
    std::unique_ptr<prueba::PromptsGuion> m_guion;
};

void TstModeloDetalleFactura::init()
{
    // Created before any edit so the prompts raised by refused values are recorded and can be
    // checked with huboMensaje.
    m_guion = std::make_unique<prueba::PromptsGuion>();
    m_modelo = ModeloFactura{};
    m_modelo.establecerCalcular(true);
    m_conteos.clear();
    // Built only after the invoice and counts are reset, since it is constructed over both.
    m_detalle = std::make_unique<ModeloDetalleFactura>(m_modelo, m_conteos);
    LineaFactura l;
    l.id = 1;
    m_detalle->insertarLinea(0, l);
    l.id = 2;
    m_detalle->insertarLinea(1, l);
}

void TstModeloDetalleFactura::cleanup()
{
    // The grid goes first, before the prompt script it may still raise prompts through.
    m_detalle.reset();
    m_guion.reset();
}

void TstModeloDetalleFactura::modelosBajoElProbador()
{
    // QAbstractItemModelTester checks each signal and index the models emit during the inserts,
    // removals, edits and resets below, and fails the test through QtTest.
    QAbstractItemModelTester probador(m_detalle.get(),
                                      QAbstractItemModelTester::FailureReportingMode::QtTest);
    ModeloTotalesFactura totales(m_modelo);
    QAbstractItemModelTester probadorTotales(&totales,
                                             QAbstractItemModelTester::FailureReportingMode::QtTest);
    ModeloDeterminacion determinacion(m_modelo.determinacion(), DeterminacionValor::kPrimeraB,
                                      DeterminacionValor::kUltimaB);
    QAbstractItemModelTester probadorDeterminacion(&determinacion,
                                                   QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(m_detalle->columnCount(), 40);
    QCOMPARE(determinacion.rowCount(), 12);
    LineaFactura l;
    l.id = 3;
    m_detalle->insertarLinea(1, l);
    m_detalle->insertarLinea(m_modelo.cantidadLineas(), l);
    // After inserting at row 1 and at the end there are four lines; the position column is
    // 1-based, so row 3 shows "4".
    QCOMPARE(m_detalle->textoCelda(3, ColNumero), QString("4"));
    m_detalle->quitarLinea(0);
    QVERIFY(m_detalle->setData(m_detalle->index(0, ColTotal), "10"));
    m_detalle->conteosCambiados();
    m_detalle->reiniciar();
    // Column 2 of the determination grid is the editable amount; column 1 refuses any text and
    // column 2 refuses non-numbers.
    QVERIFY(determinacion.setData(determinacion.index(0, 2), "12.5"));
    QCOMPARE(m_modelo.determinacion().valor(DeterminacionValor::kPrimeraB), 12.5);
    QVERIFY(!determinacion.setData(determinacion.index(0, 1), "x"));
    QVERIFY(!determinacion.setData(determinacion.index(0, 2), "doce"));
    totales.actualizar();
}

void TstModeloDetalleFactura::formatos_data()
{
    QTest::addColumn<int>("columna");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mostrado");
    // Each row names the display pattern of its column; the value is typed through setData and
    // read back as shown text.
    QTest::newRow("units 0.000") << int(ColUnidades) << "3"
                                 << "3.000";
    QTest::newRow("factor 0.00##") << int(ColFactor) << "2.125"
                                   << "2.125";
    QTest::newRow("quantity 0.00#") << int(ColCantidad) << "7"
                                    << "7.00";
    QTest::newRow("gross weight 0.000") << int(ColPesoBruto) << "1.5"
                                        << "1.500";
    QTest::newRow("packages 0.00#") << int(ColBultos) << "2.5"
                                    << "2.50";
    QTest::newRow("unit price 0.00#####") << int(ColUnitario) << "1.2345678"
                                          << "1.2345678";
    QTest::newRow("total 0.00") << int(ColTotal) << "20.5"
                                << "20.50";
    QTest::newRow("duty rate 0.00") << int(ColTasa) << "15"
                                    << "15.00";
    QTest::newRow("preceding date") << int(ColFechaPrecedente) << "07/03/2024"
                                    << "07/03/2024";
    QTest::newRow("item of the declaration") << int(ColInciso) << "4"
                                             << "4";
    // Two decimals round 99.999 up to 100.00.
    QTest::newRow("transaction value 0.00") << int(ColValorTransaccion) << "99.999"
                                            << "100.00";
}

void TstModeloDetalleFactura::formatos()
{
    QFETCH(int, columna);
    QFETCH(QString, valor);
    QFETCH(QString, mostrado);
    QVERIFY(m_detalle->setData(m_detalle->index(0, columna), valor));
    QCOMPARE(m_detalle->data(m_detalle->index(0, columna)).toString(), mostrado);
}

void TstModeloDetalleFactura::edicionDeCeldas()
{
    QSignalSpy cambios(m_detalle.get(), &QAbstractItemModel::dataChanged);
    // Derived cells follow the arithmetic: with Calcular on, the total of units × unit price.
    QVERIFY(m_detalle->setData(m_detalle->index(0, ColUnidades), "3"));
    QVERIFY(m_detalle->setData(m_detalle->index(0, ColUnitario), "2.50"));
    QCOMPARE(m_detalle->textoCelda(0, ColTotal), QString("7.50"));
    QVERIFY(cambios.count() >= 2);
    // A tariff line is exactly 10 characters; anything else is cleared.
    QVERIFY(m_detalle->setData(m_detalle->index(0, ColPartida), "610910000"));
    QCOMPARE(m_modelo.linea(0).partida, QString());
    QVERIFY(m_detalle->setData(m_detalle->index(0, ColPartida), " 6109100000 "));
    QCOMPARE(m_modelo.linea(0).partida, QString("6109100000"));
    // Texts are cut to what their column stores.
    QVERIFY(m_detalle->setData(m_detalle->index(0, ColMarca), QString(40, u'M')));
    QCOMPARE(m_modelo.linea(0).marca.size(), 25);
    // Refused values leave the line as it was.
    QVERIFY(!m_detalle->setData(m_detalle->index(0, ColUnidades), "-1"));
    QCOMPARE(m_modelo.linea(0).unidades, 3.0);
    QVERIFY(m_guion->huboMensaje("Valor Incorrecto", "Valor ingresado no es válido."));
    // Position, key and US$ columns are not typed; check boxes take a check state.
    for (int c : {int(ColNumero), int(ColID), int(ColUnitarioUS), int(ColTotalUS), int(ColValorTransaccionUS),
                  int(ColVehiculos)})
        QVERIFY2(!m_detalle->setData(m_detalle->index(0, c), "5"), qPrintable(TitulosDetalle().at(c)));
    QVERIFY(m_detalle->setData(m_detalle->index(1, ColUsaTLC), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(m_modelo.linea(1).usaTLC);
    // A checked box is stored as true and shown as "-1".
    QCOMPARE(m_detalle->textoCelda(1, ColUsaTLC), QString("-1"));
    // A locked invoice is shown only.
    m_detalle->establecerSoloLectura(true);
    QVERIFY(!m_detalle->setData(m_detalle->index(0, ColDescripcion), "x"));
    QVERIFY(!(m_detalle->flags(m_detalle->index(0, ColDescripcion)) & Qt::ItemIsEditable));
}

void TstModeloDetalleFactura::columnasDeItems()
{
    // Counts are keyed by line id, and the ids 1 and 2 set in init sit in rows 0 and 1: id 2 has 3
    // vehicles, id 1 has trade-name data.
    m_conteos[kTablaVehiculos] = {{2, 3}};
    m_conteos[kTablaNombreComercial] = {{1, 1}};
    m_detalle->conteosCambiados();
    QCOMPARE(m_detalle->textoCelda(1, ColVehiculos), QString("3"));
    QCOMPARE(m_detalle->textoCelda(0, ColVehiculos), QString());
    QCOMPARE(m_detalle->textoCelda(0, ColNombreComercial), QString("Datos Ingresados"));
    QCOMPARE(m_detalle->textoCelda(1, ColNombreComercial), QString("Sin datos"));
    // Characteristics show the count as read, 0 included, until their window closed on the line.
    QCOMPARE(m_detalle->textoCelda(0, ColCaracteristicasDVA), QString("0"));
    m_detalle->marcarVentanaCerrada(kTablaCaracteristicas, 1);
    QCOMPARE(m_detalle->textoCelda(0, ColCaracteristicasDVA), QString());
    QCOMPARE(ModeloDetalleFactura::tablaDeColumna(ColSeriesAdicionales), QString(kTablaAdicionales));
    QCOMPARE(ModeloDetalleFactura::columnaDeTabla(kTablaEmbarcaciones), int(ColEmbarcaciones));
}

void TstModeloDetalleFactura::exportacionCSV()
{
    QVERIFY(m_detalle->setData(m_detalle->index(0, ColDescripcion), "Tela \"fina\", algodón\r\nazul"));
    QVERIFY(m_detalle->setData(m_detalle->index(0, ColPartida), "5208120000"));
    QVERIFY(m_detalle->setData(m_detalle->index(0, ColUnidades), "1234.5"));
    QVERIFY(m_detalle->setData(m_detalle->index(0, ColUnitario), "2"));
    // The second line has no tariff line: it is left out.
    QVERIFY(m_detalle->setData(m_detalle->index(1, ColDescripcion), "Sin partida"));
    // Exports only these four columns, in this order, with their titles as the header record.
    const QList<int> columnas{ColDescripcion, ColUnidades, ColTotal, ColPartida};
    const QString texto = TextoCSVDetalle(*m_detalle, m_modelo, columnas);
    // Two records prove that the line break inside the description does not end a record;
    // DividirCSV reads the quoted field back with the quote and comma intact and the break turned
    // into a space.
    const QStringList lineas = texto.split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lineas.size(), 2);
    QCOMPARE(DividirCSV(lineas.at(0)), (QStringList{"Descripción", "Unidades", "Total", "Partida"}));
    // Units 1234.5 × unit price 2 gives the total 2469.00; units keep three decimals.
    QCOMPARE(DividirCSV(lineas.at(1)),
             (QStringList{"Tela \"fina\", algodón azul", "1234.500", "2469.00", "5208120000"}));
    QCOMPARE(NombreArchivoCSV("detalle"), QString("detalle.csv"));
    // The extension is added only when the name does not already end in it, whatever its case.
    QCOMPARE(NombreArchivoCSV("detalle.CSV"), QString("detalle.CSV"));
}

QTEST_MAIN(TstModeloDetalleFactura)
#include "tst_modelo_detalle_factura.moc"

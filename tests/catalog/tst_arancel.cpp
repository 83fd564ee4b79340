/*
 * Tests the tariff lookup: an index filled with kLineas in order, a search over it that reports
 * its result through the terminada signal, and a table model that writes into the same index. The
 * search cases check that one terminada signal carries the searched text and a Coincidencia of row
 * and column, where column 0 is the code, 1 the description and -1, -1 means no match. Searches
 * cut into slices by establecerTramo run across the event loop, and a second iniciar discards the
 * first.
 */
#include "catalog/arancel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace nbx;

// Lets the signal spy's QVariant arguments be read back with value<Coincidencia>().
Q_DECLARE_METATYPE(nbx::Coincidencia)

namespace {
// Chapter, heading and lines, as the tariff lists them.
const QList<LineaArancel> kLineas = {
    {"09", "CAFÉ, TÉ, YERBA MATE Y ESPECIAS"},
    {"0901", "Café, incluso tostado o descafeinado"},
    {"0901110000", "Café sin tostar, sin descafeinar"},
    {"0901210000", "Café tostado, sin descafeinar, en grano"},
    {"0901220000", "Café tostado, descafeinado"},
    {"8471", "Máquinas para tratamiento de datos"},
    {"8471300000", "Máquinas portátiles (laptops) 100%_seguras"},
};

// Clearing first and adding in list order makes the row of each line equal its position in
// kLineas: row 3 is the whole-bean roasted coffee, row 6 the laptops.
void llenar(IndiceArancel &indice)
{
    indice.limpiar();
    for (const LineaArancel &l : kLineas)
        indice.agregar(l);
}
} // namespace

class TstArancel : public QObject
{
    Q_OBJECT

private slots:
    void busqueda_data();
    void busqueda();
    void enTramosDaLoMismo();
    void nuevaBusquedaReemplazaLaAnterior();
    void modelo();
};

void TstArancel::busqueda_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("siguiente");
    QTest::addColumn<int>("actual");
    QTest::addColumn<int>("fila");
    QTest::addColumn<int>("columna");

    // From -1 the scan starts at row 0: rows 1 and 2 lack the phrase ("sin tostar" is not
    // "tostado"), so row 3's description is the first hit.
    QTest::newRow("la descripción, sin mayúsculas") << "café tostado" << false << -1 << 3 << 1;
    QTest::newRow("mayúsculas con acento") << "CAFÉ TOSTADO" << false << -1 << 3 << 1;
    QTest::newRow("el código antes que la descripción") << "0901" << false << -1 << 1 << 0;
    QTest::newRow("comodines como texto") << "100%_" << false << -1 << 6 << 1;
    QTest::newRow("siguiente tras la actual") << "tostado" << true << 3 << 4 << 1;
    // From row 4 no later row holds "tostado", so the scan wraps to the top and stops at row 1,
    // "incluso tostado", before reaching row 3.
    QTest::newRow("siguiente tras la última vuelve arriba") << "tostado" << true << 4 << 1 << 1;
    QTest::newRow("una sola coincidencia se encuentra otra vez") << "laptops" << true << 6 << 6 << 1;
    QTest::newRow("nada") << "yerba buena" << false << -1 << -1 << -1;
    // Searching on from row 2 still wraps all the way round and reports -1, -1; row 0's "YERBA
    // MATE" does not contain the whole phrase.
    QTest::newRow("nada, siguiente") << "yerba buena" << true << 2 << -1 << -1;
}

void TstArancel::busqueda()
{
    QFETCH(QString, texto);
    QFETCH(bool, siguiente);
    QFETCH(int, actual);
    QFETCH(int, fila);
    QFETCH(int, columna);
    IndiceArancel indice;
    llenar(indice);
    BusquedaArancel b(indice);
    QSignalSpy fin(&b, &BusquedaArancel::terminada);
    b.iniciar(texto, siguiente ? ModoBusqueda::Siguiente : ModoBusqueda::Desde, actual);
    QCOMPARE(fin.size(), 1);
    QCOMPARE(fin.at(0).at(0).toString(), texto);
    QCOMPARE(fin.at(0).at(1).value<Coincidencia>(), (Coincidencia{fila, columna}));
}

void TstArancel::enTramosDaLoMismo()
{
    // One row per slice: the search goes on over the event loop and ends with the same answer,
    // the wrap to the top included.
    IndiceArancel indice;
    llenar(indice);
    BusquedaArancel b(indice);
    b.establecerTramo(1, 1000);
    QSignalSpy fin(&b, &BusquedaArancel::terminada);
    b.iniciar(QStringLiteral("tostado"), ModoBusqueda::Siguiente, 4);
    // Nothing is emitted inside iniciar itself, so the result can only come from later slices run
    // by the event loop.
    QVERIFY(fin.isEmpty());
    QVERIFY(b.activa());
    QVERIFY(fin.wait(5000));
    QCOMPARE(fin.size(), 1);
    QCOMPARE(fin.at(0).at(1).value<Coincidencia>(), (Coincidencia{1, 1}));
    QVERIFY(!b.activa());
}

void TstArancel::nuevaBusquedaReemplazaLaAnterior()
{
    IndiceArancel indice;
    llenar(indice);
    BusquedaArancel b(indice);
    b.establecerTramo(1, 1000);
    QSignalSpy fin(&b, &BusquedaArancel::terminada);
    b.iniciar(QStringLiteral("laptops"), ModoBusqueda::Desde, -1);
    b.iniciar(QStringLiteral("grano"), ModoBusqueda::Desde, -1);
    QVERIFY(fin.wait(5000));
    // Runs pending events once more, so a late terminada from the replaced "laptops" search would
    // show up in the count below.
    QTest::qWait(0);
    QCOMPARE(fin.size(), 1);
    QCOMPARE(fin.at(0).at(0).toString(), QStringLiteral("grano"));
    QCOMPARE(fin.at(0).at(1).value<Coincidencia>(), (Coincidencia{3, 1}));
}

void TstArancel::modelo()
{
    IndiceArancel indice;
    ModeloArancel m(indice);
    // Checks the model's row insertion signals and indexes on every change, through both agregar
    // batches and limpiar.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.agregar(kLineas.mid(0, 3));
    m.agregar(kLineas.mid(3));
    QCOMPARE(m.rowCount(), kLineas.size());
    QCOMPARE(m.index(6, 0).data().toString(), QStringLiteral("8471300000"));
    QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descripción"));
    // The model writes into the index it was given: the fifth line added, across the two batches,
    // is found at row 4.
    QCOMPARE(indice.filaDe(QStringLiteral("0901220000")), 4);
    m.limpiar();
    QCOMPARE(m.rowCount(), 0);
}

QTEST_GUILESS_MAIN(TstArancel)
#include "tst_arancel.moc"

// The additional series and the composition of one invoice line without a window: reading the
// line's scratch rows, the CSV import of series, adding and deleting composition entries, and
// the saves that replace only the line's rows, as one unit.

#include "datos_items.h"
#include "items/edicion_composicion.h"
#include "items/edicion_series_adicionales.h"
#include "support/prompts_guion.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace nbx;
using prueba::Valor;
using prueba::Volcado;

class TstSeriesComposicion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void seriesDeLaLineaYFilaVacia();
    void guardarSeriesNumeraSinHuecosYSoloSuLinea();
    void importarSeries_data();
    void importarSeries();
    void composicionLeeSusFilasConSusTextos();
    void composicionSinDuplicadosYOrdenAlGuardar();
    void guardadoFallidoDejaLasFilas_data();
    void guardadoFallidoDejaLasFilas();

private:
    QString filas(const QString &tabla, const QString &columnas);

    prueba::BaseDatosPrueba m_bd;
    // Recreated in init and destroyed in cleanup, so queued answers and recorded prompts never
    // carry into another test.
    std::unique_ptr<prueba::PromptsGuion> m_guion;
    QString m_series;
    QString m_composicion;
};

void TstSeriesComposicion::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstSeriesComposicion::init()
{
    m_bd.limpiar();
    m_guion = std::make_unique<prueba::PromptsGuion>();
    QString error;
    QVERIFY2(prueba::CargarCatalogosItems(m_bd, &error), qPrintable(error));
    const QSqlDatabase db = m_bd.documentos();
    m_series =
        prueba::CrearTablaTrabajo(db, QStringLiteral("series"), QStringLiteral("facturas_datos_adicionales"));
    m_composicion =
        prueba::CrearTablaTrabajo(db, QStringLiteral("composicion"), QStringLiteral("facturas_descripcion"));
    // Rows of lines 2 and 3 as the editor copied them from the stored invoice 7.
    QVERIFY(prueba::Ejecutar(
        db, QStringLiteral("INSERT INTO %1 (id_factura, id_linea, orden, descripcion) VALUES "
                           "(7, 2, 5, 'SERIE B'), (7, 2, 1, 'SERIE A'), (7, 3, 1, 'OTRA')")
                .arg(CitarNombreCalificado(m_series))));
    QVERIFY(
        prueba::Ejecutar(db, QStringLiteral("INSERT INTO %1 (id_factura, id_linea, id_tabla, codigo, orden) "
                                            "VALUES (7, 2, 2, 'L', 2), (7, 2, 1, 'A', 1), (7, 2, 1, 'Z', 3), "
                                            "(7, 3, 1, 'P', 1)")
                                 .arg(CitarNombreCalificado(m_composicion))));
}

void TstSeriesComposicion::cleanup()
{
    m_guion.reset();
}

QString TstSeriesComposicion::filas(const QString &tabla, const QString &columnas)
{
    // Joins every row into one string, fields with '|' and rows with ';', sorted by id_linea then
    // orden, so one comparison covers both order and content. CONCAT_WS skips NULL values instead
    // of leaving an empty field.
    return Valor(m_bd.documentos(),
                 QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', %1) ORDER BY id_linea, orden "
                                "SEPARATOR ';') FROM %2")
                     .arg(columnas, CitarNombreCalificado(tabla)));
}

void TstSeriesComposicion::seriesDeLaLineaYFilaVacia()
{
    EdicionSeriesAdicionales e;
    QAbstractItemModelTester probador(e.modelo(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(e.iniciar(m_bd.documentos(), m_series, 2));
    QCOMPARE(e.modelo()->descripciones(), QStringList({"SERIE A", "SERIE B"}));

    EdicionSeriesAdicionales vacia;
    QVERIFY(vacia.iniciar(m_bd.documentos(), m_series, 4));
    QCOMPARE(vacia.modelo()->descripciones(), QStringList({QString()}));
    // The column's width: 50 characters.
    const QModelIndex celda = vacia.modelo()->index(0, ModeloSeriesAdicionales::ColDescripcion);
    QVERIFY(!vacia.modelo()->setData(celda, QString(51, u'X')));
    QVERIFY(vacia.modelo()->setData(celda, QString(50, u'X')));
}

void TstSeriesComposicion::guardarSeriesNumeraSinHuecosYSoloSuLinea()
{
    EdicionSeriesAdicionales e;
    QAbstractItemModelTester probador(e.modelo(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(e.iniciar(m_bd.documentos(), m_series, 2));
    ModeloSeriesAdicionales *m = e.modelo();
    QVERIFY(m->insertRows(1, 1)); // an empty second row
    QVERIFY(m->insertRows(3, 1));
    QVERIFY(m->setData(m->index(3, ModeloSeriesAdicionales::ColDescripcion), "SERIE C"));
    QVERIFY(m->insertRows(4, 1));
    QVERIFY(m->setData(m->index(4, ModeloSeriesAdicionales::ColDescripcion), "   "));
    QCOMPARE(m->descripciones(), QStringList({"SERIE A", "", "SERIE B", "SERIE C", "   "}));
    QVERIFY(e.guardar());
    // Empty rows are left out and the rest numbered 1, 2, 3; line 3 keeps its row.
    QCOMPARE(filas(m_series, "id_factura, id_linea, orden, descripcion"),
             QStringLiteral("0|2|1|SERIE A;0|2|2|SERIE B;0|2|3|SERIE C;7|3|1|OTRA"));
}

void TstSeriesComposicion::importarSeries_data()
{
    QTest::addColumn<QByteArray>("archivo");
    QTest::addColumn<QStringList>("descripciones");
    QTest::addColumn<QStringList>("errores");

    QTest::newRow("solo encabezado") << QByteArray("Descripcion\r\n") << QStringList() << QStringList();
    // A quoted field keeps its comma as text, and the trailing blank line adds no row.
    QTest::newRow("Windows-1252 y línea en blanco final")
        << QByteArray("Descripcion\r\nSN-\xd1\x31\r\n\"SN-2, LOTE 4\"\r\n\r\n")
        << QStringList({"SN-Ñ1", "SN-2, LOTE 4"}) << QStringList();
    QTest::newRow("campos de más y descripción larga")
        << QByteArray("Descripcion\nSN-1,X\n") + QByteArray(51, 'L') + "\nSN-3\n"
        << QStringList({"SN-3"})
        << QStringList({"Línea 2: tiene 2 campos, se espera 1",
                        "Línea 3: la descripción tiene 51 caracteres, el máximo es 50"});
}

void TstSeriesComposicion::importarSeries()
{
    QFETCH(QByteArray, archivo);
    QFETCH(QStringList, descripciones);
    QFETCH(QStringList, errores);

    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("series.csv"));
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(archivo);
    f.close();

    EdicionSeriesAdicionales e;
    QVERIFY(e.iniciar(m_bd.documentos(), m_series, 2));
    // The queued answer is the path handed back to the file prompt, the first request of the run.
    m_guion->responder(ruta);
    QVERIFY(e.importarCSV());
    QCOMPARE(m_guion->pedidos().at(0).titulo, QStringLiteral("Importar desde archivo CSV"));
    // Imported rows replace the line's rows in the model. A header-only file leaves no rows at
    // all, not the single blank row an empty line starts with.
    QCOMPARE(e.modelo()->descripciones(), descripciones);
    // Without errors the file prompt is the only one. Otherwise all errors come in one message,
    // one per line.
    if (errores.isEmpty()) {
        QCOMPARE(m_guion->pedidos().size(), 1);
    } else {
        QCOMPARE(m_guion->ultimo().titulo, QStringLiteral("Carga Aereo"));
        QCOMPARE(m_guion->ultimo().texto.split(u'\n'), errores);
    }
    // Stored only by "&Guardar".
    QCOMPARE(filas(m_series, "id_linea, orden, descripcion"),
             QStringLiteral("2|1|SERIE A;2|5|SERIE B;3|1|OTRA"));
}

void TstSeriesComposicion::composicionLeeSusFilasConSusTextos()
{
    EdicionComposicion e;
    QAbstractItemModelTester probador(e.modelo(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(e.iniciar(m_bd.documentos(), m_composicion, 2));
    // FIBRA (2) is listed before MATERIAL (1), so the list is not in code order.
    QCOMPARE(e.tablas(), Listado({{"2", "FIBRA"}, {"1", "MATERIAL"}}));
    const ModeloComposicion &m = *e.modelo();
    QCOMPARE(m.rowCount(), 3);
    auto fila = [&m](int r) {
        return QStringList{m.data(m.index(r, 0)).toString(), m.data(m.index(r, 1)).toString(),
                           m.data(m.index(r, 2)).toString()};
    };
    // Rows follow orden: A (1), then L (2), then Z (3). The first column is empty in each of them.
    QCOMPARE(fila(0), QStringList({"", "MATERIAL", "ALGODON"}));
    QCOMPARE(fila(1), QStringList({"", "FIBRA", "LINEA UNO·LINEA DOS"}));
    // An entry that left the catalogue is shown by its code and kept.
    QCOMPARE(fila(2), QStringList({"", "MATERIAL", "Z"}));
    // Gives one table's catalogue entries as code and text pairs.
    QCOMPARE(e.descripciones("2"), Listado({{"L", "LINEA UNO·LINEA DOS"}, {"N", "NATURAL"}}));
    QCOMPARE(e.descripciones("1").size(), 3);
}

void TstSeriesComposicion::composicionSinDuplicadosYOrdenAlGuardar()
{
    EdicionComposicion e;
    QAbstractItemModelTester probador(e.modelo(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(e.iniciar(m_bd.documentos(), m_composicion, 4));
    const ElementoLista material{"1", "MATERIAL"};
    bool agregado = false;
    QVERIFY(e.agregar(material, {"S", "SEDA"}, &agregado));
    QVERIFY(agregado);
    // Adding the same table and entry again still succeeds but sets agregado to false and adds no
    // row, as the count of 3 below shows; none of these adds shows a prompt.
    QVERIFY(e.agregar(material, {"S", "SEDA"}, &agregado));
    QVERIFY(!agregado);
    QVERIFY(e.agregar(material, {"A", "ALGODON"}));
    QVERIFY(e.agregar({"2", "FIBRA"}, {"N", "NATURAL"}));
    QCOMPARE(e.modelo()->rowCount(), 3);
    QVERIFY(m_guion->vacio());

    // An empty entry is refused with a message instead.
    QCOMPARE(e.agregar(material, {}).desenlace, Desenlace::Rechazo);
    QVERIFY(m_guion->huboMensaje(QStringLiteral("Agregar"),
                                 QStringLiteral("Se debe seleccionar un elemento para agregarlo")));

    // The middle row goes after a yes; a no keeps it.
    m_guion->limpiar();
    m_guion->responderBoton(BotonNo);
    QVERIFY(!e.eliminar(1));
    QCOMPARE(e.modelo()->rowCount(), 3);
    QCOMPARE(m_guion->ultimo().titulo, QStringLiteral("Confirmar"));
    QCOMPARE(m_guion->ultimo().texto, QStringLiteral("¿Eliminar la fila seleccionada?"));
    m_guion->responderBoton(BotonSi);
    QVERIFY(e.eliminar(1));
    QVERIFY(e.guardar());
    QCOMPARE(filas(m_composicion, "id_factura, id_linea, id_tabla, codigo, orden"),
             QStringLiteral("7|2|1|A|1;7|2|2|L|2;7|2|1|Z|3;7|3|1|P|1;0|4|1|S|1;0|4|2|N|2"));
}

void TstSeriesComposicion::guardadoFallidoDejaLasFilas_data()
{
    QTest::addColumn<bool>("series");
    // The same failing save is run once for each editor.
    QTest::newRow("series") << true;
    QTest::newRow("composición") << false;
}

void TstSeriesComposicion::guardadoFallidoDejaLasFilas()
{
    QFETCH(bool, series);
    const QString tabla = series ? m_series : m_composicion;
    // A dump taken before editing. An equal dump after the failed save shows the line's old rows
    // were neither deleted nor partly replaced.
    const QString antes = Volcado(m_bd.documentos(), {tabla});
    Resultado r;
    if (series) {
        EdicionSeriesAdicionales e;
        QVERIFY(e.iniciar(m_bd.documentos(), tabla, 2));
        ModeloSeriesAdicionales *m = e.modelo();
        QVERIFY(m->insertRows(2, 1));
        QVERIFY(m->setData(m->index(2, ModeloSeriesAdicionales::ColDescripcion), "FALLA"));
        // Set up after the edit and before guardar, keyed on the new row's value.
        prueba::FallarCon(m_bd.documentos(), tabla, QStringLiteral("descripcion"), QStringLiteral("FALLA"));
        r = e.guardar();
    } else {
        EdicionComposicion e;
        QVERIFY(e.iniciar(m_bd.documentos(), tabla, 2));
        QVERIFY(e.agregar({"1", "MATERIAL"}, {"S", "SEDA"}));
        prueba::FallarCon(m_bd.documentos(), tabla, QStringLiteral("codigo"), QStringLiteral("S"));
        r = e.guardar();
    }
    // A failed save reports Fallo, unlike the Rechazo given for refused input, and shows a message
    // titled Error.
    QCOMPARE(r.desenlace, Desenlace::Fallo);
    QCOMPARE(m_guion->ultimo().titulo, QStringLiteral("Error"));
    QCOMPARE(Volcado(m_bd.documentos(), {tabla}), antes);
}

QTEST_MAIN(TstSeriesComposicion)
#include "tst_series_composicion.moc"

// The stored details of invoices and shipping documents: snapshot times, the kinds of data,
// the text exported with its closing line and the name of the exported file.
#include "app/detalles_almacenados.h"
#include "app/sesion.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace nbx;
using namespace nbx::prueba;

// Registers DocumentoBitacora with Qt's metatype system. QTest::addColumn and QFETCH need this to
// carry the enum as a data column.
Q_DECLARE_METATYPE(nbx::DocumentoBitacora)

namespace {

// Snapshot rows loaded before each test. Invoice 10 has three rows: two in the same second, and
// one a day earlier with only a detail. Invoice 11 must never show up in queries for 10. Shipping
// document 7 has one row with only the first detail (DUA) and one with only the second (DUCA). The
// empty columns are what produce the "No existen datos" cases below.
const char *const kInstantaneas = R"(
INSERT INTO factura_bitacora_detalles (id_factura, detalle_almacenado, determinacion_almacenado,
  detalle_totales_almacenado, fecha, usuario) VALUES
  (10, '1\tTornillos <M8>\t500.00\r\n2\tPintura\t500.00', 'det', '', '2024-03-02 16:45:10', 'luis'),
  (10, 'linea vieja\n', '', '', '2024-03-01 09:00:05', 'ana'),
  (10, 'misma hora', '', '', '2024-03-02 16:45:10', 'luis'),
  (11, 'otra factura', '', '', '2024-02-01 08:00:00', 'ana');
INSERT INTO bl_bitacora_detalles (id_bl, detalle_almacenado1, detalle_almacenado2, fecha, usuario) VALUES
  (7, 'DUA 1', '', '2024-03-04 12:00:00', 'ana'),
  (7, '', 'DUCA 1', '2024-03-03 07:05:09', 'luis');
)";

// Reads a whole exported file as bytes. A file that can't be opened gives a marker text instead of
// an empty array, so a failed QCOMPARE shows that the file is absent rather than empty.
QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
}

} // namespace

// Each test starts from the same database rows, a fresh prompt recorder and an empty output
// folder. That lets counts of prompts and of files be checked exactly.
class TstReportesBitacora : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fechas_data();
    void fechas();
    void nombreArchivo_data();
    void nombreArchivo();
    void textoConCierre();
    void exportarFaltaElegir_data();
    void exportarFaltaElegir();
    void exportarEscribeArchivo();
    void exportarCancelarNoEscribe();

private:
    // Test database whose documents connection and output folder serve every test. It is prepared
    // once and cleared before each test.
    BaseDatosPrueba m_bd;
    // Records the prompts raised while it exists and supplies scripted answers. It is recreated
    // for every test, so pedidos() holds only that test's prompts.
    std::unique_ptr<PromptsGuion> m_prompts;
};

void TstReportesBitacora::initTestCase()
{
    QString error;
    // If preparation fails, the whole run stops with the reported error, since no test can work
    // without the database.
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstReportesBitacora::init()
{
    // Clearing comes before the script, so the rows of kInstantaneas are the only ones present and
    // fechas sees no leftovers from an earlier test.
    m_bd.limpiar();
    QString error;
    QVERIFY2(m_bd.ejecutarScript(m_bd.baseDocumentos(), QString::fromUtf8(kInstantaneas), &error),
             qPrintable(error));
    m_prompts = std::make_unique<PromptsGuion>();
    // Removes every file in the output folder. exportarCancelarNoEscribe can then require the
    // folder empty, and exportarEscribeArchivo can check for names that must not exist.
    const QDir carpeta(m_bd.carpeta());
    for (const QString &f : carpeta.entryList(QDir::Files))
        QFile::remove(carpeta.filePath(f));
}

void TstReportesBitacora::cleanup()
{
    // Destroying the recorder after each test keeps one test's prompts from being seen by the
    // next.
    m_prompts.reset();
}

void TstReportesBitacora::fechas_data()
{
    QTest::addColumn<DocumentoBitacora>("documento");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QStringList>("esperadas");
    // Invoice 10 has three snapshots but only two distinct seconds. The list holds each second
    // once, oldest first, as day/month/year with a 24-hour time: '2024-03-01 09:00:05' becomes
    // "01/03/2024 09:00:05".
    QTest::newRow("factura: distintas, la mas antigua primero")
        << DocumentoBitacora::Factura << qint64(10)
        << QStringList{QStringLiteral("01/03/2024 09:00:05"), QStringLiteral("02/03/2024 16:45:10")};
    QTest::newRow("conocimiento") << DocumentoBitacora::Conocimiento << qint64(7)
                                  << QStringList{QStringLiteral("03/03/2024 07:05:09"),
                                                 QStringLiteral("04/03/2024 12:00:00")};
    // An id with no rows still returns true, with an empty list.
    QTest::newRow("sin instantaneas") << DocumentoBitacora::Factura << qint64(99) << QStringList{};
}

void TstReportesBitacora::fechas()
{
    QFETCH(DocumentoBitacora, documento);
    QFETCH(qint64, id);
    QFETCH(QStringList, esperadas);
    // Starting non-empty lets the comparison also prove that the function clears the list before
    // filling it.
    QStringList fechas{QStringLiteral("(sin llenar)")};
    QVERIFY(FechasDetalleAlmacenado(documento, id, fechas));
    QCOMPARE(fechas, esperadas);
}

void TstReportesBitacora::nombreArchivo_data()
{
    QTest::addColumn<QString>("elegido");
    QTest::addColumn<QString>("esperado");
    // ".xls" is appended unless the chosen name already ends in ".xls" in any letter case. Endings
    // like ".txt" or ".xlsx" count as no extension and get ".xls" after them.
    QTest::newRow("sin extension") << QStringLiteral("/tmp/salida") << QStringLiteral("/tmp/salida.xls");
    QTest::newRow("ya .xls") << QStringLiteral("/tmp/salida.xls") << QStringLiteral("/tmp/salida.xls");
    QTest::newRow("en mayusculas") << QStringLiteral("/tmp/SALIDA.XLS") << QStringLiteral("/tmp/SALIDA.XLS");
    QTest::newRow("mezcla") << QStringLiteral("/tmp/salida.Xls") << QStringLiteral("/tmp/salida.Xls");
    QTest::newRow("otra extension") << QStringLiteral("/tmp/salida.txt")
                                    << QStringLiteral("/tmp/salida.txt.xls");
    QTest::newRow("xlsx no es xls") << QStringLiteral("/tmp/salida.xlsx")
                                    << QStringLiteral("/tmp/salida.xlsx.xls");
}

void TstReportesBitacora::nombreArchivo()
{
    QFETCH(QString, elegido);
    QFETCH(QString, esperado);
    QCOMPARE(NombreArchivoExportacion(elegido), esperado);
}

void TstReportesBitacora::textoConCierre()
{
    // The closing text is a line with one blank, then a line naming the user and the snapshot
    // time, each ended by CR LF.
    const QString cierre =
        QStringLiteral(" \r\nInformación: Los datos presentados son una evidencia de lo realizado por "
                       "el usuario: ana, en fecha: 01/03/2024 09:00:05\r\n");
    const QString fecha = QStringLiteral("01/03/2024 09:00:05");
    // A stored text whose last line has no line end gets "\r\n" before the closing text.
    QCOMPARE(TextoExportacion(QStringLiteral("a\tb\r\nc\td"), QStringLiteral("ana"), fecha),
             QStringLiteral("a\tb\r\nc\td\r\n") + cierre);
    // A stored text that already ends its last line keeps it as it is.
    QCOMPARE(TextoExportacion(QStringLiteral("a\tb\n"), QStringLiteral("ana"), fecha),
             QStringLiteral("a\tb\n") + cierre);
}

void TstReportesBitacora::exportarFaltaElegir_data()
{
    QTest::addColumn<DocumentoBitacora>("documento");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("mensaje");
    // Second shared by two snapshots of invoice 10, both with empty totals.
    const QString f = QStringLiteral("02/03/2024 16:45:10");
    // For an invoice, type 0, 1 and 2 select detail, determination and totals. For a shipping
    // document, 0 and 1 select the DUA and DUCA details. Each row leaves one choice unmade or
    // picks one empty column, and the exact message, spaces included, is compared.
    QTest::newRow("sin fecha") << DocumentoBitacora::Factura << qint64(10) << QString() << 0
                               << QStringLiteral(" No selecciono ninguna fecha para la consulta ");
    QTest::newRow("sin tipo") << DocumentoBitacora::Factura << qint64(10) << f << -1
                              << QStringLiteral(" No selecciono ningun tipo de datos a consultar ");
    QTest::newRow("totales vacios") << DocumentoBitacora::Factura << qint64(10) << f << 2
                                    << QStringLiteral(" No existen datos de : TOTALES ");
    // The earlier snapshot has an empty determination column, while the later one holds "det".
    QTest::newRow("determinacion vacia")
        << DocumentoBitacora::Factura << qint64(10) << QStringLiteral("01/03/2024 09:00:05") << 1
        << QStringLiteral(" No existen datos de : Determinacion");
    // One second after an existing snapshot matches no row, so snapshot times are matched to the
    // second.
    QTest::newRow("detalle de otra hora")
        << DocumentoBitacora::Factura << qint64(10) << QStringLiteral("01/03/2024 09:00:06") << 0
        << QStringLiteral(" No existen datos de : Detalle Factura ");
    // The 07:05:09 row of shipping document 7 has only the DUCA text, so asking for the DUA gives
    // this message. The 12:00:00 row is the reverse case.
    QTest::newRow("DUA vacio") << DocumentoBitacora::Conocimiento << qint64(7)
                               << QStringLiteral("03/03/2024 07:05:09") << 0
                               << QStringLiteral(
                                      " No existen datos de : Detalle Documento de Embarque DUAS ");
    QTest::newRow("DUCA vacio") << DocumentoBitacora::Conocimiento << qint64(7)
                                << QStringLiteral("04/03/2024 12:00:00") << 1
                                << QStringLiteral(
                                       " No existen datos de : Detalle Documento de Embarque DUCAS");
}

void TstReportesBitacora::exportarFaltaElegir()
{
    QFETCH(DocumentoBitacora, documento);
    QFETCH(qint64, id);
    QFETCH(QString, fecha);
    QFETCH(int, tipo);
    QFETCH(QString, mensaje);
    // Each case must fail after exactly one message box, with no save dialog opened.
    QVERIFY(!ExportarDetalleAlmacenado(documento, id, fecha, tipo));
    QCOMPARE(m_prompts->pedidos().size(), 1);
    QCOMPARE(m_prompts->ultimo().tipo, QStringLiteral("mensaje"));
    QCOMPARE(m_prompts->ultimo().titulo,
             QStringLiteral("Consultar datos de detalles almacenados y cargados"));
    QCOMPARE(m_prompts->ultimo().texto, mensaje);
}

void TstReportesBitacora::exportarEscribeArchivo()
{
    const QString elegido = m_bd.carpeta() + QStringLiteral("/detalle");
    // Scripted answer to the save dialog: a path with no extension.
    m_prompts->responder(elegido);
    QVERIFY(
        ExportarDetalleAlmacenado(DocumentoBitacora::Factura, 10, QStringLiteral("02/03/2024 16:45:10"), 0));
    // The save dialog is the first prompt raised.
    const Pedido &guardar = m_prompts->pedidos().at(0);
    QCOMPARE(guardar.tipo, QStringLiteral("guardar"));
    QCOMPARE(guardar.titulo, QStringLiteral("Exportar Archivo"));
    QCOMPARE(guardar.texto, QStringLiteral("Archivo xls|*.xls"));
    const QString archivo = elegido + QStringLiteral(".xls");
    // Only the name with ".xls" added is written; the chosen name itself is not created.
    QVERIFY(!QFile::exists(elegido));
    // The first snapshot of that second, its text as stored and the closing lines.
    QCOMPARE(leer(archivo),
             QByteArray("\xEF\xBB\xBF") +
                 QStringLiteral("1\tTornillos <M8>\t500.00\r\n2\tPintura\t500.00\r\n \r\nInformación: Los "
                                "datos presentados son una evidencia de lo realizado por el usuario: "
                                "luis, en fecha: 02/03/2024 16:45:10\r\n")
                     .toUtf8());
    // Success is reported with the full path of the written file in double quotes.
    QVERIFY(m_prompts->huboMensaje(QStringLiteral("Consultar datos de detalles almacenados y cargados"),
                                   QStringLiteral("Exportado exitosamente al archivo \"") + archivo +
                                       QStringLiteral("\"")));

    // A name ending in ".XLS" is kept as chosen.
    const QString mayusculas = m_bd.carpeta() + QStringLiteral("/DUCA.XLS");
    // Type 1 on the 07:05:09 row exports the DUCA column, whose "DUCA 1" gets CR LF added before
    // the closing text.
    m_prompts->responder(mayusculas);
    QVERIFY(ExportarDetalleAlmacenado(DocumentoBitacora::Conocimiento, 7,
                                      QStringLiteral("03/03/2024 07:05:09"), 1));
    QVERIFY(leer(mayusculas).contains("DUCA 1\r\n \r\n"));
    // The upper-case ending counts as ".xls", so no second extension is added.
    QVERIFY(!QFile::exists(mayusculas + QStringLiteral(".xls")));
}

void TstReportesBitacora::exportarCancelarNoEscribe()
{
    // No answer is scripted, so the save dialog returns nothing. The export counts as cancelled
    // and returns false.
    QVERIFY(
        !ExportarDetalleAlmacenado(DocumentoBitacora::Factura, 10, QStringLiteral("02/03/2024 16:45:10"), 0));
    QCOMPARE(m_prompts->pedidos().size(), 1);
    QCOMPARE(m_prompts->ultimo().tipo, QStringLiteral("guardar"));
    // init emptied the folder, so any file here could only come from the cancelled export.
    QVERIFY(QDir(m_bd.carpeta()).entryList(QDir::Files).isEmpty());
}

QTEST_GUILESS_MAIN(TstReportesBitacora)
#include "tst_reportes_bitacora.moc"

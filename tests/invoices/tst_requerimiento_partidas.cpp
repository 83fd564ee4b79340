// The requirement printout: the shares of freight, insurance and other expenses with the cent the
// last line absorbs, placeholders filled once, wrapping, pages and their totals, grouping in the
// work tables (private to the printout), and the whole printout against expected files.
#include "app/archivos_temporales.h"
#include "app/datos.h"
#include "app/registro.h"
#include "app/sesion.h"
#include "invoices/requerimiento_partidas.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace nbx;
using namespace nbx::prueba;

namespace {

// Tests the requirement printout layer by layer: share arithmetic and text wrapping with no
// database, then the work tables filled from a seeded document database, then whole printouts
// compared byte for byte with expected files. Before every test, init empties the database, builds
// a fresh scripted prompt queue, freezes the clock at kAhora, sets the session user to ana and the
// program folder to m_programa, and deletes any template left in that folder. A test that needs
// rows calls cargar first. A test that prints needs copiarPlantilla or a template it writes, plus
// any configurar settings, before imprimir or ImprimirDocumento runs. Prompt answers are used in
// the order they were queued, and the viewer callback records what it received in m_abierto for
// the assertions to read.
const QDateTime kAhora(QDate(2024, 3, 15), QTime(10, 30, 45));
// Expected files and templates are read from this folder; the trailing slash lets a file name be
// appended directly, as in kDatos + archivo.
const QString kDatos = QStringLiteral(NBX_TEST_DATA_DIR "/invoices/datos/requerimiento/");

// Ten pixels a character: wrapping is predictable.
int medirDiez(const QString &texto)
{
    // A text of n characters measures n * 10, so a width of 170 holds exactly 17 characters:
    // "Tornillo largo de" fits and one more letter would not.
    return int(texto.size()) * 10;
}

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    // A missing file reads as a marker text that names the path, not as an empty array, so a
    // comparison against it fails with a readable message.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe: ") + ruta.toUtf8() + ')';
}

// Compares with an expected file and names the first place where they part.
bool igualAlArchivo(const QByteArray &obtenido, const QString &archivo, QString &detalle)
{
    const QByteArray esperado = leer(kDatos + archivo);
    if (obtenido == esperado)
        return true;
    // i stops at the first differing byte, or at the shorter length when one content is a prefix
    // of the other.
    qsizetype i = 0;
    while (i < obtenido.size() && i < esperado.size() && obtenido.at(i) == esperado.at(i))
        ++i;
    // What was obtained stays beside the temporary files for a look.
    const QString copia = QDir::temp().filePath(QStringLiteral("obtenido_") + archivo);
    QFile f(copia);
    if (f.open(QIODevice::WriteOnly))
        f.write(obtenido);
    // The multi-argument arg fills the lowest remaining markers in order, so %3, %4 and %5 take
    // the obtained excerpt, the expected excerpt and the copy's path. Each excerpt starts up to 60
    // bytes before the difference and covers 160 bytes.
    detalle = QStringLiteral("%1 difiere en el byte %2 (obtenido en %5):\n obtenido: %3\n esperado: %4")
                  .arg(archivo)
                  .arg(i)
                  .arg(QString::fromLatin1(obtenido.mid(qMax<qsizetype>(0, i - 60), 160)),
                       QString::fromLatin1(esperado.mid(qMax<qsizetype>(0, i - 60), 160)), copia);
    return false;
}

// The do/while(false) makes the macro a single statement after an if. QVERIFY2 returns on failure,
// so the macro can only be used inside a void test function.
#define COMPARAR_ARCHIVO(obtenido, archivo)                                                                  \
    do {                                                                                                     \
        QString detalle_;                                                                                    \
        QVERIFY2(igualAlArchivo((obtenido), QStringLiteral(archivo), detalle_), qPrintable(detalle_));       \
    } while (false)

// Country rows for the origin and seller codes that the invoices use.
const char *const kCatalogos = R"(
INSERT INTO paises (id_pais, descripcion) VALUES ('US', 'Estados Unidos'), ('CN', 'China'), ('VP', 'Varios países');
)";

// Document 7 with four invoices: F-100 from FOB whose freight and insurance leave a cent each
// for the last line, F-200 from CIF from another origin, F-050 whose FOB is 0, F-000 without lines.
const char *const kDocumentos = R"(
INSERT INTO importadores (id_importador, nombre) VALUES (1, 'Importadora @usuario; <Quetzal> & Cía');
INSERT INTO proveedores (id_proveedor, nombre) VALUES (1, 'Acme Tools'), (2, 'Beta SA');
INSERT INTO bl (id_bl, id_importador, id_tipo, numero, serie, fecha, bl_master) VALUES
  (7, 1, '704', 'MAEU123', 'A', '2024-03-10', 0), (8, 1, '714', 'HBL-8', '', '2024-03-10', 7),
  (9, 1, '704', 'SIN-FACTURAS', '', '2024-03-10', 0);
INSERT INTO facturas (id_factura, numero, serie, fecha, id_bl, id_proveedor, id_importador, id_pais_origen,
  id_pais_vendedor, modo, fob, cif, flete, seguro, otros) VALUES
  (10, 'F-100', 'A', '2024-03-01', 7, 1, 1, 'US', 'US', 0, 100, 111, 10, 1, 0),
  (11, 'F-200', '', '2024-03-05', 7, 2, 1, 'CN', 'US', 1, 200, 220, 15, 5, 0),
  (12, 'F-050', '', '2024-02-20', 7, 1, 1, 'US', 'US', 0, 0, 5, 5, 0, 0),
  (13, 'F-000', '', '2024-03-09', 7, 1, 1, 'US', 'US', 0, 0, 0, 7, 0, 0);
INSERT INTO facturas_detalle (id_factura, id_linea, linea, cantidad, id_medida, bruto, neto, bultos, tipo_bultos,
  descripcion, caracteristicas, marca, modelo, partida, unitario, total, total_cif, tasa, id_pais_origen) VALUES
  (10, 1, 1, 10, 'UNI', 12.5, 11.25, 2, 'CJ', 'Tornillo <M8> &\ntuerca de acero', 'Galvanizado', 'Acme', 'T-8',
   '7318150000', 3.333, 33.33, 0, 10, 'US'),
  (10, 2, 2, 30, 'UNI', 30, 28, 3, 'CJ', 'Tornillo largo de acero inoxidable para madera dura', '', 'Acme', 'T-9',
   '7318150000', 1.111, 33.33, 0, 10, 'US'),
  (10, 3, 3, 1, 'UNI', 5, 4.5, 1, 'CJ', 'Válvula de bola', '', 'Beta', 'V-1', '8481800000', 33.34, 33.34, 0, 5, 'US'),
  (11, 1, 1, 100, 'UNI', 50, 45, 4, 'PL', 'Tornillo <M8> & tuerca de acero', '', 'Zeta', 'T-8', '7318150000', 1.1,
   110, 120, 10, 'CN'),
  (11, 2, 2, 2, 'UNI', 8, 7, 1, 'PL', 'Válvula de bola', '', 'Zeta', 'V-1', '8481800000', 45, 90, 100, 5, 'CN'),
  (12, 1, 1, 1, 'UNI', 1, 1, 1, 'CJ', 'Muestra sin valor', '', '', '', '9999999999', 50, 50, 0, 0, 'US');
)";

// One unit, CIF equal to FOB and no expenses, so the totals of a page reduce to the sum of the fob
// values and the row count.
LineaTrabajo fila(double fob, const QString &descripcion = QStringLiteral("Item"))
{
    LineaTrabajo l;
    l.partida = QStringLiteral("7318150000");
    l.descripcion = descripcion;
    l.cantidad = 1;
    l.fob = fob;
    l.cif = fob;
    return l;
}

// A page template of n lines with the description, partida and fob of each, and the totals.
QStringList plantillaPagina(int n)
{
    QStringList p;
    for (int i = 1; i <= n; ++i) {
        const QString nn = QString::number(i).rightJustified(2, u'0');
        p.append(nn + QStringLiteral(" [@descripcion_") + nn + QStringLiteral(";] [@partida_") + nn +
                 QStringLiteral(";] [@fob_") + nn + QStringLiteral(";]"));
    }
    // The totals line comes last, so plantillaPagina(n) always has n + 1 lines.
    p.append(QStringLiteral("T @total_fob; @total_cantidad;"));
    return p;
}

// Record of the viewer callback: every path it received, and the value it returns to the printout.
struct Abierto
{
    QStringList rutas;
    bool responder = true;
};

} // namespace

// Qt Test runs each private slot as a test; a _data slot supplies rows for the slot of the same
// name.
class TstRequerimientoPartidas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Arithmetic and text, no database.
    void reparto_data();
    void reparto();
    void marcadoresUnaSolaVez();
    void lineasAjustadas_data();
    void lineasAjustadas();
    void lineasComentario();
    void paginasPorFilas_data();
    void paginasPorFilas();
    void ajusteSaltoYComentarios();

    // Work tables and header rows.
    void agrupamientos_data();
    void agrupamientos();
    void tablasPrivadasDelRequerimiento();
    void fallaDeLasTablasDetiene();
    void camposDeFila();

    // The whole printout.
    void impresionTexto();
    void impresionHtml();
    void plantillaNoValida_data();
    void plantillaNoValida();
    void plantillaSinSeccionDatos();
    void lineasPorHojaRechazadas();
    void cancelaciones();
    void ningunaFactura();
    void dosMilLineas();

private:
    void cargar();
    void configurar(const QString &seccion, const QString &clave, const QString &valor);
    void copiarPlantilla(const QString &nombre = QStringLiteral("plantilla.rpv"));
    // Runs the printout of document 7 with the grouping option, the invoices and the comment text.
    SalidaRequerimiento imprimir(int opcion, const QString &facturas,
                                 const std::optional<QString> &comentario, bool html);

    // Test databases. Catalogs, documents and the scratch schema are separate bases reached
    // through this object.
    BaseDatosPrueba m_bd;
    // XDG_CONFIG_HOME points here from initTestCase, so any configuration files the run writes
    // stay inside this folder.
    QTemporaryDir m_config;
    // Set as the application path in init; the printout reads its template, rptRequerimiento.rpv,
    // from here.
    QTemporaryDir m_programa;
    // Holds the private folder for generated files, set once in initTestCase.
    QTemporaryDir m_temporales;
    // Rebuilt in init and dropped in cleanup, so queued answers and recorded requests never carry
    // over between tests.
    std::unique_ptr<PromptsGuion> m_prompts;
    // Reset in init and filled only by the abrirArchivo callbacks that the tests install.
    Abierto m_abierto;
};

void TstRequerimientoPartidas::initTestCase()
{
    QVERIFY(m_config.isValid() && m_programa.isValid() && m_temporales.isValid());
    // Set before anything reads settings, so the run never touches the configuration of the real
    // user.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
    // A fixed default locale keeps number and date formatting independent of the machine running
    // the tests.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Guatemala));
    // Generated printouts go under this subfolder; impresionTexto checks that the file lands
    // there.
    EstablecerCarpetaArchivosTemporales(m_temporales.filePath(QStringLiteral("privada")));
}

void TstRequerimientoPartidas::init()
{
    // Every test starts from empty tables, so cargar must run again to get the seeded document.
    m_bd.limpiar();
    m_prompts = std::make_unique<PromptsGuion>();
    // A frozen clock keeps every date and time in the outputs equal to the expected files.
    EstablecerReloj([] { return kAhora; });
    // The session user also feeds the name of the work tables, as tablasPrivadasDelRequerimiento
    // shows.
    Sistema().UsuarioSesion = QStringLiteral("ana");
    Sistema().RutaAplicacion = m_programa.path();
    Sistema().ReporteHtml = false;
    // Without this, a template copied or written by an earlier test would still be found, and the
    // "no existe" row of plantillaNoValida would not hold.
    QFile::remove(m_programa.filePath(QStringLiteral("rptRequerimiento.rpv")));
    m_abierto = {};
}

void TstRequerimientoPartidas::cleanup()
{
    m_prompts.reset();
    // An empty function puts the real clock back.
    EstablecerReloj({});
    // Deletes the printouts generated during the test.
    EliminarArchivosTemporales();
}

void TstRequerimientoPartidas::cargar()
{
    QString error;
    // Catalog rows and document rows go into separate bases.
    QVERIFY2(m_bd.ejecutarScript(m_bd.baseCatalogos(), QString::fromUtf8(kCatalogos), &error),
             qPrintable(error));
    QVERIFY2(m_bd.ejecutarScript(m_bd.baseDocumentos(), QString::fromUtf8(kDocumentos), &error),
             qPrintable(error));
}

void TstRequerimientoPartidas::configurar(const QString &seccion, const QString &clave, const QString &valor)
{
    // Saved through the documents connection, where the next printout run picks the setting up.
    QVERIFY(GuardarConfiguracion(ConexionDocumentos(), seccion, clave, valor));
}

void TstRequerimientoPartidas::copiarPlantilla(const QString &nombre)
{
    const QString destino = m_programa.filePath(QStringLiteral("rptRequerimiento.rpv"));
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(destino);
    QVERIFY(QFile::copy(kDatos + nombre, destino));
    // The copy takes the source's permissions; giving the owner read and write lets the next
    // test's init remove it.
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
}

SalidaRequerimiento TstRequerimientoPartidas::imprimir(int opcion, const QString &facturas,
                                                       const std::optional<QString> &comentario, bool html)
{
    // ReporteHtml chooses between a filled text file sent to the viewer and an HTML page returned
    // in the output.
    Sistema().ReporteHtml = html;
    // Answers are used in order. The grouping list comes first, where 1 means no grouping and 0
    // cancels. The invoice list comes next, as comma-separated ids.
    m_prompts->responder(opcion);
    m_prompts->responder(facturas);
    EntornoRequerimiento e;
    // The comment editor is a callback rather than a prompt, so it never shows up among the
    // recorded requests; returning std::nullopt cancels it.
    e.pedirComentarios = [comentario](const QString &) { return comentario; };
    e.medir = medirDiez;
    // Records the path and returns m_abierto.responder to the printout.
    e.abrirArchivo = [this](const QString &ruta) {
        m_abierto.rutas.append(ruta);
        return m_abierto.responder;
    };
    Interlocutor yo;
    // Document 7 is bill MAEU123 with invoices F-100, F-200, F-050 and F-000.
    return ImprimirDocumento(7, e, yo);
}

// ---- Arithmetic and text ----

void TstRequerimientoPartidas::reparto_data()
{
    QTest::addColumn<bool>("modoCIF");
    QTest::addColumn<double>("base");
    QTest::addColumn<QList<double>>("gastos"); // freight, insurance, other
    QTest::addColumn<QList<double>>("totales");
    QTest::addColumn<QList<double>>("fletes");
    QTest::addColumn<QList<double>>("seguros");
    QTest::addColumn<QList<double>>("otros");
    QTest::addColumn<QList<double>>("otroValor"); // CIF from FOB, FOB from CIF
    QTest::addColumn<bool>("baseCero");

    // Freight of 10 over a base of 100: the 33.33 line takes 3.333, rounded to 3.33, and the 66.67
    // line takes 6.67. The shares already sum to 10, so nothing moves, and CIF is 33.33 + 3.33 =
    // 36.66.
    QTest::newRow("dos lineas sin correccion")
        << false << 100.0 << QList<double>{10, 0, 0} << QList<double>{33.33, 66.67}
        << QList<double>{3.33, 6.67} << QList<double>{0, 0} << QList<double>{0, 0}
        << QList<double>{36.66, 73.34} << false;
    // Each line takes 3.33, which sums to 9.99, so the last line takes 10 - 6.66 = 3.34 and its
    // CIF is 33.34 + 3.34 = 36.68.
    QTest::newRow("la ultima absorbe el centavo")
        << false << 100.0 << QList<double>{10, 0, 0} << QList<double>{33.33, 33.33, 33.34}
        << QList<double>{3.33, 3.33, 3.34} << QList<double>{0, 0, 0} << QList<double>{0, 0, 0}
        << QList<double>{36.66, 36.66, 36.68} << false;
    // Insurance short by a cent and other expenses over by one, corrected together.
    QTest::newRow("seguro y otros a la vez")
        << false << 3.0 << QList<double>{0, 1, 2} << QList<double>{1, 1, 1} << QList<double>{0, 0, 0}
        << QList<double>{0.33, 0.33, 0.34} << QList<double>{0.67, 0.67, 0.66} << QList<double>{2, 2, 2}
        << false;
    QTest::newRow("desde CIF") << true << 220.0 << QList<double>{15, 5, 0} << QList<double>{120, 100}
                               << QList<double>{8.18, 6.82} << QList<double>{2.73, 2.27}
                               << QList<double>{0, 0} << QList<double>{109.09, 90.91} << false;
    // Nothing to spread over: no share, no cent put on the last line, no division by zero.
    QTest::newRow("base cero") << false << 0.0 << QList<double>{10, 1, 0} << QList<double>{50, 50}
                               << QList<double>{0, 0} << QList<double>{0, 0} << QList<double>{0, 0}
                               << QList<double>{50, 50} << true;
    // The invoice base is taken to the cent half away from zero: 100.005 is 100.01 (half to even
    // would give 100.00 and shares of 500.01).
    QTest::newRow("base al centavo") << false << 100.005 << QList<double>{1000.01, 0, 0}
                                     << QList<double>{50, 50} << QList<double>{499.96, 500.05}
                                     << QList<double>{0, 0} << QList<double>{0, 0}
                                     << QList<double>{549.96, 550.05} << false;
}

void TstRequerimientoPartidas::reparto()
{
    QFETCH(bool, modoCIF);
    QFETCH(double, base);
    QFETCH(QList<double>, gastos);
    QFETCH(QList<double>, totales);
    QFETCH(QList<double>, fletes);
    QFETCH(QList<double>, seguros);
    QFETCH(QList<double>, otros);
    QFETCH(QList<double>, otroValor);
    QFETCH(bool, baseCero);

    FacturaRequerimiento f;
    f.modoCIF = modoCIF;
    (modoCIF ? f.cif : f.fob) = base;
    f.flete = gastos.at(0);
    f.seguro = gastos.at(1);
    f.otros = gastos.at(2);
    QList<LineaFacturaRequerimiento> lineas;
    for (double t : totales) {
        LineaFacturaRequerimiento l;
        // A rate of 10, so dai must come out as a tenth of each line's CIF.
        l.datos.tasa = 10;
        (modoCIF ? l.totalCIF : l.total) = t;
        // The other total is not used in that mode.
        (modoCIF ? l.total : l.totalCIF) = 9999;
        lineas.append(l);
    }
    // Returns one work line per input line, in the same order, together with the baseCero flag.
    const LineasCalculadas r = CalcularLineasFactura(f, lineas);
    QCOMPARE(r.baseCero, baseCero);
    QCOMPARE(r.lineas.size(), totales.size());
    for (qsizetype i = 0; i < r.lineas.size(); ++i) {
        const LineaTrabajo &l = r.lineas.at(i);
        // The total of the current mode passes through unchanged; the other value is derived by
        // adding or removing the shares.
        QCOMPARE(modoCIF ? l.cif : l.fob, totales.at(i));
        QCOMPARE(l.flete, fletes.at(i));
        QCOMPARE(l.seguro, seguros.at(i));
        QCOMPARE(l.otros, otros.at(i));
        QCOMPARE(modoCIF ? l.fob : l.cif, otroValor.at(i));
        // Duty on the CIF value, after any correction of the line.
        QCOMPARE(l.dai, l.cif * 0.1);
    }
}

void TstRequerimientoPartidas::marcadoresUnaSolaVez()
{
    Marcadores m;
    // Placeholders added this way match in any letter case, so [@BL_Numero;] is filled, while
    // @USUARIO; added through agregar is not. The value looks like a placeholder itself, and the
    // expected text shows it is not expanded a second time.
    m.agregarSinMayusculas(QStringLiteral("@bl_numero;"), QStringLiteral("MAEU @usuario; 1"));
    m.agregar(QStringLiteral("@usuario;"), QStringLiteral("ana"));
    m.agregar(QStringLiteral("@usuario;"), QStringLiteral("luis")); // the first value holds
    // Line breaks of either kind inside a value come out as single spaces.
    m.agregar(QStringLiteral("@facturas;"), QStringLiteral("F-1\r\nF-2\nF-3"));
    // An empty value still counts as a replacement: [@vacio;] becomes [].
    m.agregar(QStringLiteral("@vacio;"), QString());

    QCOMPARE(m.aplicar(QStringLiteral("[@BL_Numero;] [@usuario;] [@USUARIO;] [@facturas;] [@vacio;]")),
             QStringLiteral("[MAEU @usuario; 1] [ana] [@USUARIO;] [F-1 F-2 F-3] []"));
    // Unknown placeholders, addresses and doubled "@" stay as written; a placeholder right after
    // an "@" is still found.
    QCOMPARE(m.aplicar(QStringLiteral("@no_existe; a@b.com; @@usuario; @usuario @ ; @usuario;;")),
             QStringLiteral("@no_existe; a@b.com; @ana @usuario @ ; ana;"));
}

void TstRequerimientoPartidas::lineasAjustadas_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("ancho");
    QTest::addColumn<int>("maximo");
    QTest::addColumn<int>("minimo");
    QTest::addColumn<QStringList>("lineas");

    // 170 pixels hold 17 characters: "Tornillo largo de" is exactly 17 and "acero inoxidable" is
    // 16. A maximum of 0 puts no limit on the number of lines.
    QTest::newRow("tres lineas") << QStringLiteral("Tornillo largo de acero inoxidable para madera") << 170
                                 << 0 << 1
                                 << QStringList{QStringLiteral("Tornillo largo de"),
                                                QStringLiteral("acero inoxidable"),
                                                QStringLiteral("para madera")};
    // Seven characters per line: "tres cuatro" would need 11, so "cuatro" would open a third line,
    // which the maximum of 2 drops.
    QTest::newRow("maximo") << QStringLiteral("uno dos tres cuatro") << 70 << 2 << 1
                            << QStringList{QStringLiteral("uno dos"), QStringLiteral("tres")};
    // The minimum pads the result with empty strings up to three lines.
    QTest::newRow("minimo") << QStringLiteral("uno") << 70 << 0 << 3
                            << QStringList{QStringLiteral("uno"), QString(), QString()};
    // The bar and the middle dot are ordinary characters here, not break points: "a|b c·d" is
    // seven characters and fits on one line.
    QTest::newRow("barra y punto del texto") << QStringLiteral("a|b c·d e") << 70 << 0 << 1
                                             << QStringList{QStringLiteral("a|b c·d"), QStringLiteral("e")};
    // CRLF and LF both become spaces before wrapping, so the 12 characters fit on one line of 20.
    QTest::newRow("saltos de linea") << QStringLiteral("uno\r\ndos\ntres") << 200 << 0 << 1
                                     << QStringList{QStringLiteral("uno dos tres")};
    // A first word wider than the width keeps its place instead of leaving an empty first line.
    QTest::newRow("primera palabra ancha") << QStringLiteral("Superanchisimo ok") << 50 << 1 << 1
                                           << QStringList{QStringLiteral("Superanchisimo")};
    // Empty text still gives one empty line, the minimum; the maximum of 3 adds nothing.
    QTest::newRow("vacio") << QString() << 50 << 3 << 1 << QStringList{QString()};
}

void TstRequerimientoPartidas::lineasAjustadas()
{
    QFETCH(QString, texto);
    QFETCH(int, ancho);
    QFETCH(int, maximo);
    QFETCH(int, minimo);
    QFETCH(QStringList, lineas);
    QCOMPARE(LineasAjustadas(texto, ancho, maximo, minimo, medirDiez), lineas);
}

void TstRequerimientoPartidas::lineasComentario()
{
    // &nbsp; becomes a space, double quotes keep a comma inside one entry, and commas and line
    // breaks split entries. Entries are trimmed and empty ones are dropped.
    QCOMPARE(
        LineasComentario(QStringLiteral("Revisar&nbsp;sellos,&nbsp;\"Carga,&nbsp;frágil\"\r\n&nbsp;&nbsp;"
                                        "\r\nOtra&nbsp;línea,,")),
        (QStringList{QStringLiteral("Revisar sellos"), QStringLiteral("Carga, frágil"),
                     QStringLiteral("Otra línea")}));
    // Text made only of spaces and separators gives no entries at all.
    QVERIFY(LineasComentario(QStringLiteral("&nbsp;\r\n,")).isEmpty());
}

void TstRequerimientoPartidas::paginasPorFilas_data()
{
    QTest::addColumn<int>("filas");
    QTest::addColumn<int>("paginas");
    QTest::addColumn<int>("ultimaPagina"); // rows on the last page

    // Exactly two full pages; no empty third page is added after them.
    QTest::newRow("50 filas, dos hojas llenas") << 50 << 2 << 25;
    // One more row opens a third page that holds row 51 alone.
    QTest::newRow("51 filas, tercera hoja con una") << 51 << 3 << 1;
    // No rows still produce one page, with every row placeholder empty.
    QTest::newRow("sin filas, una hoja en blanco") << 0 << 1 << 0;
}

void TstRequerimientoPartidas::paginasPorFilas()
{
    QFETCH(int, filas);
    QFETCH(int, paginas);
    QFETCH(int, ultimaPagina);

    QList<LineaTrabajo> resumen;
    for (int i = 1; i <= filas; ++i)
        resumen.append(fila(i, QStringLiteral("Fila %1").arg(i)));
    OpcionesPaginas o;
    o.lineasPorHoja = 25;
    o.medir = medirDiez;
    // No comments and no autoajustar, so each row takes exactly one template line.
    const QList<QStringList> r = ArmarPaginas(resumen, plantillaPagina(25), {}, o);
    QCOMPARE(r.size(), paginas);

    const QStringList &ultima = r.last();
    // 25 row lines plus the totals line.
    QCOMPARE(ultima.size(), 26);
    for (int i = 0; i < 25; ++i) {
        const QString nn = QString::number(i + 1).rightJustified(2, u'0');
        const int n = (paginas - 1) * 25 + i + 1;
        const QString esperada =
            i < ultimaPagina
                ? QStringLiteral("%1 [Fila %2] [7318150000] [%3]").arg(nn).arg(n).arg(FormatoMiles(n, 2))
                : nn + QStringLiteral(" [] [] []");
        QCOMPARE(ultima.at(i), esperada);
    }
    // The last page carries the totals of every row.
    QCOMPARE(ultima.last(), QStringLiteral("T %1 %2").arg(FormatoMiles(filas * (filas + 1) / 2.0, 2),
                                                          FormatoMiles(filas, 3)));
    // The first page's totals stop at its own rows: 1 + ... + 25 = 325 and a quantity of 25. For
    // 50 rows the last page shows 1,275.00, not the 950 of page two alone, so the totals are
    // running sums.
    if (paginas > 1)
        QCOMPARE(r.first().last(), QStringLiteral("T 325.00 25.000"));
}

void TstRequerimientoPartidas::ajusteSaltoYComentarios()
{
    // Three lines a page. The first row wraps into three lines and fills the first page, so the
    // second row opens the second page and counts in its totals only; the comments follow one
    // empty line and run over into a third page, which keeps the totals of every row.
    OpcionesPaginas o;
    o.lineasPorHoja = 3;
    o.autoajustar = true;
    // 17 characters per line at ten pixels each, as in lineasAjustadas.
    o.anchoDescripcion = 170;
    // Up to three wrapped lines per description; the screw's text needs exactly three.
    o.maximoDescripcion = 3;
    o.medir = medirDiez;
    const QList<LineaTrabajo> filas{
        fila(10, QStringLiteral("Tornillo largo de acero inoxidable para madera dura")),
        fila(5, QStringLiteral("Arandela"))};
    const QList<QStringList> r = ArmarPaginas(filas, plantillaPagina(3),
                                              {QStringLiteral("Revisar sellos"), QStringLiteral("Otra")}, o);
    QCOMPARE(r.size(), 3);
    // Continuation lines carry only the description; partida and fob appear only on the first line
    // of a row.
    QCOMPARE(r.at(0),
             (QStringList{QStringLiteral("01 [Tornillo largo de] [7318150000] [10.00]"),
                          QStringLiteral("02 [acero inoxidable] [] []"),
                          QStringLiteral("03 [para madera dura] [] []"), QStringLiteral("T 10.00 1.000")}));
    QCOMPARE(r.at(1),
             (QStringList{QStringLiteral("01 [Arandela] [7318150000] [5.00]"), QStringLiteral("02 [] [] []"),
                          QStringLiteral("03 [Revisar sellos] [] []"), QStringLiteral("T 15.00 2.000")}));
    QCOMPARE(r.at(2), (QStringList{QStringLiteral("01 [Otra] [] []"), QStringLiteral("02 [] [] []"),
                                   QStringLiteral("03 [] [] []"), QStringLiteral("T 15.00 2.000")}));
}

// ---- Work tables and header rows ----

void TstRequerimientoPartidas::agrupamientos_data()
{
    QTest::addColumn<int>("agrupamiento");
    QTest::addColumn<QStringList>("filas"); // partida, origin, description, quantity, unit price, fob, dai

    // Each F-100 line stays its own row. dai 3.7 is 10 percent of 33.33 + 3.33 freight + 0.33
    // insurance = 36.99, printed as 3.7.
    QTest::newRow("sin agrupar")
        << 0
        << QStringList{
               "7318150000 US Tornillo <M8> &\ntuerca de acero 10 3.333 33.33 3.7",
               "7318150000 US Tornillo largo de acero inoxidable para madera dura 30 "
               "1.111 33.33 3.7",
               "8481800000 US Válvula de bola 1 33.34 33.34 1.85",
           };
    // Both screw lines share tariff line and origin: one row, sums, unit price weighted by quantity.
    QTest::newRow("partida") << 1
                             << QStringList{
                                    "7318150000 US Tornillo <M8> &\ntuerca de acero 40 1.6665 66.66 7.4",
                                    "8481800000 US Válvula de bola 1 33.34 33.34 1.85",
                                };
    // The two screws have different descriptions, so this grouping gives the same rows as no
    // grouping.
    QTest::newRow("descripcion y partida")
        << 2
        << QStringList{
               "7318150000 US Tornillo <M8> &\ntuerca de acero 10 3.333 33.33 3.7",
               "7318150000 US Tornillo largo de acero inoxidable para madera dura 30 1.111 33.33 3.7",
               "8481800000 US Válvula de bola 1 33.34 33.34 1.85",
           };
}

void TstRequerimientoPartidas::agrupamientos()
{
    QFETCH(int, agrupamiento);
    QFETCH(QStringList, filas);
    cargar();
    // Invoice 11 (CIF, other origin) is added too: same tariff lines, never in the same group.
    TrabajoRequerimiento t(ConexionDocumentos());
    QVERIFY(t.preparar());
    QStringList notas;
    // Every invoice of the document is filled in, F-000 included, to check what each one adds to
    // the notes.
    for (qint64 id : {10, 11, 12, 13})
        QVERIFY(LlenarDetalle(t.conexion(), id, t.detalle(), &notas));
    // The summary is built from the detail table, using the grouping code of the current row.
    QVERIFY(PoblarResumen(t.conexion(), agrupamiento, t.detalle(), t.resumen()));
    QList<LineaTrabajo> resumen;
    QVERIFY(LeerResumen(t.conexion(), t.resumen(), resumen));

    QStringList obtenidas;
    double fob = 0, flete = 0, seguro = 0, cif = 0;
    for (const LineaTrabajo &l : std::as_const(resumen)) {
        fob += l.fob;
        flete += l.flete;
        seguro += l.seguro;
        cif += l.cif;
        // Only F-100's rows are compared one by one; the sums above run over every invoice.
        if (l.id_factura != 10)
            continue;
        obtenidas.append(QStringList{l.partida, l.id_pais_origen, l.descripcion, QString::number(l.cantidad),
                                     QString::number(l.unitario), QString::number(l.fob),
                                     QString::number(l.dai)}
                             .join(u' '));
    }
    QCOMPARE(obtenidas, filas);
    // Grouping never changes what the printout adds up to (the freight and insurance of all three
    // invoices but F-050's, whose FOB is 0).
    QCOMPARE(round2(fob), 66.66 + 33.34 + 109.09 + 90.91 + 50);
    // Freight is 10 + 15: F-050's 5 is not spread, and F-000's 7 has no lines to take it.
    QCOMPARE(round2(flete), 25.0);
    QCOMPARE(round2(seguro), 6.0);
    // F-050 adds 50, not its invoice CIF of 5: with a zero base, the line keeps its own total as
    // CIF.
    QCOMPARE(round2(cif), 111.0 + 220 + 50);
    // Grouping by tariff line merges F-100's two screws into one row, so 6 rows become 5; F-200's
    // rows with the same tariff lines stay apart from them.
    QCOMPARE(resumen.size(), agrupamiento == 1 ? 5 : 6);
    QCOMPARE(resumen.last().id_factura, 12); // stored by invoice and line
    // F-000 has no lines: nothing to spread, nothing to note.
    QCOMPARE(notas.size(), 1);
    QVERIFY(notas.first().startsWith(QStringLiteral("Factura F-050: el valor F.O.B. de la factura es cero")));
}

void TstRequerimientoPartidas::tablasPrivadasDelRequerimiento()
{
    cargar();
    // A table of the same name that some other session left in the scratch schema is neither
    // used nor changed.
    const QString nombre = DigestoMD5(QStringLiteral("ana")).left(5) + QStringLiteral("detalle");
    // Set up as the administrator: the program's account may make only temporary tables there.
    QVERIFY(m_bd.ejecutarAdministrador(m_bd.baseTemporal(),
                                       QStringLiteral("CREATE TABLE %1 (id_factura INT NOT NULL PRIMARY KEY, "
                                                      "descripcion VARCHAR(60) NOT NULL DEFAULT '')")
                                           .arg(TablaTemporal(nombre))));
    QVERIFY(m_bd.ejecutarAdministrador(
        m_bd.baseTemporal(),
        QStringLiteral("INSERT INTO %1 VALUES (99, 'De otra corrida')").arg(TablaTemporal(nombre))));
    {
        TrabajoRequerimiento t(ConexionDocumentos());
        QVERIFY(t.preparar());
        QCOMPARE(t.detalle(), TablaTemporal(nombre));
        QVERIFY(LlenarDetalle(t.conexion(), 10, t.detalle()));
        // Three rows, F-100's lines, rather than four: the leftover row 99 is not seen through
        // this connection, although the qualified name is the same.
        QCOMPARE(ZValue(t.conexion(), QStringLiteral("SELECT COUNT(*) AS n FROM ") + t.detalle(),
                        QStringLiteral("n")),
                 QStringLiteral("3"));
        // A second printout of the same user works on its own tables, empty.
        TrabajoRequerimiento otro(ConexionDocumentos());
        QVERIFY(otro.preparar());
        // Same name again, yet empty: each TrabajoRequerimiento reaches its tables through its own
        // connection.
        QCOMPARE(ZValue(otro.conexion(), QStringLiteral("SELECT COUNT(*) AS n FROM ") + otro.detalle(),
                        QStringLiteral("n")),
                 QStringLiteral("0"));
    }
    // Once both objects have left the scope, the leftover table still holds exactly its one row.
    QCOMPARE(m_bd.valorAdministrador(m_bd.baseTemporal(),
                                     QStringLiteral("SELECT COUNT(*) FROM ") + TablaTemporal(nombre)),
             QStringLiteral("1"));
    // Its connection is gone with it.
    for (const QString &c : QSqlDatabase::connectionNames())
        QVERIFY2(!c.startsWith(QStringLiteral("nbx_requerimiento_")), qPrintable(c));
}

void TstRequerimientoPartidas::fallaDeLasTablasDetiene()
{
    cargar();
    copiarPlantilla();
    // With comments switched off, the editor is never called, so the std::nullopt passed below
    // does not cancel anything.
    configurar(QStringLiteral("requerimiento"), QStringLiteral("comentarios"), QStringLiteral("0"));
    // A scratch schema name the server refuses.
    sesion().BaseTemporal = QString(70, u'x');
    const SalidaRequerimiento s = imprimir(1, QStringLiteral("10"), std::nullopt, false);
    // The outcome is a failure, not a cancellation, and it carries the process and module names.
    QCOMPARE(s.resultado.desenlace, Desenlace::Fallo);
    QVERIFY2(s.resultado.mensaje.startsWith(
                 QStringLiteral("No se pudieron preparar las tablas de trabajo del requerimiento: ")),
             qPrintable(s.resultado.mensaje));
    QCOMPARE(s.resultado.proceso, QStringLiteral("Imprimir"));
    QCOMPARE(s.modulo, QStringLiteral("Facturas"));
    // The run stops before any file is made, so the viewer is never called.
    QVERIFY(m_abierto.rutas.isEmpty());
}

void TstRequerimientoPartidas::camposDeFila()
{
    cargar();
    Marcadores m;
    QString error;
    // Each column of the bl row with id_bl 7 becomes a placeholder of the form @bl_<column>;.
    QVERIFY(
        ReemplazarCampos(ConexionDocumentos(), m, QStringLiteral("bl"), 7, QStringLiteral("id_bl"), &error));
    QVERIFY(ReemplazarCampos(ConexionDocumentos(), m, QStringLiteral("facturas"), 10,
                             QStringLiteral("id_factura")));
    // Table prefixes match in any letter case (@BL_Serie;), the date 2024-03-10 comes out as
    // 10/03/24, and the fob of 100 has no decimals.
    QCOMPARE(m.aplicar(QStringLiteral("@bl_numero; @BL_Serie; @bl_fecha; @facturas_fob; @facturas_cambio; "
                                      "@facturas_id_importadorf;|")),
             QStringLiteral("MAEU123 A 10/03/24 100 1 |"));
    // A row that does not exist fills nothing; a table or key outside the header's is refused.
    Marcadores vacio;
    // No row has id 77: the call returns false, leaves error empty and adds no placeholder.
    QVERIFY(!ReemplazarCampos(ConexionDocumentos(), vacio, QStringLiteral("proveedores"), 77,
                              QStringLiteral("id_proveedor"), &error));
    QVERIFY(error.isEmpty());
    QVERIFY(!vacio.contiene(QStringLiteral("@proveedores_nombre;")));
    // A table the header does not use is refused, and the message names it.
    QVERIFY(!ReemplazarCampos(ConexionDocumentos(), vacio, QStringLiteral("usuarios"), 1,
                              QStringLiteral("id_usuario"), &error));
    QVERIFY(error.contains(QStringLiteral("usuarios")));
    error.clear();
    // A schema-qualified name is refused even though its table part is bl.
    QVERIFY(!ReemplazarCampos(ConexionDocumentos(), vacio, QStringLiteral("mysql.bl"), 1,
                              QStringLiteral("id_bl"), &error));
    QVERIFY(!error.isEmpty());
    error.clear();
    // The key must be a plain column name; an expression in its place is refused.
    QVERIFY(!ReemplazarCampos(ConexionDocumentos(), vacio, QStringLiteral("bl"), 1,
                              QStringLiteral("1=1 OR id_bl"), &error));
    QVERIFY(!error.isEmpty());
}

// ---- The whole printout ----

void TstRequerimientoPartidas::impresionTexto()
{
    cargar();
    copiarPlantilla();
    // Four lines per page. The widths are in medirDiez pixels, so a description width of 200 is
    // twenty characters.
    configurar(QStringLiteral("reportes"), QStringLiteral("rq_lineas"), QStringLiteral("4"));
    configurar(QStringLiteral("reportes"), QStringLiteral("rq_ancho_facturas"), QStringLiteral("250"));
    configurar(QStringLiteral("reportes"), QStringLiteral("rq_detalle_facturas"), QStringLiteral("4"));
    configurar(QStringLiteral("reportes"), QStringLiteral("rq_ancho_descripcion"), QStringLiteral("200"));
    configurar(QStringLiteral("requerimiento"), QStringLiteral("autoajustar"), QStringLiteral("1"));
    configurar(QStringLiteral("requerimiento"), QStringLiteral("descripciones"), QStringLiteral("3"));
    // The stored proposal reaches the comment editor exactly as written, &nbsp; included.
    configurar(QStringLiteral("requerimiento"), QStringLiteral("comentario"),
               QStringLiteral("Propuesta&nbsp;1"));

    QString propuesta;
    Sistema().ReporteHtml = false;
    m_prompts->responder(2); // by tariff line
    m_prompts->responder(QStringLiteral("12,10,11"));
    EntornoRequerimiento e;
    e.pedirComentarios = [&propuesta](const QString &p) -> std::optional<QString> {
        propuesta = p;
        // Two entries, the second on its own line; the quotes keep "Carga, frágil" as one entry.
        return QStringLiteral("Revisar&nbsp;sellos,\"Carga,&nbsp;frágil\"\r\nOtra&nbsp;línea");
    };
    e.medir = medirDiez;
    e.abrirArchivo = [this](const QString &ruta) {
        m_abierto.rutas.append(ruta);
        return true;
    };
    Interlocutor yo;
    const SalidaRequerimiento s = ImprimirDocumento(7, e, yo);
    QVERIFY2(s.resultado.ok(), qPrintable(s.resultado.mensaje));
    QCOMPARE(propuesta, QStringLiteral("Propuesta&nbsp;1"));
    QVERIFY(!s.html);

    // The grouping question, then the invoices of the document in list order.
    QCOMPARE(m_prompts->pedidos().size(), 2);
    QCOMPARE(m_prompts->pedidos().at(0).titulo,
             QStringLiteral("Seleccionar el tipo de agrupamiento para el detalle"));
    // The options arrive as one comma-separated text; an answer of 2 picks the second option,
    // Partida.
    QCOMPARE(m_prompts->pedidos().at(0).texto,
             QStringLiteral("Sin_agrupar,Partida,Descripción_y_partida,Descripción_partida_y_modelo"));
    QCOMPARE(m_prompts->pedidos().at(1).tipo, QStringLiteral("lista"));
    QCOMPARE(m_prompts->pedidos().at(1).titulo, QStringLiteral("Facturas a incluir"));

    // The filled file went to the viewer: made in the private folder, for its owner only.
    QCOMPARE(m_abierto.rutas, QStringList{s.archivo});
    const QFileInfo info(s.archivo);
    QVERIFY(info.isAbsolute());
    // Generated names start with ~GA and keep the template's .rpv suffix.
    QVERIFY(info.fileName().startsWith(QStringLiteral("~GA")));
    QCOMPARE(info.suffix(), QStringLiteral("rpv"));
    QVERIFY(s.archivo.startsWith(CarpetaArchivosTemporales() + u'/'));
    // No read or write bit may be set for group or others.
    QCOMPARE(info.permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    COMPARAR_ARCHIVO(leer(s.archivo), "esperado.rpv");

    // Removed when the program ends.
    EliminarArchivosTemporales();
    QVERIFY(!QFile::exists(s.archivo));
}

void TstRequerimientoPartidas::impresionHtml()
{
    cargar();
    copiarPlantilla();
    configurar(QStringLiteral("requerimiento"), QStringLiteral("comentarios"), QStringLiteral("0"));
    const SalidaRequerimiento s = imprimir(1, QStringLiteral("12,10,11"), std::nullopt, true);
    QVERIFY2(s.resultado.ok(), qPrintable(s.resultado.mensaje));
    QVERIFY(s.html);
    // An HTML run returns the page in the output and never calls the viewer.
    QVERIFY(m_abierto.rutas.isEmpty());
    QCOMPARE(s.html->titulo, QStringLiteral("Detalle"));
    COMPARAR_ARCHIVO(s.html->html.toUtf8(), "esperado.html");

    // No rows: the page says so.
    m_prompts->limpiar();
    // An empty invoice answer selects no invoices, so the page holds the no-data notice and no
    // totals block.
    const SalidaRequerimiento vacio = imprimir(1, QString(), std::nullopt, true);
    QVERIFY(vacio.html);
    QVERIFY(vacio.html->html.contains(
        QStringLiteral("<span>No hay datos disponibles para este documento</span>")));
    QVERIFY(!vacio.html->html.contains(QStringLiteral("TOTALES")));
}

void TstRequerimientoPartidas::plantillaNoValida_data()
{
    QTest::addColumn<QByteArray>("contenido"); // "-" for no file
    QTest::addColumn<QString>("mensaje");

    // init has removed the template, so writing nothing leaves no file at all.
    QTest::newRow("no existe") << QByteArray("-")
                               << QStringLiteral("No se encontró la plantilla de impresión");
    // A file of only spaces and line breaks counts as empty.
    QTest::newRow("vacia") << QByteArray(" \r\n\r\n")
                           << QStringLiteral("La plantilla de impresión está vacía");
    // The explicit length of 16 keeps the bytes after the embedded NULs, which the one-argument
    // constructor would cut off at the first NUL.
    QTest::newRow("binaria") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                             << QStringLiteral("La plantilla de impresión no es un archivo de texto");
}

void TstRequerimientoPartidas::plantillaNoValida()
{
    QFETCH(QByteArray, contenido);
    QFETCH(QString, mensaje);
    cargar();
    const QString ruta = m_programa.filePath(QStringLiteral("rptRequerimiento.rpv"));
    // The "-" row writes nothing, so the lookup finds no file.
    if (contenido != "-") {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    const SalidaRequerimiento s = imprimir(1, QStringLiteral("10"), QStringLiteral("x"), false);
    // A template problem ends as a cancellation after the warning box, not as a failure.
    QCOMPARE(s.resultado.desenlace, Desenlace::Cancelado);
    // The box names the file; nothing was asked after it and nothing was opened.
    QCOMPARE(m_prompts->pedidos().size(), 2);
    const Pedido &caja = m_prompts->ultimo();
    QCOMPARE(caja.titulo, QStringLiteral("Impresión"));
    QCOMPARE(caja.icono, Icono::Aviso);
    // The message and the absolute path are joined by two carriage returns.
    QCOMPARE(caja.texto, mensaje + QStringLiteral("\r\r") + QFileInfo(ruta).absoluteFilePath());
    QVERIFY(m_abierto.rutas.isEmpty());
}

void TstRequerimientoPartidas::plantillaSinSeccionDatos()
{
    cargar();
    configurar(QStringLiteral("requerimiento"), QStringLiteral("comentarios"), QStringLiteral("0"));
    QFile f(m_programa.filePath(QStringLiteral("rptRequerimiento.rpv")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Header lines only, with no [DATA] section and a delete_after value of n.
    f.write("delete_after=n\nDoc @bl_numero;\n");
    f.close();
    const SalidaRequerimiento s = imprimir(1, QStringLiteral("10"), std::nullopt, false);
    QVERIFY2(s.resultado.ok(), qPrintable(s.resultado.mensaje));
    // The missing section is reported in a message, but the run still succeeds.
    QVERIFY(m_prompts->huboMensaje(QStringLiteral("Imprimir documento"),
                                   QStringLiteral("No se encontró la sección [DATA] del reporte")));
    // The header alone: the pages have no lines.
    QCOMPARE(leer(s.archivo), QByteArray("DELETE_AFTER=Y\r\nDoc MAEU123\r\n"));
}

void TstRequerimientoPartidas::lineasPorHojaRechazadas()
{
    cargar();
    copiarPlantilla();
    // Zero, a negative count and text that is not a number are all refused in the same way.
    for (const QString &valor : {QStringLiteral("0"), QStringLiteral("-3"), QStringLiteral("x")}) {
        // Cleared each round, so the empty-queue check below sees only the requests of this run.
        m_prompts->limpiar();
        configurar(QStringLiteral("reportes"), QStringLiteral("rq_lineas"), valor);
        const SalidaRequerimiento s = imprimir(1, QStringLiteral("10"), QStringLiteral("x"), false);
        // The refusal has its own outcome and names the setting in its message.
        QCOMPARE(s.resultado.desenlace, Desenlace::Rechazo);
        QVERIFY(s.resultado.mensaje.contains(QStringLiteral("líneas por hoja")));
        // Refused before anything was asked.
        QVERIFY(m_prompts->vacio());
    }
}

void TstRequerimientoPartidas::cancelaciones()
{
    cargar();
    copiarPlantilla();
    // The grouping question cancelled: nothing else.
    m_prompts->responder(0);
    EntornoRequerimiento e;
    bool comentado = false;
    e.pedirComentarios = [&comentado](const QString &) -> std::optional<QString> {
        comentado = true;
        return std::nullopt;
    };
    e.abrirArchivo = [this](const QString &r) {
        m_abierto.rutas.append(r);
        return true;
    };
    Interlocutor yo;
    // An answer of 0 to the grouping list cancels: the editor is not reached, and that single
    // request is the only one recorded.
    QCOMPARE(ImprimirDocumento(7, e, yo).resultado.desenlace, Desenlace::Cancelado);
    QVERIFY(!comentado);
    QCOMPARE(m_prompts->pedidos().size(), 1);

    // The comment editor cancelled: no invoice choice, nothing written.
    m_prompts->limpiar();
    m_prompts->responder(1);
    // Grouping is answered with 1, then the editor returns std::nullopt, so the printout cancels
    // before asking for invoices.
    QCOMPARE(ImprimirDocumento(7, e, yo).resultado.desenlace, Desenlace::Cancelado);
    QVERIFY(comentado);
    QCOMPARE(m_prompts->pedidos().size(), 1);
    QVERIFY(m_abierto.rutas.isEmpty());
}

void TstRequerimientoPartidas::ningunaFactura()
{
    cargar();
    copiarPlantilla();
    configurar(QStringLiteral("requerimiento"), QStringLiteral("comentarios"), QStringLiteral("0"));
    // An empty invoice answer, so only the document's own placeholders can be filled.
    const SalidaRequerimiento s = imprimir(1, QString(), std::nullopt, false);
    QVERIFY2(s.resultado.ok(), qPrintable(s.resultado.mensaje));
    const QString texto = QString::fromLatin1(leer(s.archivo));
    // The invoice's and supplier's placeholders stay; the document's are filled; one blank page.
    QVERIFY(texto.contains(QStringLiteral("Proveedor: @proveedores_nombre; Factura: @facturas_numero; FOB: "
                                          "@facturas_fob;\r\n")));
    QVERIFY(texto.contains(QStringLiteral("Documento: MAEU123 Serie: A Tipo: 704\r\n")));
    // The single page's data line, with every field empty between its bars.
    QVERIFY(texto.contains(QStringLiteral("\r\n01 ||||||||||\r\n")));
    QVERIFY(texto.contains(QStringLiteral("Totales: FOB 0.00 Flete 0.00")));
    // One page means no page-break marker anywhere in the text.
    QVERIFY(!texto.contains(QStringLiteral("{\\np}")));
}

void TstRequerimientoPartidas::dosMilLineas()
{
    cargar();
    configurar(QStringLiteral("requerimiento"), QStringLiteral("comentarios"), QStringLiteral("0"));
    copiarPlantilla();
    QString script =
        QStringLiteral("INSERT INTO facturas (id_factura, numero, fecha, id_bl, modo, fob, flete) VALUES "
                       "(20, 'G-1', '2024-03-02', 7, 0, 2001000, 2000);\n");
    // The lines go in as four INSERT statements of 500 rows each.
    for (int inicio = 1; inicio <= 2000; inicio += 500) {
        QStringList valores;
        for (int i = inicio; i < inicio + 500; ++i) {
            // Line i has total i and one of seven tariff lines, 7318150000 plus i mod 7; % binds
            // before +, so the remainder is added to the 64-bit constant. The totals sum to 1 +
            // ... + 2000 = 2,001,000, the invoice FOB.
            valores.append(QStringLiteral("(20, %1, %1, 1, 'Linea %1 <x> & y', '%2', %3, 10, 'US')")
                               .arg(i)
                               .arg(7318150000LL + i % 7)
                               .arg(i));
        }
        script += QStringLiteral("INSERT INTO facturas_detalle (id_factura, id_linea, linea, cantidad, "
                                 "descripcion, partida, total, tasa, id_pais_origen) VALUES ") +
                  valores.join(QLatin1String(",\n")) + QStringLiteral(";\n");
    }
    QString error;
    QVERIFY2(m_bd.ejecutarScript(m_bd.baseDocumentos(), script, &error), qPrintable(error));

    QElapsedTimer reloj;
    reloj.start();
    const SalidaRequerimiento s = imprimir(1, QStringLiteral("20"), std::nullopt, false);
    const qint64 ms = reloj.elapsed();
    QVERIFY2(s.resultado.ok(), qPrintable(s.resultado.mensaje));
    // The time is only logged, never asserted on.
    qInfo("2000 lineas, sin agrupar: %lld ms", ms);
    const QString texto = QString::fromLatin1(leer(s.archivo));
    // 25 lines a page: 80 pages, the last with the totals of all of them.
    QCOMPARE(texto.count(QStringLiteral("\r\n{\\np}\r\n")), 79);
    // The last Totales line is the one that counts every row.
    const qsizetype totales = texto.lastIndexOf(QStringLiteral("Totales: "));
    // indexOf from that position equals it only when the expected text starts right there; CIF is
    // 2,001,000 plus 2,000 of freight.
    QVERIFY(
        texto.indexOf(QStringLiteral("Totales: FOB 2,001,000.00 Flete 2,000.00 Seguro 0.00 Otros 0.00 CIF "
                                     "2,003,000.00 DAI "),
                      totales) == totales);
    // Quantity 2,000 is one unit per line; no weights were inserted, so gross and net are 0.
    QVERIFY(texto.endsWith(QStringLiteral(" Cantidad 2,000.000 Bruto 0.00 Neto 0.00\r\n")));
}

QTEST_MAIN(TstRequerimientoPartidas)
#include "tst_requerimiento_partidas.moc"

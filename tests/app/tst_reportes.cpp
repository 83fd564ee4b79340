// The HTML reports: whole pages for a small fixture against expected files, the range header,
// the invoice printout arithmetic and columns, the rate question and the no-data pages.
#include "app/registro.h"
#include "app/reportes.h"
#include "app/sesion.h"
#include "invoices/reporte_factura.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace nbx;
using namespace nbx::prueba;

namespace {

// A fixed moment, installed as the clock in init, so every footer reads 15/03/24 at 10:30:45.
const QDateTime kAhora(QDate(2024, 3, 15), QTime(10, 30, 45));

// Reads the expected page from the test data folder. A missing file yields a marker text that
// names it, so the comparison fails and reports the absent file rather than matching anything.
QString esperado(const QString &nombre)
{
    QFile f(QStringLiteral(NBX_TEST_DATA_DIR "/app/datos/reportes/") + nombre);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(falta %1)").arg(nombre);
    return QString::fromUtf8(f.readAll());
}

// Compares two pages and, when they differ, names the first place where they part.
bool mismaPagina(const QString &obtenida, const QString &esperada, QString &detalle)
{
    if (obtenida == esperada)
        return true;
    // i ends at the length of the common prefix. Each excerpt starts 40 characters before that
    // point, clamped at 0, and is 120 long. A difference at index 10 therefore shows both texts
    // from index 0.
    qsizetype i = 0;
    while (i < obtenida.size() && i < esperada.size() && obtenida.at(i) == esperada.at(i))
        ++i;
    detalle = QStringLiteral("difieren en %1:\n obtenido: %2\n esperado: %3")
                  .arg(i)
                  .arg(obtenida.mid(qMax<qsizetype>(0, i - 40), 120),
                       esperada.mid(qMax<qsizetype>(0, i - 40), 120));
    return false;
}

// The do/while(false) wrapper makes the macro a single statement, and it needs a semicolon after
// it. On a mismatch, QVERIFY2 returns from the test function that uses it.
#define COMPARAR_PAGINA(obtenida, archivo)                                                                   \
    do {                                                                                                     \
        QString detalle_;                                                                                    \
        QVERIFY2(mismaPagina((obtenida), esperado(QStringLiteral(archivo)), detalle_),                       \
                 qPrintable(detalle_));                                                                      \
    } while (false)

// The tariff table gives 7318220000 an empty VAT, and 3208909000, the paint's line, has no row at
// all. These two cases test how the invoice page handles missing VAT rates.
const char *const kCatalogos = R"(
INSERT INTO monedas (id_moneda, descripcion) VALUES ('EUR', 'Euro'), ('USD', 'Dólar Estadounidense');
INSERT INTO incoterms (id_incoterms, descripcion) VALUES ('FOB', 'Franco a bordo'), ('CIF', 'Costo, seguro y flete');
INSERT INTO paises (id_pais, descripcion) VALUES ('US', 'Estados Unidos'), ('DE', 'Alemania'), ('GT', 'Guatemala');
INSERT INTO sac (codigo, descripcion, iva) VALUES ('7318150000', 'Tornillos', '12'), ('8481800000', 'Válvulas', '12'),
  ('7318220000', 'Arandelas', '');
)";

// Suppliers 1 and 3 share a name containing < > and &, which tests escaping and checks whether
// filtering is by id or by name. Invoice 10's detail lines are inserted in reverse order. Invoice
// 12 has an F.O.B. of 0. Invoices 11 and 12 use 0 as their shipping document id.
const char *const kDocumentos = R"(
INSERT INTO proveedores (id_proveedor, nombre) VALUES (1, 'Acme <Industrial> & Co'), (2, 'Beta SA'),
  (3, 'Acme <Industrial> & Co');
INSERT INTO importadores (id_importador, nombre) VALUES (1, 'Importadora Quetzal');
INSERT INTO bl (id_bl, numero, serie) VALUES (7, 'MAEU123', 'A');
INSERT INTO facturas (id_factura, numero, serie, fecha, id_bl, id_proveedor, id_importador, id_pais_vendedor,
  id_pais_emision, id_moneda, cambio, modo, id_incoterm, fob, cif, flete, seguro, otros, valor_transaccion) VALUES
  (10, 'F-100', 'A', '2024-03-01', 7, 1, 1, 'US', 'US', 'USD', 1, 0, 'FOB', 1000, 1100, 60, 25, 15, 1000),
  (11, 'E-7', '', '2024-02-10', 0, 2, 1, 'DE', 'DE', 'EUR', 0.92, 1, 'CIF', 900, 1000, 50, 30, 20, 900),
  (12, 'Z-0', '', '2024-02-11', 0, 2, 1, 'US', 'US', 'USD', 1, 0, 'FOB', 0, 10, 10, 0, 0, 0);
INSERT INTO facturas_detalle (id_factura, id_linea, linea, cantidad, id_medida, bruto, neto, bultos, descripcion,
  caracteristicas, partida, valor, total, total_cif, tasa) VALUES
  (10, 2, 2, 1.5, 'KGS', 1000, 900, 1, 'Pintura', '', '3208909000', 500, 500, 0, 5),
  (10, 1, 1, 10, 'UNI', 12.5, 11.25, 2, 'Tornillos <M8> & tuercas', 'Acero', '7318150000', 500, 500, 0, 10),
  (11, 1, 1, 2000, 'UNI', 0, 0, 0, 'Válvulas', 'Latón', '8481800000', 920, 900, 1000, 0),
  (12, 1, 1, 1, 'UNI', 0, 0, 0, 'Muestra', '', '7318150000', 100, 100, 0, 10);
)";

} // namespace

class TstReportes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void encabezadoYPie();
    void historialDocumento();
    void historialSinFilas();
    void historialPorNumeroYSerie();
    void historialRango();
    void historialUnDia();

    void facturaDolaresFOB();
    void facturaExtranjeraCIF();
    void facturaInexistente();
    void facturaFOBCeroSinDivision();

    void tasaPregunta_data();
    void tasaPregunta();
    void tasaPropuestaPorDefecto();

    void productos();
    void productosSinDatos();
    void lineasEcomex();
    void lineasEcomexSinDatos();
    void advertencias();
    void advertenciasSinDatos_data();
    void advertenciasSinDatos();

private:
    // Loads the catalogs and then the documents. A test can pass another document script to
    // replace the default fixture.
    void cargar(const char *documentos = kDocumentos);

    // The test database, emptied before each test by init.
    BaseDatosPrueba m_bd;
    // A temporary folder that initTestCase sets as XDG_CONFIG_HOME, so the settings the rate tests
    // write go there.
    QTemporaryDir m_config;
    // Scripted dialog answers. init makes a fresh one for each test and cleanup destroys it, so
    // queued answers and recorded prompts never carry over between tests.
    std::unique_ptr<PromptsGuion> m_prompts;
};

void TstReportes::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
    // The footer takes the user's short date and long time; the office works in es_GT.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Guatemala));
}

void TstReportes::init()
{
    m_bd.limpiar();
    m_prompts = std::make_unique<PromptsGuion>();
    EstablecerReloj([] { return kAhora; });
    // The ampersand in the user name checks that the footer escapes it as &amp;.
    Sistema().UsuarioSesion = QStringLiteral("ana&luis");
}

void TstReportes::cleanup()
{
    m_prompts.reset();
    // An empty function clears the fixed clock that init installed.
    EstablecerReloj({});
}

void TstReportes::cargar(const char *documentos)
{
    QString error;
    // QVERIFY2 inside this helper returns only from cargar. The calling test is already marked
    // failed but keeps running.
    QVERIFY2(m_bd.ejecutarScript(m_bd.baseCatalogos(), QString::fromUtf8(kCatalogos), &error),
             qPrintable(error));
    QVERIFY2(m_bd.ejecutarScript(m_bd.baseDocumentos(), QString::fromUtf8(documentos), &error),
             qPrintable(error));
}

void TstReportes::encabezadoYPie()
{
    const QString cabeza = EncabezadoReporte();
    QVERIFY(cabeza.startsWith(
        QStringLiteral("<html>\r\n<title>Reporte</title>\r\n<style type=\"text/css\">\r\n   body ")));
    QVERIFY(
        cabeza.contains(QStringLiteral("\r\n   .pie {font-weight: bold; font-size: 9pt}\r\n</style>\r\n")));
    QVERIFY(cabeza.endsWith(QStringLiteral("</style>\r\n<body>\r\n")));
    // Twelve CRLF pairs and twelve line feeds in total mean that every line feed in the header is
    // preceded by a carriage return.
    QCOMPARE(cabeza.count(QStringLiteral("\r\n")), 12);
    QCOMPARE(cabeza.count(u'\n'), 12); // no bare line feeds

    QCOMPARE(PieReporte(),
             QStringLiteral("<br><span class=\"italica\">Generado el 15/03/24 a las 10:30:45 por el usuario "
                            "ana&amp;luis</span></body>\r\n</html>"));
    // Passing false drops the leading <br> and starts directly at the span.
    QVERIFY(PieReporte(false).startsWith(QStringLiteral("<span class=\"italica\">")));
}

void TstReportes::historialDocumento()
{
    cargar();
    // Inserted out of order: the page lists them by date.
    QString error;
    QVERIFY2(m_bd.ejecutarScript(m_bd.baseDocumentos(), QStringLiteral(R"(
INSERT INTO facturas_historico (fecha, sid, numero, serie, accion, usuario, estacion, descripcion) VALUES
  ('2024-03-02 16:45:10', 10, 'F-100', 'A', 'MODIFICAR', 'luis', 'PC2 por luis', 'Cambio <precio> & peso'),
  ('2024-03-01 09:00:00', 10, 'F-100', 'A', 'AGREGAR', 'ana', 'PC1 por ana', 'Se agregó factura.'),
  ('2024-03-01 09:30:00', 11, 'E-7', '', 'AGREGAR', 'ana', 'PC1 por ana', 'Se agregó factura.');
)"),
                                 &error),
             qPrintable(error));
    // The arguments are the table, its key column and the document id. Only rows with sid 10
    // belong to this document, so invoice E-7's row must not appear.
    const auto r = ReporteHistorialDocumento(QStringLiteral("facturas"), QStringLiteral("id_factura"), 10);
    QVERIFY(r);
    QCOMPARE(r->titulo, QStringLiteral("Historial de factura"));
    COMPARAR_PAGINA(r->html, "historial_factura.html");
    // The report must open no dialog, so no scripted prompt may be used.
    QVERIFY(m_prompts->vacio());
}

void TstReportes::historialSinFilas()
{
    cargar();
    // Shipping document 7 exists but has no history rows. The page still shows its number and
    // series, followed by the no-data line.
    const auto r = ReporteHistorialDocumento(QStringLiteral("bl"), QStringLiteral("id_bl"), 7);
    QVERIFY(r);
    QCOMPARE(r->titulo, QStringLiteral("Historial de conocimiento de embarque"));
    QCOMPARE(
        r->html,
        EncabezadoReporte() +
            QStringLiteral("<span class=\"encabezado\">Historial de conocimiento de embarque</span><br><br>"
                           "<table border=0><tr><td>Nº de Documento</td>\r\n<td>MAEU123</td>\r\n</tr>"
                           "<tr><td>Serie</td>\r\n<td>A</td>\r\n</tr></table><br>"
                           "<span>No hay datos disponibles para este documento</span><br>") +
            PieReporte());
}

// The three shipping documents are inserted with ids 21, 20, 22. Only 20 and 21 match DUP-1 with
// series B; 22 has series C.
void TstReportes::historialPorNumeroYSerie()
{
    // Two shipping documents share number and series: each one's rows under its own heading.
    QString error;
    QVERIFY2(m_bd.ejecutarScript(m_bd.baseDocumentos(), QStringLiteral(R"(
INSERT INTO bl (id_bl, numero, serie) VALUES (21, 'DUP-1', 'B'), (20, 'DUP-1', 'B'), (22, 'DUP-1', 'C');
INSERT INTO bl_historico (fecha, sid, numero, serie, accion, usuario, estacion, descripcion) VALUES
  ('2024-03-07 11:00:00', 21, 'DUP-1', 'B', 'MODIFICAR', 'luis', 'PC2 por luis', 'Se modifico BL.'),
  ('2024-03-06 08:00:00', 21, 'DUP-1', 'B', 'AGREGAR', 'luis', 'PC2 por luis', 'Se agregó BL.'),
  ('2024-03-05 08:00:00', 20, 'DUP-1', 'B', 'AGREGAR', 'ana', 'PC1 por ana', 'Se agregó BL.'),
  ('2024-03-05 09:00:00', 22, 'DUP-1', 'C', 'AGREGAR', 'ana', 'PC1 por ana', 'Se agregó BL.');
)"),
                                 &error),
             qPrintable(error));
    // An id of 0 together with a number and series selects the documents by those two values
    // instead of by id.
    const auto r = ReporteHistorialDocumento(QStringLiteral("bl"), QStringLiteral("id_bl"), 0,
                                             QStringLiteral("DUP-1"), QStringLiteral("B"));
    QVERIFY(r);
    COMPARAR_PAGINA(r->html, "historial_numero_serie.html");

    // Nothing with that number: the typed number and series with the no-data line.
    const auto ninguno = ReporteHistorialDocumento(QStringLiteral("bl"), QStringLiteral("id_bl"), 0,
                                                   QStringLiteral("X<1>"), QString());
    QVERIFY(ninguno);
    // The typed number is escaped in the page even when nothing matches it.
    QVERIFY(ninguno->html.contains(QStringLiteral("<td>X&lt;1&gt;</td>\r\n</tr>")));
    QVERIFY(ninguno->html.contains(
        QStringLiteral("<span>No hay datos disponibles para este documento</span><br>")));
}

void TstReportes::historialRango()
{
    QString error;
    // The rows lie on or just outside the edges of 1 and 2 March: at midnight, at 23:59:59, on 29
    // February and at 3 March 00:00. The single shipping document row checks that only the
    // facturas history is read.
    QVERIFY2(m_bd.ejecutarScript(m_bd.baseDocumentos(), QStringLiteral(R"(
INSERT INTO facturas_historico (fecha, sid, numero, serie, accion, usuario, estacion, descripcion) VALUES
  ('2024-03-02 23:59:59', 11, 'E-7', '', 'ELIMINAR', 'luis', 'PC2 por luis', ''),
  ('2024-03-02 16:45:10', 10, 'F-100', 'A', 'MODIFICAR', 'luis', 'PC2 por luis', 'Cambio <precio> & peso'),
  ('2024-03-01 00:00:00', 10, 'F-100', 'A', 'AGREGAR', 'ana', 'PC1 por ana', 'Se agregó factura.'),
  ('2024-02-29 23:59:59', 9, 'F-99', '', 'AGREGAR', 'ana', 'PC1 por ana', 'Se agregó factura.'),
  ('2024-03-03 00:00:00', 9, 'F-99', '', 'MODIFICAR', 'ana', 'PC1 por ana', 'Se modifico factura.');
INSERT INTO bl_historico (fecha, sid, numero, serie, accion, usuario, estacion, descripcion) VALUES
  ('2024-03-01 10:00:00', 7, 'MAEU123', 'A', 'AGREGAR', 'ana', 'PC1 por ana', 'Se agregó BL.');
)"),
                                 &error),
             qPrintable(error));
    ParametrosReporte p;
    p.rango = true;
    p.desde = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
    p.hasta = QDateTime(QDate(2024, 3, 2), QTime(0, 0));
    const auto r = ReporteHistorialRango(QStringLiteral("facturas"), p);
    QVERIFY(r);
    QCOMPARE(r->titulo, QStringLiteral("Historial de factura"));
    COMPARAR_PAGINA(r->html, "historial_rango.html");

    // Days picked in the wrong order give the same page.
    std::swap(p.desde, p.hasta);
    QCOMPARE(ReporteHistorialRango(QStringLiteral("facturas"), p)->html, r->html);
}

void TstReportes::historialUnDia()
{
    QString error;
    // Rows at 00:00:00 and 23:59:59 on the chosen day must appear. The row at midnight of the next
    // day must not, so the last day counts up to its final second.
    QVERIFY2(m_bd.ejecutarScript(m_bd.baseDocumentos(), QStringLiteral(R"(
INSERT INTO bl_historico (fecha, sid, numero, serie, accion, usuario, estacion, descripcion) VALUES
  ('2024-03-02 00:00:00', 7, 'MAEU123', 'A', 'AGREGAR', 'ana', 'PC1', 'primera'),
  ('2024-03-02 23:59:59', 7, 'MAEU123', 'A', 'MODIFICAR', 'ana', 'PC1', 'ultima'),
  ('2024-03-03 00:00:00', 7, 'MAEU123', 'A', 'MODIFICAR', 'ana', 'PC1', 'siguiente');
)"),
                                 &error),
             qPrintable(error));
    ParametrosReporte p;
    p.rango = true;
    p.desde = p.hasta = QDateTime(QDate(2024, 3, 2), QTime(0, 0));
    const auto r = ReporteHistorialRango(QStringLiteral("bl"), p);
    QVERIFY(r);
    // When both ends fall on the same day, the header shows one Fecha row with the four-digit year
    // instead of a start/end pair.
    QVERIFY(
        r->html.contains(QStringLiteral("<table border=0><tr><td>Fecha</td>\r\n<td>02/03/2024</td>\r\n</tr>"
                                        "</table><br>")));
    QVERIFY(!r->html.contains(QStringLiteral("Fecha inicial")));
    QVERIFY(r->html.contains(QStringLiteral("<td>primera</td>")));
    QVERIFY(r->html.contains(QStringLiteral("<td>ultima</td>")));
    QVERIFY(!r->html.contains(QStringLiteral("siguiente")));

    // A day without rows.
    p.desde = p.hasta = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    QVERIFY(
        ReporteHistorialRango(QStringLiteral("bl"), p)
            ->html.contains(QStringLiteral("<span>No hay datos disponibles para este documento</span><br>")));
}

void TstReportes::facturaDolaresFOB()
{
    // F.O.B. 1000 with freight, insurance and other costs adding to 100: a line of 500 has the
    // base 550; the paint's tariff line is not in the tariff, so its VAT is 0.
    cargar();
    // The second argument is the exchange rate to quetzales used in every amount on the page.
    const auto r = ReporteFactura(10, 7.8);
    QVERIFY(r);
    QCOMPARE(r->titulo, QStringLiteral("Factura"));
    COMPARAR_PAGINA(r->html, "factura_usd_fob.html");
}

void TstReportes::facturaExtranjeraCIF()
{
    // C.I.F.: the base is total_cif; the values show in euros and in US$.
    cargar();
    // Invoice 11 is in euros at a rate of 0.92, with mode 1 and CIF terms.
    const auto r = ReporteFactura(11, 7.8);
    QVERIFY(r);
    COMPARAR_PAGINA(r->html, "factura_eur_cif.html");
}

void TstReportes::facturaInexistente()
{
    cargar();
    // An unknown invoice still returns a report, and its page is fixed by the expected file.
    const auto r = ReporteFactura(999, 7.8);
    QVERIFY(r);
    COMPARAR_PAGINA(r->html, "factura_inexistente.html");
}

void TstReportes::facturaFOBCeroSinDivision()
{
    cargar();
    // Invoice 12 has an F.O.B. of 0 but a freight of 10. The checks below pin that no NaN or
    // infinity reaches the page.
    const auto r = ReporteFactura(12, 7.8);
    QVERIFY(r);
    const QString &h = r->html;
    QVERIFY(!h.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    QVERIFY(!h.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
    // The line total is the base: 100 × 7.8 = 780, D.A.I. 10 % = 78, IVA 12 % of 858 = 102.96.
    QVERIFY2(h.contains(QStringLiteral("<td align=right>100.00</td><td align=right>780.00</td>"
                                       "<td align=right>78.00</td><td align=right>102.96</td></tr>")),
             qPrintable(h));
    QVERIFY(h.contains(QStringLiteral("El F.O.B. de la factura es cero")));
    // The note is only for that case.
    QVERIFY(!ReporteFactura(10, 7.8)->html.contains(QStringLiteral("El F.O.B. de la factura es cero")));
}

void TstReportes::tasaPregunta_data()
{
    // Answers in the order they are asked for: typed rates, "<ok>" for a warning box, "<cancel>".
    QTest::addColumn<QStringList>("respuestas");
    QTest::addColumn<QStringList>("avisos");
    // The guardada column is the setting's text after the call. It stays 7.5 whenever the dialog
    // is cancelled.
    QTest::addColumn<double>("tasa"); // 0: cancelled
    QTest::addColumn<QString>("guardada");

    const QString numerico = QStringLiteral("El dato ingresado debe ser un valor numérico");
    const QString positivo = QStringLiteral("El valor ingresado debe ser mayor que cero");
    const QString ok = QStringLiteral("<ok>");
    const QString cancelar = QStringLiteral("<cancel>");
    // The surrounding spaces are stripped before the answer is both parsed and stored.
    QTest::newRow("valida") << QStringList{QStringLiteral(" 7.85 ")} << QStringList{} << 7.85
                            << QStringLiteral("7.85");
    QTest::newRow("texto y luego valida") << QStringList{QStringLiteral("abc"), ok, QStringLiteral("7.8")}
                                          << QStringList{numerico} << 7.8 << QStringLiteral("7.8");
    QTest::newRow("negativa, cero, valida")
        << QStringList{QStringLiteral("-1"), ok, QStringLiteral("0"), ok, QStringLiteral("8")}
        << QStringList{positivo, positivo} << 8.0 << QStringLiteral("8");
    // "1e400" overflows a double, and it gets the same numeric-value warning as a comma decimal or
    // a blank answer. The warning for "must be above zero" is used only for -1 and 0.
    QTest::newRow("desbordada") << QStringList{QStringLiteral("1e400"), ok, cancelar} << QStringList{numerico}
                                << 0.0 << QStringLiteral("7.5");
    QTest::newRow("coma decimal") << QStringList{QStringLiteral("7,8"), ok, cancelar} << QStringList{numerico}
                                  << 0.0 << QStringLiteral("7.5");
    QTest::newRow("vacia") << QStringList{QStringLiteral("   "), ok, cancelar} << QStringList{numerico} << 0.0
                           << QStringLiteral("7.5");
    // 16 characters are cut to 15 before the check.
    QTest::newRow("16 caracteres") << QStringList{QStringLiteral("7.80000000000009")} << QStringList{} << 7.8
                                   << QStringLiteral("7.8000000000000");
    QTest::newRow("16 caracteres, la letra queda fuera")
        << QStringList{QStringLiteral("123456789012345x")} << QStringList{} << 123456789012345.0
        << QStringLiteral("123456789012345");
    QTest::newRow("cancelada") << QStringList{cancelar} << QStringList{} << 0.0 << QStringLiteral("7.5");
}

void TstReportes::tasaPregunta()
{
    QFETCH(QStringList, respuestas);
    QFETCH(QStringList, avisos);
    QFETCH(double, tasa);
    QFETCH(QString, guardada);

    // Seeds the stored rate as 7.5. The first prompt must offer it as its initial text.
    GuardarRegistro(QLatin1String(kTituloAplicacion), QStringLiteral("Tasa"), QStringLiteral("GTQ"),
                    QStringLiteral("7.5"));
    for (const QString &r : respuestas) {
        // "<ok>" answers a warning box with the accept button, and "<cancel>" queues an empty
        // QVariant. Every other entry is typed into the rate box.
        if (r == QLatin1String("<ok>"))
            m_prompts->responderBoton(BotonAceptar);
        else
            m_prompts->responder(r == QLatin1String("<cancel>") ? QVariant() : QVariant(r));
    }
    const std::optional<double> obtenida = PedirTasaGTQ();
    // A rate of 0 in the data means the dialog was cancelled, so no value may come back.
    if (tasa == 0.0)
        QVERIFY(!obtenida);
    else
        QCOMPARE(obtenida.value_or(-1), tasa);

    QStringList mostrados;
    QStringList propuestas;
    for (const Pedido &p : m_prompts->pedidos()) {
        QCOMPARE(p.titulo, QStringLiteral("Tasa de cambio"));
        // Each recorded prompt is either the text box asking for the rate or a warning box. Both
        // kinds must carry the title "Tasa de cambio".
        if (p.tipo == QLatin1String("texto")) {
            QCOMPARE(p.texto, QStringLiteral("Tasa de cambio de USD$ a Quetzales"));
            propuestas.append(p.inicial);
        } else {
            QCOMPARE(p.icono, Icono::Aviso);
            mostrados.append(p.texto);
        }
    }
    QCOMPARE(mostrados, avisos);
    // Asked once, and again after each refusal; first with the stored rate.
    QCOMPARE(propuestas.size(), avisos.size() + 1);
    QCOMPARE(propuestas.first(), QStringLiteral("7.5"));
    QCOMPARE(LeerRegistro(QLatin1String(kTituloAplicacion), QStringLiteral("Tasa"), QStringLiteral("GTQ")),
             guardada);
}

void TstReportes::tasaPropuestaPorDefecto()
{
    // Deletes the stored rate in the native settings for the application. With no answers queued,
    // the call must return no rate.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Program Settings"),
              QLatin1String(kTituloAplicacion))
        .remove(QStringLiteral("Tasa"));
    QVERIFY(!PedirTasaGTQ());
    // Without a stored rate, the box offers "0.00".
    QCOMPARE(m_prompts->ultimo().inicial, QStringLiteral("0.00"));
}

void TstReportes::productos()
{
    cargar();
    QString error;
    // The products are inserted out of code order. Z-9 belongs to supplier 3, which shares
    // supplier 1's name, so the expected page fixes whether the lookup goes by id.
    QVERIFY2(m_bd.ejecutarScript(m_bd.baseDocumentos(), QStringLiteral(R"(
INSERT INTO productos (codigo, id_proveedor, id_importador, id_medida, identificacion, descripcion_factura,
  caracteristica, modelo, origen, partida, valor) VALUES
  ('B-2', 1, 1, 'KGS', 'Pintura', 'Paint', '', '', 'XX', '3208909000', 1234.5),
  ('A-1', 1, 1, 'UNI', 'Tornillo <DUA>', 'Screw & bolt', 'Acero', 'M8', 'US', '7318150000', 0.125),
  ('Z-9', 3, 1, 'UNI', 'Otro proveedor del mismo nombre', '', '', '', 'US', '', 1);
)"),
                                 &error),
             qPrintable(error));
    const auto r = ReporteProductos(1);
    QVERIFY(r);
    // The products report has an empty title.
    QCOMPARE(r->titulo, QString());
    COMPARAR_PAGINA(r->html, "productos.html");
}

void TstReportes::productosSinDatos()
{
    cargar();
    // Supplier 2 has no products and supplier 0 does not exist. Both must give the same empty
    // table, no-data line and footer.
    for (qint64 proveedor : {qint64(2), qint64(0)}) {
        const auto r = ReporteProductos(proveedor);
        QVERIFY(r);
        QVERIFY(
            r->html.endsWith(QStringLiteral("&nbsp;Reporte de Productos</font></div><br><br>"
                                            "<table border=0></table><br>"
                                            "<span>No hay datos disponibles para este proveedor</span><br>") +
                             PieReporte()));
    }
}

void TstReportes::lineasEcomex()
{
    QString error;
    // Request 5's lines and articles are inserted out of order. Request 6's rows must stay out of
    // the page.
    QVERIFY2(m_bd.ejecutarScript(m_bd.baseDocumentos(), QStringLiteral(R"(
INSERT INTO cavoec_lineas_documento (id_registrocons, id_linea_documento, id_linha, factura_documento,
  cantidades_linea) VALUES (5, 2, 'L-2', 'F-100', '3'), (5, 1, 'L-1', 'F-100', '10'), (6, 1, 'OTRA', 'F-1', '1');
INSERT INTO cavoec_articulos (id_registrocons, id_linea_documento, id_codigo, codigo_articulo_factura,
  descripcion_generica_material, pos_arancelaria_articulo) VALUES
  (5, 1, 2, 'A-2', 'Arandela', '7318220000'), (5, 1, 1, 'A-1', 'Tornillo & tuerca', '7318150000'),
  (6, 1, 1, 'X', 'De otra solicitud', '');
)"),
                                 &error),
             qPrintable(error));
    const auto r = ReporteLineasEcomex(5);
    QVERIFY(r);
    QCOMPARE(r->titulo, QStringLiteral("Datos obtenidos de las lineas de documentos de ECOMEX"));
    COMPARAR_PAGINA(r->html, "ecomex.html");
}

void TstReportes::lineasEcomexSinDatos()
{
    // No fixture is loaded, so request 5 has no rows at all.
    const auto r = ReporteLineasEcomex(5);
    QVERIFY(r);
    QVERIFY(r->html.endsWith(QStringLiteral("<table border=0></table><br>"
                                            "<span>No hay datos disponibles para este documento</span><br>") +
                             PieReporte()));
}

void TstReportes::advertencias()
{
    QString error;
    // Invoice 10's warnings are one text with CRLF separators and an unescaped <sin>. Invoice 11's
    // row must not appear.
    QVERIFY2(m_bd.ejecutarScript(m_bd.baseDocumentos(), QStringLiteral(R"(
INSERT INTO factura_advertencias (id_factura, alertas) VALUES
  (10, 'Peso bruto menor que neto\r\nPartida <sin> tasa\r\n'), (11, 'De otra factura');
)"),
                                 &error),
             qPrintable(error));
    // ReporteAdvertencias returns the report directly rather than an optional value.
    const Reporte r = ReporteAdvertencias(DocumentoAdvertencias::Factura, 10);
    // The title is padded with a space on each side.
    QCOMPARE(r.titulo, QStringLiteral(" Advertencias con las que se guardo la factura "));
    COMPARAR_PAGINA(r.html, "advertencias_factura.html");
}

void TstReportes::advertenciasSinDatos_data()
{
    QTest::addColumn<int>("documento");
    QTest::addColumn<QString>("encabezado");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("conocimiento")
        << int(DocumentoAdvertencias::Conocimiento)
        << QStringLiteral("Advertencias con las que se guardo el conocimiento de embarque")
        << QStringLiteral(" Advertencias con las que se guardo el conocimiento de embarque ");
    // The invoice heading keeps a trailing space, while the title adds one more space at the
    // start.
    QTest::newRow("factura") << int(DocumentoAdvertencias::Factura)
                             << QStringLiteral("Advertencias con las que se guardo la factura ")
                             << QStringLiteral(" Advertencias con las que se guardo la factura ");
}

void TstReportes::advertenciasSinDatos()
{
    QFETCH(int, documento);
    QFETCH(QString, encabezado);
    QFETCH(QString, titulo);
    QString error;
    // A row with an empty text is a save without warnings.
    QVERIFY2(m_bd.ejecutarScript(
                 m_bd.baseDocumentos(),
                 QStringLiteral("INSERT INTO bl_advertencias (id_bl, alertas) VALUES (7, '');\n"
                                "INSERT INTO factura_advertencias (id_factura, alertas) VALUES (7, '');"),
                 &error),
             qPrintable(error));
    // Id 7 has a row with empty text and id 8 has no row. Both must produce the same no-data page.
    for (qint64 id : {qint64(7), qint64(8)}) {
        const Reporte r = ReporteAdvertencias(DocumentoAdvertencias(documento), id);
        QCOMPARE(r.titulo, titulo);
        QCOMPARE(r.html,
                 EncabezadoReporte() + QStringLiteral("<span class=\"encabezado\">") + encabezado +
                     QStringLiteral("</span><br><br></table><br><P></P> NO EXISTEN DATOS PARA LA CONSULTA ") +
                     PieReporte());
    }
}

QTEST_GUILESS_MAIN(TstReportes)
#include "tst_reportes.moc"

/*
 * Tests the listing queries against a test server: statement text with a '|' marker where
 * conditions go, column names, named periods, literal search, the ends of a date range, the
 * importer filter, the formatting of grid values, server errors and stopping a load. initTestCase
 * prepares the databases once and init empties them before every test, so each test inserts its
 * own rows through ejecutar. Results are read with leer, which loads through CargadorListado as
 * the program does, or with leerEnModo, which runs the same statement on a plain query under an
 * added SQL mode.
 */
#include "app/datos.h"
#include "app/sesion.h"
#include "catalog/cargador_listado.h"
#include "catalog/configuracion_listado.h"
#include "catalog/consulta_listado.h"
#include "catalog/modelo_listado.h"
#include "lists/listados_documentos.h"
#include "support/base_datos_prueba.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace nbx;

namespace {
// A whole month: rows dated on its first and last day must be listed, those on the day before or
// after must not.
const QDate kDesde(2024, 3, 1);
const QDate kHasta(2024, 3, 31);

// With an empty importer the lists are not limited to one importer, as the last check of
// importadorLimitaAmbasListas shows.
FiltroListado rango(const QString &importador = {})
{
    FiltroListado f;
    f.desde = kDesde;
    f.hasta = kHasta;
    f.importador = importador;
    return f;
}
} // namespace

class TstConsultaListado : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void marcaDeLaConsulta_data();
    void marcaDeLaConsulta();
    void nombreDeColumna_data();
    void nombreDeColumna();
    void periodos_data();
    void periodos();

    void busquedaEspecialEsLiteral_data();
    void busquedaEspecialEsLiteral();
    void busquedaEnLineasListaUnaVezLaFactura();
    void finDelUltimoDia();
    void importadorLimitaAmbasListas();
    void columnasYMarcasDeLaListaDeFacturas();
    void valoresDeLaGrilla();
    void consultaFallidaDaElMensajeDelServidor();
    void detenerSinPoderMatarCortaLaLectura();

private:
    QList<QStringList> leer(const ConsultaListado &c, QStringList *campos = nullptr);
    // The statement run on the documents connection with the session's SQL mode set to modo.
    QList<QStringList> leerEnModo(const ConsultaListado &c, const QString &modo);
    void ejecutar(const QString &sql);

    prueba::BaseDatosPrueba m_bd;
};

void TstConsultaListado::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstConsultaListado::init()
{
    m_bd.limpiar();
}

// Rows, tables and triggers a test sets up: as the server's administrator.
void TstConsultaListado::ejecutar(const QString &sql)
{
    QString error;
    QVERIFY2(m_bd.ejecutarAdministrador(m_bd.baseDocumentos(), sql, &error), qPrintable(error));
}

QList<QStringList> TstConsultaListado::leer(const ConsultaListado &c, QStringList *campos)
{
    CargadorListado cargador(ConexionDocumentos());
    // A batch of two makes even small results arrive in several calls of the row callback, so rows
    // must be gathered across batches.
    cargador.establecerLote(2);
    QList<QStringList> filas;
    const auto r = cargador.cargar(
        c.sql(), c.valores(),
        [&](const QList<CampoListado> &cs) {
            if (campos) {
                campos->clear();
                for (const CampoListado &x : cs)
                    campos->append(x.nombre);
            }
        },
        [&](QList<FilaListado> &lote) {
            for (const FilaListado &f : std::as_const(lote))
                filas.append(f.textos());
        });
    // On failure only a warning is printed and the rows gathered so far are returned, so the
    // caller's size checks are what fail.
    if (!r.ok)
        qWarning() << r.error << c.sql();
    return filas;
}

QList<QStringList> TstConsultaListado::leerEnModo(const ConsultaListado &c, const QString &modo)
{
    QList<QStringList> filas;
    const QSqlDatabase db = m_bd.documentos();
    QSqlQuery q(db);
    // Appends the mode to the session's current one instead of replacing it.
    if (!q.exec(QStringLiteral("SET SESSION sql_mode = CONCAT(@@sql_mode, ',") + modo +
                QStringLiteral("')"))) {
        qWarning() << TextoError(q);
        return filas;
    }
    Parametros valores;
    for (const ValorListado &v : c.valores())
        valores.append(v.valor);
    // The search values are set first by a separate statement and referred to by name in c.sql(),
    // so both must run on this same connection; with no values that step is skipped.
    if (valores.isEmpty() || EjecutarConsulta(q, ConsultaListado::SentenciaValores(c.valores()), valores)) {
        if (q.exec(c.sql())) {
            while (q.next()) {
                QStringList f;
                for (int i = 0; i < q.record().count(); ++i)
                    f.append(q.value(i).toString());
                filas.append(f);
            }
        }
    }
    if (q.lastError().isValid())
        qWarning() << TextoError(q);
    // Puts the session back to the server's default mode, so later statements on this connection
    // are not run under the added mode.
    q.exec(QStringLiteral("SET SESSION sql_mode = DEFAULT"));
    return filas;
}

void TstConsultaListado::marcaDeLaConsulta_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("conCondicion");
    QTest::addColumn<QString>("sinCondicion");
    // The condition goes in at the marker: it opens a WHERE when the outer query has none and
    // joins the existing one with AND; a WHERE inside a subquery, a quoted string or a backquoted
    // name does not count.
    QTest::newRow("sin where") << "SELECT * FROM t |"
                               << "SELECT * FROM t WHERE k = 1"
                               << "SELECT * FROM t";
    QTest::newRow("con where y cola") << "SELECT a FROM t WHERE b = 2 | ORDER BY a"
                                      << "SELECT a FROM t WHERE b = 2 AND k = 1 ORDER BY a"
                                      << "SELECT a FROM t WHERE b = 2 ORDER BY a";
    QTest::newRow("where solo en subconsulta")
        << "SELECT (SELECT 1 FROM u WHERE v = 1) AS w FROM t |"
        << "SELECT (SELECT 1 FROM u WHERE v = 1) AS w FROM t WHERE k = 1"
        << "SELECT (SELECT 1 FROM u WHERE v = 1) AS w FROM t";
    QTest::newRow("where entre comillas") << "SELECT 'where' AS `where x` FROM t |"
                                          << "SELECT 'where' AS `where x` FROM t WHERE k = 1"
                                          << "SELECT 'where' AS `where x` FROM t";
    // Without a marker the condition lands at the end of the statement, and texto() still gets a
    // '|' as checked below.
    QTest::newRow("sin marca") << "SELECT a FROM t"
                               << "SELECT a FROM t WHERE k = 1"
                               << "SELECT a FROM t";
}

void TstConsultaListado::marcaDeLaConsulta()
{
    QFETCH(QString, texto);
    QFETCH(QString, conCondicion);
    QFETCH(QString, sinCondicion);
    const ConsultaListado c = ConsultaListado::DesdeTexto(texto);
    QCOMPARE(c.sql(QStringLiteral("k = 1")), conCondicion);
    QCOMPARE(c.sql(), sinCondicion);
    QVERIFY(c.texto().contains(u'|'));
}

void TstConsultaListado::nombreDeColumna_data()
{
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("nombre");
    // Blanks become '_', 'º' becomes 'o', '/' and '.' are dropped: "Importador / Exportador" keeps
    // the blank on each side of the dropped slash, giving two underscores.
    QTest::newRow("blancos y º") << "Nº de documento"
                                 << "No_de_documento";
    QTest::newRow("barra") << "Importador / Exportador"
                           << "Importador__Exportador";
    QTest::newRow("punto") << "Serie del Doc."
                           << "Serie_del_Doc";
    QTest::newRow("acentos") << "Código Producto País Descripción áéíóú"
                             << "Codigo_Producto_Pais_Descripcion_aeiou";
}

void TstConsultaListado::nombreDeColumna()
{
    QFETCH(QString, titulo);
    QFETCH(QString, nombre);
    QCOMPARE(NombreColumnaListado(titulo), nombre);
}

void TstConsultaListado::periodos_data()
{
    QTest::addColumn<QString>("periodo");
    QTest::addColumn<QDate>("desde");
    QTest::addColumn<QDate>("hasta");
    // All periods are taken from 2024-05-17: current ones end on that day, the last year is all of
    // 2023, and the last semester starts on the first of the month six months back, November 2023.
    QTest::newRow("mes actual") << "Mes Actual" << QDate(2024, 5, 1) << QDate(2024, 5, 17);
    QTest::newRow("año actual") << "Año Actual" << QDate(2024, 1, 1) << QDate(2024, 5, 17);
    QTest::newRow("ultimo año") << "Ultimo Año" << QDate(2023, 1, 1) << QDate(2023, 12, 31);
    // The last month runs from the first of April to the same day of that month, the 17th, not to
    // its end.
    QTest::newRow("ultimo mes") << "Ultimo Mes" << QDate(2024, 4, 1) << QDate(2024, 4, 17);
    QTest::newRow("ultimo semestre") << "Ultimo Semestre" << QDate(2023, 11, 1) << QDate(2024, 5, 17);
    QTest::newRow("ultimo trimestre") << "Ultimo Trimestre" << QDate(2024, 2, 1) << QDate(2024, 5, 17);
}

void TstConsultaListado::periodos()
{
    QFETCH(QString, periodo);
    QFETCH(QDate, desde);
    QFETCH(QDate, hasta);
    QDate d, h;
    QVERIFY(RangoPeriodo(periodo, QDate(2024, 5, 17), d, h));
    QCOMPARE(d, desde);
    QCOMPARE(h, hasta);
}

void TstConsultaListado::busquedaEspecialEsLiteral_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("senuelo"); // would match if the text were a pattern
    QTest::addColumn<QString>("modo");    // the server's SQL mode of the session, when not its own
    const struct
    {
        const char *nombre;
        const char *texto;
        const char *senuelo;
    } casos[] = {
        {"comilla", "O'Brien", "OXBrien"}, {"porcentaje", "100%", "100X"},
        {"subrayado", "a_b", "aXb"},       {"barra invertida", "c:\\d", "c:d"},
        {"sql", "x' OR '1'='1", "x"},      {"sentencia", "'; DROP TABLE bl; --", "';"},
    };
    for (const auto &c : casos) {
        // Each case runs twice: through the loader under the session's own mode, and through
        // leerEnModo under NO_BACKSLASH_ESCAPES.
        QTest::newRow(c.nombre) << QString::fromUtf8(c.texto) << QString::fromUtf8(c.senuelo) << QString();
        // Under this mode MySQL gives a LIKE no escape character at all (MariaDB keeps "\\" for text
        // patterns, binary ones lose it): the statement's own ESCAPE keeps the search literal anyway.
        QTest::addRow("%s, NO_BACKSLASH_ESCAPES", c.nombre)
            << QString::fromUtf8(c.texto) << QString::fromUtf8(c.senuelo)
            << QStringLiteral("NO_BACKSLASH_ESCAPES");
    }
}

void TstConsultaListado::busquedaEspecialEsLiteral()
{
    QFETCH(QString, texto);
    QFETCH(QString, senuelo);
    QFETCH(QString, modo);
    QSqlQuery q(m_bd.documentos());
    // All three rows are dated 2020, outside the range, yet row 1 is expected: the search finds
    // rows regardless of the date range.
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO bl (id_bl, numero, fecha) VALUES (?, ?, '2020-01-01')")));
    for (const auto &[id, numero] :
         {std::pair{1, texto}, std::pair{2, senuelo}, std::pair{3, QStringLiteral("otro")}}) {
        q.addBindValue(id);
        q.addBindValue(numero);
        QVERIFY2(q.exec(), qPrintable(TextoError(q)));
    }
    FiltroListado f = rango();
    f.busqueda = texto;
    // Only the second of the six searchable fields is searched; column 1 of the result is the
    // number inserted here.
    f.campos = {0, 1, 0, 0, 0, 0};
    const QList<QStringList> filas =
        modo.isEmpty() ? leer(ConsultaListadoBL(f, false)) : leerEnModo(ConsultaListadoBL(f, false), modo);
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas.at(0).at(0), QStringLiteral("1"));
    QCOMPARE(filas.at(0).at(1), texto);
    // The search text never appears in the statement, only in the values, so quotes or a statement
    // in it cannot change the SQL.
    QVERIFY(!ConsultaListadoBL(f, false).sql().contains(texto));
    // Whatever escape character the server's mode would give a LIKE, the statement names its own.
    f.campos = {1, 1, 1, 1, 1, 1};
    FiltroListado enFacturas = f;
    enFacturas.campos = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (const QString &sql :
         {ConsultaListadoBL(f, false).sql(), ConsultaListadoFacturas(enFacturas, false).sql()}) {
        // Every LIKE compares against a named value and gives its escape character with CHAR(92)
        // rather than as a quoted literal, so it does not depend on how the mode reads backslashes
        // in strings.
        const qsizetype likes = sql.count(QLatin1String(" LIKE "));
        QVERIFY(likes >= 6);
        QCOMPARE(sql.count(QLatin1String(" LIKE @")), likes);
        QCOMPARE(sql.count(QRegularExpression(QStringLiteral(" LIKE @nbx_v\\d+ ESCAPE CHAR\\(92\\)"))),
                 likes);
    }
    // Still three rows: the case carrying a DROP TABLE only searched for that text.
    QSqlQuery cuenta(m_bd.documentos());
    QVERIFY(cuenta.exec(QStringLiteral("SELECT COUNT(*) FROM bl")) && cuenta.next());
    QCOMPARE(cuenta.value(0).toInt(), 3);
}

void TstConsultaListado::busquedaEnLineasListaUnaVezLaFactura()
{
    ejecutar(QStringLiteral("INSERT INTO importadores (id_importador, nombre) VALUES (1, 'Imp')"));
    ejecutar(QStringLiteral("INSERT INTO proveedores (id_proveedor, nombre) VALUES (1, 'Prov')"));
    // All invoices are dated 2019, outside the range; F3's importer 0 has no row in importadores.
    ejecutar(QStringLiteral(
        "INSERT INTO facturas (id_factura, numero, fecha, id_importador, id_proveedor) VALUES "
        "(1, 'F1', '2019-01-01', 1, 1), (2, 'F2', '2019-01-01', 1, 1), (3, 'F3', '2019-01-01', 0, 1)"));
    // F1 has two lines that match without regard to case, F2's "Tuerca 50" lacks the "%", and F3's
    // line matches but its invoice is left out.
    ejecutar(QStringLiteral("INSERT INTO facturas_detalle (id_factura, id_linea, descripcion) VALUES "
                            "(1, 1, 'Tornillo 50%'), (1, 2, 'tornillo 50% grande'), (2, 1, 'Tuerca 50'), "
                            "(3, 1, 'Tornillo 50% sin importador')"));
    FiltroListado f = rango();
    f.busqueda = QStringLiteral("tornillo 50%");
    // Of the nine searchable invoice fields only the fourth, the line descriptions, is searched.
    f.campos = {0, 0, 0, 1, 0, 0, 0, 0, 0};
    const QList<QStringList> filas = leer(ConsultaListadoFacturas(f, false));
    // Outside the date range, two matching lines, listed once; an invoice without importer is not.
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas.at(0).at(1), QStringLiteral("F1"));
}

void TstConsultaListado::finDelUltimoDia()
{
    // Documents end at minute precision, invoices at the last second of the day.
    QCOMPARE(FinRango(kHasta, QLatin1String(kFinDiaDocumentos)), QStringLiteral("2024-03-31 23:59"));
    QCOMPARE(FinRango(kHasta, QLatin1String(kFinDiaFacturas)), QStringLiteral("2024-03-31 23:59:59"));
    QCOMPARE(InicioRango(kDesde), QStringLiteral("2024-03-01 00:00:00"));

    ejecutar(QStringLiteral(
        "INSERT INTO bl (id_bl, numero, fecha) VALUES (1, 'ultimo', '2024-03-31'), "
        "(2, 'siguiente', '2024-04-01'), (3, 'primero', '2024-03-01'), (4, 'antes', '2024-02-29')"));
    ejecutar(
        QStringLiteral("INSERT INTO facturas (id_factura, numero, fecha) VALUES (1, 'ultimo', '2024-03-31'), "
                       "(2, 'siguiente', '2024-04-01')"));
    ejecutar(QStringLiteral("INSERT INTO cavoec_encabezado (id_registrocons) VALUES (1), (2), (3)"));
    // The 23:59:30 request is later than the documents end of "2024-03-31 23:59".
    ejecutar(QStringLiteral(
        "INSERT INTO cavoec_request (id_request, fecha_hora, id_registrocons) VALUES "
        "(1, '2024-03-31 23:59:00', 1), (2, '2024-03-31 23:59:30', 2), (3, '2024-03-01 00:00:00', 3)"));

    QList<QStringList> bl = leer(ConsultaListadoBL(rango(), false));
    QCOMPARE(bl.size(), 2);
    // The newest document comes first: the one of the 31st before the one of the 1st.
    QCOMPARE(bl.at(0).at(1), QStringLiteral("ultimo"));
    QCOMPARE(bl.at(1).at(1), QStringLiteral("primero"));
    QCOMPARE(leer(ConsultaListadoFacturas(rango(), false)).size(), 1);
    // A request at 23:59:30 of the last day falls after the end of the range.
    const QList<QStringList> procesos = leer(ConsultaProcesosConsumo(rango()));
    QCOMPARE(procesos.size(), 2);
    QCOMPARE(procesos.at(0).at(0), QStringLiteral("1"));
    QCOMPARE(procesos.at(1).at(0), QStringLiteral("3"));
}

void TstConsultaListado::importadorLimitaAmbasListas()
{
    ejecutar(
        QStringLiteral("INSERT INTO importadores (id_importador, nombre) VALUES (7, 'Siete'), (8, 'Ocho')"));
    ejecutar(QStringLiteral(
        "INSERT INTO bl (id_bl, numero, fecha, id_importador) VALUES (1, 'B7', '2024-03-05', 7), "
        "(2, 'B8', '2024-03-05', 8)"));
    ejecutar(QStringLiteral("INSERT INTO facturas (id_factura, numero, fecha, id_importador) VALUES "
                            "(1, 'F7', '2024-03-05', 7), (2, 'F8', '2024-03-05', 8)"));
    // The importer is given as its id in text; column 4 of the list shows the importer's name.
    const QList<QStringList> bl = leer(ConsultaListadoBL(rango(QStringLiteral("8")), false));
    QCOMPARE(bl.size(), 1);
    QCOMPARE(bl.at(0).at(4), QStringLiteral("Ocho"));
    const QList<QStringList> facturas = leer(ConsultaListadoFacturas(rango(QStringLiteral("8")), false));
    QCOMPARE(facturas.size(), 1);
    QCOMPARE(facturas.at(0).at(1), QStringLiteral("F8"));
    QCOMPARE(leer(ConsultaListadoBL(rango(), false)).size(), 2);
}

void TstConsultaListado::columnasYMarcasDeLaListaDeFacturas()
{
    const QString cat = PrefijoCatalogos();
    // Countries live in the catalog database, reached through its own connection.
    QSqlQuery c(m_bd.catalogos());
    QVERIFY(c.exec(QStringLiteral(
        "INSERT INTO paises (id_pais, descripcion) VALUES ('CN', 'China'), ('US', 'Estados Unidos')")));
    ejecutar(QStringLiteral("INSERT INTO bl (id_bl, numero, serie) VALUES (4, 'MAWB-1', 'A')"));
    // F1 points to the document of id 4 and to countries CN, US and an unknown XX; F2 has id_bl 0,
    // modo 0 and no countries.
    ejecutar(QStringLiteral(
        "INSERT INTO facturas (id_factura, numero, serie, fecha, id_bl, modo, fob, id_pais_origen, "
        "id_pais_vendedor, id_pais_emision) VALUES (1, 'F1', 'S', '2024-03-05', 4, 1, 12.5, 'CN', 'US', "
        "'XX'), "
        "(2, 'F2', '', '2024-03-06', 0, 0, 0, '', '', '')"));
    // Only history rows with F1's number and series count, and the earliest AGREGAR among them,
    // 10:00, is the creation date; F1's MODIFICAR at 08:00 and F0's AGREGAR at 09:00 are ignored.
    ejecutar(QStringLiteral(
        "INSERT INTO facturas_historico (id_registro, fecha, sid, numero, serie, accion) VALUES "
        "(1, '2024-03-05 08:00:00', 1, 'F1', 'S', 'MODIFICAR'), "
        "(2, '2024-03-05 09:00:00', 1, 'F0', 'S', 'AGREGAR'), "
        "(3, '2024-03-05 10:00:00', 1, 'F1', 'S', 'AGREGAR'), "
        "(4, '2024-03-05 11:00:00', 1, 'F1', 'S', 'AGREGAR')"));
    ejecutar(QStringLiteral(
        "INSERT INTO cavoec_lineas_documento (id_registrocons, id_linea_documento, nofacturalocal, "
        "comparativa_error) VALUES (1, 1, 1, 1), (1, 2, 1, 1), (1, 3, 1, 2), (1, 4, 2, 0)"));
    ejecutar(QStringLiteral("INSERT INTO factura_advertencias (id_factura, alertas) VALUES (1, 'x')"));

    QStringList campos;
    // The true flag adds the Fecha Creacion column, as the last check of this test confirms.
    const QList<QStringList> filas = leer(ConsultaListadoFacturas(rango(), true), &campos);
    QCOMPARE(campos, QStringList({"Registro",
                                  "Numero",
                                  "Serie",
                                  "Fecha",
                                  "Proveedor",
                                  "Importador",
                                  "Doc. de embarque",
                                  "Serie del Doc.",
                                  "Valor de Transaccion",
                                  "Valor FOB",
                                  "Valor FLETE",
                                  "Valor SEGURO",
                                  "Valor OTROS",
                                  "Valor CIF",
                                  "Incoterm",
                                  "Moneda",
                                  "Pais Origen",
                                  "Pais Vendedor",
                                  "Pais Emision",
                                  "Modo Ingreso",
                                  "Fecha Creacion",
                                  "Advertencias",
                                  "Existe advertencias"}));
    QCOMPARE(filas.size(), 2);
    const QStringList &f1 = filas.at(0);
    // Dates show as day/month/year and FOB 12.5 as "12.50"; modo 1 shows as CIF and modo 0 as FOB.
    QCOMPARE(f1.at(3), QStringLiteral("05/03/2024"));
    QCOMPARE(f1.at(6), QStringLiteral("MAWB-1"));
    QCOMPARE(f1.at(7), QStringLiteral("A"));
    QCOMPARE(f1.at(9), QStringLiteral("12.50"));
    QCOMPARE(f1.at(16), QStringLiteral("China"));
    QCOMPARE(f1.at(18), QString()); // a code without its country shows nothing
    QCOMPARE(f1.at(19), QStringLiteral("CIF"));
    QCOMPARE(f1.at(20), QStringLiteral("05/03/2024 10:00:00"));
    QCOMPARE(f1.at(21), QStringLiteral("2"));
    // SI comes from F1's row in factura_advertencias; F2 has none and shows NO.
    QCOMPARE(f1.at(22), QStringLiteral("SI"));
    const QStringList &f2 = filas.at(1);
    QCOMPARE(f2.at(6), QString());
    QCOMPARE(f2.at(19), QStringLiteral("FOB"));
    QCOMPARE(f2.at(20), QString());
    QCOMPARE(f2.at(21), QStringLiteral("0"));
    QCOMPARE(f2.at(22), QStringLiteral("NO"));
    Q_UNUSED(cat);

    // Without the setting there is no creation date.
    QVERIFY(!ConsultaListadoFacturas(rango(), false).sql().contains(QLatin1String("Fecha Creacion")));
}

void TstConsultaListado::valoresDeLaGrilla()
{
    // A table of its own gives the value formatting every SQL type in the grid: decimals, dates,
    // date-times, NULLs and non-ASCII text.
    ejecutar(QStringLiteral(
        "CREATE TABLE prueba_valores (id INT PRIMARY KEY, monto DECIMAL(20,9), tasa DECIMAL(9,4), "
        "cuando DATETIME NULL, dia DATE NULL, texto VARCHAR(20) NULL)"));
    ejecutar(QStringLiteral(
        "INSERT INTO prueba_valores VALUES (1, 1234.500000000, 0.1250, '2024-02-29 07:08:09', "
        "'2024-02-29', 'ñandú'), (2, 3, 0, NULL, NULL, NULL), (3, -0.000000001, 12.3456, NULL, NULL, '')"));
    const QList<QStringList> filas =
        leer(ConsultaListado::DesdeTexto(QStringLiteral("SELECT * FROM prueba_valores | ORDER BY id")));
    QCOMPARE(filas.size(), 3);
    // Decimals show at least two places and drop the trailing zeros after that: 1234.500000000
    // becomes "1234.50", 0.1250 becomes "0.125", 3 becomes "3.00"; -0.000000001 keeps all nine
    // places.
    QCOMPARE(filas.at(0),
             QStringList({"1", "1234.50", "0.125", "29/02/2024 07:08:09", "29/02/2024", "ñandú"}));
    // NULL and empty text both show as an empty cell.
    QCOMPARE(filas.at(1), QStringList({"2", "3.00", "0.00", "", "", ""}));
    QCOMPARE(filas.at(2), QStringList({"3", "-0.000000001", "12.3456", "", "", ""}));
}

void TstConsultaListado::consultaFallidaDaElMensajeDelServidor()
{
    CargadorListado cargador(ConexionDocumentos());
    // The field and row callbacks may be left empty.
    const auto r = cargador.cargar(QStringLiteral("SELECT no_existe FROM bl"), {}, {}, {});
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QLatin1String("no_existe")), qPrintable(r.error));
    // The connection serves the next statement.
    const auto s = cargador.cargar(QStringLiteral("SELECT 1"), {}, {}, {});
    QVERIFY(s.ok);
    // filas counts the rows read: one for SELECT 1.
    QCOMPARE(s.filas, 1);
}

// When the server cannot be asked to stop the statement (here the window's connection is gone),
// the reading connection is cut: the load ends at once instead of reading ten thousand million rows,
// and the next load reads on a new connection.
void TstConsultaListado::detenerSinPoderMatarCortaLaLectura()
{
    QString fallo;
    QVERIFY2(AbrirConexion(QStringLiteral("ventana"), m_bd.conexion(m_bd.baseDocumentos()), &fallo),
             qPrintable(fallo));
    {
        QSqlDatabase ventana = QSqlDatabase::database(QStringLiteral("ventana"));
        CargadorListado cargador(ventana);
        cargador.establecerLote(100);
        qint64 filas = 0;
        // A sequence table far too large to read whole; batches of 100 let the callback act after
        // the first thousand rows.
        const auto r = cargador.cargar(QStringLiteral("SELECT seq FROM seq_1_to_10000000000"), {}, {},
                                       [&](QList<FilaListado> &lote) {
                                           filas += lote.size();
                                           if (filas >= 1000 && ventana.isOpen()) {
                                               // Closing the window's connection before detener
                                               // leaves no connection on which to ask the server to
                                               // stop the statement.
                                               ventana.close();
                                               cargador.detener();
                                           }
                                       });
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.detenido);
        // filas counts only the rows delivered before the stop.
        QCOMPARE(r.filas, filas);
        QVERIFY(ventana.open());
        QList<QStringList> leidas;
        const auto s = cargador.cargar(QStringLiteral("SELECT 7"), {}, {}, [&](QList<FilaListado> &lote) {
            for (const FilaListado &f : std::as_const(lote))
                leidas.append(f.textos());
        });
        QVERIFY2(s.ok, qPrintable(s.error));
        QCOMPARE(leidas, QList<QStringList>{{QStringLiteral("7")}});
    }
    // Called after the block, so that the loader and the ventana handle that use the connection no
    // longer exist when Qt removes it.
    QSqlDatabase::removeDatabase(QStringLiteral("ventana"));
}

QTEST_MAIN(TstConsultaListado)
#include "tst_consulta_listado.moc"

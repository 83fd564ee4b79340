/*
 * Tests the import-format layer against a scratch database that is prepared once and emptied
 * before each case. The layer covers LineaImportacion cutting a line into fields,
 * ArchivoImportacion splitting and decoding file bytes, LeerEstructura parsing the structure XML,
 * BusquedaDeCampo admitting or refusing catalog lookups that ConsultorCatalogo then runs, and the
 * stored formats and vehicle positions. Data-driven cases put inputs and expected results in a
 * _data table, and the matching slot fetches each column by name. Rows go in through ejecutar on
 * the documents connection, and the one trigger goes through the administrator account and is
 * dropped right after use.
 */
#include "app/datos.h"
#include "catalog/archivo_importacion.h"
#include "catalog/busqueda_catalogo.h"
#include "catalog/formatos_importacion.h"
#include "catalog/posiciones_vehiculos.h"
#include "support/base_datos_prueba.h"

#include <QSqlQuery>
#include <QTest>

using namespace nbx;

// Reading supplier files through an import format: how a line is cut into fields, how the
// bytes are decoded, the structure kept in the settings, the lookups a structure may ask for,
// and the formats and vehicle positions as stored.
class TstFormatosImportacion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void camposDeUnaLinea_data();
    void camposDeUnaLinea();
    void numerosDeEncabezado();
    void lineasDelArchivo_data();
    void lineasDelArchivo();
    void estructura();
    void estructuraConDoctypeRechazada();
    void busquedas_data();
    void busquedas();
    void busquedaEnLaBase();
    void formatoLeido();
    void posicionesDeVehiculosEnUnaSolaUnidad();

private:
    // Runs on the documents connection and, on failure, reports the driver's error text together
    // with the statement that failed.
    void ejecutar(const QString &sql);
    // Triggers are the test's set-up: the administrator's, as the program's account may not.
    void administrador(const QString &sql);
    prueba::BaseDatosPrueba m_bd;
};

void TstFormatosImportacion::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

// Empties the tables before every case, so no case sees rows another one left behind.
void TstFormatosImportacion::init()
{
    m_bd.limpiar();
}

void TstFormatosImportacion::administrador(const QString &sql)
{
    QString error;
    QVERIFY2(m_bd.ejecutarAdministrador(m_bd.baseDocumentos(), sql, &error),
             qPrintable(error + QStringLiteral(" in ") + sql));
}

void TstFormatosImportacion::ejecutar(const QString &sql)
{
    QSqlQuery q(m_bd.documentos());
    QVERIFY2(q.exec(sql), qPrintable(TextoError(q) + QStringLiteral(" in ") + sql));
}

// For fixed lines, inicio is one-based, longitud counts characters and the result is trimmed: in
// "F001  ABC   123", 7 and 6 cover characters 7 to 12, "ABC   ", giving "ABC". For delimited
// lines, longitud is ignored and inicio is the one-based field number, so 0 or a number past the
// last field yields an empty text.
void TstFormatosImportacion::camposDeUnaLinea_data()
{
    QTest::addColumn<bool>("delimitado");
    QTest::addColumn<QString>("delimitador");
    QTest::addColumn<QString>("linea");
    QTest::addColumn<int>("inicio");
    QTest::addColumn<int>("longitud");
    QTest::addColumn<QString>("campo");

    QTest::newRow("fixed, trimmed") << false << ""
                                    << "F001  ABC   123" << 7 << 6 << "ABC";
    QTest::newRow("fixed, line shorter than the field") << false << ""
                                                        << "F001  AB" << 7 << 6 << "AB";
    QTest::newRow("fixed, field beyond a short line") << false << ""
                                                      << "F001" << 7 << 6 << "";
    QTest::newRow("fixed, start 0 is not in the file") << false << ""
                                                       << "F001" << 0 << 4 << "";
    QTest::newRow("fixed, no length") << false << ""
                                      << "F001" << 1 << 0 << "";
    QTest::newRow("fixed, 5 to 12") << false << ""
                                    << "1234ABCDEFGH567" << 5 << 8 << "ABCDEFGH";
    // a;;c splits into a, empty and c: the empty middle field still counts, so c is the third and
    // a fourth field is empty.
    QTest::newRow("a;;c first") << true << ";"
                                << "a;;c" << 1 << 0 << "a";
    QTest::newRow("a;;c second is empty") << true << ";"
                                          << "a;;c" << 2 << 0 << "";
    QTest::newRow("a;;c third") << true << ";"
                                << "a;;c" << 3 << 0 << "c";
    QTest::newRow("a;;c fourth is empty") << true << ";"
                                          << "a;;c" << 4 << 0 << "";
    QTest::newRow("delimited, field 0") << true << ";"
                                        << "a;b" << 0 << 0 << "";
    QTest::newRow("delimited, too few fields") << true << "\t"
                                               << "F001\tX" << 5 << 0 << "";
    // With no delimiter present, the whole line is field 1 and there is no field 2.
    QTest::newRow("delimiter never occurs: the whole line") << true << "|"
                                                            << "a;b;c" << 1 << 0 << "a;b;c";
    QTest::newRow("delimiter never occurs: nothing more") << true << "|"
                                                          << "a;b;c" << 2 << 0 << "";
    // Field 2 is "  JT~123 ", which is trimmed to "JT~123", and then the tilde turns into a blank,
    // giving "JT 123".
    QTest::newRow("tab, trimmed, ~ as blank") << true << "\t"
                                              << "F1\t  JT~123 \t" << 2 << 0 << "JT 123";
}

void TstFormatosImportacion::camposDeUnaLinea()
{
    QFETCH(bool, delimitado);
    QFETCH(QString, delimitador);
    QFETCH(QString, linea);
    QFETCH(int, inicio);
    QFETCH(int, longitud);
    QFETCH(QString, campo);
    // An empty delimiter column becomes a null QChar, used for the fixed-width rows where no
    // delimiter applies.
    LineaImportacion l(delimitado, delimitador.isEmpty() ? QChar() : delimitador.at(0));
    l.asignar(linea);
    QCOMPARE(l.campo(inicio, longitud), campo);
}

void TstFormatosImportacion::numerosDeEncabezado()
{
    FormatoImportacion f;
    f.modo = ModoFormato::Delimitado;
    f.delimitador = QStringLiteral(";");
    f.campos.insert(0, {5, 3, {}});
    f.campos.insert(2, {1, 10, {}});
    // 11 matches 1 + 10 for field 2, the larger of the two start-plus-length sums, since field 0
    // gives 5 + 3 = 8.
    QCOMPARE(f.anchoLinea(), 11);
    LineaImportacion l = LineaImportacion::de(f);
    l.asignar(QStringLiteral("F-1; 2024-01-05 ;S"));
    // In delimited mode, entrada takes a one-based piece number of the line, not a field key:
    // piece 2 is " 2024-01-05 " trimmed, 0 is nothing, and the three pieces give entradas() a size
    // of 3.
    QCOMPARE(l.entrada(2), QStringLiteral("2024-01-05"));
    QCOMPARE(l.entrada(0), QString());
    QCOMPARE(l.entradas().size(), 3);
    // The same line read again after another one: nothing of the first remains.
    l.asignar(QStringLiteral("X"));
    QCOMPARE(l.entrada(2), QString());
}

// esUtf8 is true only when the bytes after an optional BOM are valid UTF-8. Otherwise the whole
// file is read as Windows-1252, as the truncated and overlong rows show by expecting one character
// per byte.
void TstFormatosImportacion::lineasDelArchivo_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<bool>("utf8");

    // An empty file counts as UTF-8 and yields no lines.
    QTest::newRow("empty file") << QByteArray() << QStringList() << true;
    QTest::newRow("utf-8 with BOM, CR LF") << QByteArray("\xEF\xBB\xBF"
                                                         "A\xC3\x91O\r\nB\r\n")
                                           << QStringList{"AÑO", "B"} << true;
    QTest::newRow("windows-1252") << QByteArray("A\xD1O\nPE\x80\n") << QStringList{"AÑO", "PE€"} << false;
    // The BOM is dropped even when the rest is not UTF-8, so it never shows up in the first line.
    QTest::newRow("BOM then windows-1252") << QByteArray("\xEF\xBB\xBF"
                                                         "A\xD1O")
                                           << QStringList{"AÑO"} << false;
    // A final line without a line end is still returned, and an empty line between two ends is
    // kept. A line end at the very end does not add an empty last line.
    QTest::newRow("last line without end, blank line kept")
        << QByteArray("a\n\nb") << QStringList{"a", "", "b"} << true;
    // A lone CR ends a line just as LF and CR LF do.
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << QStringList{"a", "b"} << true;
    QTest::newRow("truncated utf-8 sequence") << QByteArray("ok\xC3") << QStringList{"okÃ"} << false;
    QTest::newRow("overlong form is not utf-8") << QByteArray("\xC0\xAF") << QStringList{"À¯"} << false;
}

void TstFormatosImportacion::lineasDelArchivo()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lineas);
    QFETCH(bool, utf8);
    ArchivoImportacion a;
    a.asignar(bytes);
    QCOMPARE(a.esUtf8(), utf8);
    QStringList leidas;
    QString l;
    // siguiente returns false once the bytes are used up; posicion must then equal tamanio, so no
    // trailing bytes were left unread.
    while (a.siguiente(l))
        leidas << l;
    QCOMPARE(leidas, lineas);
    QCOMPARE(a.posicion(), a.tamanio());
}

void TstFormatosImportacion::estructura()
{
    EstructuraImportacion e;
    // An empty structure text is accepted and gives no fields.
    QVERIFY(LeerEstructura(QString(), e));
    QVERIFY(e.campos.isEmpty());
    // Any element inside campos counts as a field, not just campo, and a second campos list is
    // appended to the first. That gives 5: Factura, the x element with a query, a non-numeric id
    // read as 0, a field with no name shown as "?", and id 9 from the second list.
    QVERIFY(LeerEstructura(
        QStringLiteral("<estructura><campos><campo id=\"0\" nombre=\"Factura\" valor=\"factura\"/>"
                       "<x nombre=\"Marca\" consulta=\"SELECT 1\"/><campo nombre=\"Sin id\" id=\"abc\"/>"
                       "<campo id=\"7\"/></campos><opciones>0</opciones><excepciones> 1 </excepciones>"
                       "<campos><campo id=\"9\" nombre=\"Otra lista\"/></campos></estructura>"),
        e));
    QCOMPARE(e.campos.size(), 5);
    QCOMPARE(e.campos.at(0).valor, QStringLiteral("factura"));
    QCOMPARE(e.campos.at(1).nombre, QStringLiteral("Marca"));
    QVERIFY(e.campos.at(1).tieneBusqueda());
    QCOMPARE(e.campos.at(2).id, 0);
    QCOMPARE(e.campos.at(3).nombre, QStringLiteral("?"));
    QCOMPARE(e.campos.at(4).id, 9);
    // opciones "0" turns the option off, while excepciones " 1 " turns it on, the blanks around it
    // being ignored.
    QVERIFY(!e.mostrarOpciones);
    QVERIFY(e.mostrarExcepciones);

    QString error;
    // Unclosed XML fails with an error text and also empties the fields left over from the
    // previous successful read.
    QVERIFY(!LeerEstructura(QStringLiteral("<estructura><campos>"), e, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(e.campos.isEmpty());
}

// A structure that declares a DOCTYPE with an entity is refused as a whole, and no field is kept,
// even though the elements after it are well formed.
void TstFormatosImportacion::estructuraConDoctypeRechazada()
{
    EstructuraImportacion e;
    QString error;
    QVERIFY(!LeerEstructura(QStringLiteral("<!DOCTYPE e [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                           "<e><campos><campo id=\"1\" nombre=\"&x;\"/></campos></e>"),
                            e, &error));
    QVERIFY(e.campos.isEmpty());
}

// consulta holds a stored SQL text, while tabla and filtro describe a lookup by parts. A row is
// admitted only when it reduces to one SELECT of a known column from a known table with equality
// conditions, one of them against the file code @codigo;. That column becomes columnaClave, and
// equalities with fixed values become filtros, written as col=value and joined by ;.
void TstFormatosImportacion::busquedas_data()
{
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<bool>("admitida");
    QTest::addColumn<QString>("columnaClave");
    QTest::addColumn<QString>("filtros");

    // @catalogos; before the table and @id_marca; in the condition are resolved, giving the table
    // descripciones and the filter id_tabla=80.
    const QString marca = QStringLiteral("SELECT descripcion AS dato FROM @catalogos;descripciones "
                                         "WHERE id_tabla = @id_marca; AND codigo = @codigo;");
    QTest::newRow("stored brand query") << marca << ""
                                        << "" << true << "codigo"
                                        << "id_tabla=80";
    // Operand order, letter case and quotes around names or values do not matter: the comparison
    // with @codigo; still gives id_pais as the key, and 'GT' = id_pais becomes id_pais=GT.
    QTest::newRow("reversed, quoted, back-quoted")
        << "select `descripcion` as dato from paises where @codigo; = id_pais and 'GT' = id_pais;"
        << ""
        << "" << true << "id_pais"
        << "id_pais=GT";
    // By parts, the key column comes from c.clave, which is codigo here, and @id_tipo; in the
    // filter resolves to 79.
    QTest::newRow("structured") << ""
                                << "descripciones"
                                << "id_tabla=@id_tipo;" << true << "codigo"
                                << "id_tabla=79";
    // Each of these rows is refused: an unknown table, another database, a second statement,
    // UNION, OR, a function call, a trailing comment, no @codigo;, a column the table lacks, and a
    // text whose backslash escape hides more conditions.
    QTest::newRow("unknown table") << "SELECT descripcion AS dato FROM usuarios WHERE codigo = @codigo;"
                                   << ""
                                   << "" << false << ""
                                   << "";
    QTest::newRow("another database") << "SELECT descripcion FROM mysql.user WHERE codigo = @codigo;"
                                      << ""
                                      << "" << false << ""
                                      << "";
    QTest::newRow("second statement")
        << "SELECT descripcion FROM paises WHERE id_pais = @codigo;; DROP TABLE bl"
        << ""
        << "" << false << ""
        << "";
    QTest::newRow("union")
        << "SELECT descripcion FROM paises WHERE id_pais = @codigo; UNION SELECT clave FROM "
           "usuarios"
        << ""
        << "" << false << ""
        << "";
    QTest::newRow("or") << "SELECT descripcion FROM paises WHERE id_pais = @codigo; OR 1 = 1"
                        << ""
                        << "" << false << ""
                        << "";
    QTest::newRow("function") << "SELECT SLEEP(5) FROM paises WHERE id_pais = @codigo;"
                              << ""
                              << "" << false << ""
                              << "";
    QTest::newRow("comment") << "SELECT descripcion FROM paises WHERE id_pais = @codigo; -- x"
                             << ""
                             << "" << false << ""
                             << "";
    QTest::newRow("no file code") << "SELECT descripcion FROM paises WHERE id_pais = 'GT'"
                                  << ""
                                  << "" << false << ""
                                  << "";
    QTest::newRow("column not of the table") << "SELECT clave FROM paises WHERE id_pais = @codigo;"
                                             << ""
                                             << "" << false << ""
                                             << "";
    QTest::newRow("escape in a text") << "SELECT descripcion FROM paises WHERE id_pais = @codigo; AND "
                                         "descripcion = 'a\\' OR 1=1'"
                                      << ""
                                      << "" << false << ""
                                      << "";
    // For paises the test sets c.clave to clave, which, as the row above shows, is not a column of
    // that table.
    QTest::newRow("structured, unknown column") << ""
                                                << "paises"
                                                << "" << false << ""
                                                << "";
    // A filter without = and a value cannot be read, so the lookup is refused.
    QTest::newRow("structured, bad filter") << ""
                                            << "descripciones"
                                            << "id_tabla" << false << ""
                                            << "";
}

void TstFormatosImportacion::busquedas()
{
    QFETCH(QString, consulta);
    QFETCH(QString, tabla);
    QFETCH(QString, filtro);
    QFETCH(bool, admitida);
    QFETCH(QString, columnaClave);
    QFETCH(QString, filtros);
    CampoEstructura c;
    c.nombre = QStringLiteral("Marca");
    c.consulta = consulta;
    c.tabla = tabla;
    c.clave = tabla == QLatin1String("paises") ? QStringLiteral("clave") : QStringLiteral("codigo");
    c.dato = QStringLiteral("descripcion");
    c.filtro = filtro;
    std::optional<BusquedaCatalogo> b;
    // The format name is used for messages: a refusal must quote both the field name and the
    // format name, and must leave b empty.
    const Resultado r = BusquedaDeCampo(c, QStringLiteral("Vehículos Toyota"), b);
    QCOMPARE(r.ok(), admitida);
    if (!admitida) {
        QVERIFY(!b);
        QVERIFY2(r.mensaje.contains(QStringLiteral("\"Marca\"")) &&
                     r.mensaje.contains(QStringLiteral("\"Vehículos Toyota\"")),
                 qPrintable(r.mensaje));
        return;
    }
    QVERIFY(b);
    QCOMPARE(b->columnaClave, columnaClave);
    QCOMPARE(b->columnaDato, QStringLiteral("descripcion"));
    QStringList f;
    // Flattens the filters into col=value pairs in their stored order, so they can be compared as
    // one text.
    for (const auto &[col, v] : b->filtros)
        f << col + u'=' + v;
    QCOMPARE(f.join(u';'), filtros);
}

void TstFormatosImportacion::busquedaEnLaBase()
{
    // Both rows have the code TOY and differ in id_tabla, so only the filter id_tabla=80 picks '
    // TOYOTA ', which the lookup returns trimmed.
    QVERIFY(m_bd.ejecutarScript(m_bd.baseCatalogos(),
                                "INSERT INTO descripciones (id_tabla, codigo, descripcion) VALUES "
                                "(80, 'TOY', ' TOYOTA '), (79, 'TOY', 'OTRO');"));
    CampoEstructura c;
    c.consulta = QStringLiteral("SELECT descripcion AS dato FROM @catalogos;descripciones WHERE id_tabla = "
                                "@id_marca; AND codigo = @codigo;");
    std::optional<BusquedaCatalogo> b;
    QVERIFY(BusquedaDeCampo(c, QStringLiteral("F"), b));
    ConsultorCatalogo consultor(m_bd.documentos());
    QCOMPARE(consultor.buscar(*b, QStringLiteral("TOY")), QStringLiteral("TOYOTA"));
    // The repeated TOY is answered without a new query, so after it and the quoted text
    // consultas() is 2. The quoted text finds nothing, and this is not a failure.
    QCOMPARE(consultor.buscar(*b, QStringLiteral("TOY")), QStringLiteral("TOYOTA"));
    QCOMPARE(consultor.buscar(*b, QStringLiteral("' OR 1=1 -- ")), QString());
    QCOMPARE(consultor.consultas(), 2);
    // Not in the list as written: the server's comparison (letter case ignored) still finds it.
    QCOMPARE(consultor.buscar(*b, QStringLiteral("toy")), QStringLiteral("TOYOTA"));
    QCOMPARE(consultor.consultas(), 3);
    // None of the lookups, including the one that found nothing, recorded a failure.
    QVERIFY(consultor.ultimoFallo().isEmpty());
}

void TstFormatosImportacion::formatoLeido()
{
    // Format 7 is a delimited vehicle format with fob set. Format 8 is of the other type, and its
    // detail row must not show up in format 7.
    ejecutar(
        QStringLiteral("INSERT INTO aforo_archivos (id_archivo, descripcion, tipo, modo, delimitador, fob, "
                       "col_prov) VALUES (7, 'Veh', 1, 1, ';', 1, 3), (8, 'Det', 0, 0, '', 0, 0)"));
    // Format 7 has two detail rows for field 2. Only the first, start 3 with exception X, is kept,
    // so the format reads 2 fields.
    ejecutar(QStringLiteral("INSERT INTO aforo_archivo_detalle (id_archivo, id_campo, inicio, longitud, "
                            "excepciones) VALUES (7, 0, 1, 0, ''), (7, 2, 3, 0, 'X'), (7, 2, 9, 0, ''), "
                            "(8, 0, 5, 8, '')"));
    FormatoImportacion f;
    QVERIFY(LeerFormatoImportacion(m_bd.documentos(), 7, f));
    QCOMPARE(f.descripcion, QStringLiteral("Veh"));
    QVERIFY(f.tipo == TipoFormato::Vehiculos && f.delimitado() && f.fob && !f.flete);
    QCOMPARE(f.colProv, 3);
    QCOMPARE(f.campos.size(), 2);
    QCOMPARE(f.campo(2).inicio, 3);
    QCOMPARE(f.campo(2).excepciones, QStringLiteral("X"));
    // An id with no row is a refusal, not a failure.
    QCOMPARE(LeerFormatoImportacion(m_bd.documentos(), 99, f).desenlace, Desenlace::Rechazo);

    // ContarFormatos counts the formats of a type and sets unico to the id when there is exactly
    // one, and to 0 once there are two.
    int n = 0;
    qint32 unico = -1;
    QVERIFY(ContarFormatos(m_bd.documentos(), TipoFormato::Vehiculos, n, &unico));
    QCOMPARE(n, 1);
    QCOMPARE(unico, 7);
    ejecutar(QStringLiteral("INSERT INTO aforo_archivos (descripcion, tipo) VALUES ('Veh 2', 1)"));
    QVERIFY(ContarFormatos(m_bd.documentos(), TipoFormato::Vehiculos, n, &unico));
    QCOMPARE(n, 2);
    QCOMPARE(unico, 0);
}

void TstFormatosImportacion::posicionesDeVehiculosEnUnaSolaUnidad()
{
    // The rows come out of order and belong to two files. Reading file 3 gives a list of
    // kCamposVehiculo entries ordered by id_campo, with id 1 at index 0 and 0 for fields that have
    // no row.
    ejecutar(QStringLiteral("INSERT INTO aforo_archivos_vehiculos (id_archivo, id_campo, inicio) VALUES "
                            "(3, 2, 10), (3, 1, 1), (4, 1, 77)"));
    QList<int> p;
    QVERIFY(LeerPosicionesVehiculos(m_bd.documentos(), 3, p));
    QCOMPARE(p.size(), kCamposVehiculo);
    QCOMPARE(p.mid(0, 3), (QList<int>{1, 10, 0}));

    // Positions 1, 6, 11 and so on differ for every field, so a swapped or dropped row shows in
    // the comparison.
    QList<int> nuevas(kCamposVehiculo);
    for (int i = 0; i < kCamposVehiculo; ++i)
        nuevas[i] = i * 5 + 1;
    QVERIFY(GuardarPosicionesVehiculos(m_bd.documentos(), 3, nuevas));
    QVERIFY(LeerPosicionesVehiculos(m_bd.documentos(), 3, p));
    QCOMPARE(p, nuevas);

    // A row that the server refuses half way: the positions stay as they were.
    administrador(
        QStringLiteral("CREATE TRIGGER tr_prueba_posiciones BEFORE INSERT ON aforo_archivos_vehiculos "
                       "FOR EACH ROW BEGIN IF NEW.inicio = 999 THEN SIGNAL SQLSTATE '45000' "
                       "SET MESSAGE_TEXT = 'rechazada'; END IF; END"));
    QList<int> malas = nuevas;
    malas[12] = 999;
    const Resultado r = GuardarPosicionesVehiculos(m_bd.documentos(), 3, malas);
    // The trigger is dropped before any check, since a failing QCOMPARE returns at once and would
    // leave the trigger in place for later cases.
    administrador(QStringLiteral("DROP TRIGGER tr_prueba_posiciones"));
    QCOMPARE(r.desenlace, Desenlace::Fallo);
    QVERIFY(r.mensaje.contains(QStringLiteral("rechazada")));
    QVERIFY(LeerPosicionesVehiculos(m_bd.documentos(), 3, p));
    QCOMPARE(p, nuevas);
    // Saving file 3 touched no row of file 4.
    QVERIFY(LeerPosicionesVehiculos(m_bd.documentos(), 4, p));
    QCOMPARE(p.first(), 77);
}

QTEST_GUILESS_MAIN(TstFormatosImportacion)
#include "tst_formatos_importacion.moc"

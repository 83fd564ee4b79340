/*
 * Checks the shared rules for minimum descriptions against a real test database. initTestCase
 * prepares the database once. Before each test function, init clears it, reloads the minimum
 * catalogue and recreates the item tables, so rows written by one test never reach the next. The
 * data-driven tests pair a _data table with a QFETCH body. The other tests insert rows through the
 * support helpers or raw SQL and compare composed texts, save-check messages and invoice findings
 * character for character. m_tablas carries the table names shared by the helpers and by the
 * functions under test.
 */
#include "app/datos.h"
#include "app/sesion.h"
#include "catalog/descripciones_minimas.h"
#include "support/ayudantes.h"
#include "support/base_datos_prueba.h"
#include "support/datos_minimas.h"

#include <QTest>

using namespace nbx;

// The shared rules of minimum descriptions: the prefix search of a tariff line, the value rules,
// the composed texts, the save check and the review of a stored invoice.
class TstDescripcionesMinimas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void busquedaPorPrefijo_data();
    void busquedaPorPrefijo();
    void aplicaYRequiere_data();
    void aplicaYRequiere();
    void reglasDelTexto_data();
    void reglasDelTexto();
    void hallazgosDeLaRevision_data();
    void hallazgosDeLaRevision();
    void textosCompuestos();
    void verificacionAlGuardar();
    void verificacionQueNoPuedeLeerLoDice();
    void revisionDeUnaFacturaGuardada();
    void lineasDeTrabajoPorClave();

private:
    // A new catalogue value comes from the factory on every call rather than being kept in a
    // field, so each check sees the catalogue that init loaded for the current test.
    CatalogoDescripciones catalogo() const { return CatalogoDescripciones::deDocumentos(); }

    // Owns the test database; its documents() connection is the one every helper and function
    // under test writes to and reads from.
    prueba::BaseDatosPrueba m_bd;
    // Names of the item tables that init creates; they are replaced on every init, so a test never
    // sees another test's table names.
    prueba::TablasItemPrueba m_tablas;
};

void TstDescripcionesMinimas::initTestCase()
{
    QString error;
    // A failed preparation stops the whole test case and shows the reported error, since no later
    // test could run without the database.
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstDescripcionesMinimas::init()
{
    // Clearing must come before the catalogue load, or the reloaded catalogue rows would be wiped
    // straight away.
    m_bd.limpiar();
    QString error;
    QVERIFY2(prueba::CargarCatalogoMinimas(m_bd, &error), qPrintable(error));
    // The item tables are created only after the catalogue is in place, and the names returned
    // here are the ones the tests pass to the readers and checkers.
    m_tablas = prueba::CrearTablasItem(m_bd.documentos());
}

void TstDescripcionesMinimas::busquedaPorPrefijo_data()
{
    // tipo selects the kind of search: the rows use 1 for the commercial-name search, which finds
    // NCMUE, and 2 for characteristics.
    QTest::addColumn<QString>("partida");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("soloActivos");
    QTest::addColumn<QString>("inciso");
    QTest::addColumn<QStringList>("codigos");

    // Trace: 9401710000 with type 2 resolves at the six-character prefix 940171 and yields MATER
    // and USO in that order. The next row expects 9403 instead, and the 6109 rows show that
    // soloActivos drops MEDID. When only inactive rows exist, or the input is shorter than four
    // characters, the expected prefix and codes are empty.
    QTest::newRow("solo a seis caracteres")
        << "9401710000" << 2 << true << "940171" << QStringList{"MATER", "USO"};
    QTest::newRow("cuatro antes que seis") << "9403200000" << 2 << true << "9403" << QStringList{"OBSER"};
    QTest::newRow("inactivas fuera") << "6109100000" << 2 << true << "6109" << QStringList{"COLOR"};
    QTest::newRow("inactivas dentro")
        << "6109100000" << 2 << false << "6109" << QStringList{"COLOR", "MEDID"};
    QTest::newRow("solo inactivas") << "8471300000" << 2 << true << "" << QStringList{};
    QTest::newRow("nombre comercial") << "9401710000" << 1 << false << "9401" << QStringList{"NCMUE"};
    QTest::newRow("cuatro caracteres exactos") << "9401" << 1 << true << "9401" << QStringList{"NCMUE"};
    QTest::newRow("menos de cuatro") << "940" << 1 << false << "" << QStringList{};
    // Leading and trailing blanks are ignored, so the result matches the unpadded "solo a seis
    // caracteres" row.
    QTest::newRow("con blancos") << " 9401710000 " << 2 << true << "940171" << QStringList{"MATER", "USO"};
    QTest::newRow("vacia") << "" << 2 << false << "" << QStringList{};
}

void TstDescripcionesMinimas::busquedaPorPrefijo()
{
    QFETCH(QString, partida);
    QFETCH(int, tipo);
    QFETCH(bool, soloActivos);
    QFETCH(QString, inciso);
    QFETCH(QStringList, codigos);
    BusquedaInciso b;
    // The call must succeed even when nothing matches. "Not found" is expressed by an empty inciso
    // and an empty code list, never by a false return.
    QVERIFY(catalogo().buscarInciso(partida, tipo, soloActivos, b));
    QCOMPARE(b.inciso, inciso);
    QCOMPARE(b.codigos(), codigos);
}

void TstDescripcionesMinimas::aplicaYRequiere_data()
{
    QTest::addColumn<QString>("partida");
    QTest::addColumn<bool>("aplica");
    QTest::addColumn<bool>("requiere");

    // Per these rows, aplica follows the commercial-name rows and requiere follows the
    // characteristic rows. An inactive tariff line still counts for aplica, and an input of two
    // characters counts for neither.
    QTest::newRow("partida con ambas") << "9401710000" << true << true;
    QTest::newRow("nombre sin caracteristicas") << "9401100000" << true << false;
    QTest::newRow("inactiva aplica, no requiere") << "8471300000" << true << false;
    QTest::newRow("requiere sin nombre comercial") << "9403200000" << false << true;
    QTest::newRow("sin filas") << "0101210000" << false << false;
    QTest::newRow("corta") << "94" << false << false;
}

void TstDescripcionesMinimas::aplicaYRequiere()
{
    QFETCH(QString, partida);
    QFETCH(bool, aplica);
    QFETCH(bool, requiere);
    // Both outputs start as the opposite of the expected answer, so the test fails if either call
    // returns true without writing its out parameter.
    bool a = !aplica, r = !requiere;
    QVERIFY(catalogo().aplica(partida, a));
    QVERIFY(catalogo().requiere(partida, r));
    QCOMPARE(a, aplica);
    QCOMPARE(r, requiere);
}

void TstDescripcionesMinimas::reglasDelTexto_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("motivo");

    // The enum states are stored as plain ints because a QTest column needs a type known to the
    // meta-type system; the test body casts back before comparing.
    const int si = int(ComprobacionTexto::Estado::Aceptado);
    const int preguntar = int(ComprobacionTexto::Estado::Preguntar);
    const int no = int(ComprobacionTexto::Estado::Rechazado);
    const QString numerico = "El codigo seleccionado debe ser un valor numerico";
    // Type C takes no free text: empty is accepted and any text asks for confirmation. The double
    // spaces inside some reasons are part of the expected strings.
    QTest::newRow("C vacio") << "C"
                             << "" << si << "";
    QTest::newRow("C con texto") << "C"
                                 << "x" << preguntar << "El codigo seleccionado no aplica Texto Libre";
    // A lone blank is treated as empty input, so it gets the "must enter a numeric value" reason
    // rather than the non-numeric one.
    QTest::newRow("N vacio") << "N"
                             << " " << preguntar << "Debe ingresar  valor numerico casilla Texto Libre";
    QTest::newRow("N 999.99") << "N"
                              << "999.99" << si << "";
    // Trace for type N: the limit is 999.99 with at most two decimals, so 12.345 and 999.999 fail
    // on decimals, 1000 fails on size, and .5 passes. A thousands comma, an exponent or letters
    // all give the non-numeric reason.
    QTest::newRow("N 12.345") << "N"
                              << "12.345" << preguntar << "El valor decimal no debe ser mayor a XXX.99";
    QTest::newRow("N 1000") << "N"
                            << "1000" << preguntar << "El valor no debe ser mayor a 999.99";
    QTest::newRow("N 999.999") << "N"
                               << "999.999" << preguntar << "El valor decimal no debe ser mayor a XXX.99";
    QTest::newRow("N coma de miles") << "N"
                                     << "12,345" << preguntar << numerico;
    QTest::newRow("N exponente") << "N"
                                 << "1e3" << preguntar << numerico;
    QTest::newRow("N letras") << "N"
                              << "doce" << preguntar << numerico;
    QTest::newRow("N medio") << "N"
                             << ".5" << si << "";
    QTest::newRow("T vacio") << "T"
                             << "" << preguntar << "Debe ingresar  valor casilla Texto Libre";
    // Type T must be non-empty and at most 150 characters: exactly 150 is accepted and 151 asks.
    QTest::newRow("T 150") << "T" << QString(150, 'a') << si << "";
    QTest::newRow("T 151") << "T" << QString(151, 'a') << preguntar
                           << "La cantidad de caracteres debe ser menor a 150";
    // Text that looks like SQL is plain text to this check and is accepted like any other value.
    QTest::newRow("T con SQL") << "T"
                               << "x'); DROP TABLE sac; --" << si << "";
    // An empty or unknown type is rejected outright with an empty reason, whatever the text.
    QTest::newRow("sin tipo") << ""
                              << "1" << no << "";
    QTest::newRow("tipo ajeno") << "X"
                                << "" << no << "";
}

void TstDescripcionesMinimas::reglasDelTexto()
{
    QFETCH(QString, tipo);
    QFETCH(QString, texto);
    QFETCH(int, estado);
    QFETCH(QString, motivo);
    // ComprobarTexto takes only the type and the text, so these rows need no database rows.
    const ComprobacionTexto c = ComprobarTexto(tipo, texto);
    QCOMPARE(int(c.estado), estado);
    QCOMPARE(c.motivo, motivo);
}

void TstDescripcionesMinimas::hallazgosDeLaRevision_data()
{
    QTest::addColumn<bool>("nombre");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("hallazgo");

    // An empty hallazgo means the value raises no finding. The prefix varies ("Caracteristicas: ",
    // "Caracteristicas :  ", "Descripciones minimas: ") and is compared exactly, spaces included.
    QTest::newRow("car 12.345")
        << false << "N"
        << "12.345"
        << "Caracteristicas: El valor ingresado para el codigo seleccionado, el valor decimal no "
           "debe ser mayor a XXX.99, codigo :V, se ingreso :12.345";
    QTest::newRow("car 999.99") << false << "N"
                                << "999.99"
                                << "";
    QTest::newRow("car 1000")
        << false << "N"
        << "1000"
        << "Caracteristicas: El valor ingresado para el codigo seleccionado, es mayor a 999.99, "
           "codigo :V, se ingreso :1000";
    QTest::newRow("car letras")
        << false << "N"
        << "abc"
        << "Caracteristicas :  El valor ingresado para el codigo seleccionado, debe ser "
           "Numerico, codigo :V, se ingreso :abc";
    QTest::newRow("car N vacio")
        << false << "N"
        << ""
        << "Caracteristicas :  No se ingreso valor para el codigo seleccionado, debe ser "
           "Numerico, codigo :V";
    QTest::newRow("car C con texto")
        << false << "C"
        << "x"
        << "Caracteristicas : El valor ingresado no aplica para el codigo seleccionado, "
           "codigo :V, se ingreso :x";
    QTest::newRow("car T vacio")
        << false << "T"
        << ""
        << "Caracteristicas :  No se ingreso valor para el codigo seleccionado, codigo :V";
    QTest::newRow("car sin tipo") << false << ""
                                  << ""
                                  << "";
    // In the commercial-name scope, 1000 raises nothing, while the same value in the
    // characteristic scope is reported as above 999.99. Letters, text on a C code and an empty T
    // are reported in both scopes.
    QTest::newRow("nombre 1000") << true << "N"
                                 << "1000"
                                 << "";
    QTest::newRow("nombre letras")
        << true << "N"
        << "abc"
        << "Descripciones minimas: El valor ingresado para el codigo seleccionado, debe ser "
           "Numerico, codigo :V, se ingreso :abc";
    QTest::newRow("nombre C con texto")
        << true << "C"
        << "x"
        << "Descripciones minimas: El valor ingresado no aplica para el codigo "
           "seleccionado, codigo :V, se ingreso :x";
    QTest::newRow("nombre T vacio")
        << true << "T"
        << ""
        << "Descripciones minimas: No se ingreso valor para el codigo seleccionado, codigo :V";
}

void TstDescripcionesMinimas::hallazgosDeLaRevision()
{
    QFETCH(bool, nombre);
    QFETCH(QString, tipo);
    QFETCH(QString, texto);
    QFETCH(QString, hallazgo);
    // "V" is the selected catalogue code; it appears after "codigo :" in every expected finding.
    QCOMPARE(HallazgoValor(nombre ? AmbitoRevision::NombreComercial : AmbitoRevision::Caracteristica, tipo,
                           "V", texto),
             hallazgo);
}

void TstDescripcionesMinimas::textosCompuestos()
{
    // The catalogue description and the free text are joined by one space; empty free text yields
    // the description alone, with no trailing space.
    QCOMPARE(TextoDescripcionMinima({0, "NCMUE", "SIL", "SILLA", "DE METAL"}), QString("SILLA DE METAL"));
    QCOMPARE(TextoDescripcionMinima({0, "NCMUE", "SIL", "SILLA", ""}), QString("SILLA"));

    const QSqlDatabase db = m_bd.documentos();
    // Stored out of order, and a row of another line that must not leak in.
    prueba::AgregarCaracteristica(db, m_tablas, 3, 2, "USO", "DOM", "DOMESTICO", "");
    prueba::AgregarCaracteristica(db, m_tablas, 3, 1, "MATER", "MET", "METAL", "CROMADO");
    prueba::AgregarCaracteristica(db, m_tablas, 3, 3, "DESCONOCIDA", "", "", "LIBRE");
    prueba::AgregarCaracteristica(db, m_tablas, 4, 1, "MATER", "MAD", "MADERA", "");
    prueba::AgregarNombre(db, m_tablas, 3, "NCMUE", "SIL", "SILLA", "DE METAL");
    QString texto;
    QVERIFY(LeerTextoCaracteristicas(catalogo(), m_tablas.caracteristicas, 3, texto));
    QCOMPARE(texto, QString("MATERIAL METAL CROMADO|USO DOMESTICO| LIBRE"));
    QVERIFY(LeerTextoDescripcionMinima(catalogo(), m_tablas.nombreComercial, 3, texto));
    QCOMPARE(texto, QString("SILLA DE METAL"));
    QVERIFY(LeerTextoDescripcionMinima(catalogo(), m_tablas.nombreComercial, 4, texto));
    QCOMPARE(texto, QString());

    // Product side: every row of the product's own table.
    prueba::Ejecutar(
        db, "INSERT INTO " + CitarNombreCalificado(m_tablas.productoCaracteristicas) +
                " (codigo, id_proveedor, id_importador, id_caracteristicas, nombre_catalogo, valor_catalogo, "
                "descripcion_catalogo, texto) VALUES ('P-1', 1, 2, 2, 'USO', 'DOM', 'DOMESTICO', ''), "
                "('P-1', 1, 2, 1, 'COLOR', 'ROJ', 'ROJO', '')");
    // With no line key, every row of the table is used, ordered by id_caracteristicas, so COLOR
    // comes before USO even though it was inserted second.
    QVERIFY(LeerTextoCaracteristicas(catalogo(), m_tablas.productoCaracteristicas, std::nullopt, texto));
    QCOMPARE(texto, QString("COLOR ROJO|USO DOMESTICO"));
}

void TstDescripcionesMinimas::verificacionAlGuardar()
{
    const QSqlDatabase db = m_bd.documentos();
    for (const qint64 k : {1, 2, 4}) {
        prueba::AgregarNombre(db, m_tablas, k, "NCMUE", "SIL", "SILLA", "DE METAL");
        prueba::AgregarCaracteristica(db, m_tablas, k, 1, "MATER", "MET", "METAL", "");
    }
    const QList<LineaDescripcion> lineas{
        {1, "9401710000", "SILLA DE METAL", ""}, // passes
        {2, "9401710000", "Silla de metal", ""}, // differs in case
        {3, "9401710000", "SILLA", ""},          // nothing entered
        {4, "8471300000", "OTRA COSA", ""},      // rows, but the line requires none
        {5, "9401100000", "SILLA", ""},          // a commercial name applies, no characteristics required
        {6, "940", "SILLA", ""},
    };
    const QStringList esperado{
        "!!ERROR!! En la línea 2) La Descripción Mínima ingresada :\r\n[Silla de metal]\r\n NO coincide con "
        "la "
        "Descripción esperada por SAT: \r\n[SILLA DE METAL]\r\n Evite errores y multas revisando la "
        "información. \r\n",
        "No se ingreso Descripciones Minimas para la linea : 3",
        "No se ingreso Caracteristicas(Descripciones Minimas) para la linea : 3",
    };
    // The table pair is passed as names first, characteristics second.
    QCOMPARE(VerificarDescripcionesMinimas(catalogo(), {m_tablas.nombreComercial, m_tablas.caracteristicas},
                                           lineas),
             esperado);
}

void TstDescripcionesMinimas::verificacionQueNoPuedeLeerLoDice()
{
    const QList<LineaDescripcion> lineas{{1, "9401710000", "SILLA", ""}, {2, "0101210000", "CABALLO", ""}};
    // The scratch table is gone: the line that requires a check says it was not checked.
    QStringList h = VerificarDescripcionesMinimas(
        catalogo(), {sesion().BaseTemporal + ".no_existe", m_tablas.caracteristicas}, lineas);
    QCOMPARE(h.size(), 1);
    // Only the prefix is compared, because the message ends with a parenthesized detail that is
    // not fixed here.
    QVERIFY2(h.first().startsWith("No se pudo verificar las Descripciones Minimas de la linea : 1 ("),
             qPrintable(h.first()));

    // The catalogue cannot be read: no line passes unchecked.
    const CatalogoDescripciones roto(m_bd.documentos(), "`no_existe`.");
    h = VerificarDescripcionesMinimas(roto, {m_tablas.nombreComercial, m_tablas.caracteristicas}, lineas);
    QCOMPARE(h.size(), 2);
    QVERIFY(h.at(1).startsWith("No se pudo verificar las Descripciones Minimas de la linea : 2 ("));
}

void TstDescripcionesMinimas::revisionDeUnaFacturaGuardada()
{
    const QSqlDatabase db = m_bd.documentos();
    // Invoice 7 has five lines covering one case each; the row of invoice 8 must never appear in
    // invoice 7's findings.
    prueba::Ejecutar(db,
                     "INSERT INTO facturas_detalle (id_factura, id_linea, linea, partida, descripcion, "
                     "caracteristicas) VALUES (7, 1, 1, '9401710000', 'OTRO MUEBLE', 'MATERIAL METAL'), "
                     "(7, 2, 2, '8471300000', 'COMPUTADORA', ''), (7, 3, 3, '6109100000', 'CAMISETA', ''), "
                     "(7, 4, 4, '9401710000', 'SILLA', ''), (7, 5, 5, '6109100000', 'CAMISETA', ''), "
                     "(8, 1, 1, '9401710000', 'DE OTRA FACTURA', '')");
    prueba::Ejecutar(
        db, "INSERT INTO facturas_item_nombre_comercial (id_factura, orden, nombre_catalogo, "
            "valor_catalogo, descripcion_catalogo, texto) VALUES (7, 1, 'NCMUE', 'OTR', 'OTRO MUEBLE', ''), "
            "(7, 2, 'NCMUE', 'SIL', 'SILLA', ''), (7, 4, 'NCMUE', 'SIL', 'SILLA', ''), "
            "(7, 5, 'NCPRE', 'CAM', 'CAMISETA', ''), (8, 3, 'NCPRE', 'CAM', 'CAMISETA', '')");
    prueba::Ejecutar(
        db,
        "INSERT INTO facturas_item_caracteristicas (id_factura, orden, id_caracteristicas, "
        "nombre_catalogo, valor_catalogo, descripcion_catalogo, texto) VALUES "
        "(7, 1, 1, 'MATER', 'MET', 'METAL', ''), (7, 2, 1, 'MATER', 'MET', 'METAL', ''), "
        "(7, 3, 3, 'COLOR', 'ROJ', 'ROJO', 'x'), (7, 3, 1, 'MEDID', 'ALT', 'ALTO (CM)', '12.345'), "
        "(7, 3, 2, 'MEDID', 'ANC', 'ANCHO (CM)', '1000'), "
        "(7, 5, 1, 'MEDID', 'ALT', 'ALTO (CM)', '999.99'), (7, 5, 2, 'MEDID', 'ANC', 'ANCHO (CM)', 'abc')");
    QList<HallazgoLinea> h;
    QVERIFY(RevisarFactura(catalogo(), 7, h));
    QStringList obtenido;
    for (const HallazgoLinea &x : h)
        obtenido << QString::number(x.idLinea) + " " + x.partida + " " + x.mensaje;
    const QStringList esperado{
        "1 9401710000 Descripciones minimas: No se ingreso valor para el codigo seleccionado, codigo :OTR",
        "1 9401710000 Caracteristicas : No se ingreso el codigo :USO",
        "2 8471300000 Se ingreso Descripciones Minimas para el item, y este no aplica ",
        "2 8471300000 Se ingreso Caracteristicas (Descripciones Minimas) para el item, y este no aplica ",
        "3 6109100000 No se ingreso Descripciones Minimas para el item ",
        "3 6109100000 Caracteristicas: El valor ingresado para el codigo seleccionado, el valor decimal no "
        "debe ser "
        "mayor a XXX.99, codigo :ALT, se ingreso :12.345",
        "3 6109100000 Caracteristicas: El valor ingresado para el codigo seleccionado, es mayor a 999.99, "
        "codigo :ANC, "
        "se ingreso :1000",
        "3 6109100000 Caracteristicas : El valor ingresado no aplica para el codigo seleccionado, codigo "
        ":ROJ, se "
        "ingreso :x",
        "4 9401710000 Caracteristicas: No se ingreso Caracteristicas (Descripciones Minimas) para el item ",
        "5 6109100000 Caracteristicas :  El valor ingresado para el codigo seleccionado, debe ser Numerico, "
        "codigo "
        ":ANC, se ingreso :abc",
        "5 6109100000 Caracteristicas : No se ingreso el codigo :COLOR",
    };
    QCOMPARE(obtenido, esperado);
    // Each finding also carries the line's stored description and characteristics text, taken from
    // facturas_detalle.
    QCOMPARE(h.first().descripcion, QString("OTRO MUEBLE"));
    QCOMPARE(h.first().caracteristicas, QString("MATERIAL METAL"));

    // h still holds invoice 7's findings here, so an empty result proves that a review of an
    // invoice with no lines clears the list and still succeeds.
    QVERIFY(RevisarFactura(catalogo(), 99, h));
    QVERIFY(h.isEmpty());
}

void TstDescripcionesMinimas::lineasDeTrabajoPorClave()
{
    const QSqlDatabase db = m_bd.documentos();
    // Grid order differs from key order; texts longer than the invoice's columns still fit.
    const QList<LineaDescripcion> lineas{{3, "9401710000", "SILLA 'DE' \"METAL\"; DROP TABLE sac; --", "A|B"},
                                         {1, "6109100000", QString(400, 'x'), QString(900, 'y')},
                                         {2, "", "", ""}};
    QString tabla;
    QVERIFY(PrepararLineasDescripciones(db, lineas, tabla));
    // The scratch table is qualified with the session's scratch database name.
    QVERIFY(tabla.startsWith(sesion().BaseTemporal + "."));
    QList<LineaDescripcion> leidas;
    QVERIFY(LeerLineasDescripciones(db, tabla, leidas));
    // The lines must come back equal and in the grid order given (3, 1, 2), not sorted by key.
    QCOMPARE(leidas, lineas);
    // Made again, it holds only the new lines.
    QVERIFY(PrepararLineasDescripciones(db, {lineas.first()}, tabla));
    QVERIFY(LeerLineasDescripciones(db, tabla, leidas));
    QCOMPARE(leidas.size(), 1);
    // A table of this connection only.
    {
        // A cloned connection is a separate session, and the table must not be readable from it.
        QSqlDatabase otra = QSqlDatabase::cloneDatabase(db, "otra_conexion");
        QVERIFY(otra.open());
        QVERIFY(!LeerLineasDescripciones(otra, tabla, leidas));
    }
    // The clone is destroyed in the inner block before removeDatabase, since Qt removes a
    // connection only after no QSqlDatabase object for it remains.
    QSqlDatabase::removeDatabase("otra_conexion");
    // After the table is discarded, reading from it must fail rather than return an empty list.
    DescartarLineasDescripciones(db, tabla);
    QVERIFY(!LeerLineasDescripciones(db, tabla, leidas));
}

// Generates main for the test. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstDescripcionesMinimas)
#include "tst_descripciones_minimas.moc"

/*
 * Checks the shipping-document editor's rules that need no database, using Qt Test's data-driven
 * form. Each name_data slot fills a table of rows, and Qt runs the slot with the same name once
 * per row; that slot reads the columns back with QFETCH. Date checks get a fixed today as an
 * argument, so the results never depend on the clock. The grid tests wrap ModeloContenedores in
 * QAbstractItemModelTester, which turns any break of the item-model contract during a test into a
 * failure.
 */
#include "shipping/almacen_documentos.h"
#include "shipping/contenedores_csv.h"
#include "shipping/marcas_regimen.h"
#include "shipping/modelo_contenedores.h"
#include "shipping/verificacion_documento.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace nbx;

// Registers EstadoFecha with the meta-type system so it can be a column type in addColumn and be
// read back with QFETCH; without it the column template does not compile.
Q_DECLARE_METATYPE(nbx::EstadoFecha)

// Rules of the shipping-document editor that need no database: dates, checks, CSV files of
// containers, the grid model and the field history.
class TstReglasDocumento : public QObject
{
    Q_OBJECT

private slots:
    // Qt pairs fechas_data with fechas, and likewise for each other _data slot; slots without a
    // _data partner run once.
    void fechas_data();
    void fechas();
    void comprobacionNumeraYBloqueaSoloPorDuplicado();
    void requisitosYAdvertencias();
    void limiteManifiesto_data();
    void limiteManifiesto();
    void filasGuardables_data();
    void filasGuardables();
    void csv_data();
    void csv();
    void csvConBomYWindows1252();
    void modeloImportaReemplazaOAgrega();
    void modeloValidaNumeroYMarcaTitulos();
    void textoTabulado();
    void nodosDeRegimen();
    void diferenciasDocumento();
};

void TstReglasDocumento::fechas_data()
{
    // The order of these columns must match the order of the values each newRow streams in.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<nbx::EstadoFecha>("estado");
    QTest::addColumn<QString>("completado");
    // The expected message is a substring that must appear; an empty one means the real message
    // must also be empty.
    QTest::addColumn<QString>("mensaje");
    // Today is 15/06/2024 in these cases.
    QTest::newRow("day only") << "5/" << EstadoFecha::Valida << "05/06/2024"
                              << "";
    // A two-digit day is kept as written and completed with today's month and year.
    QTest::newRow("two-digit day") << "12/" << EstadoFecha::Valida << "12/06/2024"
                                   << "";
    QTest::newRow("day and month") << "05/03/" << EstadoFecha::Valida << "05/03/2024"
                                   << "";
    // Both one-digit parts are padded to two digits before the year is added.
    QTest::newRow("short day and month") << "5/3/" << EstadoFecha::Valida << "05/03/2024"
                                         << "";
    // This row and the "before 2001" row set the lower boundary: the last day of 2000 is accepted
    // and the day before it is Anterior.
    QTest::newRow("full") << "31/12/2000" << EstadoFecha::Valida << "31/12/2000"
                          << "";
    // Today itself is accepted, so the future check is strict.
    QTest::newRow("today") << "15/06/2024" << EstadoFecha::Valida << "15/06/2024"
                           << "";
    // Empty input is its own state, Vacia, with no message and no completion, not an error.
    QTest::newRow("empty") << "" << EstadoFecha::Vacia << ""
                           << "";
    QTest::newRow("before 2001") << "30/12/2000" << EstadoFecha::Anterior << "30/12/2000"
                                 << "Por favor revise los datos de la fecha ingresada";
    // One day after today is Futura, and the message repeats the entered text after a blank line.
    QTest::newRow("future")
        << "16/06/2024" << EstadoFecha::Futura << "16/06/2024"
        << "La fecha de emisión no puede ser superior a la fecha actual\n\nFecha ingresada: 16/06/2024";
    // Completion happens before the future check: "20/" becomes day 20 of today's month, which is
    // after day 15, so the row is Futura and the completed text is returned.
    QTest::newRow("completed into the future") << "20/" << EstadoFecha::Futura << "20/06/2024"
                                               << "La fecha de emisión no puede ser superior";
    // A day that does not exist in its month is NoEsFecha, and the text comes back exactly as
    // entered.
    QTest::newRow("not a day") << "31/02/2024" << EstadoFecha::NoEsFecha << "31/02/2024"
                               << "El dato ingresado no es una fecha válida\n\nDato ingresada: 31/02/2024";
    QTest::newRow("words") << "ayer" << EstadoFecha::NoEsFecha << "ayer"
                           << "Dato ingresada: ayer";
    // SQL-like text is handled as any other non-date and returned verbatim.
    QTest::newRow("sql") << "1'; DROP TABLE bl; --" << EstadoFecha::NoEsFecha << "1'; DROP TABLE bl; --"
                         << "no es una fecha válida";
    // The year-first form is rejected; only day/month/year with slashes is read.
    QTest::newRow("iso form") << "2024-01-05" << EstadoFecha::NoEsFecha << "2024-01-05"
                              << "no es una fecha";
}

void TstReglasDocumento::fechas()
{
    QFETCH(QString, texto);
    QFETCH(nbx::EstadoFecha, estado);
    QFETCH(QString, completado);
    QFETCH(QString, mensaje);
    // The fixed today (day 15 of month 6) lets rows such as "20/" be future regardless of when the
    // test runs.
    const ResultadoFecha r = ComprobarFecha(texto, QDate(2024, 6, 15));
    QCOMPARE(r.estado, estado);
    QCOMPARE(r.texto, completado);
    // contains() with an empty expected message always passes, so the next line separately
    // requires the real message to be empty exactly when the expected one is; QVERIFY2 prints the
    // real message on failure.
    QVERIFY2(r.mensaje.contains(mensaje), qPrintable(r.mensaje));
    QCOMPARE(r.mensaje.isEmpty(), mensaje.isEmpty());
    // A parsed date is carried only for accepted input; Anterior and Futura keep the text but not
    // the date.
    QCOMPARE(r.fecha.isValid(), estado == EstadoFecha::Valida);
}

// Checks that every missing field gets a numbered, non-blocking warning and that only a duplicate
// number blocks saving.
void TstReglasDocumento::comprobacionNumeraYBloqueaSoloPorDuplicado()
{
    DatosComprobacion d;
    ResultadoComprobacion r = ComprobarDocumento(d);
    QCOMPARE(r.bloqueante, false);
    // The strings are compared exactly, so the two spaces after the first four numbers and the
    // single space after the rest are part of the expected output.
    QCOMPARE(r.mensajes, (QStringList{
                             "1)  No selecciono el pais de embarque",
                             "2)  No selecciono el puerto de embarque",
                             "3)  No selecciono el pais de destino",
                             "4)  No selecciono el puerto de destino",
                             "5) Se debe seleccionar el importador / exportador",
                             "6) Se debe ingresar el número del documento",
                             "7) Debe ingresar datos en la casilla del Manifiesto de Carga",
                             "8) Debe ingresar la cantidad de bultos",
                             "9) Debe ingresar datos en la casilla transportista",
                             "10) Debe seleccionar el tipo de documento",
                         }));

    // Aggregate initialisation follows the member order of DatosComprobacion; the trailing true is
    // the duplicate flag, as the next lines change it by name.
    d = {"Guatemala - GT",
         "Puerto Quetzal",
         "Estados Unidos - US",
         "Miami",
         1,
         "MAEU123",
         "M-1",
         3,
         "Naviera",
         "705",
         true};
    r = ComprobarDocumento(d);
    // With every field filled, the duplicate message is the only one left, numbered from 1, and it
    // alone makes the result blocking.
    QCOMPARE(r.mensajes, QStringList{"1) Nº de documento y serie ya existe en el sistema"});
    QVERIFY(r.bloqueante);

    d.duplicado = false;
    QVERIFY(ComprobarDocumento(d).mensajes.isEmpty());
    // A number of only spaces counts as missing, and the duplicate flag is then ignored, so the
    // result is not blocking and the missing-number warning is renumbered 1.
    d.numero = "   ";
    d.duplicado = true; // a blank number is never a duplicate
    r = ComprobarDocumento(d);
    QVERIFY(!r.bloqueante);
    QCOMPARE(r.mensajes, QStringList{"1) Se debe ingresar el número del documento"});
}

void TstReglasDocumento::requisitosYAdvertencias()
{
    // A zero importer, a blank number and an empty type each add one padded message, in that
    // order.
    QCOMPARE(
        RequisitosFaltantes(0, " ", ""),
        (QStringList{" Importador no ingresado ", " Numero no ingresado ", " Tipo Documento no ingresado "}));
    QVERIFY(RequisitosFaltantes(4, "X", "705").isEmpty());
    // The missing items are placed under a heading line and joined with CRLF.
    QCOMPARE(TextoRequisitosFaltantes({" Numero no ingresado "}),
             QString(" No es posible guardar el registro: \r\n Numero no ingresado "));
    // Repeated warnings are dropped and the rest come out ordered: "2) b", "1) a", "2) b" gives
    // "1) a" then "2) b", joined with CRLF and no trailing line end.
    QCOMPARE(TextoAdvertencias({"2) b", "1) a", "2) b"}), QString("1) a\r\n2) b"));
}

void TstReglasDocumento::limiteManifiesto_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("limite");
    // Both "carta" document types allow 35 characters in the manifest field, while a bill of
    // lading and an empty type fall back to 20.
    QTest::newRow("carta de porte") << "CARTA DE PORTE" << 35;
    QTest::newRow("carta de cupo") << "CARTA DE CUPO" << 35;
    QTest::newRow("bill of lading") << "CONOCIMIENTO DE EMBARQUE" << 20;
    QTest::newRow("none") << "" << 20;
}

void TstReglasDocumento::limiteManifiesto()
{
    QFETCH(QString, tipo);
    QFETCH(int, limite);
    QCOMPARE(LimiteManifiesto(tipo), limite);
}

void TstReglasDocumento::filasGuardables_data()
{
    // Each row states whether the container row may be saved in DUA mode and in DUCA mode.
    QTest::addColumn<FilaContenedor>("fila");
    QTest::addColumn<bool>("dua");
    QTest::addColumn<bool>("duca");
    QTest::newRow("empty") << FilaContenedor{} << false << false;
    FilaContenedor ceros;
    ceros.tipoEquipamiento = "0";
    ceros.tamanio = "0";
    // The padded " 0 " still counts as zero, so codes are trimmed before being compared.
    ceros.tipoCarga = " 0 ";
    QTest::newRow("zeros") << ceros << false << false;
    FilaContenedor soloSello;
    soloSello.marchamo = "S-1";
    soloSello.tipo = "CONTENEDOR 20 PIES ESTÁNDAR";
    // A seal and a type without a container number are enough for DUCA, but DUA requires the
    // number.
    QTest::newRow("seal without number") << soloSello << false << true;
    FilaContenedor tamanio = ceros;
    tamanio.tamanio = "40";
    // A real size alone is enough for DUCA even when the other codes are zero.
    QTest::newRow("size only") << tamanio << false << true;
    FilaContenedor numero;
    numero.numero = "MSCU1234565";
    // A container number alone makes the row saveable in both modes.
    QTest::newRow("number") << numero << true << true;
}

void TstReglasDocumento::filasGuardables()
{
    QFETCH(FilaContenedor, fila);
    QFETCH(bool, dua);
    QFETCH(bool, duca);
    QCOMPARE(FilaDuaGuardable(fila), dua);
    QCOMPARE(FilaDucaGuardable(fila), duca);
}

void TstReglasDocumento::csv_data()
{
    // The first CSV line is always a header and is skipped; DUA reads number and seal, and DUCA
    // reads six columns with the number second and the seal sixth.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("modo");
    QTest::addColumn<QStringList>("numeros");
    QTest::addColumn<QStringList>("marchamos");
    // The mode travels through the table as an int and is cast back to ModoContenedor in csv().
    const int dua = int(ModoContenedor::Dua);
    const int duca = int(ModoContenedor::Duca);
    // A header alone yields no rows, whether or not it ends with a line break.
    QTest::newRow("header only") << "contenedor,marchamo\n" << dua << QStringList{} << QStringList{};
    QTest::newRow("header without line end")
        << "contenedor,marchamo" << dua << QStringList{} << QStringList{};
    QTest::newRow("two lines") << "c,m\r\nMSCU1234565,S1\r\nTGHU7654321,S2\r\n"
                               << dua << QStringList{"MSCU1234565", "TGHU7654321"} << QStringList{"S1", "S2"};
    // In DUA a row with an empty seal is dropped while the next row is kept.
    QTest::newRow("line without seal")
        << "c,m\nMSCU1234565,\nTGHU7654321,S2" << dua << QStringList{"TGHU7654321"} << QStringList{"S2"};
    // A line with only one field and blank lines produce nothing in DUA.
    QTest::newRow("short line") << "c,m\nMSCU1234565\n\n" << dua << QStringList{} << QStringList{};
    // A quoted field may contain a comma, spaces inside and outside the quotes are trimmed, and
    // columns past the expected ones are ignored.
    QTest::newRow("quoted comma and blanks") << "c,m\n  \"AB,CD\" , \" S 9 \" ,extra\n"
                                             << dua << QStringList{"AB,CD"} << QStringList{"S 9"};
    // A doubled quote inside quotes becomes one quote; apostrophes and SQL-like text are kept as
    // plain text.
    QTest::newRow("quotes and sql") << "c,m\n\"O'Brien\"\"x\",'); DROP TABLE bl; --" << dua
                                    << QStringList{"O'Brien\"x"} << QStringList{"'); DROP TABLE bl; --"};
    // Of the five DUCA lines after the header, the row with an empty first column and the row with
    // neither number nor size are dropped, while the two-field "CH,X1" line is kept with an empty
    // seal.
    QTest::newRow("duca") << "t,n,c,s,e,m\nCN,MSCU1234565,1,40,2,S1\n,TGHU7654321,1,40,2,S2\nTR,,1,,,\nCH,X1"
                          << duca << QStringList{"MSCU1234565", "X1"} << QStringList{"S1", ""};
}

void TstReglasDocumento::csv()
{
    QFETCH(QString, texto);
    QFETCH(int, modo);
    QFETCH(QStringList, numeros);
    QFETCH(QStringList, marchamos);
    const QList<FilaContenedor> filas =
        FilasDesdeCSV(texto, ModoContenedor(modo), "CONTENEDOR 40 PIES ESTÁNDAR", "NAVIERA");
    QStringList n, m;
    for (const FilaContenedor &f : filas) {
        n << f.numero;
        m << f.marchamo;
        // The defaults are only checked in DUA mode, because DUCA rows carry their own codes from
        // the file.
        if (modo == int(ModoContenedor::Dua)) {
            QCOMPARE(f.tipo, QString("CONTENEDOR 40 PIES ESTÁNDAR"));
            QCOMPARE(f.entidad, QString("NAVIERA"));
        }
    }
    QCOMPARE(n, numeros);
    QCOMPARE(m, marchamos);
}

void TstReglasDocumento::csvConBomYWindows1252()
{
    // The files are created in a temporary folder that is removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString utf8 = dir.filePath("utf8.csv");
    const QString ansi = dir.filePath("ansi.csv");
    {
        // The files live in an inner scope so they are closed, and their bytes flushed, before the
        // reader opens them.
        QFile f(utf8);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Written as raw bytes: a UTF-8 byte order mark followed by UTF-8 text, which the reader
        // must skip and decode.
        f.write("\xEF\xBB\xBF"
                "tipo,numero,carga,tamaño,entidad,marchamo\r\nCN,MSCU1234565,1,40,2,Señal\r\n");
        QFile g(ansi);
        QVERIFY(g.open(QIODevice::WriteOnly));
        // The literal is split because a hex escape would otherwise also swallow the following
        // "a"; this file holds one byte per character, and the reader must still yield the same
        // "Señal".
        g.write("c,m\r\nMSCU1234565,Se\xF1"
                "al\r\n");
    }
    QList<FilaContenedor> filas;
    QVERIFY(LeerContenedoresCSV(utf8, ModoContenedor::Duca, {}, {}, filas));
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas.at(0).tipoEquipamiento, QString("CN"));
    QCOMPARE(filas.at(0).marchamo, QString("Señal"));
    // The same list is passed again and ends with one row, so the reader replaces its contents
    // rather than appending.
    QVERIFY(LeerContenedoresCSV(ansi, ModoContenedor::Dua, {}, {}, filas));
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas.at(0).marchamo, QString("Señal"));
    QString error;
    // A missing file makes the reader return false and fill the optional error text.
    QVERIFY(!LeerContenedoresCSV(dir.filePath("no existe.csv"), ModoContenedor::Dua, {}, {}, filas, &error));
    QVERIFY(!error.isEmpty());
}

void TstReglasDocumento::modeloImportaReemplazaOAgrega()
{
    ModeloContenedores m(ModoContenedor::Dua);
    // The tester checks row counts, indexes and signals after every change the test makes to the
    // model.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.agregarFila();
    // The braced row fills the fields in FilaContenedor's member order; the last three stay empty.
    m.agregarFila({"T", "AAAU0000001", "E", "M", {}, {}, {}});
    FilaContenedor a;
    a.numero = "X";
    a.marchamo = "1";
    // Fewer than three rows: the grid is emptied first (its blank starting row goes).
    m.importar({a, a});
    QCOMPARE(m.rowCount(), 2);
    m.agregarFila();
    // The grid now has three rows, so the import appends instead of emptying first: 3 + 1 = 4
    // rows.
    m.importar({a});
    QCOMPARE(m.rowCount(), 4);
    QVERIFY(m.removeRows(0, 2));
    // After removing two rows the blank row and one imported row remain; rows are renumbered from
    // 1, empty cells are just tabs, and rows are joined with CRLF without a trailing one.
    QCOMPARE(m.textoTabulado(), QString("1\t\t\t\t\r\n2\t\tX\t\t1"));
    m.establecerEnTodas(ModeloContenedores::Campo::Entidad, "SAT");
    for (const FilaContenedor &f : m.filas())
        QCOMPARE(f.entidad, QString("SAT"));
    // Column 0 shows the row number and takes no edits.
    QVERIFY(!m.setData(m.index(0, 0), 99)); // the row number is not editable
    QVERIFY(!(m.flags(m.index(0, 0)) & Qt::ItemIsEditable));
    m.establecerSoloLectura(true);
    // Read-only mode makes even a normally editable data column refuse setData and lose
    // ItemIsEditable.
    QVERIFY(!m.setData(m.index(0, 2), "NUEVO"));
    QVERIFY(!(m.flags(m.index(0, 2)) & Qt::ItemIsEditable));
}

void TstReglasDocumento::modeloValidaNumeroYMarcaTitulos()
{
    ModeloContenedores m(ModoContenedor::Duca);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList vistos;
    // The validator records every number it is asked about and accepts only 11-character values.
    m.establecerValidadorNumero([&](const QString &n) {
        vistos << n;
        return n.size() == 11;
    });
    m.agregarFila();
    const int col = m.columna(ModeloContenedores::Campo::Numero);
    QCOMPARE(col, 2);
    // A 10-character number is rejected and the cell keeps its previous empty value.
    QVERIFY(!m.setData(m.index(0, col), "MSCU123456"));
    QVERIFY(m.filas().at(0).numero.isEmpty());
    // The value is trimmed before validation, so the validator sees 11 characters and the stored
    // number has no spaces.
    QVERIFY(m.setData(m.index(0, col), " MSCU1234565 "));
    QCOMPARE(m.filas().at(0).numero, QString("MSCU1234565"));
    QVERIFY(m.setData(m.index(0, col), "")); // emptying needs no check
    QCOMPARE(vistos, (QStringList{"MSCU123456", "MSCU1234565"}));

    // Counts header-change signals so each marker change can be shown to notify views.
    QSignalSpy cabecera(&m, &QAbstractItemModel::headerDataChanged);
    m.establecerMarca(ModeloContenedores::Campo::TipoEquipamiento, "*");
    m.establecerMarca(ModeloContenedores::Campo::Marchamo, "#");
    QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QString("* Tipo de Equipamiento"));
    // A marker is placed before the title with a space; in DUCA the seal is column 6, after row
    // number, equipment type, number, cargo type, size and entity.
    QCOMPARE(m.headerData(6, Qt::Horizontal).toString(), QString("# Marchamo"));
    QCOMPARE(cabecera.count(), 2);
    m.quitarMarcas();
    QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QString("Tipo de Equipamiento"));
    // A field the mode does not show has no column, and columna reports -1.
    QCOMPARE(m.columna(ModeloContenedores::Campo::Tipo), -1);
}

void TstReglasDocumento::textoTabulado()
{
    ModeloContenedores dua(ModoContenedor::Dua);
    // Tabs and line breaks inside values are replaced so a cell cannot break the tabbed layout.
    dua.establecerFilas({{"CONTENEDOR 20", "MSCU1234565", "SAT", "S1", {}, {}, {}},
                         {"", "TG\tHU", "", "línea\r\nnueva", {}, {}, {}}});
    QCOMPARE(dua.textoTabulado(),
             QString("1\tCONTENEDOR 20\tMSCU1234565\tSAT\tS1\r\n2\t\tTG HU\t\tlínea  nueva"));
    ModeloContenedores duca(ModoContenedor::Duca);
    FilaContenedor f;
    f.tipoEquipamiento = "CN";
    f.numero = "MSCU1234565";
    f.tipoCarga = "1";
    f.tamanio = "40";
    f.entidad = "2";
    f.marchamo = "S1";
    duca.establecerFilas({f});
    // DUCA output follows the model's column order: row number, equipment type, number, cargo
    // type, size, entity and seal.
    QCOMPARE(duca.textoTabulado(), QString("1\tCN\tMSCU1234565\t1\t40\t2\tS1"));
    // A model with no rows produces an empty string, not a header line.
    QCOMPARE(ModeloContenedores(ModoContenedor::Duca).textoTabulado(), QString());
}

void TstReglasDocumento::nodosDeRegimen()
{
    // CampoDeNodo maps a parent and node name of the regime message to an editor field.
    QCOMPARE(CampoDeNodo("DUCA_POLIZA", "RAZON_SOCIAL_IMPOEXPO"), std::optional(CampoRegimen::Importador));
    QCOMPARE(CampoDeNodo("DUCA_EQUIPAMIENTOS", "TAMANNO_EQUIPAMIENTO"),
             std::optional(CampoRegimen::TamanioEquipamiento));
    // The node name and the field name need not match: this node fills the destination place.
    QCOMPARE(CampoDeNodo("DUCA_POLIZA", "LUGAR_DESEMBARQUE"), std::optional(CampoRegimen::LugarDestino));
    // The same node name under another parent is another field of the message.
    QCOMPARE(CampoDeNodo("DUCA_FRACCION", "TOTAL_BULTOS"), std::nullopt);
    // Names that are not mapped at all give nullopt too.
    QCOMPARE(CampoDeNodo("DUCA_DVA", "NOMBRE_PROVEEDOR"), std::nullopt);
}

void TstReglasDocumento::diferenciasDocumento()
{
    // Holds every document field, some with values that count as empty.
    const QVariantMap nuevo{{"id_importador", 3},
                            {"id_tipo", "705"},
                            {"numero", "N1"},
                            {"serie", ""},
                            {"fecha", QDate(2024, 1, 2)},
                            {"id_emisor", "NAVI"},
                            {"bultos", 0},
                            {"marcas", "S/M"},
                            {"embarque", 1},
                            {"destino", 20},
                            {"transportista", "X"},
                            {"fecha_manifiesto", QVariant(QMetaType(QMetaType::QDate))},
                            {"guia", "G"},
                            {"bl_master", 0}};
    QStringList textos;
    // Compared against an empty old map, every non-empty field is reported as added.
    for (const CambioCampo &c : DiferenciasDocumento({}, nuevo)) {
        QCOMPARE(c.accion, QString("AGREGO"));
        textos << c.descripcion;
    }
    // Empty values (no series, no packages, no manifest date, no master) write nothing.
    QCOMPARE(textos,
             (QStringList{"Se agregó Importador", "Se agregó Tipo", "Se agregó Número", "Se agregó Fecha",
                          "Se agregó Emisor", "Se agregó Marcas", "Se agregó Embarque", "Se agregó Destino",
                          "Se agregó Transportista", "Se agregó Guía"}));
    QVariantMap cambiado = nuevo;
    cambiado["bultos"] = 5;
    cambiado["fecha"] = QDate(2024, 1, 3);
    cambiado["guia"] = "";
    cambiado["bl_master"] = 7;
    // Bultos and Bl Master go from zero to a value, so they count as added; Guía goes from text to
    // empty and is reported as modified; the result follows the function's own field order, not
    // the key order of QVariantMap.
    QCOMPARE(DiferenciasDocumento(nuevo, cambiado), (QList<CambioCampo>{{"Se modificó Fecha", "MODIFICO"},
                                                                        {"Se agregó Bultos", "AGREGO"},
                                                                        {"Se modificó Guía", "MODIFICO"},
                                                                        {"Se agregó Bl Master", "AGREGO"}}));
    // Identical maps give no changes at all.
    QVERIFY(DiferenciasDocumento(nuevo, nuevo).isEmpty());
}

// Builds a main around a QCoreApplication; the moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TstReglasDocumento)
#include "tst_reglas_documento.moc"

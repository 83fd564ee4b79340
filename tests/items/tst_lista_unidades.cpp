/*
 * Drives the aircraft, machinery and vessel unit lists against scratch copies of the final tables,
 * either through the modal window opened by name or through ListaUnidades directly. Each test
 * makes its table with crearTabla, which records the name so cleanup drops it, seeds rows with
 * ejecutar and reads the stored result back with filas, joined by '|' and sorted by line and
 * order. For window tests, alAbrir must be called before AbrirVentanaItem, because the action it
 * queues only runs once the window is the active modal widget. m_guion supplies the answers to
 * questions and records every message shown, and init clears both it and the database before each
 * test.
 */
#include "app/datos.h"
#include "app/sesion.h"
#include "catalog/ui/ventanas_item.h"
#include "items/ui/comandos_items.h"
#include "items/ui/frm_lista_unidades.h"
#include "items/ui/grilla_item.h"
#include "items/unidades_item.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace nbx;

// The unit lists of aircraft, machinery and vessels of one invoice line over the scratch table
// of the invoice editor: what is stored and what is left out, the marks of the regime and
// class, the limits, the CSV load and a save that fails.
class TstListaUnidades : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void abrirYGuardarPorElRegistro();
    void filaSinMarcaOTipoSeListaYNoSeGuarda();
    void limites_data();
    void limites();
    void marcasDelRegimenYClase();
    void cargaCsv();
    void falloAlGuardarDejaLasFilasYLaVentanaAbierta();
    void falloEnTablaTemporalDevuelveLasFilas();

private:
    QString crearTabla(const QString &final, bool temporal = true);
    void ejecutar(const QString &sql);
    void cargarCatalogos();
    ContextoItem contexto(const QString &tabla, qint64 linea) const;
    QStringList filas(const QString &tabla, const QString &columnas);
    void alAbrir(std::function<void(TfrmListaUnidades *)> accion);

    // Test database helper that gives the documents, catalogue and temporary databases and runs
    // administrator work.
    prueba::BaseDatosPrueba m_bd;
    // Scripted answers for the questions the code asks, plus a record of each request. Answers are
    // queued with responder before the call that asks.
    prueba::PromptsGuion m_guion;
    // Qualified names of every scratch table that crearTabla made in the current test. cleanup
    // drops each one and then empties the list.
    QStringList m_tablas;
    // Holds the CSV files written by cargaCsv. The directory lasts for the whole run, so a file
    // can be rewritten in place.
    QTemporaryDir m_dir;
};

void TstListaUnidades::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
    // Registered once for the whole run, not in init.
    RegistrarComandosItems();
}

void TstListaUnidades::init()
{
    // Runs before each test so that rows, answers and recorded requests from one test never reach
    // the next.
    m_bd.limpiar();
    m_guion.limpiar();
}

void TstListaUnidades::ejecutar(const QString &sql)
{
    QSqlQuery q(m_bd.documentos());
    // The failing statement is added to the error text so the report shows which SQL failed.
    QVERIFY2(q.exec(sql), qPrintable(TextoError(q) + QStringLiteral(" in ") + sql));
}

void TstListaUnidades::cargarCatalogos()
{
    QString error;
    QVERIFY2(m_bd.cargarArchivo(m_bd.baseCatalogos(),
                                QStringLiteral(NBX_SOURCE_DIR "/sql/demo/catalogos.sql"), &error),
             qPrintable(error));
}

void TstListaUnidades::cleanup()
{
    // Both drops are tried for each table, because a table may be a temporary one on the documents
    // connection or a real one made by crearTablaPrograma. DROP TABLE IF EXISTS makes the first
    // drop harmless when the table is not there.
    for (const QString &t : std::as_const(m_tablas)) {
        Ejecutar(m_bd.documentos(), QStringLiteral("DROP TABLE IF EXISTS ") + CitarNombreCalificado(t), {},
                 false);
        m_bd.borrarTabla(t);
    }
    m_tablas.clear();
}

QString TstListaUnidades::crearTabla(const QString &final, bool temporal)
{
    // The name is the temporary database plus "t_" plus the final table, so "facturas_aeronaves"
    // gives "<temp>.t_facturas_aeronaves".
    const QString t = m_bd.baseTemporal() + QStringLiteral(".t_") + final;
    // A real table (for a trigger) is the administrator's to make.
    QString error;
    QSqlQuery q(m_bd.documentos());
    // A temporary table copies the unqualified final table as the connection resolves it. A real
    // one copies the table in the documents database. Either failure ends the whole run through
    // qFatal, since no test can go on without its table.
    if (temporal
            ? !q.exec(QStringLiteral("CREATE TEMPORARY TABLE ") + CitarNombreCalificado(t) +
                      QStringLiteral(" LIKE ") + CitarIdentificador(final))
            : !m_bd.crearTablaPrograma(
                  t, QStringLiteral("LIKE ") + CitarNombreCalificado(m_bd.baseDocumentos() + u'.' + final),
                  &error))
        qFatal("%s", qPrintable(temporal ? TextoError(q) : error));
    // Recorded before returning, so cleanup drops the table even when the test fails later.
    m_tablas << t;
    return t;
}

// Invoice "F-1" and heading "84295100" are fixed. linea decides which id_linea rows the window
// loads and saves.
ContextoItem TstListaUnidades::contexto(const QString &tabla, qint64 linea) const
{
    ContextoItem c;
    c.db = m_bd.documentos();
    c.tabla = tabla;
    c.idLinea = linea;
    c.numeroFactura = QStringLiteral("F-1");
    c.partida = QStringLiteral("84295100");
    return c;
}

QStringList TstListaUnidades::filas(const QString &tabla, const QString &columnas)
{
    QStringList r;
    QSqlQuery q(m_bd.documentos());
    // CONCAT_WS joins the columns with '|'. Sorting by id_linea and then orden keeps the expected
    // lists in a fixed order.
    if (!q.exec(QStringLiteral("SELECT CONCAT_WS('|', ") + columnas + QStringLiteral(") FROM ") +
                CitarNombreCalificado(tabla) + QStringLiteral(" ORDER BY id_linea, orden")))
        qFatal("%s", qPrintable(TextoError(q)));
    while (q.next())
        r << q.value(0).toString();
    return r;
}

void TstListaUnidades::alAbrir(std::function<void(TfrmListaUnidades *)> accion)
{
    // A zero-delay timer runs the action from the event loop once the window opened next is
    // showing. If the active modal widget is not a TfrmListaUnidades, nothing happens, which is
    // why tests check a flag such as visto afterwards.
    QTimer::singleShot(0, this, [accion] {
        if (auto *d = qobject_cast<TfrmListaUnidades *>(QApplication::activeModalWidget()))
            accion(d);
    });
}

void TstListaUnidades::abrirYGuardarPorElRegistro()
{
    const QString t = crearTabla(QStringLiteral("facturas_aeronaves"));
    ejecutar(QStringLiteral("INSERT INTO ") + CitarNombreCalificado(t) +
             QStringLiteral(" (id_factura, id_linea, orden, CODIGO_MARCA, TIPO, SERIE) VALUES "
                            "(0, 2, 2, 'PIPER', 'AVIONETA', 'S2'), (0, 2, 1, 'CESSNA', 'AVIÓN', 'S1'), "
                            "(0, 3, 1, 'BELL', 'HELICÓPTERO', 'OTRA')"));
    bool visto = false;
    alAbrir([&visto](TfrmListaUnidades *v) {
        visto = true;
        QCOMPARE(v->objectName(), QStringLiteral("TfrmListaAeros"));
        QCOMPARE(v->windowTitle(), QStringLiteral("Listado Aereos"));
        ModeloUnidades &m = v->Lista().modelo();
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.valor(0, 7 + 4), QStringLiteral("S1"));
        // Column 0 shows the row number, not stored data. Because of it, valor addresses model
        // column c - 1 for view column c.
        QCOMPARE(m.index(1, 0).data().toString(), QStringLiteral("2"));
        // A year and a flight-hours figure typed; an engine count left empty is stored as 0.
        QVERIFY(m.setData(m.index(1, 4), QStringLiteral("2019")));
        QVERIFY(m.setData(m.index(1, 13), QStringLiteral("1500")));
        // A text in the numeric flight-hours column is refused and the earlier 1500 stays, as the
        // next check shows.
        QVERIFY(!m.setData(m.index(1, 13), QStringLiteral("abc")));
        QCOMPARE(m.valor(1, 12), QStringLiteral("1500"));
        v->findChild<QAction *>("BotonGuardar")->trigger();
    });
    // The optional result is engaged and true when the window saved.
    const std::optional<bool> r = AbrirVentanaItem(QLatin1String(ventana_item::Aeronaves), contexto(t, 2));
    QVERIFY(visto);
    QVERIFY(r && *r);
    QCOMPARE(
        filas(t, "id_factura, id_linea, orden, CODIGO_MARCA, ANIO_PRODUCCION, NUMERO_MOTORES, HORAS_VUELO"),
        (QStringList{"0|2|1|CESSNA|0|0|0", "0|2|2|PIPER|2019|0|1500", "0|3|1|BELL|0|0|0"}));

    // A line without rows starts with one empty row; closing stores nothing.
    alAbrir([](TfrmListaUnidades *v) {
        QCOMPARE(v->Lista().modelo().rowCount(), 1);
        QVERIFY(v->Lista().modelo().filaVacia(0));
        v->findChild<QAction *>("BotonCerrar")->trigger();
    });
    const std::optional<bool> cerrada =
        AbrirVentanaItem(QLatin1String(ventana_item::Aeronaves), contexto(t, 9));
    // Closing without saving gives an engaged false, and the table still holds its three rows.
    QVERIFY(cerrada && !*cerrada);
    QCOMPARE(filas(t, "id_linea").size(), 3);
}

void TstListaUnidades::filaSinMarcaOTipoSeListaYNoSeGuarda()
{
    const QString t = crearTabla(QStringLiteral("facturas_maquinaria"));
    ejecutar(
        QStringLiteral("INSERT INTO ") + CitarNombreCalificado(t) +
        QStringLiteral(" (id_linea, orden, CODIGO_MARCA, TIPO) VALUES (1, 1, 'CASE', 'TRACTOR AGRÍCOLA')"));
    ListaUnidades l(TipoUnidad::Maquinaria, m_bd.documentos(), t, 1);
    QVERIFY(l.abrir());
    ModeloUnidades &m = l.modelo();
    // In turn: a row with no type, a row with no brand, a fully empty row and a complete row with
    // 12 hours of use in the seventh cell.
    m.agregarFila({"CATERPILLAR", "", "2020", "SER-1"});
    m.agregarFila({"", "EXCAVADORA"});
    m.agregarFila();
    m.agregarFila({"KOMATSU", "EXCAVADORA", "", "", "", "", "12"});

    // The user stops at the list: nothing is written.
    m_guion.responder(false);
    QCOMPARE(l.guardar().desenlace, Desenlace::Cancelado);
    QCOMPARE(m_guion.ultimo().tipo, QStringLiteral("mensajes"));
    QCOMPARE(m_guion.ultimo().titulo, QStringLiteral("Listado de Maquinarias"));
    // Only the two half-filled rows are named, which shows the fully empty row 4 is skipped
    // without a message.
    QCOMPARE(m_guion.ultimo().texto, QStringLiteral("Fila 2: no tiene marca y tipo, no se guardará.\n"
                                                    "Fila 3: no tiene marca y tipo, no se guardará."));
    QCOMPARE(filas(t, "orden, CODIGO_MARCA"), QStringList{"1|CASE"});

    // Going on stores the complete rows. KOMATSU keeps its grid position 5 as orden, and its empty
    // model is stored as 0.
    m_guion.responder(true);
    QVERIFY(l.guardar());
    QCOMPARE(filas(t, "orden, CODIGO_MARCA, TIPO, MODELO, HORAS_USO"),
             (QStringList{"1|CASE|TRACTOR AGRÍCOLA|0|0", "5|KOMATSU|EXCAVADORA|0|12"}));
}

// Each row gives a unit type, a view column, the typed value and the digit count in the expected
// message. An empty count means no message at all, as for "9999" in the 4-digit aircraft year.
void TstListaUnidades::limites_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("columna");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("digitos");

    QTest::newRow("aircraft year") << int(TipoUnidad::Aeronaves) << 4 << "10000"
                                   << "4";
    QTest::newRow("aircraft engines") << int(TipoUnidad::Aeronaves) << 5 << "10"
                                      << "1";
    QTest::newRow("aircraft hours") << int(TipoUnidad::Aeronaves) << 13 << "10000000000"
                                    << "10";
    QTest::newRow("aircraft seats") << int(TipoUnidad::Aeronaves) << 14 << "1000"
                                    << "3";
    QTest::newRow("machinery hours of use") << int(TipoUnidad::Maquinaria) << 7 << "1000000"
                                            << "6";
    QTest::newRow("machinery model") << int(TipoUnidad::Maquinaria) << 3 << "10000"
                                     << "4";
    // Even with a decimal part, 999.5 is reported against a 3-digit limit.
    QTest::newRow("vessel length") << int(TipoUnidad::Embarcaciones) << 11 << "999.5"
                                   << "3";
    QTest::newRow("at the limit") << int(TipoUnidad::Aeronaves) << 4 << "9999"
                                  << "";
}

void TstListaUnidades::limites()
{
    QFETCH(int, tipo);
    QFETCH(int, columna);
    QFETCH(QString, valor);
    QFETCH(QString, digitos);
    // Each type gets a copy of its own final table, as given by DefinicionUnidad.
    const QString t = crearTabla(DefinicionUnidad(TipoUnidad(tipo)).tablaFinal);
    ListaUnidades l(TipoUnidad(tipo), m_bd.documentos(), t, 1);
    QVERIFY(l.abrir());
    // setData accepts the value even over the limit. The only effect is the message.
    QVERIFY(l.modelo().setData(l.modelo().index(0, columna), valor));
    // The value is kept either way.
    QCOMPARE(l.modelo().valor(0, columna - 1), valor);
    if (digitos.isEmpty()) {
        QVERIFY(m_guion.vacio());
        return;
    }
    QCOMPARE(m_guion.pedidos().size(), 1);
    QCOMPARE(m_guion.ultimo().titulo, QStringLiteral("Listado"));
    QCOMPARE(m_guion.ultimo().texto, QStringLiteral("El valor del Campo es mayor a lo establecido (") +
                                         digitos + QStringLiteral(" Digitos)"));
}

void TstListaUnidades::marcasDelRegimenYClase()
{
    cargarCatalogos();
    const QString t = crearTabla(QStringLiteral("facturas_maquinaria"));
    // Regime and class are global session values. The test clears them again below so later
    // windows see none.
    Sistema().RegimenElegido = QStringLiteral("IM4-00");
    Sistema().ClaseElegida = QStringLiteral("1");
    // Node 200 makes HORAS_USO optional for machinery, which shows as an unmarked caption. Node
    // 201 belongs to the aircraft node and so leaves the machinery captions alone.
    QVERIFY(
        m_bd.ejecutarScript(m_bd.baseCatalogos(),
                            "INSERT INTO cat_duca_xml_nodo (id, nodo_padre, nombre_nodo) VALUES "
                            "(200, 'DUCA_MAQUINARIA', 'HORAS_USO'), (201, 'DUCA_AERONAVES', 'LINEA');"
                            "INSERT INTO duca_configuracion_xml (id_nodo_xml, id_regimen, id_clase, tipo) "
                            "VALUES (200, 'IM4-00', '1', 'OPCIONAL'), (201, 'IM4-00', '1', 'MANDATORIA');"));
    TfrmListaMaq v(contexto(t, 1));
    QVERIFY(v.Iniciar());
    ModeloUnidades &m = v.Lista().modelo();
    QStringList titulos;
    // Starts at column 1 to skip the row-number column.
    for (int c = 1; c < m.columnCount(); ++c)
        titulos << m.headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titulos, (QStringList{"* CODIGO MARCA", "* TIPO", "* MODELO", "# SERIE", "PIN", "Linea",
                                   "HORAS USO", "Traccion", "Combustible", "Color", "Numero Motor"}));
    QCOMPARE(v.Estado()->currentMessage(),
             QStringLiteral(
                 "Regimen y clase consultados: IM4-00-1.  * Campos Obligatorios.  # Campos Condicionales."));
    QVERIFY(m_guion.vacio());

    // A regime and class without configuration: plain captions and one message, even when the
    // marks are asked for again.
    QVERIFY(v.Lista().marcar(QStringLiteral("EX1-00"), QStringLiteral("1")));
    // Asked a second time on purpose. The request count below shows the missing-configuration
    // message appears only once.
    QVERIFY(v.Lista().marcar(QStringLiteral("EX1-00"), QStringLiteral("1")));
    QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Codigo Marca"));
    QCOMPARE(m_guion.pedidos().size(), 1);
    QCOMPARE(m_guion.ultimo().texto,
             QStringLiteral("No se encontro configuracion para el regimen y clase seleccionados"));
    // No regime and class chosen: nothing asked, plain captions.
    m_guion.limpiar();
    // With nothing chosen, the vessel window asks no question and keeps plain captions.
    Sistema().RegimenElegido.clear();
    Sistema().ClaseElegida.clear();
    TfrmListaEmbarcaciones sin(contexto(crearTabla(QStringLiteral("facturas_embarcaciones")), 1));
    QVERIFY(sin.Iniciar());
    QVERIFY(m_guion.vacio());
    QCOMPARE(sin.Lista().modelo().headerData(4, Qt::Horizontal).toString(),
             QStringLiteral("Año de Produccion"));
}

void TstListaUnidades::cargaCsv()
{
    cargarCatalogos();
    const QString t = crearTabla(QStringLiteral("facturas_maquinaria"));
    const QString ruta = m_dir.filePath(QStringLiteral("maquinas.csv"));
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The lines are: a header, a full row whose serie is quoted because it contains a comma, a row
    // with "dos mil" where a number goes, and a row with only two fields. The full row carries a
    // byte that the expected row shows as "DIÉSEL".
    f.write("Marca,Tipo,Modelo,Serie,PIN,Linea,Horas,Traccion,Combustible,Color,Motor\r\n"
            "CATERPILLAR,EXCAVADORA,2021,\"S,1\",P1,320,1200,ORUGAS,DI\xC9SEL,AMARILLO,M1\r\n"
            "JCB,RETROEXCAVADORA,dos mil,S2\r\n"
            "VOLVO,CARGADORA\r\n");
    f.close();
    ListaUnidades l(TipoUnidad::Maquinaria, m_bd.documentos(), t, 4);
    QVERIFY(l.abrir());
    // The import replaces the list's starting empty row. The failed JCB line is left out, which
    // gives two rows.
    QVERIFY(l.importarCsv(ruta, QStringLiteral("IM4-00"), QStringLiteral("1")));
    QCOMPARE(l.modelo().rowCount(), 2);
    QCOMPARE(l.modelo().fila(0), (QStringList{"CATERPILLAR", "EXCAVADORA", "2021", "S,1", "P1", "320", "1200",
                                              "ORUGAS", "DIÉSEL", "AMARILLO", "M1"}));
    QCOMPARE(l.modelo().valor(1, 0), QStringLiteral("VOLVO"));
    // Fields missing from a short line stay empty strings.
    QCOMPARE(l.modelo().valor(1, 10), QString());
    // The line with a text where a number goes is reported as a failed line.
    QVERIFY(m_guion.huboMensaje(QStringLiteral("Error"), QStringLiteral("Carga Maquinaria")));
    QVERIFY(m_guion.huboMensaje(
        QStringLiteral("Error"),
        QStringLiteral("Error al cargar archivo, los tipos no coiciden o el archivo es incorrecto")));
    QVERIFY(m_guion.huboMensaje(QStringLiteral("Error"), QStringLiteral("dos mil")));
    // Marked again afterwards.
    QCOMPARE(l.modelo().headerData(1, Qt::Horizontal).toString(), QStringLiteral("* CODIGO MARCA"));

    // A file of the header alone changes nothing.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Marca,Tipo\r\n");
    f.close();
    m_guion.limpiar();
    // A header-only file, with no regime or class, leaves the two rows and shows nothing.
    QVERIFY(l.importarCsv(ruta, {}, {}));
    QCOMPARE(l.modelo().rowCount(), 2);
    QVERIFY(m_guion.vacio());
}

void TstListaUnidades::falloAlGuardarDejaLasFilasYLaVentanaAbierta()
{
    // A real table, because the trigger below cannot be put on a temporary one. The trigger fails
    // any insert with orden 2, which is the second grid row.
    const QString t = crearTabla(QStringLiteral("facturas_embarcaciones"), false);
    ejecutar(QStringLiteral("INSERT INTO ") + CitarNombreCalificado(t) +
             QStringLiteral(" (id_linea, orden, CODIGO_MARCA, TIPO) VALUES (1, 1, 'YAMAHA', 'LANCHA')"));
    QString error;
    QVERIFY2(m_bd.ejecutarAdministrador(
                 m_bd.baseTemporal(),
                 QStringLiteral("CREATE TRIGGER ") + m_bd.baseTemporal() +
                     QStringLiteral(".tr_emb BEFORE INSERT ON ") + CitarNombreCalificado(t) +
                     QStringLiteral(" FOR EACH ROW BEGIN IF NEW.orden = 2 THEN SIGNAL SQLSTATE '45000' SET "
                                    "MESSAGE_TEXT = 'disco lleno'; END IF; END"),
                 &error),
             qPrintable(error));
    TfrmListaEmbarcaciones v(contexto(t, 1));
    QVERIFY(v.Iniciar());
    v.Lista().modelo().agregarFila({"BAYLINER", "VELERO", "X"});
    v.BotonGuardarClick();
    // The dialog result stays Rejected, so the window did not accept.
    QCOMPARE(v.result(), int(QDialog::Rejected));
    QVERIFY(m_guion.huboMensaje(QStringLiteral("Error"), QStringLiteral("disco lleno")));
    // The original YAMAHA row is still the only stored row, so the failed save did not leave a
    // partial write.
    QCOMPARE(filas(t, "orden, CODIGO_MARCA"), QStringList{"1|YAMAHA"});
    QCOMPARE(v.Lista().modelo().rowCount(), 2);
    QCOMPARE(v.Lista().modelo().valor(1, 0), QStringLiteral("BAYLINER"));
}

void TstListaUnidades::falloEnTablaTemporalDevuelveLasFilas()
{
    // A temporary scratch table, as the invoice editor makes it: rows written again under the old
    // keys before a later statement fails must not take the old rows with them.
    const QString t = crearTabla(QStringLiteral("facturas_maquinaria"));
    ejecutar(QStringLiteral("INSERT INTO ") + CitarNombreCalificado(t) +
             QStringLiteral(" (id_linea, orden, CODIGO_MARCA, TIPO) VALUES (1, 1, 'CASE', 'TRACTOR'), "
                            "(1, 2, 'JCB', 'CARGADORA')"));
    ListaUnidades l(TipoUnidad::Maquinaria, m_bd.documentos(), t, 1);
    QVERIFY(l.abrir());
    QList<QStringList> grilla;
    // 450 rows. The last one gets a 60-character serie in its fourth cell, too long for the
    // column, so a late part of the save fails.
    for (int i = 1; i <= 450; ++i)
        grilla << QStringList{QStringLiteral("MARCA %1").arg(i), QStringLiteral("TIPO")};
    grilla.last() << QString() << QString(60, u'S');
    l.modelo().establecerFilas(grilla);
    QCOMPARE(l.guardar().desenlace, Desenlace::Fallo);
    // Both old rows come back intact after the failure.
    QCOMPARE(filas(t, "orden, CODIGO_MARCA"), (QStringList{"1|CASE", "2|JCB"}));
}

QTEST_MAIN(TstListaUnidades)
#include "tst_lista_unidades.moc"

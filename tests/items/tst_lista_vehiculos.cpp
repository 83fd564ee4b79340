#include "app/datos.h"
#include "app/sesion.h"
#include "catalog/ui/ventanas_item.h"
#include "items/lista_vehiculos.h"
#include "items/ui/comandos_items.h"
#include "items/ui/frm_lista.h"
#include "items/vehiculos.h"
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

namespace {
// A grid row from its cells by column.
QStringList fila(std::initializer_list<std::pair<int, QString>> celdas)
{
    // Starts with ColumnasVehiculo empty cells. The column numbers are view columns that count the
    // row-number column, so each value goes to cell c - 1, which puts ColVin at index ColVin - 1.
    QStringList f(ColumnasVehiculo);
    for (const auto &[c, v] : celdas)
        f[c - 1] = v;
    return f;
}
} // namespace

// The vehicle list of one invoice line: the typing rules, the checks before a save, the save
// over the invoice editor's scratch table, the load from a supplier's file through an import
// format, the marks of the regime and class and the export of the grid.
class TstListaVehiculos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void reglasAlEscribir();
    void revision_data();
    void revision();
    void guardarPorElRegistro();
    void comprobacionesAntesDeGuardar();
    void falloAlGuardarNoTocaLasFilas();
    void falloEnTablaTemporalDevuelveLasFilas();
    void archivoCargadoEditadoYGuardado();
    void archivoDeOtrasFacturas();
    void archivoDePosicionesFijas();
    void importacionRechazada_data();
    void importacionRechazada();
    void importacionDetenida();
    void marcasDelRegimenYClase();
    void exportar();
    void sinUsuario();

private:
    QString crearTabla(bool temporal = true);
    void ejecutar(const QString &sql);
    void cargar(const QString &archivo, const QString &base);
    QString escribir(const QString &nombre, const QByteArray &contenido);
    QStringList guardadas(const QString &columnas);
    void formatoFijo();
    std::unique_ptr<ListaVehiculos> lista(const QString &factura = QStringLiteral("F-1"),
                                          const QString &partida = QStringLiteral("87032390"));

    // Test database helper for the documents, catalogue and temporary databases and for
    // administrator work.
    prueba::BaseDatosPrueba m_bd;
    // Scripted answers and the record of every dialog, message and question shown.
    prueba::PromptsGuion m_guion;
    // The one scratch table, "<temp>.veh_prueba", replaced whenever crearTabla runs.
    QString m_tabla;
    // Holds the import and export files written by the tests for the whole run.
    QTemporaryDir m_dir;
};

void TstListaVehiculos::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
    RegistrarComandosItems();
}

void TstListaVehiculos::init()
{
    m_bd.limpiar();
    m_guion.limpiar();
    // The catalogues are loaded again because limpiar clears the database before each test. The
    // brand and type names shown in the grid come from them.
    cargar(QStringLiteral("catalogos.sql"), m_bd.baseCatalogos());
    crearTabla();
}

void TstListaVehiculos::cleanup()
{
    // Both drops are tried, because m_tabla may be temporary on the documents connection or a real
    // table made by crearTablaPrograma.
    Ejecutar(m_bd.documentos(), QStringLiteral("DROP TABLE IF EXISTS ") + CitarNombreCalificado(m_tabla), {},
             false);
    m_bd.borrarTabla(m_tabla);
}

QString TstListaVehiculos::crearTabla(bool temporal)
{
    // Both kinds of table share one name, so the one made by init is dropped before a real one is
    // made.
    if (!m_tabla.isEmpty())
        cleanup();
    m_tabla = m_bd.baseTemporal() + QStringLiteral(".veh_prueba");
    if (temporal) {
        // The source table is unqualified, so it is resolved in the connection's default database.
        ejecutar(QStringLiteral("CREATE TEMPORARY TABLE ") + CitarNombreCalificado(m_tabla) +
                 QStringLiteral(" LIKE facturas_vehiculos"));
    } else {
        // A real table for a trigger: the administrator makes it.
        QString error;
        if (!m_bd.crearTablaPrograma(m_tabla,
                                     QStringLiteral("LIKE ") +
                                         CitarNombreCalificado(m_bd.baseDocumentos() + ".facturas_vehiculos"),
                                     &error))
            qFatal("%s", qPrintable(error));
    }
    return m_tabla;
}

void TstListaVehiculos::ejecutar(const QString &sql)
{
    QSqlQuery q(m_bd.documentos());
    QVERIFY2(q.exec(sql), qPrintable(TextoError(q) + QStringLiteral(" in ") + sql));
}

void TstListaVehiculos::cargar(const QString &archivo, const QString &base)
{
    QString error;
    QVERIFY2(m_bd.cargarArchivo(base, QStringLiteral(NBX_SOURCE_DIR "/sql/demo/") + archivo, &error),
             qPrintable(error));
}

QString TstListaVehiculos::escribir(const QString &nombre, const QByteArray &contenido)
{
    const QString ruta = m_dir.filePath(nombre);
    QFile f(ruta);
    // The file closes when f leaves scope, which flushes it before the path is handed to an
    // import.
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(ruta));
    f.write(contenido);
    return ruta;
}

QStringList TstListaVehiculos::guardadas(const QString &columnas)
{
    QStringList r;
    QSqlQuery q(m_bd.documentos());
    if (!q.exec(QStringLiteral("SELECT CONCAT_WS('|', ") + columnas + QStringLiteral(") FROM ") +
                CitarNombreCalificado(m_tabla) + QStringLiteral(" ORDER BY id_linea, orden")))
        qFatal("%s", qPrintable(TextoError(q)));
    while (q.next())
        r << q.value(0).toString();
    return r;
}

std::unique_ptr<ListaVehiculos> TstListaVehiculos::lista(const QString &factura, const QString &partida)
{
    auto l = std::make_unique<ListaVehiculos>(m_bd.documentos(), m_tabla, 1, factura, partida);
    const Resultado r = l->abrir();
    if (!r)
        qFatal("%s", qPrintable(r.mensaje));
    return l;
}

void TstListaVehiculos::reglasAlEscribir()
{
    // Turns on the VIN length check with a required length of 17.
    ejecutar(QStringLiteral("INSERT INTO configuracion (seccion, clave, valor) VALUES "
                            "('OpcionesV', 'vinActivoTamano', '1'), ('OpcionesV', 'vinTamano', '17')"));
    ejecutar(QStringLiteral("INSERT INTO ") + CitarNombreCalificado(m_tabla) +
             QStringLiteral(" (id_linea, orden, vin, chasis, fob, color) VALUES "
                            "(1, 1, 'VIN00000000000001', 'CH1', 12500.5, 'ROJO')"));
    auto l = lista();
    ModeloVehiculos &m = l->modelo();
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The stored FOB 12500.5 is shown with two decimals.
    QCOMPARE(m.index(0, ColFob).data().toString(), QStringLiteral("12500.50"));

    // A VIN of 16 characters with the 17-character setting is refused, with the reason.
    m.agregarFila();
    // 16 characters against the configured 17 are refused, and the cell stays empty.
    QVERIFY(!m.setData(m.index(1, ColVin), QStringLiteral("VIN0000000000002")));
    QCOMPARE(m_guion.ultimo().texto,
             QStringLiteral("La cantidad de caracteres : 16, no es la misma que tiene "
                            "configurada: 17."));
    QCOMPARE(m.valor(1, ColVin - 1), QString());
    // The VIN accepted on a new row: copied to the empty chassis, and the row above lends its
    // values from FOB on to the empty cells.
    QVERIFY(m.setData(m.index(1, ColVin), QStringLiteral(" VIN00000000000002 ")));
    QCOMPARE(m.valor(1, ColVin - 1), QStringLiteral("VIN00000000000002"));
    QCOMPARE(m.valor(1, ColChasis - 1), QStringLiteral("VIN00000000000002"));
    QCOMPARE(m.valor(1, ColFob - 1), QStringLiteral("12500.5"));
    QCOMPARE(m.valor(1, ColColor - 1), QString());
    // A loaded row does not borrow from above, and a filled chassis stays.
    QVERIFY(m.setData(m.index(0, ColVin), QStringLiteral("VIN00000000000009")));
    QCOMPARE(m.valor(0, ColChasis - 1), QStringLiteral("CH1"));

    // Tonnage above 999.99 becomes 0.00 with the message; a text is refused.
    m_guion.limpiar();
    // 1000 is accepted but replaced by 0.00 with a message. 999.99 is the largest value kept, and
    // a text is refused, leaving the previous value.
    QVERIFY(m.setData(m.index(1, ColTonelaje), QStringLiteral("1000")));
    QCOMPARE(m.index(1, ColTonelaje).data().toString(), QStringLiteral("0.00"));
    QCOMPARE(m_guion.ultimo().texto, QStringLiteral(" El Valor del Tonelaje no es correcto"));
    QVERIFY(m.setData(m.index(1, ColTonelaje), QStringLiteral("999.99")));
    QVERIFY(!m.setData(m.index(1, ColTonelaje), QStringLiteral("abc")));
    QCOMPARE(m.valor(1, ColTonelaje - 1), QStringLiteral("999.99"));
    // Doors must be a whole number.
    QVERIFY(!m.setData(m.index(1, ColPuertas), QStringLiteral("4.5")));
    // Dates typed as shown, stored as dates.
    QVERIFY(m.setData(m.index(1, ColFechaFabricacion), QStringLiteral("05/03/2023")));
    QCOMPARE(m.valor(1, ColFechaFabricacion - 1), QStringLiteral("2023-03-05"));
    QCOMPARE(m.index(1, ColFechaFabricacion).data().toString(), QStringLiteral("05/03/2023"));
    QVERIFY(!m.setData(m.index(1, ColFechaFabricacion), QStringLiteral("31/02/2023")));
    QCOMPARE(m.index(1, 0).data().toString(), QStringLiteral("2"));
    // The row-number column cannot be edited.
    QVERIFY(!m.setData(m.index(1, 0), QStringLiteral("7")));
}

void TstListaVehiculos::revision_data()
{
    // Each row gives the grid rows, the configured VIN length and the expected messages, in order.
    // A length of 0 is used in the rows that expect no length message.
    QTest::addColumn<QList<QStringList>>("filas");
    QTest::addColumn<int>("largoVin");
    QTest::addColumn<QStringList>("mensajes");

    // Rows 1, 3 and 4 share a VIN when case is ignored, and row 4's chassis "c1" matches "C1". The
    // result is one message at row 1 that names both.
    QTest::newRow("same VIN in two letter cases, reported once at the first row")
        << QList<QStringList>{fila({{ColVin, "abc123"}, {ColChasis, "C1"}}),
                              fila({{ColVin, "X"}, {ColChasis, "C2"}}),
                              fila({{ColVin, "ABC123"}, {ColChasis, "C3"}}),
                              fila({{ColVin, "Abc123"}, {ColChasis, "c1"}})}
        << 0
        << QStringList{"Línea #1: el VIN abc123 se encuentra duplicado, el Chasis C1 se encuentra duplicado"};
    // The second row has no chassis and the third has no VIN, so neither counts. Their repeated
    // "A" and "C" and the bad CC are not reported.
    QTest::newRow("rows that do not count are not checked")
        << QList<QStringList>{fila({{ColVin, "A"}, {ColChasis, "C"}}), fila({{ColVin, "A"}, {ColCc, "x"}}),
                              fila({{ColChasis, "C"}})}
        << 0 << QStringList{};
    // A space inside "1 600" makes CC fail here, even though typing "1 998" in the grid is
    // accepted and stored as 1998.
    QTest::newRow("CC and cylinders must be numbers")
        << QList<QStringList>{fila({{ColVin, "A"}, {ColChasis, "C"}, {ColCc, "1 600"}, {ColCilindros, "4"}}),
                              fila({{ColVin, "B"}, {ColChasis, "D"}, {ColCc, "1600"}, {ColCilindros, "V6"}})}
        << 0
        << QStringList{
               "Línea #1: El valor de CC no es correcto, debe ser numerico sin caracteres, por favor revise",
               "Línea #2: El valor de Cilindros no es correcto, debe ser numerico sin caracteres, por favor "
               "revise"};
    // Only the 16-character VIN is reported. The 17-character one passes.
    QTest::newRow("VIN length")
        << QList<QStringList>{fila({{ColVin, "1234567890123456"}, {ColChasis, "C"}}),
                              fila({{ColVin, "12345678901234567"}, {ColChasis, "D"}})}
        << 17
        << QStringList{"Línea #1: La cantidad de caracteres : 16, no es la misma que tiene configurada: 17."};
}

void TstListaVehiculos::revision()
{
    QFETCH(QList<QStringList>, filas);
    QFETCH(int, largoVin);
    QFETCH(QStringList, mensajes);
    // The messages are compared as one ordered list.
    QCOMPARE(RevisionVehiculos(filas, ReglaVin{largoVin}), mensajes);
}

void TstListaVehiculos::guardarPorElRegistro()
{
    ejecutar(QStringLiteral("INSERT INTO ") + CitarNombreCalificado(m_tabla) +
             QStringLiteral(" (id_factura, id_linea, orden, vin, chasis, id_marca, id_tipo) VALUES "
                            "(0, 1, 1, 'V1', 'C1', 'TOY', 'PKP'), (0, 2, 1, 'OTRA', 'LINEA', '', '')"));
    bool visto = false;
    QTimer::singleShot(0, this, [&visto] {
        auto *v = qobject_cast<TfrmLista *>(QApplication::activeModalWidget());
        QVERIFY(v);
        visto = true;
        ModeloVehiculos &m = v->Lista().modelo();
        QCOMPARE(m.rowCount(), 1);
        // Stored codes are shown as their catalogue names.
        QCOMPARE(m.valor(0, ColMarcaVehiculo - 1), QStringLiteral("TOYOTA"));
        QCOMPARE(m.valor(0, ColTipo - 1), QStringLiteral("PICK-UP"));
        m.agregarFila();
        QVERIFY(m.setData(m.index(1, ColVin), QStringLiteral("V2")));
        QVERIFY(m.setData(m.index(1, ColCc), QStringLiteral("1 998")));
        // The brand name typed is stored as its code, HON.
        QVERIFY(m.setData(m.index(1, ColMarcaVehiculo), QStringLiteral("HONDA")));
        QVERIFY(m.setData(m.index(1, ColPuertas), QStringLiteral("4")));
        QVERIFY(m.setData(m.index(1, ColCombustible), QStringLiteral("GASOLINA")));
        QVERIFY(m.setData(m.index(1, ColCantidadElectrica), QStringLiteral("-2.5")));
        // A negative amount is shown in parentheses with two decimals and stored as -2.5000.
        QCOMPARE(m.index(1, ColCantidadElectrica).data().toString(), QStringLiteral("(2.50)"));
        // A row whose chassis was cleared does not count and is not stored.
        m.agregarFila();
        QVERIFY(m.setData(m.index(2, ColVin), QStringLiteral("V3")));
        QVERIFY(m.setData(m.index(2, ColChasis), QString()));
        // Row 2 gets its chassis copied from the VIN and its type PKP lent from the row above. The
        // row with the cleared chassis is not stored.
        v->findChild<QAction *>("BotonGuardar")->trigger();
    });
    // No heading is set in this context.
    ContextoItem c;
    c.db = m_bd.documentos();
    c.tabla = m_tabla;
    c.idLinea = 1;
    c.numeroFactura = QStringLiteral("F-1");
    const std::optional<bool> r = AbrirVentanaItem(QLatin1String(ventana_item::Vehiculos), c);
    QVERIFY(visto);
    QVERIFY(r && *r);
    QCOMPARE(
        guardadas("id_factura, id_linea, orden, vin, chasis, cc, id_marca, id_tipo, puertas, id_combustible, "
                  "tonelaje, cantidad_medida_electrico"),
        (QStringList{"0|1|1|V1|C1||TOY|PKP|0||0.00|0.0000",
                     "0|1|2|V2|V2|1998|HON|PKP|4|GASOLINA|0.00|-2.5000",
                     "0|2|1|OTRA|LINEA||||0||0.00|0.0000"}));
}

void TstListaVehiculos::comprobacionesAntesDeGuardar()
{
    auto l = lista();
    ModeloVehiculos &m = l->modelo();
    // As an import leaves them: a tonnage of 1000 and the same VIN in two letter cases.
    m.establecerFilas({fila({{ColVin, "JT123"}, {ColChasis, "C1"}, {ColTonelaje, "1000"}}),
                       fila({{ColVin, "jt123"}, {ColChasis, "C2"}})});
    // The tonnage check runs first and stops the save. Its box has no default button, and nothing
    // is written.
    QCOMPARE(l->guardar().desenlace, Desenlace::Cancelado);
    QCOMPARE(m_guion.ultimo().tipo, QStringLiteral("mensajes"));
    QCOMPARE(m_guion.ultimo().titulo, QStringLiteral(" Errores en vehiculos "));
    QCOMPARE(m_guion.ultimo().texto,
             QStringLiteral(" El valor de tonejale: 1000, en el registro :1 No es correcto, "
                            "no debe ser mayor a 999.99"));
    QVERIFY(m_guion.ultimo().inicial.isEmpty());
    QVERIFY(guardadas("vin").isEmpty());

    // Corrected tonnage; the duplicate goes to the content check, where "&Cerrar" stops.
    m.asignar(0, ColTonelaje - 1, QStringLiteral("12.5"));
    // false is the answer at the content check. The expected box names "Co&ntinuar" as its
    // default.
    m_guion.responder(false);
    QCOMPARE(l->guardar().desenlace, Desenlace::Cancelado);
    QCOMPARE(m_guion.ultimo().titulo, QStringLiteral("Listado de vehículos"));
    QCOMPARE(m_guion.ultimo().texto, QStringLiteral("Línea #1: el VIN JT123 se encuentra duplicado"));
    QCOMPARE(m_guion.ultimo().inicial, QStringLiteral("Co&ntinuar"));
    QVERIFY(guardadas("vin").isEmpty());

    // Guardar again on the corrected grid stores the rows.
    m.asignar(1, ColVin - 1, QStringLiteral("JT124"));
    m_guion.limpiar();
    QVERIFY(l->guardar());
    QVERIFY(m_guion.vacio());
    QCOMPARE(guardadas("vin, tonelaje"), (QStringList{"JT123|12.50", "JT124|0.00"}));
}

void TstListaVehiculos::falloAlGuardarNoTocaLasFilas()
{
    // Replaces the temporary table with a real one so the trigger can be put on it. The trigger
    // fails any insert whose VIN is 'MALO'.
    crearTabla(false);
    ejecutar(QStringLiteral("INSERT INTO ") + CitarNombreCalificado(m_tabla) +
             QStringLiteral(" (id_linea, orden, vin, chasis) VALUES (1, 1, 'V1', 'C1')"));
    QVERIFY(m_bd.ejecutarAdministrador(
        m_bd.baseTemporal(),
        QStringLiteral("CREATE TRIGGER ") + m_bd.baseTemporal() +
            QStringLiteral(".tr_veh BEFORE INSERT ON ") + CitarNombreCalificado(m_tabla) +
            QStringLiteral(
                " FOR EACH ROW BEGIN IF NEW.vin = 'MALO' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                "'sin espacio'; END IF; END")));
    ContextoItem c;
    c.db = m_bd.documentos();
    c.tabla = m_tabla;
    c.idLinea = 1;
    TfrmLista v(c);
    QVERIFY(v.Iniciar());
    v.Lista().modelo().agregarFila(fila({{ColVin, "MALO"}, {ColChasis, "C2"}}));
    v.BotonGuardarClick();
    // The dialog result stays Rejected. The stored row is unchanged and the grid keeps both rows.
    QCOMPARE(v.result(), int(QDialog::Rejected));
    QVERIFY(m_guion.huboMensaje(QStringLiteral("Error"), QStringLiteral("sin espacio")));
    QCOMPARE(guardadas("orden, vin"), QStringList{"1|V1"});
    QCOMPARE(v.Lista().modelo().rowCount(), 2);
}

void TstListaVehiculos::falloEnTablaTemporalDevuelveLasFilas()
{
    // The scratch table is temporary, as the invoice editor makes it: a save that fails after
    // writing rows under the old keys must still leave the old rows.
    ejecutar(
        QStringLiteral("INSERT INTO ") + CitarNombreCalificado(m_tabla) +
        QStringLiteral(" (id_linea, orden, vin, chasis) VALUES (1, 1, 'OLD1', 'C1'), (1, 2, 'OLD2', 'C2'), "
                       "(2, 1, 'OTRA', 'C3')"));
    auto l = lista();
    QList<QStringList> filas;
    // 400 rows, with the last VIN made too long for its column.
    for (int i = 1; i <= 400; ++i)
        filas << fila({{ColVin, QStringLiteral("V%1").arg(i)}, {ColChasis, QStringLiteral("CH%1").arg(i)}});
    // Too long for the column: the second statement of rows fails.
    filas.last()[ColVin - 1] = QString(60, u'X');
    l->modelo().establecerFilas(filas);
    const Resultado r = l->guardar();
    QCOMPARE(r.desenlace, Desenlace::Fallo);
    QCOMPARE(guardadas("id_linea, orden, vin"), (QStringList{"1|1|OLD1", "1|2|OLD2", "2|1|OTRA"}));
}

void TstListaVehiculos::archivoCargadoEditadoYGuardado()
{
    cargar(QStringLiteral("documentos.sql"), m_bd.baseDocumentos());
    // Tab-separated lines: a match for F-1 and the heading; another invoice; another heading; and
    // a second match with a lowercase VIN, an unknown brand, a non-numeric model and an empty FOB.
    const QString ruta = escribir(QStringLiteral("vehiculos.txt"),
                                  "F-1\t87032390\tJTDBR32E720012345\t\tM1\tROJO\tTOY\tPKP\t2022\t15000.50\r\n"
                                  "F-2\t87032390\tOTRA0000000000001\tC9\tM9\tAZUL\tTOY\tAUT\t2021\t9000\r\n"
                                  "F-1\t99999999\tOTRA0000000000002\tC9\tM9\tAZUL\tTOY\tAUT\t2021\t9000\r\n"
                                  "F-1\t87032390\tjtdbr32e720012345\tCH2\tM2\tAZUL\tXXX\tAUT\tdos mil\t\r\n");
    auto l = lista();
    // The path answers the file dialog. BotonSi answers yes to seeing the import errors.
    m_guion.responder(ruta);
    m_guion.responderBoton(BotonSi);
    // SegunExtension picks the text type from ".txt", so the text filter is listed first.
    QVERIFY(l->importar(TipoArchivoVehiculos::SegunExtension, {}, {}));
    ModeloVehiculos &m = l->modelo();
    // The two matching lines plus a trailing empty row at index 2.
    QCOMPARE(m.rowCount(), 3);
    QVERIFY(m.filaVacia(2));
    // Columns not in the file get defaults: tonnage 0.00 and doors, seats and axles 0. The empty
    // chassis is not copied from the VIN on import.
    QCOMPARE(m.fila(0), fila({{ColVin, "JTDBR32E720012345"},
                              {ColTonelaje, "0.00"},
                              {ColPuertas, "0"},
                              {ColAsientos, "0"},
                              {ColEjes, "0"},
                              {ColMotor, "M1"},
                              {ColColor, "ROJO"},
                              {ColMarcaVehiculo, "TOYOTA"},
                              {ColTipo, "PICK-UP"},
                              {ColModeloVehiculo, "2022"},
                              {ColFob, "15000.50"}}));
    // The unknown brand stays as text, the non-numeric model becomes 0 and the empty FOB becomes
    // 0.00.
    QCOMPARE(m.fila(1), fila({{ColVin, "jtdbr32e720012345"},
                              {ColTonelaje, "0.00"},
                              {ColPuertas, "0"},
                              {ColAsientos, "0"},
                              {ColEjes, "0"},
                              {ColChasis, "CH2"},
                              {ColMotor, "M2"},
                              {ColColor, "AZUL"},
                              {ColMarcaVehiculo, "XXX"},
                              {ColTipo, "AUTOMÓVIL"},
                              {ColModeloVehiculo, "0"},
                              {ColFob, "0.00"}}));
    const QList<prueba::Pedido> &p = m_guion.pedidos();
    // In order: the file filter, the question about errors, the error list and the summary. The
    // summary counts 2 loaded, 2 for this invoice, 2 omitted and 4 in the file.
    QCOMPARE(p.size(), 4);
    QCOMPARE(p.at(0).texto, QStringLiteral("Archivos de texto (*.txt)|*.txt|Archivos CSV (*.csv)|*.csv"));
    QCOMPARE(p.at(1).texto,
             QStringLiteral("¿Desea ver los errores que se generaron durante la importación de datos?"));
    QCOMPARE(p.at(2).titulo, QStringLiteral("Listado de errores y avisos"));
    QCOMPARE(p.at(2).texto,
             QStringLiteral("Línea #4:  dato \"XXX\" no es válido para la columna \"Marca\"\n"
                            "Línea #4: Se ha intentado asignar un dato no numérico a la columna \"Modelo\""));
    QCOMPARE(p.at(3).texto,
             QStringLiteral("Proceso finalizado\r\r2 - Líneas cargadas\r2 - Líneas correspondientes a "
                            "esta factura\r\r2 - Líneas omitidas\r4 - Líneas en el archivo"));

    // Edited: the first row gets its chassis, then saved; the same VIN in two letter cases is
    // reported once and the user goes on.
    QVERIFY(m.setData(m.index(0, ColChasis), QStringLiteral("CH1")));
    m_guion.limpiar();
    QVERIFY(l->guardar());
    QCOMPARE(m_guion.ultimo().texto,
             QStringLiteral("Línea #1: el VIN JTDBR32E720012345 se encuentra duplicado"));
    // The unknown brand is stored as an empty code, and FOB is stored with nine decimals.
    QCOMPARE(guardadas("orden, vin, chasis, id_marca, id_tipo, modelo, fob"),
             (QStringList{"1|JTDBR32E720012345|CH1|TOY|PKP|2022|15000.500000000",
                          "2|jtdbr32e720012345|CH2||AUT|0|0.000000000"}));
}

void TstListaVehiculos::archivoDeOtrasFacturas()
{
    cargar(QStringLiteral("documentos.sql"), m_bd.baseDocumentos());
    // Both lines belong to other invoices, so nothing in the file matches.
    const QString ruta =
        escribir(QStringLiteral("otras.csv"), "F-9,87032390,VIN1,CH1\r\nF-8,87032390,VIN2,CH2\r\n");
    ejecutar(QStringLiteral("INSERT INTO ") + CitarNombreCalificado(m_tabla) +
             QStringLiteral(" (id_linea, orden, vin, chasis) VALUES (1, 1, 'V1', 'C1')"));
    auto l = lista();
    m_guion.responder(ruta);
    QVERIFY(l->importar(TipoArchivoVehiculos::Csv, {}, {}));
    // The grid keeps its stored row.
    QCOMPARE(l->modelo().rowCount(), 1);
    QCOMPARE(l->modelo().valor(0, ColChasis - 1), QStringLiteral("C1"));
    // The CSV type lists the CSV filter first.
    QCOMPARE(m_guion.pedidos().at(0).texto,
             QStringLiteral("Archivos CSV (*.csv)|*.csv|Archivos de texto (*.txt)|*.txt"));
    QCOMPARE(m_guion.ultimo().titulo, QStringLiteral("Importar datos"));
    QCOMPARE(m_guion.ultimo().icono, Icono::Aviso);
    QCOMPARE(m_guion.ultimo().texto,
             QStringLiteral("No se encontró información para esta factura y partida\r\r"
                            "Archivo: ") +
                 ruta + QStringLiteral("\rTipo: CSV"));
}

void TstListaVehiculos::formatoFijo()
{
    // The field structure: the invoice field is marked with valor "factura". The tonnage and doors
    // fields carry the "0.00" and "0" that fill them when a line has no value. The VIN length
    // check is also set to 17.
    ejecutar(QStringLiteral(
        "INSERT INTO configuracion (seccion, clave, valor) VALUES ('importación', 'vehículos', "
        "'<e><campos><campo id=\"0\" nombre=\"Factura\" valor=\"factura\"/><campo id=\"2\" nombre=\"VIN\"/>"
        "<campo id=\"3\" nombre=\"chasis\"/><campo id=\"12\" nombre=\"Tonelaje\" valor=\"0.00\"/>"
        "<campo id=\"5\" nombre=\"Color\"/><campo id=\"13\" nombre=\"Puertas\" valor=\"0\"/></campos></e>'), "
        "('OpcionesV', 'vinActivoTamano', '1'), ('OpcionesV', 'vinTamano', '17')"));
    ejecutar(QStringLiteral("INSERT INTO aforo_archivos (id_archivo, descripcion, tipo, modo) VALUES "
                            "(10, 'Fijo', 1, 0)"));
    // Start and length for each field: the invoice takes positions 1 to 6 ("F-0001"), the VIN 7 to
    // 23, the chassis 24 to 40, the tonnage 41 to 46, the color 47 to 56 and the doors 57 to 58.
    ejecutar(
        QStringLiteral("INSERT INTO aforo_archivo_detalle (id_archivo, id_campo, inicio, longitud) VALUES "
                       "(10, 0, 1, 6), (10, 2, 7, 17), (10, 3, 24, 17), (10, 12, 41, 6), (10, 5, 47, 10), "
                       "(10, 13, 57, 2)"));
}

void TstListaVehiculos::archivoDePosicionesFijas()
{
    formatoFijo();
    // Windows-1252 text; the second line is shorter than the format; the third carries a VIN
    // of 16 characters and a tonnage of 1000, which only the save refuses.
    const QString ruta = escribir(QStringLiteral("fijo.txt"),
                                  "F-0001VIN00000000000001CHA00000000000001  2.5 CAF\xC9      4\r\n"
                                  "F-0001VIN00000000000002CHA0000000\r\n"
                                  "F-0001VIN0000000000003 CHA00000000000003  1000ROJO      x\r\n");
    auto l = lista(QStringLiteral("F-0001"));
    m_guion.responder(ruta);
    // No to seeing the import errors.
    m_guion.responderBoton(BotonNo);
    QVERIFY(l->importar(TipoArchivoVehiculos::Texto, {}, {}));
    ModeloVehiculos &m = l->modelo();
    // Three lines plus the trailing empty row.
    QCOMPARE(m.rowCount(), 4);
    // A tonnage read from the file keeps its text, "2.5", and is not formatted.
    QCOMPARE(m.fila(0), fila({{ColVin, "VIN00000000000001"},
                              {ColChasis, "CHA00000000000001"},
                              {ColTonelaje, "2.5"},
                              {ColColor, "CAFÉ"},
                              {ColPuertas, "4"}}));
    // The short line cuts the chassis and leaves the tonnage and doors at their defaults.
    QCOMPARE(m.fila(1), fila({{ColVin, "VIN00000000000002"},
                              {ColChasis, "CHA0000000"},
                              {ColTonelaje, "0.00"},
                              {ColPuertas, "0"}}));
    // The third line's VIN field has a trailing space, which leaves 16 characters. The doors value
    // "x" becomes 0.
    QCOMPARE(m.valor(2, ColTonelaje - 1), QStringLiteral("1000"));
    QCOMPARE(m.valor(2, ColPuertas - 1), QStringLiteral("0"));
    QVERIFY(m_guion.huboMensaje(QStringLiteral("Importar datos"), QStringLiteral("3 - Líneas cargadas")));

    m_guion.limpiar();
    QCOMPARE(l->guardar().desenlace, Desenlace::Cancelado);
    QCOMPARE(m_guion.ultimo().titulo, QStringLiteral(" Errores en vehiculos "));
    m.asignar(2, ColTonelaje - 1, QStringLiteral("10"));
    m_guion.responder(false);
    QCOMPARE(l->guardar().desenlace, Desenlace::Cancelado);
    QCOMPARE(m_guion.ultimo().texto,
             QStringLiteral(
                 "Línea #3: La cantidad de caracteres : 16, no es la misma que tiene configurada: 17."));
    QVERIFY(guardadas("vin").isEmpty());
}

void TstListaVehiculos::importacionRechazada_data()
{
    // Each row gives a setup script, the invoice number and the expected message.
    QTest::addColumn<QString>("preparar");
    QTest::addColumn<QString>("factura");
    QTest::addColumn<QString>("mensaje");

    // Format 5 is a ';'-delimited format named "Proveedor X". estructura takes the field structure
    // as %1.
    const QString formato = QStringLiteral("INSERT INTO aforo_archivos (id_archivo, descripcion, tipo, modo, "
                                           "delimitador) VALUES (5, 'Proveedor X', 1, 1, ';');\n");
    const QString estructura = QStringLiteral("INSERT INTO configuracion (seccion, clave, valor) VALUES "
                                              "('importación', 'vehículos', '%1');");
    QTest::newRow("no format") << QString() << "F-1"
                               << "No ha definido ningún formato de archivo para importar datos de vehículos";
    // A blank invoice number counts as missing.
    QTest::newRow("no invoice number")
        << formato << " "
        << "Debe ingresar el número de factura para poder importar los datos desde "
           "archivo";
    QTest::newRow("no structure") << formato + estructura.arg(QStringLiteral("  ")) << "F-1"
                                  << "No es posible ubicar la configuración para la importación de datos de "
                                     "vehículos";
    QTest::newRow("structure without fields")
        << formato + estructura.arg(QStringLiteral("<e><campos/></e>")) << "F-1"
        << "No fue posible cargar la configuración para la importación de datos";
    QTest::newRow("no invoice field")
        << formato +
               estructura.arg(QStringLiteral("<e><campos><campo id=\"2\" nombre=\"VIN\"/></campos></e>"))
        << "F-1"
        << "No se ha especificado la posición para la factura en la configuración de la importación";
    // A lookup that reads another table by a parameter is refused and named with the field and the
    // format.
    QTest::newRow("lookup that is not a plain catalogue lookup")
        << formato +
               estructura.arg(QStringLiteral(
                   "<e><campos><campo id=\"0\" nombre=\"F\" valor=\"factura\"/><campo id=\"2\" "
                   "nombre=\"VIN\" "
                   "consulta=\"SELECT clave AS dato FROM usuarios WHERE usuario = @codigo;\"/></campos></e>"))
        << "F-1"
        << "La búsqueda del campo \"VIN\" no se admite (formato \"Proveedor X\")";
}

void TstListaVehiculos::importacionRechazada()
{
    QFETCH(QString, preparar);
    QFETCH(QString, factura);
    QFETCH(QString, mensaje);
    if (!preparar.isEmpty())
        QVERIFY(m_bd.ejecutarScript(m_bd.baseDocumentos(), preparar));
    ejecutar(QStringLiteral("INSERT INTO ") + CitarNombreCalificado(m_tabla) +
             QStringLiteral(" (id_linea, orden, vin, chasis) VALUES (1, 1, 'V1', 'C1')"));
    const QString ruta = escribir(QStringLiteral("x.txt"), "F-1;VIN1\r\n");
    auto l = lista(factura);
    m_guion.responder(ruta);
    const Resultado r =
        l->importar(TipoArchivoVehiculos::Texto, QStringLiteral("IM4-00"), QStringLiteral("1"));
    QCOMPARE(r.desenlace, Desenlace::Cancelado);
    // The message may come under either title.
    QVERIFY(m_guion.huboMensaje(QStringLiteral("Importar datos"), mensaje) ||
            m_guion.huboMensaje(QStringLiteral("Listado de vehículos"), mensaje));
    // In every case the grid keeps its stored row.
    QCOMPARE(l->modelo().rowCount(), 1);
    QCOMPARE(l->modelo().valor(0, ColVin - 1), QStringLiteral("V1"));
    // Marked again for the regime and class, whatever happened.
    QCOMPARE(l->modelo().headerData(ColVin, Qt::Horizontal).toString(), QStringLiteral("* VIN"));
}

void TstListaVehiculos::importacionDetenida()
{
    formatoFijo();
    QByteArray contenido;
    // 3000 matching fixed-position lines, enough for several progress calls.
    for (int i = 0; i < 3000; ++i)
        contenido += "F-0001VIN00000000000001CHA00000000000001\r\n";
    const QString ruta = escribir(QStringLiteral("grande.txt"), contenido);
    auto l = lista(QStringLiteral("F-0001"));
    m_guion.responder(ruta);
    int llamadas = 0;
    const Resultado r =
        l->importar(TipoArchivoVehiculos::Texto, {}, {}, [&llamadas](qint64 leido, qint64 total) {
            ++llamadas;
            // Bytes read and total bytes. Returning false once half the file has been read stops
            // the import.
            return leido < total / 2;
        });
    QCOMPARE(r.desenlace, Desenlace::Cancelado);
    QVERIFY(llamadas >= 2);
    // Nothing is loaded, and the grid is back to one empty row.
    QCOMPARE(l->modelo().rowCount(), 1);
    QVERIFY(l->modelo().filaVacia(0));
    QCOMPARE(m_guion.ultimo().texto,
             QStringLiteral("Importación detenida: no se cargó ningún dato del archivo"));
}

void TstListaVehiculos::marcasDelRegimenYClase()
{
    // The configuration for IM4-00 class 1 comes from the catalogues loaded in init.
    Sistema().RegimenElegido = QStringLiteral("IM4-00");
    Sistema().ClaseElegida = QStringLiteral("1");
    ContextoItem c;
    c.db = m_bd.documentos();
    c.tabla = m_tabla;
    c.idLinea = 1;
    c.numeroFactura = QStringLiteral("F-1");
    TfrmLista v(c);
    QVERIFY(v.Iniciar());
    ModeloVehiculos &m = v.Lista().modelo();
    QCOMPARE(m.headerData(ColVin, Qt::Horizontal).toString(), QStringLiteral("* VIN"));
    // The mark is put before captions that also carry the electric notes.
    QCOMPARE(m.headerData(ColMotor, Qt::Horizontal).toString(),
             QStringLiteral("* Motor  *NO DECLARAR SI ES ELECTRICO"));
    QCOMPARE(m.headerData(ColCc, Qt::Horizontal).toString(),
             QStringLiteral("# CC  *NO DECLARAR SI ES ELECTRICO"));
    QCOMPARE(m.headerData(ColTonelaje, Qt::Horizontal).toString(), QStringLiteral("# Tonelaje"));
    QCOMPARE(m.headerData(ColFob, Qt::Horizontal).toString(), QStringLiteral("* FOB"));
    QCOMPARE(m.headerData(ColUnidadElectrica, Qt::Horizontal).toString(),
             QStringLiteral("Unidad Medida Electrica *SOLO SI ES ELECTRICO"));
    QCOMPARE(v.Estado()->currentMessage(),
             QStringLiteral(
                 "Regimen y clase consultados: IM4-00-1.  * Campos Obligatorios.  # Campos Condicionales."));
    QVERIFY(m_guion.vacio());

    // Without configuration: one information box for the window, captions without marks, even
    // after an import marks them again.
    Sistema().RegimenElegido = QStringLiteral("EX1-00");
    TfrmLista sin(c);
    QVERIFY(sin.Iniciar());
    // The only request is one information box about the missing configuration.
    QCOMPARE(m_guion.pedidos().size(), 1);
    QCOMPARE(m_guion.ultimo().texto,
             QStringLiteral("No se encontro configuracion para el regimen y clase seleccionados"));
    QCOMPARE(m_guion.ultimo().icono, Icono::Informacion);
    QCOMPARE(sin.Lista().modelo().headerData(ColCilindros, Qt::Horizontal).toString(),
             QStringLiteral("Cilindros  *NO DECLARAR SI ES ELECTRICO"));
    // The window's import still runs. It stops at the missing format, which makes a second
    // request.
    sin.Importar(TipoArchivoVehiculos::Texto);
    QCOMPARE(m_guion.pedidos().size(), 2);
    QCOMPARE(m_guion.ultimo().texto,
             QStringLiteral("No ha definido ningún formato de archivo para importar datos de vehículos"));
}

void TstListaVehiculos::exportar()
{
    auto l = lista();
    // The second row is empty, and it is still exported with its number and defaults.
    l->modelo().establecerFilas(
        {fila({{ColVin, "V1"}, {ColChasis, "C1"}, {ColFob, "100"}, {ColColor, "ROJO, MATE"}}),
         QStringList()});
    // An upper-case ".CSV" extension still gives comma-separated output.
    const QString csv = m_dir.filePath(QStringLiteral("vehiculos.CSV"));
    m_guion.responder(csv);
    QVERIFY(l->exportar());
    QCOMPARE(m_guion.ultimo().texto, QStringLiteral("Exportado exitosamente al archivo \"") + csv + u'"');
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lineas = f.readAll().split('\n');
    QVERIFY(
        lineas.at(0).startsWith("\xEF\xBB\xBFNº,VIN,Chasis,Motor *NO DECLARAR SI ES ELECTRICO,Color,FOB,"));
    // "ROJO, MATE" is written without quotes. FOB and tonnage are formatted with two decimals.
    // Lines end in "\r\n", so splitting on '\n' leaves the '\r'.
    QCOMPARE(lineas.at(1), QByteArray("1,V1,C1,,ROJO, MATE,100.00,,,,,,0.00,,,,,,,,\r"));
    QCOMPARE(lineas.at(2), QByteArray("2,,,,,0.00,,,,,,0.00,,,,,,,,\r"));

    // A name without one of the three extensions takes ".xls"; the text stays tab-separated.
    m_guion.responder(m_dir.filePath(QStringLiteral("vehiculos")));
    QVERIFY(l->exportar());
    QFile xls(m_dir.filePath(QStringLiteral("vehiculos.xls")));
    QVERIFY(xls.open(QIODevice::ReadOnly));
    QVERIFY(xls.readAll().contains("1\tV1\tC1\t\tROJO, MATE\t100.00\t"));
}

void TstListaVehiculos::sinUsuario()
{
    // Without a user every question is answered "no": the content check stops the save with its
    // first message as the reason, and nothing is shown or written.
    ListaVehiculos l(m_bd.documentos(), m_tabla, 1, QStringLiteral("F-1"), {}, Interlocutor::silencioso());
    QVERIFY(l.abrir());
    l.modelo().establecerFilas(
        {fila({{ColVin, "A1"}, {ColChasis, "C1"}}), fila({{ColVin, "a1"}, {ColChasis, "C2"}})});
    const Resultado r = l.guardar();
    QCOMPARE(r.desenlace, Desenlace::Cancelado);
    // The result carries the content check's first message.
    QCOMPARE(r.mensaje, QStringLiteral("Línea #1: el VIN A1 se encuentra duplicado"));
    QVERIFY(m_guion.vacio());
    QVERIFY(guardadas("vin").isEmpty());
}

QTEST_MAIN(TstListaVehiculos)
#include "tst_lista_vehiculos.moc"

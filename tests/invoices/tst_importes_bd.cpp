/*
 * Checks against a test database the invoice amount code that reads or writes tables: the freight
 * and insurance choices offered when the FOB changes, the work table for spreading other expenses,
 * stored prorated amounts, the value determination rows, the prefix options and the quantity
 * update. initTestCase prepares the database once and init clears it before every test, so rows
 * and settings written by one test never reach the next. Each test installs scripted prompts that
 * answer the model's questions in order and record every question and message, so a test checks
 * both what was stored and what the user would have been asked.
 */
#include "app/datos.h"
#include "app/rutinas.h"
#include "app/sesion.h"
#include "invoices/copia_columnas.h"
#include "invoices/importes_guardado.h"
#include "invoices/modelo_factura.h"
#include "invoices/prorrateo_otros_gastos.h"
#include "invoices/prorrateo_usd.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

using namespace nbx;

namespace {
// Turns calculation on before adding, so the model derives the line total from units and unit
// price; values go in as text through the same cells the grid edits. Example: 10 units at 1.5 give
// the total 15 that tablaOtrosGastos finds in the work table.
void Agregar(ModeloFactura &m, const QString &descripcion, double unidades, double unitario)
{
    m.establecerCalcular(true);
    m.agregarLinea();
    const int f = m.cantidadLineas() - 1;
    m.editarCelda(f, ColDescripcion, descripcion);
    m.editarCelda(f, ColPartida, QStringLiteral("8471300000"));
    m.editarCelda(f, ColUnidades, QString::number(unidades, 'g', 15));
    m.editarCelda(f, ColUnitario, QString::number(unitario, 'g', 15));
}

// Asks information_schema through the documents connection with both names bound as parameters;
// the tests use it to see the work table appear on preparar and vanish once its owner goes out of
// scope.
bool ExisteTabla(const QString &base, const QString &tabla)
{
    return ZExists(
        ConexionDocumentos(),
        QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = ? AND table_name = ?"),
        {base, tabla});
}
} // namespace

class TstImportesBD : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void sugerenciasDeFleteYSeguro_data();
    void sugerenciasDeFleteYSeguro();

    void tablaOtrosGastos();
    void tablaOtrosGastosModoCIF();
    void tablaOtrosGastosBaseCero();
    void tablaOtrosGastosPorSesion();

    void importesGuardadosSumanAlEncabezado();
    void determinacionGuardadaYLeida();
    void opcionesPrefijo();
    void actualizarCantidad();

private:
    prueba::BaseDatosPrueba m_bd;
};

void TstImportesBD::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

// Also passes an empty clock, so the fixed times set by the spreading tests are not carried into
// the next test.
void TstImportesBD::init()
{
    m_bd.limpiar();
    EstablecerReloj({});
}

// Each row gives the settings to store (empty means leave unset), the option lists the prompts
// must show in order, the scripted answers and the freight and insurance expected on a FOB of
// 1000.25. Answers count options from 1, as the amounts show: answer 2 on the insurance list picks
// 2.2%, 1000.25 × 0.022 = 22.0055, stored as 22.01; answers 0 and 1 apply nothing.
void TstImportesBD::sugerenciasDeFleteYSeguro_data()
{
    QTest::addColumn<QString>("calculo");
    QTest::addColumn<QString>("porcentaje");
    QTest::addColumn<QStringList>("opciones");
    QTest::addColumn<QList<int>>("respuestas");
    QTest::addColumn<double>("flete");
    QTest::addColumn<double>("seguro");
    const QString fleteDefecto = QStringLiteral("No_deseo_aplicar_ningún_cálculo,Aplicar_el_5.0%");
    const QString seguro = QStringLiteral(
        "No_deseo_aplicar_ningún_cálculo,Aéreo_2.2%_(*),Marítimo_1.65%_(*),Carretero_1.375%_(*)");
    QTest::newRow("defaults, both taken")
        << QString() << QString() << QStringList{fleteDefecto, seguro} << QList<int>{2, 3} << 50.01 << 16.50;
    QTest::newRow("declined") << QString() << QString() << QStringList{fleteDefecto, seguro}
                              << QList<int>{1, 0} << 0.0 << 0.0;
    QTest::newRow("air insurance") << QString() << QString() << QStringList{fleteDefecto, seguro}
                                   << QList<int>{0, 2} << 0.0 << 22.01;
    QTest::newRow("own percentage")
        << "1"
        << "2.5" << QStringList{QStringLiteral("No_deseo_aplicar_ningún_cálculo,Aplicar_el_2.5%"), seguro}
        << QList<int>{2, 4} << 25.01 << 13.75;
    // A freight percentage of 0 drops the freight question, so only the insurance list is asked;
    // with calculation "0" nothing is asked at all.
    QTest::newRow("no freight percentage") << "1"
                                           << "0" << QStringList{seguro} << QList<int>{3} << 0.0 << 16.50;
    QTest::newRow("off") << "0"
                         << "5" << QStringList{} << QList<int>{} << 0.0 << 0.0;
}

void TstImportesBD::sugerenciasDeFleteYSeguro()
{
    QFETCH(QString, calculo);
    QFETCH(QString, porcentaje);
    QFETCH(QStringList, opciones);
    QFETCH(QList<int>, respuestas);
    QFETCH(double, flete);
    QFETCH(double, seguro);
    const QSqlDatabase db = ConexionDocumentos();
    // Settings are written only when the row has them, so the first rows run on the defaults of an
    // empty configuration.
    if (!calculo.isEmpty())
        QVERIFY(GuardarConfiguracion(db, QStringLiteral("opciones"), QStringLiteral("cálculo"), calculo));
    if (!porcentaje.isEmpty())
        QVERIFY(GuardarConfiguracion(db, QStringLiteral("opciones"), QStringLiteral("flete"), porcentaje));
    prueba::PromptsGuion p;
    // Answers are queued before the FOB edit that raises the questions and are used up in the
    // order asked.
    for (int r : respuestas)
        p.responder(r);
    ModeloFactura m;
    QVERIFY(m.editarImporte(CampoImporte::FOB, QStringLiteral("1000.25")));
    QStringList pedidas;
    for (const prueba::Pedido &pedido : p.pedidos()) {
        QCOMPARE(pedido.tipo, QStringLiteral("opcion"));
        pedidas << pedido.texto;
    }
    QCOMPARE(pedidas, opciones);
    // Insurance is always the last question; the freight title is checked only when both questions
    // were asked.
    if (!opciones.isEmpty()) {
        QCOMPARE(p.ultimo().titulo, QStringLiteral("Tipo de seguro"));
        if (opciones.size() == 2)
            QCOMPARE(p.pedidos().first().titulo, QStringLiteral("Cálculo de flete"));
    }
    QCOMPARE(m.encabezado().flete, flete);
    QCOMPARE(m.encabezado().seguro, seguro);
    // CIF is FOB plus freight plus insurance rounded to cents: 1000.25 + 50.01 + 16.50 = 1066.76
    // for the first row.
    QCOMPARE(m.encabezado().cif, round2(1000.25 + flete + seguro));

    // A FOB of 0 offers nothing.
    p.limpiar();
    QVERIFY(m.editarImporte(CampoImporte::FOB, QStringLiteral("0")));
    QVERIFY(p.vacio());
}

void TstImportesBD::tablaOtrosGastos()
{
    prueba::PromptsGuion p;
    // A fixed clock fixes the time part of the work table name, which the pattern below expects as
    // 140709.
    EstablecerReloj([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    ModeloFactura m;
    m.establecerMoneda(QStringLiteral("EUR"));
    QVERIFY(m.establecerCambio(0.5));
    Agregar(m, QStringLiteral("Tornillo"), 10, 1.5);
    Agregar(m, QStringLiteral("Tuerca"), 4, 2.5);
    // Lines of 15 and 10 make a FOB of 25 in EUR at a rate of 0.5.
    QVERIFY(m.establecerImporte(CampoImporte::FOB, 25.0));

    QString nombre;
    {
        TablaProrrateoOtros t(ConexionDocumentos());
        QVERIFY(t.preparar(m));
        nombre = t.nombre();
        QVERIFY2(QRegularExpression(QStringLiteral("^afabcde140709_\\d+_detpro$")).match(nombre).hasMatch(),
                 qPrintable(nombre));
        // In FOB mode the base to spread over is the FOB and its type is 0; CIF mode gives type 1.
        QCOMPARE(t.base(), 25.0);
        QCOMPARE(t.tipoBase(), 0);
        QVERIFY(ExisteTabla(m_bd.baseTemporal(), nombre));

        QSqlQuery q(ConexionDocumentos());
        QVERIFY(q.exec(
            QStringLiteral("SELECT link, descripcion, partida, cantidad, unitario, total, unitariovalor, "
                           "totalvalor FROM ") +
            t.tabla() + QStringLiteral(" ORDER BY link")));
        // One row per line, keyed by line number, with the line's data copied and both value
        // columns left at 0 for the spreading window to fill.
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toString(), QStringLiteral("Tornillo"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("8471300000"));
        QCOMPARE(q.value(3).toDouble(), 10.0);
        QCOMPARE(q.value(4).toDouble(), 1.5);
        QCOMPARE(q.value(5).toDouble(), 15.0);
        QCOMPARE(q.value(6).toDouble(), 0.0);
        QCOMPARE(q.value(7).toDouble(), 0.0);
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toString(), QStringLiteral("Tuerca"));
        QVERIFY(!q.next());

        // What the spreading window writes for 5.00 added in proportion.
        QVERIFY(
            Ejecutar(ConexionDocumentos(),
                     QStringLiteral("UPDATE ") + t.tabla() +
                         QStringLiteral(" SET totalvalor = total * 1.2, unitariovalor = ROUND(total * 1.2 / "
                                        "cantidad, 7)")));
        // Reading back copies each line's new value into the model: 15 × 1.2 = 18 and 10 × 1.2 =
        // 12, so the FOB becomes 30, the old 25 plus the 5 spread.
        QVERIFY(t.leer(m));
    }
    // The table is dropped when the spreading object is destroyed at the end of the block.
    QVERIFY(!ExisteTabla(m_bd.baseTemporal(), nombre));
    QCOMPARE(m.linea(0).total, 18.0);
    // Unit price 18 / 10 = 1.8; the US$ total divides by the rate, 18 / 0.5 = 36, and the FOB in
    // US$ is 30 / 0.5 = 60.
    QCOMPARE(m.linea(0).unitario, 1.8);
    QCOMPARE(m.linea(0).totalUS, 36.0);
    QCOMPARE(m.linea(1).total, 12.0);
    QCOMPARE(m.encabezado().fob, 30.0);
    QCOMPARE(m.encabezado().fobUS, 60.0);
    QCOMPARE(m.totales().fob, 30.0);
    QVERIFY(p.vacio());
}

void TstImportesBD::tablaOtrosGastosModoCIF()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    m.establecerModo(ModoImportes::CIF);
    Agregar(m, QStringLiteral("Caja"), 2, 50);
    QVERIFY(m.establecerImporte(CampoImporte::CIF, 100.0));
    QVERIFY(m.establecerImporte(CampoImporte::Flete, 10.0));
    TablaProrrateoOtros t(ConexionDocumentos());
    QVERIFY(t.preparar(m));
    // In CIF mode the base is the CIF of 100, not the FOB.
    QCOMPARE(t.tipoBase(), 1);
    QCOMPARE(t.base(), 100.0);
    QVERIFY(Ejecutar(ConexionDocumentos(), QStringLiteral("UPDATE ") + t.tabla() +
                                               QStringLiteral(" SET totalvalor = 120, unitariovalor = 60")));
    QVERIFY(t.leer(m));
    QCOMPARE(m.encabezado().cif, 120.0);
    // After reading, the CIF is the new total of 120 and the FOB is worked back by taking off the
    // freight: 120 − 10 = 110.
    QCOMPARE(m.encabezado().fob, 110.0);
    QCOMPARE(m.linea(0).unitario, 60.0);
}

// Mend: nothing to spread in proportion to a base of 0.
void TstImportesBD::tablaOtrosGastosBaseCero()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    Agregar(m, QStringLiteral("Caja"), 2, 50);
    TablaProrrateoOtros t(ConexionDocumentos());
    // No FOB was set, so preparar refuses, shows the message and leaves no table whose name starts
    // with "af" in the temporary base.
    QVERIFY(!t.preparar(m));
    QVERIFY(p.huboMensaje(
        QStringLiteral("Prorrateo de Otros Gastos"),
        QStringLiteral("El valor F.O.B. debe ser mayor que cero para prorratear otros gastos")));
    QVERIFY(t.nombre().isEmpty());
    QSqlQuery q(ConexionDocumentos());
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = '") +
                   m_bd.baseTemporal() + QStringLiteral("' AND table_name LIKE 'af%'")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 0);
}

// Two sessions of one station in the same second get tables of their own.
void TstImportesBD::tablaOtrosGastosPorSesion()
{
    prueba::PromptsGuion p;
    // Both tables are made under the same fixed second, so only the number in the name can tell
    // them apart.
    EstablecerReloj([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0)); });
    QString fallo;
    // A second connection to the documents base stands for the other session of the station.
    QVERIFY2(AbrirConexion(QStringLiteral("otra_sesion"), m_bd.conexion(m_bd.baseDocumentos()), &fallo),
             qPrintable(fallo));
    {
        ModeloFactura a, b;
        Agregar(a, QStringLiteral("Uno"), 1, 10);
        Agregar(b, QStringLiteral("Dos"), 1, 20);
        Agregar(b, QStringLiteral("Tres"), 1, 30);
        QVERIFY(a.establecerImporte(CampoImporte::FOB, 10.0));
        QVERIFY(b.establecerImporte(CampoImporte::FOB, 50.0));
        TablaProrrateoOtros ta(ConexionDocumentos());
        TablaProrrateoOtros tb(QSqlDatabase::database(QStringLiteral("otra_sesion")));
        QVERIFY(ta.preparar(a));
        QVERIFY(tb.preparar(b));
        QVERIFY(ta.nombre() != tb.nombre());
        // Both tables are counted through the documents connection, so the table made by the other
        // session can also be read from this one; each holds only its own model's lines.
        QCOMPARE(ObtenerValor(QStringLiteral("SELECT COUNT(*) AS n FROM ") + ta.tabla(), QStringLiteral("n"),
                              ConexionDocumentos(), true),
                 QStringLiteral("1"));
        QCOMPARE(ObtenerValor(QStringLiteral("SELECT COUNT(*) AS n FROM ") + tb.tabla(), QStringLiteral("n"),
                              ConexionDocumentos(), true),
                 QStringLiteral("2"));
    }
    // Removed after the block, once the spreading object holding the connection is gone.
    QSqlDatabase::removeDatabase(QStringLiteral("otra_sesion"));
}

// A prorated foreign-currency invoice stores line totals that add up to its FOB in US$.
void TstImportesBD::importesGuardadosSumanAlEncabezado()
{
    prueba::PromptsGuion p;
    const QSqlDatabase db = ConexionDocumentos();
    ModeloFactura m;
    m.establecerMoneda(QStringLiteral("GTQ"));
    QVERIFY(m.establecerCambio(7.7321));
    double suma = 0.0;
    // Forty lines with units from 1 to 7 and uneven prices, so the spread amounts do not divide
    // evenly into cents.
    for (int i = 0; i < 40; ++i) {
        Agregar(m, QStringLiteral("Artículo %1").arg(i), 1 + i % 7, 3.3333 + i * 1.0171);
        suma += m.linea(i).total;
    }
    QVERIFY(m.establecerImporte(CampoImporte::FOB, round2(suma)));
    QVERIFY(m.establecerImporte(CampoImporte::Flete, 120.0));
    // A transaction value on the first line, stored later in US$ as 50 / 7.7321 rounded to 9
    // places.
    m.editarCelda(0, ColValorTransaccion, QStringLiteral("50"));
    const ResultadoProrrateoUSD r = CalcularProrrateoUSD(m);
    // Only a high difference counts as a failed proration here.
    QVERIFY(r != ResultadoProrrateoUSD::DiferenciaAlta);

    // A bare invoice and one detail row per line, so saving the amounts writes into rows that
    // already exist.
    QVERIFY(Ejecutar(db, QStringLiteral("INSERT INTO facturas (numero) VALUES ('F-1')")));
    const qint64 id =
        ZValue(db, QStringLiteral("SELECT LAST_INSERT_ID() AS id"), QStringLiteral("id")).toLongLong();
    QVERIFY(id > 0);
    for (int i = 1; i <= m.cantidadLineas(); ++i)
        QVERIFY(Ejecutar(
            db, QStringLiteral("INSERT INTO facturas_detalle (id_factura, id_linea, linea) VALUES (?, ?, ?)"),
            {id, i, i}));
    const ImportesGuardado g = CalcularImportesGuardado(m, true, {});
    // Only inside the invoice's own transaction.
    QCOMPARE(GuardarImportes(db, id, g).desenlace, Desenlace::Fallo);
    {
        Transaccion tx(db);
        QVERIFY(GuardarImportes(db, id, g));
        QVERIFY(tx.commit());
    }
    QSqlQuery q(db);
    QVERIFY(EjecutarConsulta(
        q,
        QStringLiteral("SELECT f.fob, SUM(d.total), f.flete, f.cambio, COUNT(*), "
                       "MAX(d.valor_transaccion_dls), SUM(d.total <> ROUND(d.total, 2)) FROM facturas f JOIN "
                       "facturas_detalle d "
                       "ON d.id_factura = f.id_factura WHERE f.id_factura = ? GROUP BY f.id_factura"),
        {id}));
    QVERIFY(q.next());
    // The header FOB, rounded to cents, and the exact sum of the stored line totals both equal the
    // FOB in US$, and no line total has a fraction of a cent.
    QCOMPARE(round2(q.value(0).toDouble()), m.encabezado().fobUS);
    QCOMPARE(q.value(1).toDouble(), m.encabezado().fobUS);
    QCOMPARE(q.value(6).toInt(), 0); // every stored total is whole cents
    // Freight is stored in US$ by dividing by the rate and keeping 9 decimal places.
    QCOMPARE(q.value(2).toDouble(), Redondear(120.0 / 7.7321, 9));
    QCOMPARE(q.value(3).toDouble(), 7.7321);
    QCOMPARE(q.value(4).toInt(), 40);
    QCOMPARE(q.value(5).toDouble(), Redondear(50.0 / 7.7321, 9));
}

void TstImportesBD::determinacionGuardadaYLeida()
{
    prueba::PromptsGuion p;
    const QSqlDatabase db = ConexionDocumentos();
    DeterminacionValor d;
    for (int i = 0; i < DeterminacionValor::kCasillas; ++i)
        d.establecerValor(i, i * 10.25);
    QVERIFY(d.guardar(db, 77));
    QVERIFY(d.guardar(db, 77)); // replaces, does not add
    // The second save must leave the same 19 rows for invoice 77.
    QCOMPARE(
        ObtenerValor(QStringLiteral("SELECT COUNT(*) AS n FROM facturas_determinacion WHERE id_factura = 77"),
                     QStringLiteral("n"), db, true),
        QStringLiteral("19"));
    DeterminacionValor leida;
    QVERIFY(leida.cargar(db, 77));
    for (int i = 0; i < DeterminacionValor::kCasillas; ++i)
        QCOMPARE(leida.valor(i), i * 10.25);
    // The value worked out from the boxes comes out the same after a reload.
    QCOMPARE(leida.casilla46(), d.casilla46());
    QVERIFY(p.vacio());
}

void TstImportesBD::opcionesPrefijo()
{
    const QSqlDatabase db = ConexionDocumentos();
    OpcionesPrefijo o = OpcionesPrefijo::leer(db);
    // With no OpcionesV rows the prefix is off.
    QVERIFY(!o.activo);
    QVERIFY(GuardarConfiguracion(db, QStringLiteral("OpcionesV"), QStringLiteral("Activapref"),
                                 QStringLiteral("1")));
    QVERIFY(GuardarConfiguracion(db, QStringLiteral("OpcionesV"), QStringLiteral("caracterspref"),
                                 QStringLiteral("6")));
    QVERIFY(GuardarConfiguracion(db, QStringLiteral("OpcionesV"), QStringLiteral("descrippref"),
                                 QStringLiteral("N/D ")));
    o = OpcionesPrefijo::leer(db);
    QVERIFY(o.activo);
    QCOMPARE(o.largo, 6);
    // The prefix keeps its trailing space as stored.
    QCOMPARE(o.prefijo, QStringLiteral("N/D "));
}

void TstImportesBD::actualizarCantidad()
{
    prueba::PromptsGuion p;
    const QSqlDatabase db = ConexionDocumentos();
    // Two rows belong to invoice 9 and one to invoice 8; all start with a quantity of 1.
    QVERIFY(m_bd.ejecutarScript(
        m_bd.baseDocumentos(),
        QStringLiteral("INSERT INTO cavoec_lineas_documento (id_registrocons, "
                       "id_linea_documento, cantidades_linea, nofacturalocal, "
                       "nolineafacturalocal) VALUES (1, 1, '1', 9, 1), (1, 2, '1', 9, 2), "
                       "(1, 3, '1', 8, 1);")));
    ModeloFactura m;
    Agregar(m, QStringLiteral("A"), 12, 1);
    Agregar(m, QStringLiteral("B"), 2, 1);
    // A factor of 2.5 on the second line makes its stored quantity 2 × 2.5 = 5.
    m.editarCelda(1, ColFactor, QStringLiteral("2.5"));
    // Line ids 1 and 2 match the rows of invoice 9.
    m.linea(0).id = 1;
    m.linea(1).id = 2;
    QVERIFY(ActualizarCantidad(m, 9, db));
    QVERIFY(p.huboMensaje(QStringLiteral("Actualizar cantidad"), QStringLiteral("Realizado.")));
    QSqlQuery q(db);
    QVERIFY(q.exec(
        QStringLiteral("SELECT cantidades_linea FROM cavoec_lineas_documento ORDER BY id_linea_documento")));
    QStringList valores;
    while (q.next())
        valores << q.value(0).toString();
    // Both rows of invoice 9 are updated and the row of invoice 8 keeps its 1.
    QCOMPARE(valores, (QStringList{QStringLiteral("12"), QStringLiteral("5"), QStringLiteral("1")}));
}

// Runs every test slot in declared order, with init before each one.
QTEST_GUILESS_MAIN(TstImportesBD)
#include "tst_importes_bd.moc"

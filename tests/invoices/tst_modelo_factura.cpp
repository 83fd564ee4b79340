/*
 * Drives the invoice model the way the grid does, one typed cell at a time through editarCelda,
 * and checks the arithmetic that follows each edit: line totals, quantity from factor, weights,
 * US$ twins from the exchange rate, header amounts in FOB and CIF mode, the totals shared out over
 * the lines and the value-determination boxes. Other tests work on a filled model through the free
 * helpers: column copies, sequential fills and CalcularImportesGuardado, which produces the
 * amounts that are stored. Each test creates its own PromptsGuion before the model so warnings can
 * be asserted, or asserted absent with vacio. Exchange rates divide: an amount of 20.20 at rate
 * 0.8 is 25.25 US$.
 */
#include "app/rutinas.h"
#include "invoices/copia_columnas.h"
#include "invoices/importes_guardado.h"
#include "invoices/modelo_factura.h"
#include "invoices/sugerencias_flete.h"
#include "support/prompts_guion.h"

#include <QTest>

using namespace nbx;

namespace {
// A complete line (description and tariff line) typed through the grid.
void Agregar(ModeloFactura &m, const QString &unidades, const QString &unitario, const QString &total = {},
             const QString &tasa = {})
{
    // Fills description and tariff line so the line is counted by totals while editing; the
    // description carries the 1-based line number.
    m.agregarLinea();
    const int f = m.cantidadLineas() - 1;
    m.editarCelda(f, ColDescripcion, QStringLiteral("Artículo %1").arg(f + 1));
    m.editarCelda(f, ColPartida, QStringLiteral("8471300000"));
    m.editarCelda(f, ColUnidades, unidades);
    m.editarCelda(f, ColUnitario, unitario);
    // Empty total or rate is skipped so the model's own arithmetic decides them.
    if (!total.isEmpty())
        m.editarCelda(f, ColTotal, total);
    if (!tasa.isEmpty())
        m.editarCelda(f, ColTasa, tasa);
}
} // namespace

class TstModeloFactura : public QObject
{
    Q_OBJECT

private slots:
    void redondeoComoSeMuestra_data();
    void redondeoComoSeMuestra();

    void totalDeLinea_data();
    void totalDeLinea();
    void factorYCantidad();
    void celdaNumericaRechazada_data();
    void celdaNumericaRechazada();
    void pesos_data();
    void pesos();
    void medidaKilogramosCopiaCantidad();
    void valorTransaccionAsignado();
    void columnasDolares();

    void importesEncabezado();
    void rechazosModoCIF_data();
    void rechazosModoCIF();
    void cambioNoPositivoRechazado();
    void tarifasVehiculos();

    void totalesModoFOB();
    void totalesModoCIF();
    void totalesBaseCeroSinDivision();
    void resumarizar();

    void determinacion();

    void copiasDeColumna();
    void llenarEnSecuencia();

    void guardadoDolares();
    void guardadoMonedaExtranjera();
    void guardadoFactorYCantidadCero();
    void prefijoDeTextos();
};

void TstModeloFactura::redondeoComoSeMuestra_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<double>("esperado");
    // 1.005 is stored in binary just below 1.005, so a plain half-up rounding gives 1.00; the
    // model must give 1.01. The sum 0.1 + 0.2 likewise sits just above 0.3.
    QTest::newRow("1.005") << 1.005 << 2 << 1.01;
    QTest::newRow("2.675") << 2.675 << 2 << 2.68;
    QTest::newRow("-1.005") << -1.005 << 2 << -1.01;
    QTest::newRow("0.285") << 0.285 << 2 << 0.29;
    QTest::newRow("1.0000000500 to 7") << 1.00000005 << 7 << 1.0000001;
    QTest::newRow("8.345 to 2") << 8.345 << 2 << 8.35;
    QTest::newRow("cent sum 0.1+0.2") << 0.1 + 0.2 << 2 << 0.3;
}

// The amounts rely on rounding the decimal value the user sees, not its binary neighbour.
void TstModeloFactura::redondeoComoSeMuestra()
{
    QFETCH(double, valor);
    QFETCH(int, decimales);
    QFETCH(double, esperado);
    QCOMPARE(Redondear(valor, decimales), esperado);
}

void TstModeloFactura::totalDeLinea_data()
{
    QTest::addColumn<bool>("calcular");
    QTest::addColumn<double>("totalPrevio");
    QTest::addColumn<QString>("unidades");
    QTest::addColumn<QString>("unitario");
    QTest::addColumn<double>("total");
    QTest::newRow("3 x 2.50 with Calcular") << true << 0.0 << "3"
                                            << "2.50" << 7.50;
    QTest::newRow("Calcular off keeps a total") << false << 10.0 << "3"
                                                << "2.50" << 10.0;
    QTest::newRow("Calcular off fills an empty total") << false << 0.0 << "3"
                                                       << "2.50" << 7.50;
    QTest::newRow("Calcular on replaces a total") << true << 10.0 << "3"
                                                  << "2.50" << 7.50;
    // 3 × 0.3350 = 1.005, which must round to 1.01 by the rule tested above.
    QTest::newRow("rounded to the cent") << true << 0.0 << "3"
                                         << "0.3350" << 1.01;
}

void TstModeloFactura::totalDeLinea()
{
    QFETCH(bool, calcular);
    QFETCH(double, totalPrevio);
    QFETCH(QString, unidades);
    QFETCH(QString, unitario);
    QFETCH(double, total);
    prueba::PromptsGuion p;
    ModeloFactura m;
    m.establecerCalcular(calcular);
    m.agregarLinea();
    // The previous total is set directly to show whether Calcular replaces it: with Calcular off a
    // nonzero total stays, but zero is filled with units × unit price.
    m.linea(0).total = totalPrevio;
    QVERIFY(m.editarCelda(0, ColUnidades, unidades));
    QVERIFY(m.editarCelda(0, ColUnitario, unitario));
    QCOMPARE(m.linea(0).total, total);
    QVERIFY(p.vacio());
}

void TstModeloFactura::factorYCantidad()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    m.establecerCalcular(true);
    m.agregarLinea();
    QVERIFY(m.editarCelda(0, ColUnidades, QStringLiteral("4")));
    QVERIFY(m.editarCelda(0, ColFactor, QStringLiteral("2.5")));
    // 4 units × factor 2.5 gives a quantity of 10.
    QCOMPARE(m.linea(0).cantidad, 10.0);

    // A total typed with units derives the unit price, not rounded.
    QVERIFY(m.editarCelda(0, ColTotal, QStringLiteral("10")));
    // Typing a total divides it by the units: 10 / 4 = 2.5, and 10 / 3 is stored unrounded.
    QCOMPARE(m.linea(0).unitario, 10.0 / 4.0);
    QVERIFY(m.editarCelda(0, ColUnidades, QStringLiteral("3")));
    QVERIFY(m.editarCelda(0, ColTotal, QStringLiteral("10")));
    QCOMPARE(m.linea(0).unitario, 10.0 / 3.0);
    // With no units the unit price stays.
    QVERIFY(m.editarCelda(0, ColUnidades, QString()));
    QVERIFY(m.editarCelda(0, ColTotal, QStringLiteral("20")));
    QCOMPARE(m.linea(0).unitario, 10.0 / 3.0);

    // An empty factor shows 1.00 and counts as 1.
    QVERIFY(m.editarCelda(0, ColUnidades, QStringLiteral("6")));
    QVERIFY(m.editarCelda(0, ColFactor, QString()));
    QCOMPARE(m.linea(0).factor, 1.0);
    QCOMPARE(m.linea(0).cantidad, 6.0);
    QVERIFY(p.vacio());

    // Zero is warned about and kept.
    QVERIFY(m.editarCelda(0, ColFactor, QStringLiteral("0")));
    QVERIFY(p.huboMensaje(QStringLiteral("Valor Incorrecto"),
                          QStringLiteral("No puede dejar en Cero la casilla")));
    QCOMPARE(m.linea(0).factor, 0.0);
    QCOMPARE(m.linea(0).cantidad, 0.0);
    p.limpiar();
    QVERIFY(m.editarCelda(0, ColCantidad, QStringLiteral("0")));
    QVERIFY(p.huboMensaje(QStringLiteral("Valor Incorrecto"),
                          QStringLiteral("No puede dejar en Cero la casilla")));
}

void TstModeloFactura::celdaNumericaRechazada_data()
{
    QTest::addColumn<int>("columna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("aceptado");
    // 999999999.99 is the largest amount taken; one more decimal or 1000000000 is refused.
    QTest::newRow("largest amount") << int(ColUnitario) << "999999999.99" << true;
    QTest::newRow("past the largest") << int(ColUnitario) << "999999999.991" << false;
    QTest::newRow("a billion total") << int(ColTotal) << "1000000000" << false;
    QTest::newRow("negative units") << int(ColUnidades) << "-1" << false;
    QTest::newRow("letters") << int(ColTasa) << "doce" << false;
    QTest::newRow("infinity") << int(ColTotal) << "inf" << false;
    QTest::newRow("nan") << int(ColUnitario) << "nan" << false;
    // An empty numeric cell is read as zero and accepted.
    QTest::newRow("empty is zero") << int(ColBultos) << "" << true;
    QTest::newRow("fraction in Inciso") << int(ColInciso) << "2.5" << false;
    // US$ columns refuse edits without any prompt, which is why the message check below skips
    // them.
    QTest::newRow("US$ column is read-only") << int(ColTotalUS) << "5" << false;
}

void TstModeloFactura::celdaNumericaRechazada()
{
    QFETCH(int, columna);
    QFETCH(QString, texto);
    QFETCH(bool, aceptado);
    prueba::PromptsGuion p;
    ModeloFactura m;
    m.agregarLinea();
    m.linea(0).unitario = 3.0;
    m.linea(0).total = 3.0;
    const LineaFactura antes = m.linea(0);
    QCOMPARE(m.editarCelda(0, columna, texto), aceptado);
    if (!aceptado) {
        QCOMPARE(m.linea(0).valor(columna), antes.valor(columna));
        if (columna != ColTotalUS)
            QVERIFY(p.huboMensaje(QStringLiteral("Valor Incorrecto"),
                                  QStringLiteral("Valor ingresado no es válido.")));
    }
    // Whatever was typed, no double left in the line may be infinite or NaN.
    for (int c = 0; c < ColumnasDetalle; ++c) {
        const QVariant v = m.linea(0).valor(c);
        if (v.typeId() == QMetaType::Double)
            QVERIFY(std::isfinite(v.toDouble()));
    }
}

void TstModeloFactura::pesos_data()
{
    QTest::addColumn<double>("bruto");
    QTest::addColumn<double>("neto");
    QTest::addColumn<int>("columna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("brutoFinal");
    QTest::addColumn<double>("netoFinal");
    QTest::addColumn<QString>("rechazo");
    // A gross weight fills an empty net weight, keeps a lower one, and 0 clears both; a gross
    // weight below the net one or a net weight above the gross one is refused.
    QTest::newRow("gross fills empty net") << 0.0 << 0.0 << int(ColPesoBruto) << "12.5" << 12.5 << 12.5 << "";
    QTest::newRow("gross keeps lower net") << 10.0 << 8.0 << int(ColPesoBruto) << "12" << 12.0 << 8.0 << "";
    QTest::newRow("gross below net refused")
        << 10.0 << 8.0 << int(ColPesoBruto) << "5" << 10.0 << 8.0 << "Peso bruto";
    QTest::newRow("gross 0 clears net") << 10.0 << 8.0 << int(ColPesoBruto) << "0" << 0.0 << 0.0 << "";
    QTest::newRow("net above gross refused")
        << 10.0 << 8.0 << int(ColPesoNeto) << "10.5" << 10.0 << 8.0 << "Peso neto";
    QTest::newRow("net equal to gross") << 10.0 << 8.0 << int(ColPesoNeto) << "10" << 10.0 << 10.0 << "";
}

void TstModeloFactura::pesos()
{
    QFETCH(double, bruto);
    QFETCH(double, neto);
    QFETCH(int, columna);
    QFETCH(QString, texto);
    QFETCH(double, brutoFinal);
    QFETCH(double, netoFinal);
    QFETCH(QString, rechazo);
    prueba::PromptsGuion p;
    ModeloFactura m;
    m.agregarLinea();
    m.linea(0).pesoBruto = bruto;
    m.linea(0).pesoNeto = neto;
    QCOMPARE(m.editarCelda(0, columna, texto), rechazo.isEmpty());
    QCOMPARE(m.linea(0).pesoBruto, brutoFinal);
    QCOMPARE(m.linea(0).pesoNeto, netoFinal);
    if (!rechazo.isEmpty()) {
        QCOMPARE(p.ultimo().titulo, rechazo);
        // The refusal message quotes both weights with two decimals, the new value in place of the
        // one edited.
        const QString nuevo = FormatoDecimales(texto.toDouble(), 2, 2);
        const QString esperado =
            columna == ColPesoNeto
                ? QStringLiteral("El peso neto no debe ser superior al peso bruto\r\rPeso bruto: "
                                 "10.00\rPeso neto: ") +
                      nuevo
                : QStringLiteral("El peso neto no debe ser superior al peso bruto\r\rPeso bruto: ") + nuevo +
                      QStringLiteral("\rPeso neto: 8.00");
        QCOMPARE(p.ultimo().texto, esperado);
    }
}

void TstModeloFactura::medidaKilogramosCopiaCantidad()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    // The unit description that counts as kilograms is set on the model; choosing it copies the
    // units into both weights only while the gross weight is empty.
    m.establecerDescripcionKilogramos(QStringLiteral("KILOGRAMOS"));
    m.agregarLinea();
    m.editarCelda(0, ColUnidades, QStringLiteral("7.25"));
    m.editarCelda(0, ColMedida, QStringLiteral("KILOGRAMOS"));
    QCOMPARE(m.linea(0).pesoBruto, 7.25);
    QCOMPARE(m.linea(0).pesoNeto, 7.25);
    // A gross weight already there is kept.
    m.editarCelda(0, ColUnidades, QStringLiteral("9"));
    m.editarCelda(0, ColMedida, QStringLiteral("UNIDAD"));
    m.editarCelda(0, ColMedida, QStringLiteral("KILOGRAMOS"));
    QCOMPARE(m.linea(0).pesoBruto, 7.25);
}

void TstModeloFactura::valorTransaccionAsignado()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    m.establecerMoneda(QStringLiteral("EUR"));
    QVERIFY(m.establecerCambio(0.8));
    m.establecerCalcular(true);
    // With this option on, each new total is also written as the transaction value: 2 × 10.10 =
    // 20.20, in US$ 20.20 / 0.8 = 25.25, and a typed total of 30 gives 30 / 0.8 = 37.5.
    m.establecerAsignarTotalValorTransaccion(true);
    m.agregarLinea();
    m.editarCelda(0, ColUnidades, QStringLiteral("2"));
    m.editarCelda(0, ColUnitario, QStringLiteral("10.10"));
    QCOMPARE(m.linea(0).valorTransaccion, 20.20);
    QCOMPARE(m.linea(0).valorTransaccionUS, 25.25);
    m.editarCelda(0, ColTotal, QStringLiteral("30"));
    QCOMPARE(m.linea(0).valorTransaccion, 30.0);
    QCOMPARE(m.linea(0).valorTransaccionUS, 37.5);
    // Typed directly.
    m.editarCelda(0, ColValorTransaccion, QStringLiteral("8"));
    // A typed transaction value is converted too: 8 / 0.8 = 10.
    QCOMPARE(m.linea(0).valorTransaccionUS, 10.0);
}

void TstModeloFactura::columnasDolares()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    // 3 × 33.3333 = 99.9999, rounded to the total 100.00.
    Agregar(m, QStringLiteral("3"), QStringLiteral("33.3333"));
    // US dollars: the twins equal the typed amounts.
    QCOMPARE(m.linea(0).totalUS, m.linea(0).total);
    QCOMPARE(m.linea(0).unitarioUS, 33.3333);

    m.establecerMoneda(QStringLiteral("GTQ"));
    QVERIFY(m.establecerCambio(7.8));
    QCOMPARE(m.linea(0).total, 100.0);
    // Changing the rate recomputes every twin: 100 / 7.8 = 12.8205 gives 12.82, and at rate 7, 100
    // / 7 gives 14.29.
    QCOMPARE(m.linea(0).totalUS, 12.82);
    QCOMPARE(m.linea(0).unitarioUS, 4.273500000); // 33.3333 / 7.8 = 4.2735 exactly at 9 decimals
    QVERIFY(m.establecerCambio(7.0));
    QCOMPARE(m.linea(0).totalUS, 14.29);
    QCOMPARE(m.linea(0).unitarioUS, 4.761900000);
    QCOMPARE(m.linea(0).unitarioUS, Redondear(33.3333 / 7.0, 9));

    // Back to US dollars: rate 1.
    m.establecerMoneda(QStringLiteral("USD"));
    QCOMPARE(m.encabezado().cambio, 1.0);
    QCOMPARE(m.linea(0).totalUS, 100.0);
}

void TstModeloFactura::importesEncabezado()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    // The button offers the other mode; FOB mode is the default.
    QCOMPARE(m.textoBotonConversion(), QStringLiteral("Convertir a CIF"));
    QVERIFY(m.establecerImporte(CampoImporte::FOB, 1000.0));
    QVERIFY(m.establecerImporte(CampoImporte::Flete, 100.005));
    QVERIFY(m.establecerImporte(CampoImporte::Seguro, 15.5));
    // 1000 + 100.005 + 15.5 = 1115.505, shown as 1115.51.
    QCOMPARE(m.encabezado().cif, 1115.51);
    // CIF is read-only in FOB mode.
    QVERIFY(!m.establecerImporte(CampoImporte::CIF, 5.0));
    QCOMPARE(m.encabezado().cif, 1115.51);

    m.establecerModo(ModoImportes::CIF);
    QCOMPARE(m.textoBotonConversion(), QStringLiteral("Convertir a FOB"));
    QVERIFY(!m.establecerImporte(CampoImporte::FOB, 5.0));
    QVERIFY(m.establecerImporte(CampoImporte::CIF, 2000.0));
    // In CIF mode FOB is derived: 2000 − 100.005 − 15.5 = 1884.495, rounded to 1884.50.
    QCOMPARE(m.encabezado().fob, 1884.5);

    // Twins in a foreign currency, recomputed with the rate.
    m.establecerMoneda(QStringLiteral("MXN"));
    QVERIFY(m.establecerCambio(20.0));
    // At rate 20: CIF 2000 / 20 = 100 and freight 100.005 / 20 gives 5.00.
    QCOMPARE(m.encabezado().cifUS, 100.0);
    QCOMPARE(m.encabezado().fobUS, 94.23); // 1884.5 / 20 = 94.225
    QCOMPARE(m.encabezado().fleteUS, 5.0);
    QVERIFY(m.establecerImporte(CampoImporte::ValorTransaccion, 150.0));
    QCOMPARE(m.encabezado().valorTransaccionUS, 7.5);
    QVERIFY(p.vacio());

    // Typed text goes through the cell check.
    QVERIFY(!m.editarImporte(CampoImporte::CIF, QStringLiteral("12,5x")));
    QVERIFY(
        p.huboMensaje(QStringLiteral("Valor Incorrecto"), QStringLiteral("Valor ingresado no es válido.")));
}

void TstModeloFactura::rechazosModoCIF_data()
{
    QTest::addColumn<int>("campo");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("texto");
    // The header is CIF 100, freight 30, insurance 20, other 10. Freight may reach 100 − (20 + 10)
    // = 70, insurance 60, other 50, and CIF may not fall below 60; 0.01 past each limit is
    // refused.
    QTest::newRow("freight") << int(CampoImporte::Flete) << 70.01 << "Flete"
                             << "Flete no puede ser superior a CIF-(Seguro+Otros)";
    QTest::newRow("insurance") << int(CampoImporte::Seguro) << 60.01 << "Seguro"
                               << "Seguro no puede ser superior a CIF-(Flete+Otros)";
    QTest::newRow("other") << int(CampoImporte::Otros) << 50.01 << "Otros gastos"
                           << "Otros gastos no puede ser superior a CIF-(Flete+Otros)";
    QTest::newRow("cif") << int(CampoImporte::CIF) << 59.99 << "Valor C.I.F."
                         << "C.I.F. debe ser superior al la suma de flete, seguro y otros gastos";
    QTest::newRow("freight exactly fits") << int(CampoImporte::Flete) << 70.0 << ""
                                          << "";
    QTest::newRow("cif exactly the expenses") << int(CampoImporte::CIF) << 60.0 << ""
                                              << "";
}

void TstModeloFactura::rechazosModoCIF()
{
    QFETCH(int, campo);
    QFETCH(double, valor);
    QFETCH(QString, titulo);
    QFETCH(QString, texto);
    prueba::PromptsGuion p;
    ModeloFactura m;
    m.establecerModo(ModoImportes::CIF);
    QVERIFY(m.establecerImporte(CampoImporte::CIF, 100.0));
    QVERIFY(m.establecerImporte(CampoImporte::Flete, 30.0));
    QVERIFY(m.establecerImporte(CampoImporte::Seguro, 20.0));
    QVERIFY(m.establecerImporte(CampoImporte::Otros, 10.0));
    const EncabezadoFactura antes = m.encabezado();
    const bool aceptado = titulo.isEmpty();
    QCOMPARE(m.establecerImporte(CampoImporte(campo), valor), aceptado);
    if (aceptado) {
        QVERIFY(p.vacio());
        QVERIFY(m.encabezado().fob >= 0.0);
    } else {
        QCOMPARE(p.ultimo().titulo, titulo);
        QCOMPARE(p.ultimo().texto, texto);
        // A refusal leaves FOB, CIF and the expenses exactly as before.
        QCOMPARE(m.encabezado().fob, antes.fob);
        QCOMPARE(m.encabezado().cif, antes.cif);
        QCOMPARE(m.encabezado().gastos(), antes.gastos());
    }
}

void TstModeloFactura::cambioNoPositivoRechazado()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    m.establecerMoneda(QStringLiteral("EUR"));
    QVERIFY(m.establecerCambio(0.9));
    // One line of 1 × 9 at rate 0.9 is 10 US$; zero, negative and NaN rates are refused with a
    // message and leave both rate and twins as they were.
    Agregar(m, QStringLiteral("1"), QStringLiteral("9"));
    for (double cambio : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN()}) {
        p.limpiar();
        QVERIFY(!m.establecerCambio(cambio));
        QVERIFY(p.huboMensaje(QStringLiteral("Comprobación"),
                              QStringLiteral("El tipo de cambio debe ser mayor que cero")));
        QCOMPARE(m.encabezado().cambio, 0.9);
        QCOMPARE(m.linea(0).totalUS, 10.0);
    }
}

void TstModeloFactura::tarifasVehiculos()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    QCOMPARE(TarifasVehiculos().size(), 3);
    QCOMPARE(TarifasVehiculos().at(1).descripcion, QStringLiteral("Motocicleta"));
    QVERIFY(m.establecerImporte(CampoImporte::FOB, 10000.0));
    // On FOB 10000, tariff 0 gives freight 800 and insurance 80, so CIF becomes 10880.
    QVERIFY(AplicarTarifaVehiculo(m, CampoImporte::Flete, 0));
    QVERIFY(AplicarTarifaVehiculo(m, CampoImporte::Seguro, 0));
    QCOMPARE(m.encabezado().flete, 800.0);
    QCOMPARE(m.encabezado().seguro, 80.0);
    QCOMPARE(m.encabezado().cif, 10880.0);
    // A tariff index past the three entries, or a field other than freight and insurance, is
    // refused.
    QVERIFY(!AplicarTarifaVehiculo(m, CampoImporte::Flete, 3));
    QVERIFY(!AplicarTarifaVehiculo(m, CampoImporte::Otros, 0));
}

void TstModeloFactura::totalesModoFOB()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    m.establecerCalcular(true);
    // Lines of 600 at rate 10% and 2 × 200 = 400 at 5% make the counted FOB 1000.
    Agregar(m, QStringLiteral("1"), QStringLiteral("600"), {}, QStringLiteral("10"));
    Agregar(m, QStringLiteral("2"), QStringLiteral("200"), {}, QStringLiteral("5"));
    // Without a description the line is not counted while editing.
    m.agregarLinea();
    m.editarCelda(2, ColPartida, QStringLiteral("8471300000"));
    m.editarCelda(2, ColUnidades, QStringLiteral("1"));
    m.editarCelda(2, ColUnitario, QStringLiteral("55"));
    m.editarCelda(2, ColValorTransaccion, QStringLiteral("55"));
    m.editarCelda(0, ColValorTransaccion, QStringLiteral("600"));
    QVERIFY(m.establecerImporte(CampoImporte::FOB, 1000.0));
    QVERIFY(m.establecerImporte(CampoImporte::Flete, 100.0));
    QVERIFY(m.establecerImporte(CampoImporte::Seguro, 10.0));
    QVERIFY(m.establecerImporte(CampoImporte::Otros, 5.0));

    const TotalesFactura &t = m.totales();
    QCOMPARE(t.fob, 1000.0);
    QCOMPARE(t.flete, 100.0);
    QCOMPARE(t.seguro, 10.0);
    QCOMPARE(t.otros, 5.0);
    QCOMPARE(t.cif, 1115.0);
    // 669 × 10% + 446 × 5%
    QCOMPARE(t.dai, 89.2);
    QCOMPARE(t.valorTransaccion, 600.0);

    // After an import the tariff line alone counts.
    m.recalcularTotales(CriterioTotales::SoloPartida);
    QCOMPARE(m.totales().fob, 1055.0);
    QCOMPARE(m.totales().valorTransaccion, 655.0);
}

void TstModeloFactura::totalesModoCIF()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    m.establecerModo(ModoImportes::CIF);
    Agregar(m, QStringLiteral("1"), QStringLiteral("660"), {}, QStringLiteral("10"));
    Agregar(m, QStringLiteral("1"), QStringLiteral("440"));
    QVERIFY(m.establecerImporte(CampoImporte::CIF, 1100.0));
    QVERIFY(m.establecerImporte(CampoImporte::Flete, 100.0));
    const TotalesFactura &t = m.totales();
    QCOMPARE(t.cif, 1100.0);
    QCOMPARE(t.flete, 100.0);
    QCOMPARE(t.fob, 1000.0);
    // Lines of 660 and 440 with CIF 1100 and freight 100 give FOB 1000, and the duty 10% of 660.
    QCOMPARE(t.dai, 66.0);
}

// A CIF-mode invoice with CIF 0 (or a FOB-mode one with FOB 0) gives the lines no share.
void TstModeloFactura::totalesBaseCeroSinDivision()
{
    prueba::PromptsGuion p;
    for (ModoImportes modo : {ModoImportes::FOB, ModoImportes::CIF}) {
        ModeloFactura m;
        m.establecerModo(modo);
        Agregar(m, QStringLiteral("2"), QStringLiteral("50"), {}, QStringLiteral("10"));
        QVERIFY(m.establecerImporte(modo == ModoImportes::CIF ? CampoImporte::CIF : CampoImporte::FOB, 0.0));
        if (modo == ModoImportes::FOB)
            QVERIFY(m.establecerImporte(CampoImporte::Flete, 25.0));
        const TotalesFactura &t = m.totales();
        for (double v : {t.fob, t.flete, t.seguro, t.otros, t.cif, t.dai})
            QVERIFY(std::isfinite(v));
        // With no base to divide by, the header expenses are not shared, so freight is 0 and the
        // base and duty come from the line alone: 2 × 50 = 100, duty 10.
        QCOMPARE(t.flete, 0.0);
        QCOMPARE(modo == ModoImportes::CIF ? t.cif : t.fob, 100.0);
        QCOMPARE(t.dai, 10.0);
    }
}

void TstModeloFactura::resumarizar()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    m.establecerMoneda(QStringLiteral("EUR"));
    QVERIFY(m.establecerCambio(0.5));
    // At rate 0.5 the unit price 1.255 is 2.51 US$; factor 3 on 2 units gives quantity 6, and the
    // total is then spoiled to 999.
    Agregar(m, QStringLiteral("2"), QStringLiteral("1.255"));
    m.editarCelda(0, ColFactor, QStringLiteral("3")); // Cantidad 6
    m.linea(0).total = 999.0;
    m.agregarLinea(); // tariff line but no description: counted by Resumarizar
    m.editarCelda(1, ColPartida, QStringLiteral("8471300000"));
    m.editarCelda(1, ColUnidades, QStringLiteral("4"));
    m.editarCelda(1, ColUnitario, QStringLiteral("2.5"));
    // Resumarizar recomputes totals from quantity × unit price: 6 × 1.255 = 7.53 and 6 × 2.51 =
    // 15.06; with the second line's 4 × 2.5 = 10 the header FOB becomes 17.53, or 35.06 US$.
    m.resumarizar();
    QCOMPARE(m.linea(0).total, 7.53);    // 6 × 1.255
    QCOMPARE(m.linea(0).totalUS, 15.06); // 6 × 2.51
    QCOMPARE(m.linea(1).total, 10.0);
    QCOMPARE(m.totales().fob, 17.53);
    QCOMPARE(m.encabezado().fob, 17.53);
    QCOMPARE(m.encabezado().fobUS, 35.06);

    m.establecerModo(ModoImportes::CIF);
    // In CIF mode the same sum goes to the header CIF.
    m.resumarizar();
    QCOMPARE(m.encabezado().cif, 17.53);
}

void TstModeloFactura::determinacion()
{
    prueba::PromptsGuion p;
    // Option 0 is "<Ninguna>"; options 1 to 10 map to grid positions 2 to 12, and option 11 has no
    // position.
    QCOMPARE(int(DeterminacionValor::casillas().size()), 19);
    const QStringList otros = DeterminacionValor::opcionesOtros();
    QCOMPARE(otros.size(), 11);
    QCOMPARE(otros.first(), QStringLiteral("<Ninguna>"));
    QVERIFY(otros.at(9).startsWith(QStringLiteral("42.9 ")));
    QVERIFY(otros.last().startsWith(QStringLiteral("42.11 ")));
    QCOMPARE(DeterminacionValor::posicionDeOtros(1), 2);
    QCOMPARE(DeterminacionValor::posicionDeOtros(10), 12);
    QCOMPARE(DeterminacionValor::casillas()[12].numero, QStringLiteral("42.11"));
    QCOMPARE(DeterminacionValor::posicionDeOtros(11), -1);

    ModeloFactura m;
    m.establecerMoneda(QStringLiteral("EUR"));
    QVERIFY(m.establecerCambio(2.0));
    QVERIFY(m.establecerImporte(CampoImporte::FOB, 1000.0));
    QVERIFY(m.establecerImporte(CampoImporte::Flete, 100.0));
    QVERIFY(m.establecerImporte(CampoImporte::Seguro, 20.0));
    QVERIFY(m.establecerImporte(CampoImporte::Otros, 40.0));
    DeterminacionValor &d = m.determinacion();
    d.establecerValor(1, 25.0);  // 40
    d.establecerValor(5, 7.0);   // 42.4, typed
    d.establecerValor(16, 30.0); // 44.3 deduction
    d.establecerValor(18, 4.5);  // 44.5

    // At rate 2: FOB 1000/2 = 500, transport 50, insurance 10. Box 41 = 500 + 25 = 525, box 43 =
    // 50 + 10 + 7 = 67, box 45 = 30 + 4.5 = 34.5, box 46 = 525 + 67 − 34.5 = 557.5.
    m.refrescarDeterminacion(); // <Ninguna>: typed box kept, other expenses nowhere
    QCOMPARE(d.valor(0), 500.0);
    QCOMPARE(d.valor(DeterminacionValor::kCasillaTransporte), 50.0);
    QCOMPARE(d.valor(DeterminacionValor::kCasillaSeguro), 10.0);
    QCOMPARE(d.valor(5), 7.0);
    QCOMPARE(d.total41(), 525.0);
    QCOMPARE(d.total43(), 67.0);
    QCOMPARE(d.total45(), 34.5);
    QCOMPARE(d.casilla46(), 557.5);

    // Option 3 puts the other expenses, 40/2 = 20, in position 4 and clears typed position 5, so
    // box 43 = 50 + 10 + 20 = 80 and box 46 = 525 + 80 − 34.5 = 570.5.
    m.establecerPosOtros(3); // box 42.3: grid B is rebuilt
    m.refrescarDeterminacion();
    QCOMPARE(d.valor(5), 0.0);
    QCOMPARE(d.valor(4), 20.0);
    QCOMPARE(d.total43(), 80.0);
    QCOMPARE(d.casilla46(), round2(d.total41() + d.total43() - d.total45()));
    QCOMPARE(d.casilla46(), 570.5);
}

void TstModeloFactura::copiasDeColumna()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    for (int i = 0; i < 5; ++i)
        Agregar(m, QString::number(i + 1), QStringLiteral("10"));
    m.editarCelda(1, ColMarca, QStringLiteral("ACME"));
    CopiarALasSiguientesLineas(m, 1, ColMarca);
    QCOMPARE(m.linea(0).marca, QString());
    QCOMPARE(m.linea(4).marca, QStringLiteral("ACME"));
    m.editarCelda(4, ColTasa, QStringLiteral("15"));
    CopiarATodasLasLineas(m, 4, ColTasa);
    for (const LineaFactura &l : m.lineas())
        QCOMPARE(l.tasa, 15.0);

    // Next n lines, bounded by the last line.
    m.editarCelda(2, ColModelo, QStringLiteral("X1"));
    p.responder(QStringLiteral("1"));
    QVERIFY(CopiarALasSiguientesNLineas(m, 2, ColModelo));
    QCOMPARE(p.ultimo().titulo, QStringLiteral("Líneas a aplicar"));
    QCOMPARE(m.linea(3).modelo, QStringLiteral("X1"));
    QCOMPARE(m.linea(4).modelo, QString());
    p.responder(QStringLiteral("50"));
    QVERIFY(CopiarALasSiguientesNLineas(m, 2, ColModelo));
    QCOMPARE(m.linea(4).modelo, QStringLiteral("X1"));
    p.responder(QStringLiteral("dos"));
    QVERIFY(!CopiarALasSiguientesNLineas(m, 0, ColModelo));
    QCOMPARE(m.linea(1).modelo, QString());

    // The line key and the button columns are not copied.
    m.linea(0).id = 7;
    CopiarATodasLasLineas(m, 0, ColID);
    QCOMPARE(m.linea(1).id, 0);

    CopiarColumna(m, CopiaColumna::UnidadesABultos);
    CopiarColumna(m, CopiaColumna::UnidadesAPesoNeto);
    CopiarColumna(m, CopiaColumna::DescripcionesACaracteristicas);
    CopiarColumna(m, CopiaColumna::ModeloACodigoFabrica);
    m.establecerMoneda(QStringLiteral("EUR"));
    QVERIFY(m.establecerCambio(0.5));
    CopiarColumna(m, CopiaColumna::TotalAValorTransaccion);
    const LineaFactura &l = m.linea(3);
    QCOMPARE(l.bultos, 4.0);
    QCOMPARE(l.pesoNeto, 4.0);
    QCOMPARE(l.caracteristicas, l.descripcion);
    QCOMPARE(l.codFabrica, QStringLiteral("X1"));
    QCOMPARE(l.valorTransaccion, 40.0);
    QCOMPARE(l.valorTransaccionUS, 80.0);
    QCOMPARE(m.totales().valorTransaccion, 150.0);
}

void TstModeloFactura::llenarEnSecuencia()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    for (int i = 0; i < 6; ++i)
        Agregar(m, QStringLiteral("1"), QStringLiteral("1"));
    // Clearing the tariff line makes the fill skip this line without using up a count.
    m.editarCelda(2, ColPartida, QString()); // skipped: no tariff line
    p.responder(QStringLiteral("3"));
    p.responder(QStringLiteral("10"));
    QVERIFY(LlenarEnSecuencia(m, 1, ColInciso));
    QCOMPARE(p.pedidos().at(0).titulo, QStringLiteral("Líneas a llenar"));
    QCOMPARE(p.pedidos().at(1).titulo, QStringLiteral("Valor inicial"));
    QCOMPARE(m.linea(0).inciso, 0);
    QCOMPARE(m.linea(1).inciso, 10);
    QCOMPARE(m.linea(2).inciso, 0);
    QCOMPARE(m.linea(3).inciso, 11);
    QCOMPARE(m.linea(4).inciso, 12);
    QCOMPARE(m.linea(5).inciso, 0);

    p.responder(QStringLiteral("0")); // all
    p.responder(QStringLiteral("1"));
    QVERIFY(LlenarEnSecuencia(m, 0, ColDecPrecedente));
    QCOMPARE(m.linea(5).decPrecedente, QStringLiteral("5"));
}

void TstModeloFactura::guardadoDolares()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    m.establecerCalcular(true);
    Agregar(m, QStringLiteral("3"), QStringLiteral("2.5"));
    // 2 × 10.123456789 = 20.246913578, stored as the total 20.25 and as a unit price of 10.1234568
    // at seven decimals.
    Agregar(m, QStringLiteral("2"), QStringLiteral("10.123456789"));
    m.editarCelda(1, ColValorTransaccion, QStringLiteral("20.25"));
    QVERIFY(m.establecerImporte(CampoImporte::FOB, 27.75));
    QVERIFY(m.establecerImporte(CampoImporte::Flete, 5.0));

    // The first argument makes the stored line totals add up to the header; in FOB mode the line
    // CIF columns stay 0 and the header CIF is 27.75 + 5 = 32.75.
    ImportesGuardado g = CalcularImportesGuardado(m, true, {});
    QCOMPARE(g.encabezado.fob, 27.75);
    QCOMPARE(g.encabezado.cif, 32.75);
    QCOMPARE(g.encabezado.flete, 5.0);
    QCOMPARE(g.encabezado.chkCancela, QStringLiteral("-1"));
    QCOMPARE(g.encabezado.modo, 0);
    QCOMPARE(g.lineas.size(), 2);
    QCOMPARE(g.lineas[0].valor, 7.5);
    QCOMPARE(g.lineas[0].total, 7.5);
    QCOMPARE(g.lineas[1].cambio, 10.1234568);
    QCOMPARE(g.lineas[1].unitario, 10.1234568);
    QCOMPARE(g.lineas[1].total, 20.25);
    QCOMPARE(g.lineas[1].cif, 0.0);
    QCOMPARE(g.lineas[1].totalCif, 0.0);
    // US dollars: the transaction value in US$ is the typed one.
    QCOMPARE(g.lineas[1].valorTransaccionDls, 20.25);

    // CIF mode: the line's share of the expenses comes off its FOB.
    m.establecerModo(ModoImportes::CIF);
    QVERIFY(m.establecerImporte(CampoImporte::CIF, 32.75));
    g = CalcularImportesGuardado(m, true, {});
    QCOMPARE(g.encabezado.modo, 1);
    QCOMPARE(g.lineas[0].totalCif, 7.5);
    QCOMPARE(g.lineas[0].cif, 2.5);
    // In CIF mode each line loses its share of the expenses: 7.5/32.75 × 5 comes off the total,
    // and that share over 3 units comes off the unit price.
    QCOMPARE(g.lineas[0].total, round2(7.5 - 7.5 / 32.75 * 5.0));
    QCOMPARE(g.lineas[0].unitario, round7(2.5 - (7.5 / 32.75 * 5.0) / 3.0));
}

void TstModeloFactura::guardadoMonedaExtranjera()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    m.establecerMoneda(QStringLiteral("GTQ"));
    QVERIFY(m.establecerCambio(7.5));
    m.establecerCalcular(true);
    Agregar(m, QStringLiteral("1"), QStringLiteral("10"));
    Agregar(m, QStringLiteral("1"), QStringLiteral("10"));
    Agregar(m, QStringLiteral("1"), QStringLiteral("10.01"));
    m.editarCelda(2, ColValorTransaccion, QStringLiteral("15"));
    QVERIFY(m.establecerImporte(CampoImporte::FOB, 30.01));
    // Lines: 1.33 + 1.33 + 1.33 = 3.99; header FOB in US$ 4.00.
    QCOMPARE(m.encabezado().fobUS, 4.0);

    ImportesGuardado g = CalcularImportesGuardado(m, true, {});
    // The stored header FOB is converted but not rounded, while the lines keep their amounts in
    // the typed currency.
    QCOMPARE(g.encabezado.fob, 30.01 / 7.5);
    QCOMPARE(g.encabezado.cambio, 7.5);
    QCOMPARE(g.lineas[0].total, 1.33);
    QCOMPARE(g.lineas[0].cambio, 10.0);
    QCOMPARE(g.lineas[0].valor, 10.0);
    QCOMPARE(g.lineas[0].unitario, round7(10.0 / 7.5));
    // With matching on, the last line takes the missing cent: 1.33 + 1.33 + 1.34 = 4.00. Its
    // transaction value 15/7.5 = 2 US$.
    QCOMPARE(g.lineas[2].total, 1.34); // the last line takes the cent
    QCOMPARE(g.lineas[2].valorTransaccionDls, 2.0);
    QCOMPARE(g.lineas[2].valorTransaccion, 15.0);
    // Without a matching sum the last line is stored as it is.
    g = CalcularImportesGuardado(m, false, {});
    QCOMPARE(g.lineas[2].total, 1.33);

    // CIF mode: the CIF columns are in US$.
    m.establecerModo(ModoImportes::CIF);
    g = CalcularImportesGuardado(m, false, {});
    QCOMPARE(g.lineas[0].totalCif, round2(10.0 / 7.5));
    QCOMPARE(g.lineas[0].cif, round7(10.0 / 7.5));
}

// Mend: a quantity of 0 keeps the unit price instead of dividing by it.
void TstModeloFactura::guardadoFactorYCantidadCero()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    // CIF is never set, so it stays 0 and the lines get no share of expenses.
    m.establecerModo(ModoImportes::CIF);
    Agregar(m, QStringLiteral("4"), QStringLiteral("3"));
    m.editarCelda(0, ColFactor, QStringLiteral("2.5")); // Cantidad 10
    Agregar(m, QStringLiteral("4"), QStringLiteral("3"));
    m.editarCelda(1, ColFactor, QStringLiteral("0")); // Cantidad 0
    const ImportesGuardado g = CalcularImportesGuardado(m, false, {});
    // The line CIF is the total over the quantity, not over the units: 4 × 3 = 12 over 10 gives
    // 1.2.
    QCOMPARE(g.lineas[0].cif, 1.2); // 3 × 4 / 10
    QCOMPARE(g.lineas[0].factor, 2.5);
    QCOMPARE(g.lineas[1].cif, 3.0);
    // A zero factor is stored as 1, the quantity as shown.
    QCOMPARE(g.lineas[1].factor, 1.0);
    QCOMPARE(g.lineas[1].cantidad, 0.0);
    QCOMPARE(g.lineas[1].elementos, 4.0);
    // CIF 0: no share, no division.
    QCOMPARE(g.lineas[1].total, 12.0);
    QCOMPARE(g.lineas[1].unitario, 3.0);
    for (const ImportesLinea &l : g.lineas) {
        for (double v : {l.cambio, l.valor, l.unitario, l.total, l.cif, l.totalCif})
            QVERIFY(std::isfinite(v));
    }
}

void TstModeloFactura::prefijoDeTextos()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    Agregar(m, QStringLiteral("1"), QStringLiteral("1"));
    m.editarCelda(0, ColMarca, QStringLiteral("ACME"));
    m.editarCelda(0, ColModelo, QStringLiteral("MODELO-LARGO-2024-X"));
    m.editarCelda(0, ColCaracteristicas, QStringLiteral("ROJO"));

    OpcionesPrefijo pref;
    // A default OpcionesPrefijo leaves the texts unchanged.
    ImportesGuardado g = CalcularImportesGuardado(m, false, pref);
    QCOMPARE(g.lineas[0].marca, QStringLiteral("ACME"));

    // Texts shorter than 20 get "SIN DATO " in front, as long as the result still fits 25
    // characters.
    pref.activo = true;
    pref.largo = 20;
    pref.prefijo = QStringLiteral("SIN DATO ");
    g = CalcularImportesGuardado(m, false, pref);
    QCOMPARE(g.lineas[0].marca, QStringLiteral("SIN DATO ACME"));
    QCOMPARE(g.lineas[0].caracteristicas, QStringLiteral("SIN DATO ROJO"));
    // 19 characters qualify, but with the prefix they would not fit in 25: kept as typed.
    QCOMPARE(g.lineas[0].modelo, QStringLiteral("MODELO-LARGO-2024-X"));
    // The model left unprefixed gives the only warning, and it names the column.
    QCOMPARE(g.avisos.size(), 1);
    QVERIFY(g.avisos.first().contains(QStringLiteral("Modelo")));
    QVERIFY(g.lineas[0].marca.size() <= 25);

    pref.largo = 4; // "ACME" is not shorter than 4
    g = CalcularImportesGuardado(m, false, pref);
    QCOMPARE(g.lineas[0].marca, QStringLiteral("ACME"));
}

QTEST_GUILESS_MAIN(TstModeloFactura)
#include "tst_modelo_factura.moc"

#include "app/rutinas.h"
#include "invoices/conversion_detalle.h"
#include "invoices/descuento_detalle.h"
#include "invoices/modelo_factura.h"
#include "invoices/prorrateo_usd.h"
#include "support/prompts_guion.h"

#include <QTest>

#include <cmath>

using namespace nbx;

namespace {
// A complete line typed through the grid with Calcular on.
void Agregar(ModeloFactura &m, double unidades, double unitario)
{
    m.establecerCalcular(true);
    m.agregarLinea();
    const int f = m.cantidadLineas() - 1;
    m.editarCelda(f, ColDescripcion, QStringLiteral("Artículo"));
    m.editarCelda(f, ColPartida, QStringLiteral("8471300000"));
    // Units and unit price are written with 15 significant digits, so the typed text holds the
    // double almost exactly rather than a shorter rounded form.
    m.editarCelda(f, ColUnidades, QString::number(unidades, 'g', 15));
    m.editarCelda(f, ColUnitario, QString::number(unitario, 'g', 15));
}

qint64 Centavos(double v)
{
    return std::llround(round2(v) * 100.0);
}

qint64 SumaTotalesUS(const ModeloFactura &m)
{
    qint64 s = 0;
    for (const LineaFactura &l : m.lineas())
        s += Centavos(l.totalUS);
    return s;
}

// An invoice in another currency at rate 1, so that US$ amounts read like the typed ones.
void MonedaExtranjera(ModeloFactura &m, double cambio = 1.0)
{
    m.establecerMoneda(QStringLiteral("EUR"));
    QVERIFY(m.establecerCambio(cambio));
}
} // namespace

class TstProrrateo : public QObject
{
    Q_OBJECT

private slots:
    void conversionFOBaCIFyVuelta();
    void conversionCentavoALaUltimaLinea();
    void conversionRechazada_data();
    void conversionRechazada();
    void conversionLineasOmitidasYSinUnidades();

    void descuentoYReversion();
    void descuentoPideHastaValido();
    void descuentoCancelado();

    void prorrateoIguales();
    void prorrateoUnCentavo_data();
    void prorrateoUnCentavo();
    void prorrateoDiferenciaAlta_data();
    void prorrateoDiferenciaAlta();
    void prorrateoPasadaHaciaAtras();
    void prorrateoMarcaPreferida_data();
    void prorrateoMarcaPreferida();
    void prorrateoPasoParcialVariasUnidades();
};

void TstProrrateo::conversionFOBaCIFyVuelta()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    Agregar(m, 1, 600);
    Agregar(m, 2, 200);
    QVERIFY(m.establecerImporte(CampoImporte::FOB, 1000.0));
    QVERIFY(m.establecerImporte(CampoImporte::Flete, 100.0));

    const ResultadoConversion r = ConvertirDetalle(m);
    QVERIFY(r.realizada);
    QVERIFY(r.omitidas.isEmpty());
    QCOMPARE(p.ultimo().titulo, QStringLiteral("Confirmar conversión"));
    QCOMPARE(p.ultimo().texto,
             QStringLiteral("¿Confirma que desea \"Convertir a CIF\" los datos ingresados en el detalle?"));
    QCOMPARE(p.ultimo().botones, int(BotonSi | BotonNo));
    QCOMPARE(m.linea(0).total, 660.0);
    QCOMPARE(m.linea(1).total, 440.0);
    QCOMPARE(m.linea(1).unitario, 220.0);
    QCOMPARE(m.linea(1).totalUS, 440.0);
    QCOMPARE(int(m.encabezado().modo), int(ModoImportes::CIF));
    QCOMPARE(m.encabezado().cif, 1100.0);
    QCOMPARE(m.encabezado().fob, 1000.0);
    QCOMPARE(m.totales().cif, 1100.0);

    QVERIFY(ConvertirDetalle(m).realizada);
    QVERIFY(p.ultimo().texto.contains(QStringLiteral("\"Convertir a FOB\"")));
    QCOMPARE(m.linea(0).total, 600.0);
    QCOMPARE(m.linea(1).total, 400.0);
    QCOMPARE(int(m.encabezado().modo), int(ModoImportes::FOB));
}

void TstProrrateo::conversionCentavoALaUltimaLinea()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    for (int i = 0; i < 3; ++i)
        Agregar(m, 1, 100);
    QVERIFY(m.establecerImporte(CampoImporte::FOB, 300.0));
    QVERIFY(m.establecerImporte(CampoImporte::Seguro, 10.0));
    QVERIFY(ConvertirDetalle(m).realizada);
    QCOMPARE(m.linea(0).total, 103.33);
    QCOMPARE(m.linea(1).total, 103.33);
    QCOMPARE(m.linea(2).total, 103.34);
    QCOMPARE(SumaTotalesUS(m), 31000);
}

void TstProrrateo::conversionRechazada_data()
{
    QTest::addColumn<double>("fob");
    QTest::addColumn<double>("flete");
    QTest::addColumn<bool>("conLineas");
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("no expenses") << 1000.0 << 0.0 << true << int(BotonSi) << "Convertir a CIF"
                                 << "La suma de flete, seguro y otros gastos debe ser mayor que cero";
    QTest::newRow("declined") << 1000.0 << 100.0 << true << int(BotonNo) << "Confirmar conversión"
                              << "¿Confirma que desea";
    QTest::newRow("detail differs")
        << 1100.0 << 100.0 << true << int(BotonSi) << "Aviso"
        << "no coincide con el total ingresado en FOB o CIF de Datos generales.\r\r"
           "Suma del detalle: 1,000.00\rTotal (general): 1,100.00";
    QTest::newRow("zero FOB with freight") << 0.0 << 100.0 << false << int(BotonSi) << "Convertir a CIF"
                                           << "La suma de los valores del detalle debe ser mayor que cero";
}

void TstProrrateo::conversionRechazada()
{
    QFETCH(double, fob);
    QFETCH(double, flete);
    QFETCH(bool, conLineas);
    QFETCH(int, respuesta);
    QFETCH(QString, titulo);
    QFETCH(QString, texto);
    prueba::PromptsGuion p;
    ModeloFactura m;
    if (conLineas) {
        Agregar(m, 1, 600);
        Agregar(m, 1, 400);
    }
    QVERIFY(m.establecerImporte(CampoImporte::FOB, fob));
    QVERIFY(m.establecerImporte(CampoImporte::Flete, flete));
    const QList<LineaFactura> antes = m.lineas();
    p.responderBoton(respuesta);
    QVERIFY(!ConvertirDetalle(m).realizada);
    QCOMPARE(p.ultimo().titulo, titulo);
    QVERIFY2(p.ultimo().texto.contains(texto), qPrintable(p.ultimo().texto));
    QCOMPARE(int(m.encabezado().modo), int(ModoImportes::FOB));
    for (int i = 0; i < antes.size(); ++i)
        QCOMPARE(m.linea(i).total, antes.at(i).total);
}

void TstProrrateo::conversionLineasOmitidasYSinUnidades()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    Agregar(m, 1, 500);
    m.agregarLinea(); // a quantity and no total
    m.agregarLinea(); // a total and no quantity
    m.editarCelda(2, ColUnidades, QString());
    m.linea(2).total = 80.0;
    Agregar(m, 2, 250);
    // Units 0 with a quantity typed: converted, but its unit price cannot be derived.
    m.editarCelda(3, ColUnidades, QString());
    m.editarCelda(3, ColCantidad, QStringLiteral("5"));
    m.linea(3).total = 500.0;
    QVERIFY(m.establecerImporte(CampoImporte::FOB, 1000.0));
    QVERIFY(m.establecerImporte(CampoImporte::Otros, 50.0));

    const ResultadoConversion r = ConvertirDetalle(m);
    QVERIFY(r.realizada);
    QCOMPARE(r.omitidas, (QStringList{QStringLiteral("Línea  2: no tiene valor total"),
                                      QStringLiteral("Línea  3: no tiene cantidad"), QString(),
                                      QStringLiteral("...las líneas anteriores serán omitidas.")}));
    QCOMPARE(m.linea(0).total, 525.0);
    QCOMPARE(m.linea(2).total, 80.0);
    QCOMPARE(m.linea(3).total, 525.0);
    QCOMPARE(m.linea(3).unitario, 250.0);
    for (const LineaFactura &l : m.lineas()) {
        QVERIFY(std::isfinite(l.unitario));
        QVERIFY(std::isfinite(l.unitarioUS));
        QVERIFY(std::isfinite(l.totalUS));
    }
}

void TstProrrateo::descuentoYReversion()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    MonedaExtranjera(m, 0.5);
    Agregar(m, 1, 100);
    Agregar(m, 3, 11.11);
    Agregar(m, 1, 0);
    m.linea(2).unidades = 0.0; // no units: its unit price stays
    m.linea(2).total = 7.0;
    p.responder(QStringLiteral("10"));
    QVERIFY(AplicarDescuento(m, false));
    QCOMPARE(p.ultimo().titulo, QStringLiteral("Confirmar descuento"));
    QCOMPARE(p.ultimo().texto,
             QStringLiteral("Este proceso modificará el valor de todas las líneas\r\r¿Confirma que desea "
                            "aplicar el 10% de descuento?"));
    QCOMPARE(m.linea(0).total, 90.0);
    QCOMPARE(m.linea(1).total, 30.0); // 33.33 × 0.9 = 29.997
    QCOMPARE(m.linea(1).unitario, 10.0);
    QCOMPARE(m.linea(1).totalUS, 60.0);
    QCOMPARE(m.linea(2).total, 6.3);
    QCOMPARE(m.linea(2).unitario, 0.0);

    p.responder(QStringLiteral("10"));
    QVERIFY(AplicarDescuento(m, true));
    QCOMPARE(p.ultimo().titulo, QStringLiteral("Confirmar revertir"));
    QVERIFY(p.ultimo().texto.contains(QStringLiteral("¿Confirma que desea revertir el 10% de descuento?")));
    QCOMPARE(m.linea(0).total, 100.0);
    QCOMPARE(m.linea(1).total, 33.33);
    QCOMPARE(m.linea(1).unitario, 11.11);
    QCOMPARE(m.linea(2).total, 7.0);
}

void TstProrrateo::descuentoPideHastaValido()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    Agregar(m, 2, 50);
    // Each refusal box takes an answer of its own.
    for (const char *r : {"diez", "0", "-5", "100"}) {
        p.responder(QString::fromUtf8(r));
        p.responderBoton(BotonAceptar);
    }
    p.responder(QStringLiteral("12.5 %"));
    QVERIFY(AplicarDescuento(m, false));
    QStringList textos;
    for (const prueba::Pedido &pedido : p.pedidos()) {
        if (pedido.tipo == QLatin1String("mensaje"))
            textos << pedido.texto;
    }
    QCOMPARE(textos.mid(0, 4),
             (QStringList{QStringLiteral("El dato ingresado debe ser un valor numérico"),
                          QStringLiteral("El valor ingresado debe ser mayor que cero"),
                          QStringLiteral("El valor ingresado debe ser mayor que cero"),
                          QStringLiteral("El valor ingresado no debe ser mayor o igual 100%")}));
    QVERIFY(textos.last().contains(QStringLiteral("aplicar el 12.5% de descuento?")));
    QCOMPARE(p.pedidos().first().texto, QStringLiteral("Procentaje de descuento a aplicar"));
    QCOMPARE(m.linea(0).total, 87.5);
}

void TstProrrateo::descuentoCancelado()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    Agregar(m, 2, 50);
    QVERIFY(!AplicarDescuento(m, false)); // input box cancelled
    p.responder(QStringLiteral("10"));
    p.responderBoton(BotonNo);
    QVERIFY(!AplicarDescuento(m, false));
    QCOMPARE(m.linea(0).total, 100.0);
}

void TstProrrateo::prorrateoIguales()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    MonedaExtranjera(m, 7.5);
    Agregar(m, 1, 15);
    QVERIFY(m.establecerImporte(CampoImporte::FOB, 15.0));
    QVERIFY(!ProrratearUSD(m));
    QCOMPARE(p.ultimo().titulo, QStringLiteral("Prorrateo USD"));
    QCOMPARE(p.ultimo().texto, QStringLiteral("El F.O.B US$ y el Total US$ calculado son iguales"));
}

void TstProrrateo::prorrateoUnCentavo_data()
{
    QTest::addColumn<double>("unidadesUltima");
    QTest::addColumn<double>("unitarioUSUltima");
    QTest::newRow("single unit: unit follows total") << 1.0 << 1.34;
    QTest::newRow("several units: total only") << 3.0 << Redondear(10.01 / 3.0 / 7.5, 9);
}

// A US$ difference of exactly one cent changes only the last line.
void TstProrrateo::prorrateoUnCentavo()
{
    QFETCH(double, unidadesUltima);
    QFETCH(double, unitarioUSUltima);
    prueba::PromptsGuion p;
    ModeloFactura m;
    MonedaExtranjera(m, 7.5);
    Agregar(m, 1, 10);
    Agregar(m, 1, 10);
    Agregar(m, unidadesUltima, 10.01 / unidadesUltima);
    m.linea(2).total = 10.01;
    m.recalcularDolares(2);
    QVERIFY(m.establecerImporte(CampoImporte::FOB, 30.01)); // 4.00 US$ against 3 × 1.33
    const QList<LineaFactura> antes = m.lineas();
    QVERIFY(ProrratearUSD(m));
    QCOMPARE(p.ultimo().texto, QStringLiteral("Se realizo el prorrateo con éxito"));
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(m.linea(i).totalUS, antes.at(i).totalUS);
        QCOMPARE(m.linea(i).unitarioUS, antes.at(i).unitarioUS);
    }
    QCOMPARE(m.linea(2).totalUS, 1.34);
    QCOMPARE(m.linea(2).unitarioUS, unitarioUSUltima);
    QCOMPARE(SumaTotalesUS(m), 400);
}

void TstProrrateo::prorrateoDiferenciaAlta_data()
{
    QTest::addColumn<int>("lineas");
    QTest::addColumn<double>("fob");
    QTest::addColumn<QString>("diferencia");
    QTest::newRow("0.12 over 25 lines") << 25 << 25.12 << "0.12";
    QTest::newRow("0.10 over 25 lines") << 25 << 25.10 << "0.10";
    QTest::newRow("-0.10 over 99 lines") << 99 << 98.90 << "-0.10";
    QTest::newRow("0.02 over 9 lines") << 9 << 9.02 << "0.02";
    QTest::newRow("1.00 over 100 lines") << 100 << 101.00 << "1.00";
}

void TstProrrateo::prorrateoDiferenciaAlta()
{
    QFETCH(int, lineas);
    QFETCH(double, fob);
    QFETCH(QString, diferencia);
    prueba::PromptsGuion p;
    ModeloFactura m;
    MonedaExtranjera(m);
    for (int i = 0; i < lineas; ++i)
        Agregar(m, 1, 1);
    QVERIFY(m.establecerImporte(CampoImporte::FOB, fob));
    QVERIFY(!ProrratearUSD(m));
    QCOMPARE(p.ultimo().titulo, QStringLiteral("Prorrateo USD"));
    QCOMPARE(p.ultimo().texto,
             QStringLiteral("La diferencia para iniciar el prorrateo es muy alta. La diferencia es: ") +
                 diferencia);
    QCOMPARE(SumaTotalesUS(m), qint64(lineas) * 100);
}

// Exact unit values carry no marks: the backward pass settles the cents from the last line.
void TstProrrateo::prorrateoPasadaHaciaAtras()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    MonedaExtranjera(m);
    for (int i = 0; i < 25; ++i)
        Agregar(m, 1, 1);
    QVERIFY(m.establecerImporte(CampoImporte::FOB, 25.09));
    QVERIFY(ProrratearUSD(m));
    QCOMPARE(SumaTotalesUS(m), 2509);
    for (int i = 0; i < 25; ++i) {
        const double esperado = i >= 16 ? 1.01 : 1.0;
        QCOMPARE(m.linea(i).totalUS, esperado);
        QCOMPARE(m.linea(i).unitarioUS, esperado);
    }
}

void TstProrrateo::prorrateoMarcaPreferida_data()
{
    QTest::addColumn<int>("arriba");
    QTest::addColumn<int>("abajo");
    QTest::addColumn<double>("diferencia");
    QTest::addColumn<bool>("prefiereArriba");
    QTest::newRow("enough rounded up, E > 0") << 10 << 10 << 0.05 << true;
    QTest::newRow("enough rounded up, E < 0") << 10 << 10 << -0.05 << true;
    QTest::newRow("few up, more down") << 2 << 10 << 0.05 << false;
    QTest::newRow("few of both, more up") << 3 << 2 << 0.05 << true;
}

// Lines whose unit value was rounded up (x.996) or down (x.004) take the cents; the
// marks compare the values as shown (2.004 - 2.00 counts as 0.004).
void TstProrrateo::prorrateoMarcaPreferida()
{
    QFETCH(int, arriba);
    QFETCH(int, abajo);
    QFETCH(double, diferencia);
    QFETCH(bool, prefiereArriba);
    prueba::PromptsGuion p;
    ModeloFactura m;
    MonedaExtranjera(m);
    for (int i = 0; i < abajo; ++i)
        Agregar(m, 1, 2.004);
    for (int i = 0; i < arriba; ++i)
        Agregar(m, 1, 2.996);
    for (int i = abajo + arriba; i < 20; ++i)
        Agregar(m, 1, 5);
    const qint64 base = SumaTotalesUS(m);
    const qint64 e = std::llround(diferencia * 100.0);
    QVERIFY(m.establecerImporte(CampoImporte::FOB, double(base + e) / 100.0));
    QVERIFY(ProrratearUSD(m));
    QCOMPARE(SumaTotalesUS(m), base + e);
    // The first |E| lines with the preferred mark take a cent each; what they cannot take goes
    // to the last lines, one cent each.
    const int primera = prefiereArriba ? abajo : 0;
    const qint64 preferidas = prefiereArriba ? arriba : abajo;
    const qint64 absorbidas = std::min<qint64>(preferidas, std::llabs(e));
    const qint64 resto = std::llabs(e) - absorbidas;
    const double h = e > 0 ? 0.01 : -0.01;
    for (int i = 0; i < m.cantidadLineas(); ++i) {
        const double inicial = (i < abajo) ? 2.0 : (i < abajo + arriba ? 3.0 : 5.0);
        const bool tomo = (i >= primera && i < primera + absorbidas) || i >= m.cantidadLineas() - resto;
        QCOMPARE(m.linea(i).totalUS, tomo ? round2(inicial + h) : inicial);
    }
}

// A multi-unit line whose cent step would carry the sum past the FOB takes only what is left.
void TstProrrateo::prorrateoPasoParcialVariasUnidades()
{
    prueba::PromptsGuion p;
    ModeloFactura m;
    MonedaExtranjera(m);
    Agregar(m, 3, 1.004); // rounded down; a step moves its total by 0.02
    for (int i = 0; i < 9; ++i)
        Agregar(m, 1, 1);
    m.linea(5).totalUS = 0.99; // the grid differs from the unit values by one more cent
    QVERIFY(m.establecerImporte(CampoImporte::FOB, 12.02));
    QVERIFY(ProrratearUSD(m));
    QCOMPARE(SumaTotalesUS(m), 1202);
    QCOMPARE(m.linea(0).totalUS, 3.02);
    QCOMPARE(m.linea(0).unitarioUS, Redondear(3.02 / 3.0, 9));
    QCOMPARE(m.linea(5).totalUS, 1.0);
}

QTEST_GUILESS_MAIN(TstProrrateo)
#include "tst_prorrateo.moc"

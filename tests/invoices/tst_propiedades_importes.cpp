// Properties of the invoice amounts over seeded random invoices of 1 to 500 lines. A run uses a fixed
// seed, so every run of the suite checks the same invoices; NBX_SEMILLA=azar draws a new one and
// NBX_SEMILLA=<number> replays a run. The seed is printed at the start and in every failure.

#include "app/rutinas.h"
#include "invoices/conversion_detalle.h"
#include "invoices/descuento_detalle.h"
#include "invoices/importes_guardado.h"
#include "invoices/modelo_factura.h"
#include "invoices/prorrateo_usd.h"
#include "support/prompts_guion.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

using namespace nbx;

namespace {
qint64 Centavos(double v)
{
    return std::llround(round2(v) * 100.0);
}

class Azar
{
public:
    explicit Azar(quint64 semilla) : m_r(semilla) {}
    int entero(int desde, int hasta) { return int(m_r.bounded(qint64(desde), qint64(hasta) + 1)); }
    bool moneda(int porciento) { return entero(1, 100) <= porciento; }
    // A decimal typed with the given decimals, between 0 and maximo.
    QString decimal(double maximo, int decimales)
    {
        const qint64 escala = qint64(std::pow(10.0, decimales));
        const qint64 n = m_r.bounded(qint64(0), qint64(maximo * double(escala)) + 1);
        return FormatoDecimales(double(n) / double(escala), 0, decimales);
    }

private:
    QRandomGenerator m_r;
};

constexpr quint64 kSemillaFija = 20260115;

quint64 Semilla()
{
    static const quint64 semilla = [] {
        const QString pedida = qEnvironmentVariable("NBX_SEMILLA").trimmed();
        if (pedida.compare(QLatin1String("azar"), Qt::CaseInsensitive) == 0)
            return QRandomGenerator::system()->generate64();
        bool ok = false;
        const quint64 s = pedida.toULongLong(&ok);
        return ok ? s : kSemillaFija;
    }();
    return semilla;
}

// A random invoice typed through the grid: units mostly whole (some fractional, some 0), unit
// prices with 2 to 4 decimals, a foreign currency at a random rate half of the time, and a
// header FOB equal to the sum of the line totals.
ModeloFactura FacturaAleatoria(Azar &a, int lineas, bool extranjera)
{
    ModeloFactura m;
    if (extranjera) {
        m.establecerMoneda(QStringLiteral("EUR"));
        m.establecerCambio(a.decimal(30.0, 4).toDouble() + 0.05);
    }
    m.establecerCalcular(true);
    for (int i = 0; i < lineas; ++i) {
        m.agregarLinea();
        LineaFactura &l = m.linea(i);
        l.descripcion = QStringLiteral("Artículo");
        l.partida = QStringLiteral("8471300000");
        QString unidades;
        if (a.moneda(3))
            unidades = QStringLiteral("0");
        else if (a.moneda(15))
            unidades = a.decimal(100.0, 3);
        else
            unidades = QString::number(a.entero(1, 60));
        m.editarCelda(i, ColUnidades, unidades);
        m.editarCelda(i, ColUnitario, a.decimal(a.moneda(20) ? 20.0 : 4000.0, a.entero(2, 4)));
        m.editarCelda(i, ColTasa, QString::number(a.entero(0, 4) * 5));
    }
    double suma = 0.0;
    for (const LineaFactura &l : m.lineas())
        suma += l.total;
    m.establecerImporte(CampoImporte::FOB, round2(suma));
    return m;
}

// No value of the model is NaN or infinite, and no amount is negative.
QString Defecto(const ModeloFactura &m)
{
    const EncabezadoFactura &e = m.encabezado();
    for (double v : {e.fob, e.cif, e.flete, e.seguro, e.otros, e.fobUS, e.cifUS, e.fleteUS, e.seguroUS,
                     e.otrosUS, e.valorTransaccion, e.valorTransaccionUS}) {
        if (!std::isfinite(v) || v < 0.0)
            return QStringLiteral("encabezado: %1").arg(v);
    }
    const TotalesFactura &t = m.totales();
    for (double v : {t.fob, t.flete, t.seguro, t.otros, t.cif, t.dai, t.valorTransaccion}) {
        if (!std::isfinite(v) || v < 0.0)
            return QStringLiteral("totales: %1").arg(v);
    }
    for (int i = 0; i < m.cantidadLineas(); ++i) {
        const LineaFactura &l = m.linea(i);
        for (double v : {l.unidades, l.factor, l.cantidad, l.unitario, l.total, l.unitarioUS, l.totalUS,
                         l.valorTransaccion, l.valorTransaccionUS, l.pesoBruto, l.pesoNeto}) {
            if (!std::isfinite(v) || v < 0.0)
                return QStringLiteral("línea %1: %2").arg(i + 1).arg(v);
        }
    }
    const ImportesGuardado g = CalcularImportesGuardado(m, true, {});
    for (const ImportesLinea &l : g.lineas) {
        for (double v : {l.cambio, l.valor, l.unitario, l.total, l.cif, l.totalCif})
            if (!std::isfinite(v))
                return QStringLiteral("guardado: %1").arg(v);
    }
    return {};
}

QString Contexto(int caso, const QString &detalle = {})
{
    return QStringLiteral("semilla %1, factura %2 %3").arg(Semilla()).arg(caso).arg(detalle);
}

constexpr int kFacturas = 30;
} // namespace

class TstPropiedadesImportes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void prorrateoSumaAlFOB();
    void conversionIdaYVuelta();
    void descuentoYReversion();
    void casilla46();
    void casilla46AMano_data();
    void casilla46AMano();
    void operacionesAlAzar();
};

void TstPropiedadesImportes::initTestCase()
{
    qInfo("semilla %llu (NBX_SEMILLA=%llu la repite; NBX_SEMILLA=azar toma otra)", Semilla(), Semilla());
}

// After a successful "Prorratear USD" the lines' US$ totals add up to the header FOB in US$.
void TstPropiedadesImportes::prorrateoSumaAlFOB()
{
    prueba::PromptsGuion p;
    Azar a(Semilla() ^ 0x1);
    int realizados = 0;
    for (int caso = 0; caso < kFacturas; ++caso) {
        const int n = caso < 3 ? caso + 1 : a.entero(1, 500);
        ModeloFactura m = FacturaAleatoria(a, n, true);
        // Half of the invoices are some cents away from their lines.
        if (a.moneda(50)) {
            const double cents = a.entero(-n / 10, n / 10) / 100.0;
            m.establecerImporte(CampoImporte::FOB, std::max(0.0, round2(m.encabezado().fob + cents)));
        }
        double diferencia = 0.0;
        const ResultadoProrrateoUSD r = CalcularProrrateoUSD(m, &diferencia);
        QVERIFY2(Defecto(m).isEmpty(), qPrintable(Contexto(caso, Defecto(m))));
        qint64 suma = 0;
        for (const LineaFactura &l : m.lineas())
            suma += Centavos(l.totalUS);
        if (r == ResultadoProrrateoUSD::DiferenciaAlta)
            continue;
        ++realizados;
        QVERIFY2(suma == Centavos(m.encabezado().fobUS),
                 qPrintable(
                     Contexto(caso, QStringLiteral("suma %1, FOB %2").arg(suma).arg(m.encabezado().fobUS))));
        // Once settled there is nothing left to move.
        QVERIFY2(CalcularProrrateoUSD(m) == ResultadoProrrateoUSD::Iguales, qPrintable(Contexto(caso)));
    }
    QVERIFY2(realizados >= kFacturas / 2,
             qPrintable(Contexto(-1, QStringLiteral("solo %1 realizados").arg(realizados))));
}

// FOB -> CIF -> FOB gives back the header and the sum of the lines to the cent, and every line
// within a cent (the last converted line absorbs the cents of rounding).
void TstPropiedadesImportes::conversionIdaYVuelta()
{
    prueba::PromptsGuion p;
    Azar a(Semilla() ^ 0x2);
    for (int caso = 0; caso < kFacturas; ++caso) {
        ModeloFactura m = FacturaAleatoria(a, a.entero(1, 500), a.moneda(50));
        m.establecerImporte(CampoImporte::Flete, a.decimal(5000.0, 2).toDouble() + 0.01);
        m.establecerImporte(CampoImporte::Seguro, a.decimal(300.0, 2).toDouble());
        const QList<LineaFactura> antes = m.lineas();
        const double fob = m.encabezado().fob;
        qint64 sumaAntes = 0;
        for (const LineaFactura &l : antes)
            sumaAntes += Centavos(l.total);
        if (sumaAntes == 0)
            continue; // nothing to convert; refused (tested apart)

        QVERIFY2(ConvertirDetalle(m).realizada, qPrintable(Contexto(caso, p.ultimo().texto)));
        QVERIFY2(Defecto(m).isEmpty(), qPrintable(Contexto(caso, Defecto(m))));
        qint64 sumaCIF = 0;
        for (const LineaFactura &l : m.lineas())
            sumaCIF += Centavos(l.total);
        QVERIFY2(sumaCIF == Centavos(m.encabezado().cif), qPrintable(Contexto(caso)));
        QVERIFY2(ConvertirDetalle(m).realizada, qPrintable(Contexto(caso, p.ultimo().texto)));
        QVERIFY2(Defecto(m).isEmpty(), qPrintable(Contexto(caso, Defecto(m))));

        QCOMPARE(int(m.encabezado().modo), int(ModoImportes::FOB));
        QVERIFY2(Centavos(m.encabezado().fob) == Centavos(fob), qPrintable(Contexto(caso)));
        qint64 suma = 0;
        int ultima = -1;
        for (int i = 0; i < m.cantidadLineas(); ++i) {
            suma += Centavos(m.linea(i).total);
            if (antes.at(i).cantidad > 0.0 && antes.at(i).total > 0.0)
                ultima = i;
        }
        QVERIFY2(suma == sumaAntes,
                 qPrintable(Contexto(caso, QStringLiteral("%1 != %2").arg(suma).arg(sumaAntes))));
        for (int i = 0; i < m.cantidadLineas(); ++i) {
            if (i == ultima)
                continue;
            const qint64 d = std::llabs(Centavos(m.linea(i).total) - Centavos(antes.at(i).total));
            QVERIFY2(d <= 1, qPrintable(Contexto(
                                 caso, QStringLiteral("línea %1 se movió %2 centavos").arg(i + 1).arg(d))));
        }
    }
}

// A discount of up to 50% and its reversal give every line its total back within a cent.
void TstPropiedadesImportes::descuentoYReversion()
{
    prueba::PromptsGuion p;
    Azar a(Semilla() ^ 0x3);
    for (int caso = 0; caso < kFacturas; ++caso) {
        ModeloFactura m = FacturaAleatoria(a, a.entero(1, 500), a.moneda(50));
        const QList<LineaFactura> antes = m.lineas();
        const QString porcentaje = FormatoDecimales(a.entero(1, 5000) / 100.0, 0, 2);
        p.responder(porcentaje);
        QVERIFY(AplicarDescuento(m, false));
        QVERIFY2(Defecto(m).isEmpty(), qPrintable(Contexto(caso, Defecto(m))));
        p.responder(porcentaje);
        QVERIFY(AplicarDescuento(m, true));
        QVERIFY2(Defecto(m).isEmpty(), qPrintable(Contexto(caso, Defecto(m))));
        for (int i = 0; i < m.cantidadLineas(); ++i) {
            const qint64 d = std::llabs(Centavos(m.linea(i).total) - Centavos(antes.at(i).total));
            QVERIFY2(d <= 1, qPrintable(Contexto(caso, QStringLiteral("%1%, línea %2: %3 -> %4")
                                                           .arg(porcentaje)
                                                           .arg(i + 1)
                                                           .arg(antes.at(i).total)
                                                           .arg(m.linea(i).total))));
        }
    }
}

// Box 46 equals 41 + 43 - 45, counted here in whole cents.
void TstPropiedadesImportes::casilla46()
{
    prueba::PromptsGuion p;
    Azar a(Semilla() ^ 0x4);
    for (int caso = 0; caso < 200; ++caso) {
        ModeloFactura m;
        if (a.moneda(50)) {
            m.establecerMoneda(QStringLiteral("EUR"));
            m.establecerCambio(a.decimal(20.0, 4).toDouble() + 0.1);
        }
        m.establecerImporte(CampoImporte::FOB, a.decimal(kValorMaximoCelda, 2).toDouble());
        m.establecerImporte(CampoImporte::Flete, a.decimal(1e6, 2).toDouble());
        m.establecerImporte(CampoImporte::Seguro, a.decimal(1e5, 2).toDouble());
        m.establecerImporte(CampoImporte::Otros, a.decimal(1e5, 2).toDouble());
        m.establecerPosOtros(a.entero(0, 10));
        DeterminacionValor &d = m.determinacion();
        for (int i = 0; i < DeterminacionValor::kCasillas; ++i)
            d.establecerValor(i, a.moneda(40) ? a.decimal(1e6, 2).toDouble() : 0.0);
        m.refrescarDeterminacion();
        qint64 c41 = 0, c43 = 0, c45 = 0;
        for (int i = 0; i < DeterminacionValor::kCasillas; ++i) {
            const qint64 c = Centavos(d.valor(i));
            (i <= DeterminacionValor::kUltimaA ? c41 : i <= DeterminacionValor::kUltimaB ? c43 : c45) += c;
        }
        QVERIFY2(Centavos(d.total41()) == c41 && Centavos(d.total43()) == c43 && Centavos(d.total45()) == c45,
                 qPrintable(Contexto(caso)));
        QVERIFY2(Centavos(d.casilla46()) == c41 + c43 - c45, qPrintable(Contexto(caso)));
        const EncabezadoFactura &e = m.encabezado();
        QVERIFY2(Centavos(d.valor(0)) == Centavos(e.extranjera() ? e.fobUS : e.fob),
                 qPrintable(Contexto(caso)));
    }
}

// A few sheets added up by hand, beside the property above that restates the rule.
void TstPropiedadesImportes::casilla46AMano_data()
{
    QTest::addColumn<QList<double>>("casillas"); // positions 0..18
    QTest::addColumn<double>("c41");
    QTest::addColumn<double>("c43");
    QTest::addColumn<double>("c45");
    QTest::addColumn<double>("c46");
    auto hoja = [](std::initializer_list<std::pair<int, double>> valores) {
        QList<double> c(DeterminacionValor::kCasillas, 0.0);
        for (const auto &[posicion, valor] : valores)
            c[posicion] = valor;
        return c;
    };
    QTest::newRow("vacia") << hoja({}) << 0.0 << 0.0 << 0.0 << 0.0;
    // 1000 + 0 | 125.50 (42.10) + 12.25 (42.12) | 30 (44.3): 1000 + 137.75 - 30
    QTest::newRow("flete seguro y deduccion")
        << hoja({{0, 1000.0}, {11, 125.5}, {13, 12.25}, {16, 30.0}}) << 1000.0 << 137.75 << 30.0 << 1107.75;
    // 0.105 + 0.004 = 0.109 -> 0.11; 0.333 + 0.333 + 0.334 = 1.00; 0.11 + 1.00 - 0 = 1.11
    QTest::newRow("centavos de cada pie")
        << hoja({{0, 0.105}, {1, 0.004}, {2, 0.333}, {3, 0.333}, {4, 0.334}}) << 0.11 << 1.0 << 0.0 << 1.11;
    // 50 + 0 - (80 + 0.5): deductions larger than the price give a negative value
    QTest::newRow("deducciones mayores")
        << hoja({{0, 50.0}, {14, 80.0}, {18, 0.5}}) << 50.0 << 0.0 << 80.5 << -30.5;
    // 9,999,999.99 + 0.01 (42.5) - 0 = 10,000,000.00
    QTest::newRow("diez millones") << hoja({{0, 9999999.99}, {6, 0.01}}) << 9999999.99 << 0.01 << 0.0
                                   << 10000000.0;
    // 0.125 -> 0.13 in 41; 42.11 2.675 -> 2.68 in 43; 44.4 0.005 -> 0.01 in 45: 0.13 + 2.68 - 0.01
    QTest::newRow("mitades hacia arriba")
        << hoja({{1, 0.125}, {12, 2.675}, {17, 0.005}}) << 0.13 << 2.68 << 0.01 << 2.8;
}

void TstPropiedadesImportes::casilla46AMano()
{
    QFETCH(QList<double>, casillas);
    QFETCH(double, c41);
    QFETCH(double, c43);
    QFETCH(double, c45);
    QFETCH(double, c46);
    DeterminacionValor d;
    for (int i = 0; i < DeterminacionValor::kCasillas; ++i)
        d.establecerValor(i, casillas.at(i));
    QCOMPARE(d.total41(), c41);
    QCOMPARE(d.total43(), c43);
    QCOMPARE(d.total45(), c45);
    QCOMPARE(d.casilla46(), c46);
}

// Random edits and commands, valid and invalid, never leave a NaN, an infinity or a negative
// amount behind.
void TstPropiedadesImportes::operacionesAlAzar()
{
    prueba::PromptsGuion p;
    Azar a(Semilla() ^ 0x5);
    static const int columnas[] = {ColUnidades, ColFactor,           ColCantidad,    ColPesoBruto,
                                   ColPesoNeto, ColBultos,           ColUnitario,    ColTotal,
                                   ColTasa,     ColValorTransaccion, ColDescripcion, ColPartida};
    static const char *const textos[] = {"",      "0",      "1", "-3",    "abc", "999999999.99", "1000000000",
                                         "0.005", "12.345", "3", "1e308", "nan", "inf",          " 7 "};
    for (int caso = 0; caso < kFacturas; ++caso) {
        ModeloFactura m = FacturaAleatoria(a, a.entero(1, 60), a.moneda(60));
        for (int paso = 0; paso < 300; ++paso) {
            const int op = a.entero(0, 99);
            QString cual;
            if (op < 55) {
                const int col = columnas[a.entero(0, int(std::size(columnas)) - 1)];
                const QString texto =
                    a.moneda(50) ? QString::fromLatin1(textos[a.entero(0, int(std::size(textos)) - 1)])
                                 : a.decimal(5000.0, 3);
                m.editarCelda(a.entero(0, m.cantidadLineas() - 1), col, texto);
                cual = QStringLiteral("celda %1 '%2'").arg(col).arg(texto);
            } else if (op < 70) {
                const CampoImporte campo = CampoImporte(a.entero(0, 5));
                m.establecerImporte(campo, a.decimal(20000.0, 2).toDouble());
                cual = QStringLiteral("importe %1").arg(int(campo));
            } else if (op < 74) {
                m.establecerCambio(a.moneda(20) ? 0.0 : a.decimal(40.0, 4).toDouble());
                cual = QStringLiteral("cambio");
            } else if (op < 78) {
                m.establecerModo(a.moneda(50) ? ModoImportes::CIF : ModoImportes::FOB);
                cual = QStringLiteral("modo");
            } else if (op < 82) {
                m.resumarizar();
                cual = QStringLiteral("resumarizar");
            } else if (op < 88) {
                // Make the detail match the header sometimes, so that the conversion runs.
                if (a.moneda(50))
                    m.resumarizar();
                ConvertirDetalle(m);
                cual = QStringLiteral("conversión");
            } else if (op < 93) {
                p.responder(FormatoDecimales(a.entero(1, 9999) / 100.0, 0, 2));
                AplicarDescuento(m, a.moneda(50));
                cual = QStringLiteral("descuento");
            } else if (op < 97) {
                CalcularProrrateoUSD(m);
                cual = QStringLiteral("prorrateo");
            } else {
                m.agregarLinea();
                cual = QStringLiteral("línea nueva");
            }
            p.limpiar();
            const QString defecto = Defecto(m);
            QVERIFY2(
                defecto.isEmpty(),
                qPrintable(Contexto(caso, QStringLiteral("paso %1 (%2): %3").arg(paso).arg(cual, defecto))));
        }
    }
}

QTEST_GUILESS_MAIN(TstPropiedadesImportes)
#include "tst_propiedades_importes.moc"

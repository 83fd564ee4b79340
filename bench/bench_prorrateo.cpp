// "Prorratear USD" and the totals row on a 5,000-line foreign-currency invoice, against summing
// the same "Total US$" column in the same run.
//   bench_prorrateo [lines] [repetitions]

#include "app/rutinas.h"
#include "invoices/modelo_factura.h"
#include "invoices/prorrateo_usd.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace nbx;

namespace {
ModeloFactura Factura(int lineas)
{
    QRandomGenerator r(5000);
    ModeloFactura m;
    m.establecerMoneda(QStringLiteral("GTQ"));
    m.establecerCambio(7.7321);
    QList<LineaFactura> detalle;
    detalle.reserve(lineas);
    double suma = 0.0;
    for (int i = 0; i < lineas; ++i) {
        LineaFactura l;
        l.descripcion = QStringLiteral("Artículo %1").arg(i + 1);
        l.partida = QStringLiteral("8471300000");
        l.unidades = r.bounded(1, 25);
        l.cantidad = l.unidades;
        l.unitario = double(r.bounded(1, 5000000)) / 1000.0;
        l.total = round2(l.unidades * l.unitario);
        l.tasa = 5.0 * r.bounded(0, 4);
        l.totalUS = round2(l.total / 7.7321);
        l.unitarioUS = Redondear(l.unitario / 7.7321, kDecimalesDolares);
        suma += l.total;
        detalle.append(l);
    }
    m.establecerLineas(detalle);
    // A few cents away from the lines, so that the cents are spread over the lines.
    m.establecerImporte(CampoImporte::FOB, round2(suma + 0.77));
    m.establecerImporte(CampoImporte::Flete, 1250.0);
    return m;
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int lineas = args.size() > 1 ? args.at(1).toInt() : 5000;
    const int repeticiones = args.size() > 2 ? args.at(2).toInt() : 21;

    const ModeloFactura original = Factura(lineas);

    // Baseline: the sum of the "Total US$" column of the same lines.
    std::vector<double> base;
    volatile double sumidero = 0.0;
    for (int k = 0; k < repeticiones; ++k) {
        QElapsedTimer t;
        t.start();
        for (int vuelta = 0; vuelta < 100; ++vuelta) {
            double s = 0.0;
            for (const LineaFactura &l : original.lineas())
                s += l.totalUS;
            sumidero = sumidero + s;
        }
        base.push_back(double(t.nsecsElapsed()) / 100.0);
    }

    std::vector<double> medidas;
    ResultadoProrrateoUSD resultado = ResultadoProrrateoUSD::Iguales;
    for (int k = 0; k < repeticiones; ++k) {
        ModeloFactura m = original;
        (void)m.linea(0); // detach the copy outside the measurement
        QElapsedTimer t;
        t.start();
        resultado = CalcularProrrateoUSD(m);
        m.recalcularTotales();
        medidas.push_back(double(t.nsecsElapsed()));
        sumidero = sumidero + m.totales().cif;
    }

    const double suma = Mediana(base);
    const double prorrateo = Mediana(medidas);
    const char *texto = resultado == ResultadoProrrateoUSD::Realizado ? "realizado"
                        : resultado == ResultadoProrrateoUSD::Iguales ? "iguales"
                                                                      : "diferencia alta";
    std::printf("lineas: %d, repeticiones: %d, prorrateo: %s\n", lineas, repeticiones, texto);
    std::printf("sumar la columna Total US$: %.1f us\n", suma / 1000.0);
    std::printf("Prorratear USD + totales:   %.3f ms\n", prorrateo / 1e6);
    std::printf("razon: %.0f veces la suma de la columna\n", prorrateo / suma);
    return 0;
}

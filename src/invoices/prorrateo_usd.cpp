#include "invoices/prorrateo_usd.h"

#include "app/prompts.h"
#include "app/rutinas.h"
#include "invoices/modelo_factura.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace nbx {

namespace {
// Whole cents; amounts are bounded far below the limit of the integer.
qint64 Centavos(double v)
{
    return std::llround(std::clamp(round2(v), -1e15, 1e15) * 100.0);
}

double Pesos(qint64 centavos)
{
    return double(centavos) / 100.0;
}

// Work copy of one line: units, exact unit value, unit value and total as they are being moved
// (unit with up to 9 decimals, total in cents) and the rounding mark.
struct Trabajo
{
    double unidades = 0.0;
    double unitario = 0.0;
    qint64 total = 0;
    int marca = 0; // +1 rounded up, -1 rounded down
};

constexpr int kArriba = 1;
constexpr int kAbajo = -1;
} // namespace

ResultadoProrrateoUSD CalcularProrrateoUSD(ModeloFactura &modelo, double *diferencia)
{
    const int n = modelo.cantidadLineas();
    const double cambio = modelo.encabezado().cambio;
    const qint64 objetivo = Centavos(modelo.encabezado().fobUS);

    double sumaTotales = 0.0;
    for (const LineaFactura &l : modelo.lineas())
        sumaTotales += l.totalUS;
    const qint64 total = Centavos(sumaTotales);
    if (total == objetivo)
        return ResultadoProrrateoUSD::Iguales;

    // One cent: the last line takes it. A single-unit line keeps its unit value equal to its total.
    if (std::llabs(objetivo - total) == 1 && n > 0) {
        LineaFactura &l = modelo.linea(n - 1);
        const qint64 nuevo = Centavos(l.totalUS) + (objetivo - total);
        if (nuevo >= 0) {
            l.totalUS = Pesos(nuevo);
            if (l.unidades == 1.0)
                l.unitarioUS = l.totalUS;
            return ResultadoProrrateoUSD::Realizado;
        }
    }

    std::vector<Trabajo> w(size_t(n > 0 ? n : 0));
    int arriba = 0, abajo = 0;
    qint64 suma = 0;
    for (int i = 0; i < n; ++i) {
        const LineaFactura &l = modelo.linea(i);
        Trabajo &t = w[size_t(i)];
        t.unidades = l.unidades;
        const double exacto = ADolares(l.unitario, cambio);
        const double redondeado = round2(exacto);
        t.unitario = redondeado;
        t.total = Centavos(t.unidades * exacto);
        // The mark compares the decimal values as shown, so 2.004 - 2.00 counts as 0.004.
        const qint64 resto = std::llround(Redondear(exacto - redondeado, 9) * 1e9);
        if (resto <= -4000000) {
            t.marca = kArriba;
            ++arriba;
        } else if (resto >= 4000000) {
            t.marca = kAbajo;
            ++abajo;
        }
        suma += t.total;
    }

    qint64 k = 10;
    while (k <= n)
        k *= 10;
    qint64 e = objetivo - suma;
    // |E| >= K × 0.001, in cents.
    if (std::llabs(e) * 10 >= k) {
        if (diferencia)
            *diferencia = Pesos(e);
        return ResultadoProrrateoUSD::DiferenciaAlta;
    }

    const qint64 absE = std::llabs(e);
    const int preferida = (arriba >= absE || (absE > abajo && arriba >= abajo)) ? kArriba : kAbajo;
    const qint64 paso = e > 0 ? 1 : -1;
    for (int i = 0; i < n && e != 0; ++i) {
        Trabajo &t = w[size_t(i)];
        if (t.marca != preferida)
            continue;
        const qint64 unitario = Centavos(t.unitario) + paso;
        if (unitario < 0)
            continue;
        if (t.unidades == 1.0) {
            e -= unitario - t.total;
            t.unitario = Pesos(unitario);
            t.total = unitario;
            continue;
        }
        const qint64 nuevo = Centavos(t.unidades * Pesos(unitario));
        const qint64 delta = nuevo - t.total;
        if (delta != 0 && (delta > 0) != (e > 0))
            continue;
        if (std::llabs(delta) > std::llabs(e)) {
            // The whole step would carry the sum past the FOB: the line takes only what is left,
            // with the unit value that gives exactly that total.
            t.total += e;
            if (t.unidades != 0.0)
                t.unitario = Redondear(Pesos(t.total) / t.unidades, kDecimalesDolares);
            e = 0;
        } else {
            t.unitario = Pesos(unitario);
            t.total = nuevo;
            e -= delta;
        }
    }

    // Backward pass: a cent per line from the last one until the sum meets the FOB. It starts
    // again from the last line while cents are left and some line could still take one.
    qint64 totales = 0;
    double sumaUnitarios = 0.0;
    for (const Trabajo &t : w) {
        totales += t.total;
        sumaUnitarios += t.unitario;
    }
    const qint64 unitarios = Centavos(sumaUnitarios);
    bool avanzo = true;
    while (totales != objetivo && avanzo) {
        avanzo = false;
        for (int i = n - 1; i >= 0 && totales != objetivo; --i) {
            Trabajo &t = w[size_t(i)];
            const qint64 h = objetivo > totales ? 1 : -1;
            if (t.total + h < 0)
                continue;
            const bool soloTotal = totales != unitarios && Centavos(t.unitario) != t.total;
            if (!soloTotal && t.unitario + Pesos(h) >= 0.0)
                t.unitario = Redondear(t.unitario + Pesos(h), kDecimalesDolares);
            t.total += h;
            totales += h;
            avanzo = true;
        }
    }
    if (totales != objetivo) {
        if (diferencia)
            *diferencia = Pesos(objetivo - totales);
        return ResultadoProrrateoUSD::DiferenciaAlta;
    }

    for (int i = 0; i < n; ++i) {
        LineaFactura &l = modelo.linea(i);
        l.unitarioUS = w[size_t(i)].unitario;
        l.totalUS = Pesos(w[size_t(i)].total);
    }
    return ResultadoProrrateoUSD::Realizado;
}

bool ProrratearUSD(ModeloFactura &modelo)
{
    const QString titulo = QStringLiteral("Prorrateo USD");
    double diferencia = 0.0;
    switch (CalcularProrrateoUSD(modelo, &diferencia)) {
    case ResultadoProrrateoUSD::Iguales:
        prompts().informar(titulo, QStringLiteral("El F.O.B US$ y el Total US$ calculado son iguales"));
        return false;
    case ResultadoProrrateoUSD::DiferenciaAlta:
        prompts().avisar(
            titulo,
            QStringLiteral("La diferencia para iniciar el prorrateo es muy alta. La diferencia es: ") +
                FormatoDecimales(diferencia, 2, 2));
        return false;
    case ResultadoProrrateoUSD::Realizado:
        prompts().informar(titulo, QStringLiteral("Se realizo el prorrateo con éxito"));
        return true;
    }
    return false;
}

} // namespace nbx

/*
 * Per-line customs arithmetic: spreading an invoice amount over the lines in proportion, choosing
 * the FOB or CIF base, and computing duty and VAT in local currency.
 */
#include "invoices/valor_aduana.h"

#include <cmath>

namespace nbx {

double ParteDeLinea(double importe, double totalLinea, double base)
{
    // The negated comparison also rejects NaN, and an infinite base returns 0 as well.
    if (!(base > 0.0) || !std::isfinite(base))
        return 0.0;
    return importe * (totalLinea / base);
}

double BaseAduanaLinea(bool modoCIF, double total, double totalCIF, double fobFactura, double gastosFactura)
{
    if (modoCIF)
        return totalCIF;
    return total + ParteDeLinea(gastosFactura, total, fobFactura);
}

ImpuestosLinea CalcularImpuestosLinea(double baseUSD, double tasaCambio, double tasaDAI, double tasaIVA)
{
    ImpuestosLinea r;
    r.valorAduana = baseUSD * tasaCambio;
    r.dai = tasaDAI / 100.0 * r.valorAduana;
    // VAT is charged on the value plus the duty. For example, a value of 1000 with DAI at 10 gives
    // a duty of 100, and IVA at 13 gives 13% of 1100 = 143.
    r.iva = tasaIVA * (r.valorAduana + r.dai) / 100.0;
    return r;
}

} // namespace nbx

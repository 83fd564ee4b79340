#pragma once

namespace nbx {

// A line's part of an amount spread over the invoice in proportion to the line totals: amount ×
// total ÷ base. A base that is not greater than 0 gives no part rather than a division by zero.
double ParteDeLinea(double importe, double totalLinea, double base);

// The line's value in US$ that customs duties are computed on: the CIF total in CIF mode; in FOB
// mode the line total plus its parts of freight, insurance and other expenses in proportion to
// the invoice FOB (none when that FOB is 0).
double BaseAduanaLinea(bool modoCIF, double total, double totalCIF, double fobFactura, double gastosFactura);

// Customs value of a line in the local currency with its duty and VAT.
struct ImpuestosLinea
{
    double valorAduana = 0.0; // base × rate
    double dai = 0.0;         // duty rate % of the customs value
    double iva = 0.0;         // VAT rate % of customs value + duty
};
ImpuestosLinea CalcularImpuestosLinea(double baseUSD, double tasaCambio, double tasaDAI, double tasaIVA);

} // namespace nbx

#pragma once

namespace nbx {

// Which lines the totals row adds up: while editing, those with a description and a tariff
// line; after an import of lines or "Resumarizar", every line with a tariff line.
enum class CriterioTotales { DescripcionYPartida, SoloPartida };

// The totals row ("Totales") of the detail, each value rounded to cents.
struct TotalesFactura
{
    double valorTransaccion = 0.0;
    double fob = 0.0;
    double flete = 0.0;
    double seguro = 0.0;
    double otros = 0.0;
    double cif = 0.0;
    double dai = 0.0;
};

} // namespace nbx

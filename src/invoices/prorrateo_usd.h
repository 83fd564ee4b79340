#pragma once

namespace nbx {

class ModeloFactura;

enum class ResultadoProrrateoUSD {
    Iguales,        // the lines already added up to the FOB in US$: nothing changed
    Realizado,      // the lines now add up to the FOB in US$ to the cent
    DiferenciaAlta, // the difference was too high to spread by cents: nothing changed
};

// "Prorratear USD" without messages: moves cents among the lines' "Unitario US$" and
// "Total US$" so that their totals add up exactly to the header FOB in US$. diferencia gets
// the difference that was refused.
ResultadoProrrateoUSD CalcularProrrateoUSD(ModeloFactura &modelo, double *diferencia = nullptr);

// The command: the same, with its messages (caption "Prorrateo USD"). True when done.
bool ProrratearUSD(ModeloFactura &modelo);

} // namespace nbx

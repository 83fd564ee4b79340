#pragma once

#include <QStringList>

namespace nbx {

class ModeloFactura;

struct ResultadoConversion
{
    bool realizada = false;
    // Lines left out for lacking a quantity or a total, followed by an empty line and
    // "...las líneas anteriores serán omitidas."; empty when none. The editor shows them in the
    // message window whether or not the conversion went on.
    QStringList omitidas;
};

// "Convertir a CIF" (FOB mode) or "Convertir a FOB" (CIF mode): spreads freight, insurance and
// other expenses over the line totals in proportion, the cent left by rounding going to the
// last converted line, then switches the mode. Asks and refuses through prompts().
ResultadoConversion ConvertirDetalle(ModeloFactura &modelo);

} // namespace nbx

#pragma once

#include <QString>

namespace nbx {

// How the header amounts are entered: FOB typed and CIF derived, or the other way round.
// The numbers are the stored `modo`.
enum class ModoImportes : int { FOB = 0, CIF = 1 };

// The header amount boxes.
enum class CampoImporte { FOB, CIF, Flete, Seguro, Otros, ValorTransaccion };

inline constexpr auto kMonedaDolar = "USD";

// Header amounts of an invoice as the editor shows them: the boxes in the invoice currency
// and their US$ twins (shown only for a foreign currency).
struct EncabezadoFactura
{
    QString idMoneda = QLatin1String(kMonedaDolar);
    // Units of the invoice currency per US dollar; exactly 1 for US dollars.
    double cambio = 1.0;
    ModoImportes modo = ModoImportes::FOB;

    double fob = 0.0;
    double cif = 0.0;
    double flete = 0.0;
    double seguro = 0.0;
    double otros = 0.0;
    double valorTransaccion = 0.0;

    double fobUS = 0.0;
    double cifUS = 0.0;
    double fleteUS = 0.0;
    double seguroUS = 0.0;
    double otrosUS = 0.0;
    double valorTransaccionUS = 0.0;

    // `pos_otros`: 0 none, 1..9 box 42.1..42.9, 10 box 42.11.
    int posOtros = 0;
    // "Calcular automáticamente precio unitario y total".
    bool calcular = false;
    // "Asignar Total a Valor de Transacción".
    bool asignarTotalValorTransaccion = false;

    bool extranjera() const { return idMoneda != QLatin1String(kMonedaDolar); }
    double gastos() const { return flete + seguro + otros; }
};

} // namespace nbx

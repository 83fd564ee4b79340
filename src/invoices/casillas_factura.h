#pragma once

namespace nbx {

// The boxes of the " Datos generales " page that the checks focus and the regime marks point at.
enum class CasillaFactura {
    Proveedor,
    DireccionProveedor,
    Numero,
    Tipo,
    Moneda,
    Cambio,
    Incoterm,
    Importador,
    DireccionImportador,
    PaisOrigen,
    PaisVendedor,
    PaisEmision,
    Emisor,
    Documento,
    ValorTransaccion,
    FOB,
    Flete,
    Seguro,
    Otros,
};

} // namespace nbx

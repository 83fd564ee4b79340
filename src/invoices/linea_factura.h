#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace nbx {

// Columns of the invoice detail grid, by position. The stored grid layout and the copy
// commands address columns by these numbers.
enum ColumnaDetalle : int {
    ColNumero = 0,
    ColUnidades,
    ColFactor,
    ColCantidad,
    ColMedida,
    ColPesoBruto,
    ColPesoNeto,
    ColBultos,
    ColTipoBulto,
    ColDescripcion,
    ColCaracteristicas,
    ColMarca,
    ColModelo,
    ColEstado,
    ColCodFabrica,
    ColPartida,
    ColUnitario,
    ColTotal,
    ColUnitarioUS,
    ColTotalUS,
    ColTasa,
    ColOrigen,
    ColID,
    ColVehiculos,
    ColComposicion,
    ColRevisada,
    ColDecPrecedente,
    ColInciso,
    ColFechaPrecedente,
    ColMontoDocumento,
    ColUsaTLC,
    ColMaquinaria,
    ColAeronaves,
    ColEmbarcaciones,
    ColValorTransaccion,
    ColValorTransaccionUS,
    ColLineaEcomex,
    ColNombreComercial,
    ColCaracteristicasDVA,
    ColSeriesAdicionales,
    ColumnasDetalle
};

// Captions of the detail grid in column order (column 25, the check box, has none).
const QStringList &TitulosDetalle();

// Largest amount a numeric cell takes.
inline constexpr double kValorMaximoCelda = 999999999.99;

// A numeric cell as typed: empty is 0, anything else must be a number from 0 to
// 999,999,999.99. False (valor untouched) for anything else.
bool LeerNumeroCelda(const QString &texto, double &valor);

// One item line of an invoice as the detail grid holds it. Amounts are in the invoice currency
// except the US$ columns. Empty numeric cells are 0 ("Factor" shows an empty cell as 1).
// The button columns (vehicles, composition, ...) show counts of the item scratch tables and
// are not kept here.
struct LineaFactura
{
    double unidades = 1.0;
    double factor = 1.0;
    double cantidad = 1.0;
    QString medida;
    double pesoBruto = 0.0;
    double pesoNeto = 0.0;
    double bultos = 0.0;
    QString tipoBulto;
    QString descripcion;
    QString caracteristicas;
    QString marca;
    QString modelo;
    QString estado;
    QString codFabrica;
    QString partida;
    double unitario = 0.0;
    double total = 0.0;
    double unitarioUS = 0.0;
    double totalUS = 0.0;
    double tasa = 0.0;
    QString origen;
    int id = 0;
    bool revisada = false;
    QString decPrecedente;
    int inciso = 0;
    QDate fechaPrecedente;
    double montoDocumento = 0.0;
    bool usaTLC = false;
    double valorTransaccion = 0.0;
    double valorTransaccionUS = 0.0;

    // The line counts in the totals and in the checks of the sums.
    bool tieneDescripcionYPartida() const;
    bool tienePartida() const;

    // Generic access by grid column for the copy commands. Position and button columns hold
    // nothing: valor() is invalid and establecer() refuses them.
    QVariant valor(int columna) const;
    bool establecer(int columna, const QVariant &v);
    static bool esColumnaDeDatos(int columna);
    static bool esColumnaNumerica(int columna);
};

} // namespace nbx

/*
 * Describes one line of the invoice detail grid: the column captions, the reading of a typed
 * numeric cell, whether a line counts in the totals, and reading or writing fields by grid column
 * number. valor and establecer map the ColumnaDetalle numbers to the struct fields, and
 * esColumnaDeDatos decides which columns have a field at all. The captions list is indexed by the
 * same numbers, so the enum, TitulosDetalle and both switches have to change together.
 */
#include "invoices/linea_factura.h"

#include "app/rutinas.h"

#include <algorithm>
#include <cmath>

namespace nbx {

const QStringList &TitulosDetalle()
{
    // There are 40 entries, one for each column from ColNumero (0) to ColSeriesAdicionales (39).
    // The list is built on the first call and shared after that. Callers read it with value(), so
    // an out-of-range column gives an empty caption.
    static const QStringList titulos = {
        QStringLiteral("Nº"),
        QStringLiteral("Unidades"),
        QStringLiteral("Factor"),
        QStringLiteral("Cantidad"),
        QStringLiteral("Medida"),
        QStringLiteral("Peso bruto"),
        QStringLiteral("Peso neto"),
        QStringLiteral("Bultos"),
        QStringLiteral("Tipo de bulto"),
        QStringLiteral("Descripción"),
        QStringLiteral("Características"),
        QStringLiteral("Marca"),
        QStringLiteral("Modelo"),
        QStringLiteral("Estado"),
        QStringLiteral("Cód. de fábrica"),
        QStringLiteral("Partida"),
        QStringLiteral("Unitario"),
        QStringLiteral("Total"),
        QStringLiteral("Unitario US$"),
        QStringLiteral("Total US$"),
        QStringLiteral("Tasa (DAI)"),
        QStringLiteral("Orígen"),
        QStringLiteral("ID"),
        QStringLiteral("Vehículos"),
        QStringLiteral("Composición"),
        QString(),
        QStringLiteral("Dec. precedente"),
        QStringLiteral("Inciso"),
        QStringLiteral("Fecha"),
        QStringLiteral("Monto del doc."),
        QStringLiteral("UsaTLC"),
        QStringLiteral("Maquinaria"),
        QStringLiteral("Aeronaves"),
        QStringLiteral("Embarcaciones"),
        QStringLiteral("Valor de Transacción"),
        QStringLiteral("Valor de Transacción $"),
        QStringLiteral("Linea Factura Ecomex/Comparativo partidas Homologadas"),
        QStringLiteral("Descripciones Nombre Comercial"),
        QStringLiteral("Descripciones Caracteristicas"),
        QStringLiteral("Series adicionales"),
    };
    return titulos;
}

bool LeerNumeroCelda(const QString &texto, double &valor)
{
    const QString t = texto.trimmed();
    // A blank or whitespace-only cell is accepted as 0.
    if (t.isEmpty()) {
        valor = 0.0;
        return true;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0.0 || v > kValorMaximoCelda)
        return false;
    valor = v;
    return true;
}

namespace {
// Whether the text holds more than blanks; no copy, the totals ask it for every line.
bool TieneTexto(const QString &t)
{
    // QChar::isSpace also treats tabs and line breaks as blanks.
    for (const QChar c : t) {
        if (!c.isSpace())
            return true;
    }
    return false;
}
} // namespace

bool LineaFactura::tieneDescripcionYPartida() const
{
    return TieneTexto(descripcion) && TieneTexto(partida);
}

bool LineaFactura::tienePartida() const
{
    return TieneTexto(partida);
}

bool LineaFactura::esColumnaDeDatos(int columna)
{
    // The position column and the button columns hold no field. The default branch also refuses
    // negative numbers and anything from ColumnasDetalle up. The check box column ColRevisada
    // counts as data.
    switch (columna) {
    case ColNumero:
    case ColVehiculos:
    case ColComposicion:
    case ColMaquinaria:
    case ColAeronaves:
    case ColEmbarcaciones:
    case ColLineaEcomex:
    case ColNombreComercial:
    case ColCaracteristicasDVA:
    case ColSeriesAdicionales:
        return false;
    default:
        return columna > ColNumero && columna < ColumnasDetalle;
    }
}

// This list is wider than the export's numeric columns: weights, packages, "Inciso" and the
// document amount are included here.
bool LineaFactura::esColumnaNumerica(int columna)
{
    switch (columna) {
    case ColUnidades:
    case ColFactor:
    case ColCantidad:
    case ColPesoBruto:
    case ColPesoNeto:
    case ColBultos:
    case ColUnitario:
    case ColTotal:
    case ColUnitarioUS:
    case ColTotalUS:
    case ColTasa:
    case ColInciso:
    case ColMontoDocumento:
    case ColValorTransaccion:
    case ColValorTransaccionUS:
        return true;
    default:
        return false;
    }
}

// Columns with no field give an invalid QVariant.
QVariant LineaFactura::valor(int columna) const
{
    switch (columna) {
    case ColUnidades:
        return unidades;
    case ColFactor:
        return factor;
    case ColCantidad:
        return cantidad;
    case ColMedida:
        return medida;
    case ColPesoBruto:
        return pesoBruto;
    case ColPesoNeto:
        return pesoNeto;
    case ColBultos:
        return bultos;
    case ColTipoBulto:
        return tipoBulto;
    case ColDescripcion:
        return descripcion;
    case ColCaracteristicas:
        return caracteristicas;
    case ColMarca:
        return marca;
    case ColModelo:
        return modelo;
    case ColEstado:
        return estado;
    case ColCodFabrica:
        return codFabrica;
    case ColPartida:
        return partida;
    case ColUnitario:
        return unitario;
    case ColTotal:
        return total;
    case ColUnitarioUS:
        return unitarioUS;
    case ColTotalUS:
        return totalUS;
    case ColTasa:
        return tasa;
    case ColOrigen:
        return origen;
    case ColID:
        return id;
    case ColRevisada:
        return revisada;
    case ColDecPrecedente:
        return decPrecedente;
    case ColInciso:
        return inciso;
    case ColFechaPrecedente:
        return fechaPrecedente;
    case ColMontoDocumento:
        return montoDocumento;
    case ColUsaTLC:
        return usaTLC;
    case ColValorTransaccion:
        return valorTransaccion;
    case ColValorTransaccionUS:
        return valorTransaccionUS;
    default:
        return {};
    }
}

bool LineaFactura::establecer(int columna, const QVariant &v)
{
    // A refused column returns false before any field is touched.
    if (!esColumnaDeDatos(columna))
        return false;
    // Both conversions are made once, and each case uses only the one that fits its field.
    const double real = RealDe(v);
    const QString texto = v.toString();
    switch (columna) {
    case ColUnidades:
        unidades = real;
        break;
    case ColFactor:
        factor = real;
        break;
    case ColCantidad:
        cantidad = real;
        break;
    case ColMedida:
        medida = texto;
        break;
    case ColPesoBruto:
        pesoBruto = real;
        break;
    case ColPesoNeto:
        pesoNeto = real;
        break;
    case ColBultos:
        bultos = real;
        break;
    case ColTipoBulto:
        tipoBulto = texto;
        break;
    case ColDescripcion:
        descripcion = texto;
        break;
    case ColCaracteristicas:
        caracteristicas = texto;
        break;
    case ColMarca:
        marca = texto;
        break;
    case ColModelo:
        modelo = texto;
        break;
    case ColEstado:
        estado = texto;
        break;
    case ColCodFabrica:
        codFabrica = texto;
        break;
    case ColPartida:
        partida = texto;
        break;
    case ColUnitario:
        unitario = real;
        break;
    case ColTotal:
        total = real;
        break;
    case ColUnitarioUS:
        unitarioUS = real;
        break;
    case ColTotalUS:
        totalUS = real;
        break;
    case ColTasa:
        tasa = real;
        break;
    case ColOrigen:
        origen = texto;
        break;
    case ColID:
        id = EnteroDeValor(v);
        break;
    case ColRevisada:
        revisada = v.toBool();
        break;
    case ColDecPrecedente:
        decPrecedente = texto;
        break;
    case ColInciso:
        // The value is clamped to the int range before the cast, so it cannot overflow. trunc
        // rounds toward zero, so 3.9 becomes 3 and -3.9 becomes -3.
        inciso = int(std::clamp(std::trunc(real), -2147483648.0, 2147483647.0));
        break;
    case ColFechaPrecedente:
        fechaPrecedente = v.toDate();
        break;
    case ColMontoDocumento:
        montoDocumento = real;
        break;
    case ColUsaTLC:
        usaTLC = v.toBool();
        break;
    case ColValorTransaccion:
        valorTransaccion = real;
        break;
    case ColValorTransaccionUS:
        valorTransaccionUS = real;
        break;
    default:
        return false;
    }
    return true;
}

} // namespace nbx

#pragma once

#include "invoices/determinacion_valor.h"
#include "invoices/encabezado_factura.h"
#include "invoices/linea_factura.h"
#include "invoices/totales_factura.h"

#include <QList>
#include <QString>

namespace nbx {

class Interlocutor;

// Decimals of "Unitario US$" and "Valor de Transacción $" wherever they are computed.
inline constexpr int kDecimalesDolares = 9;

// Divides an amount in the invoice currency by the rate; a rate that is not greater than 0
// leaves the amount as it is, so no division by zero reaches a value.
double ADolares(double importe, double cambio);

// The amounts of one invoice as its editor shows them: the header boxes with their US$ twins,
// the lines of the detail grid, the totals row and the value-determination boxes. It keeps
// them in step as the user edits; refusals and warnings go through prompts(). Nothing here
// touches the database except where a function says so.
class ModeloFactura
{
public:
    // Whom refusals, warnings and offers are told: the program's prompts unless an edit object
    // gives its own Interlocutor (silent for work without a user). Not owned.
    void establecerInterlocutor(Interlocutor *interlocutor) { m_interlocutor = interlocutor; }
    Interlocutor *interlocutor() const { return m_interlocutor; }

    // ---- Header ----
    const EncabezadoFactura &encabezado() const { return m_encabezado; }
    bool extranjera() const { return m_encabezado.extranjera(); }

    // A stored header as loaded: the boxes as given, their twins computed, nothing derived again
    // (the stored transaction value in US$ is kept as it is).
    void cargarEncabezado(const EncabezadoFactura &encabezado);
    // "USD" forces the rate to 1. Twins and the US$ columns follow.
    void establecerMoneda(const QString &idMoneda);
    // Refused with "El tipo de cambio debe ser mayor que cero" when not greater than 0; else the
    // twins and every line's US$ columns are recomputed.
    bool establecerCambio(double cambio);
    // Swaps the typed and the derived box and recomputes the derived one.
    void establecerModo(ModoImportes modo);
    // "Convertir a FOB" in CIF mode, "Convertir a CIF" in FOB mode.
    QString textoBotonConversion() const;

    // Sets a box as if typed; refused (with the message) when the mode makes it read-only
    // (silently) or when CIF would fall below freight + insurance + other expenses.
    bool establecerImporte(CampoImporte campo, double valor);
    double importe(CampoImporte campo) const;
    double importeUS(CampoImporte campo) const;
    // A box as typed by the user: the text is checked like a numeric cell, then set; a FOB
    // greater than 0 then offers the freight and insurance suggestions.
    bool editarImporte(CampoImporte campo, const QString &texto);

    void establecerPosOtros(int posOtros);
    void establecerCalcular(bool calcular) { m_encabezado.calcular = calcular; }
    void establecerAsignarTotalValorTransaccion(bool v) { m_encabezado.asignarTotalValorTransaccion = v; }
    // The catalog description of the unit "KGS" as the "Medida" column shows it.
    void establecerDescripcionKilogramos(const QString &descripcion)
    {
        m_descripcionKilogramos = descripcion;
    }

    // ---- Lines ----
    int cantidadLineas() const { return int(m_lineas.size()); }
    const QList<LineaFactura> &lineas() const { return m_lineas; }
    const LineaFactura &linea(int fila) const { return m_lineas.at(fila); }
    // Raw access for loaders and commands; they recompute what they change.
    LineaFactura &linea(int fila) { return m_lineas[fila]; }
    void establecerLineas(QList<LineaFactura> lineas);
    void agregarLinea(const LineaFactura &linea = {});
    void eliminarLinea(int fila);

    // A cell as typed by the user. Numeric cells take an empty text as 0 and values from 0 to
    // 999,999,999.99; anything else is refused with "Valor ingresado no es válido.". The
    // derived cells follow (quantity, total, unit price, transaction value, US$ columns,
    // weights) and the totals row is recomputed. False when the value was refused.
    bool editarCelda(int fila, int columna, const QString &texto);

    // "Total US$" := round2(Total / rate), "Unitario US$" := Unitario / rate (9 decimals).
    void recalcularDolares(int fila);
    void recalcularDolaresLineas();

    // ---- Totals row ----
    const TotalesFactura &totales() const { return m_totales; }
    void recalcularTotales(CriterioTotales criterio = CriterioTotales::DescripcionYPartida);

    // "Resumarizar": Total := round2(Cantidad × Unitario), "Total US$" := round2(Cantidad ×
    // "Unitario US$"), totals over the lines with a tariff line, and the FOB (FOB mode) or CIF
    // (CIF mode) of the totals into the header box. Refused, with nothing changed, when a total
    // would pass 999,999,999.99.
    bool resumarizar();

    // ---- Value determination ----
    DeterminacionValor &determinacion() { return m_determinacion; }
    const DeterminacionValor &determinacion() const { return m_determinacion; }
    // FOB, freight, insurance and other expenses (twins for a foreign currency) into their boxes.
    void refrescarDeterminacion();

private:
    void recalcularDerivado();
    void recalcularGemelos();
    void asignarValorTransaccion(LineaFactura &l) const;
    bool rechazarPesoNeto(const QString &titulo, double bruto, double neto) const;
    void avisar(const QString &titulo, const QString &texto) const;
    void valorNoValido() const;

    EncabezadoFactura m_encabezado;
    QList<LineaFactura> m_lineas;
    TotalesFactura m_totales;
    DeterminacionValor m_determinacion;
    QString m_descripcionKilogramos;
    Interlocutor *m_interlocutor = nullptr;
};

} // namespace nbx

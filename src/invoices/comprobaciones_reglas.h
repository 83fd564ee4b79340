#pragma once

#include "invoices/casillas_factura.h"
#include "invoices/datos_factura.h"
#include "invoices/encabezado_factura.h"
#include "invoices/linea_factura.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The rules an invoice is checked by before it is written, as functions over its header and
// lines that return their findings. They read nothing and show nothing: the editor's save, the
// imports and the batch copies gather the rows they need and call the same rules.

namespace nbx {

// ---- Guardar checks (blocking) ----

// "Linea :   n) contiene un valor negativo :  v, corrijalo para continuar" for every line whose
// "Cantidad" is negative.
QStringList ErroresCantidadNegativa(const QList<LineaFactura> &lineas);
// The date (year 2000 or later) and the INCOTERM; empty when both pass, else the message.
QString ErrorFechaIncoterm(const DatosFactura &datos, QString *titulo = nullptr);

// ---- Validation warnings (overridable) ----

// The required header fields, numbered "1) ", "2) " ... in the order of the page.
QStringList AdvertenciasRequeridas(const DatosFactura &datos);

// One row of the vehicles scratch table: its line, its order and the text of each checked column
// (NULL read as empty).
struct FilaVehiculoComprobacion
{
    qint64 idLinea = 0;
    qint64 orden = 0;
    QHash<QString, QString> valores;
};
// The columns AdvertenciasVehiculos reads.
const QStringList &ColumnasVehiculoComprobadas();
// "No se ingreso el dato: <campo>, para la linea : <id_linea> registro: <orden>" for every empty
// field (cc, marca, tipo and modelo also when "0"), row by row in the order given.
QStringList AdvertenciasVehiculos(const QList<FilaVehiculoComprobacion> &filas);

// ---- Duplicate and header checks (blocking) ----

// What the header checks need besides the header itself, read by the caller.
struct EncabezadoComprobacion
{
    DatosFactura datos;
    QString idMoneda;
    double cambio = 1.0;
    // The chosen entries are entries of their lists (an id that left its list, or never was in it).
    bool proveedorEnLista = true;
    bool importadorEnLista = true;
    bool paisVendedorEnLista = true;
    bool monedaEnLista = true;
    // Other invoices with this number, series and supplier, and the supplier's name.
    int duplicados = 0;
    QString nombreProveedor;
    // The duplicate finding is left out (it ran before, as with ValidaFact = 1).
    bool sinDuplicado = false;
    // Batch work: the missing shipping document blocks as well.
    bool lote = false;
};

struct HallazgoEncabezado
{
    QString titulo;
    QString texto; // empty: only the box is focused (the invoice type)
    CasillaFactura casilla = CasillaFactura::Numero;
    bool bloquea = true;
};

// "Número de factura": "El número de factura "<n>" correspondiente al proveedor "<p>" ya existe en
// el sistema".
HallazgoEncabezado HallazgoDuplicado(const QString &numero, const QString &nombreProveedor);
// The findings in their order, up to and including the first that blocks (none when all pass).
// The caption of the list checks is the window's: "Agregar factura" or "Modificar factura".
QList<HallazgoEncabezado> ComprobarEncabezado(const EncabezadoComprobacion &e);

// ---- Line checks ----

// Rows whose tariff line is set but not 10 characters long: they are cleared before the checks.
QList<int> PartidasInvalidas(const QList<LineaFactura> &lineas);
// "Línea #n: ..." for every line in order (lines without tariff line or description, then the
// collected findings of the others).
QStringList HallazgosLineas(const QList<LineaFactura> &lineas);
// The text of the "Detalle de factura: " window: the findings and the closing warning.
QStringList TextoHallazgosLineas(const QStringList &hallazgos);

// The two sums of the detail against the header, to the cent, over the lines with description and
// tariff line.
struct ComparacionSuma
{
    double detalle = 0.0;
    double general = 0.0;
    bool coinciden() const;
};
ComparacionSuma SumaTotales(const QList<LineaFactura> &lineas, const EncabezadoFactura &encabezado);
ComparacionSuma SumaValorTransaccion(const QList<LineaFactura> &lineas, const EncabezadoFactura &encabezado);
QString PreguntaSumaTotales(const ComparacionSuma &s);
QString PreguntaSumaValorTransaccion(const ComparacionSuma &s);

// ---- INCOTERM review (after the save) ----

// conf_incoterm: "M" the amount must be above 0, "NA" it must be 0, anything else no rule.
struct ReglaIncoterm
{
    QString flete;
    QString seguro;
    QString otros;
};
QStringList RevisionIncoterm(const ReglaIncoterm &regla, const EncabezadoFactura &encabezado);
QString PreguntaRevisionIncoterm(const QStringList &hallazgos);

// ---- While editing ----

// "Características", "Marca" or "Modelo" left with fewer than 5 characters, when the option
// "Validar características, marca y modelo" is on: the warning; empty otherwise.
QString AvisoLargoMinimo(int columna, const QString &texto);
inline constexpr int kLargoMinimoCaracteristicas = 5;

} // namespace nbx

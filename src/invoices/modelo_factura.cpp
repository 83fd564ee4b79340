/*
 * Holds an invoice's header amounts and its lines and keeps their derived values consistent. Each
 * entry point validates, stores, then recomputes the dollar values and the totals. In FOB mode CIF
 * is derived from FOB plus gastos(); in CIF mode FOB is derived instead. Dollar values are amounts
 * divided by the exchange rate, which is held at 1 for a local currency. Totals spread the
 * header's freight, insurance and other costs onto the lines through ParteDeLinea. Warnings go to
 * the attached interlocutor if there is one, else to the global prompts.
 */
#include "invoices/modelo_factura.h"

#include "app/interlocutor.h"
#include "app/prompts.h"
#include "app/rutinas.h"
#include "invoices/sugerencias_flete.h"
#include "invoices/valor_aduana.h"

#include <cmath>

namespace nbx {

namespace {
const QString kTituloValorIncorrecto = QStringLiteral("Valor Incorrecto");

QString Dos(double v)
{
    return FormatoDecimales(v, 2, 2);
}
} // namespace

// Non-finite amounts give 0. A rate that is not positive and finite leaves the amount unconverted:
// (100, 8) gives 12.5, and (100, 0) gives 100.
double ADolares(double importe, double cambio)
{
    if (!std::isfinite(importe))
        return 0.0;
    return (std::isfinite(cambio) && cambio > 0.0) ? importe / cambio : importe;
}

void ModeloFactura::avisar(const QString &titulo, const QString &texto) const
{
    // Routed to the interlocutor when one is attached, otherwise to the global prompts.
    if (m_interlocutor)
        m_interlocutor->detener(titulo, texto, Icono::Aviso);
    else
        prompts().avisar(titulo, texto);
}

void ModeloFactura::valorNoValido() const
{
    avisar(kTituloValorIncorrecto, QStringLiteral("Valor ingresado no es válido."));
}

// ---- Header ----

void ModeloFactura::cargarEncabezado(const EncabezadoFactura &encabezado)
{
    m_encabezado = encabezado;
    m_encabezado.idMoneda = m_encabezado.idMoneda.trimmed();
    // A local currency or an unusable rate forces the rate to 1, so the dollar values equal the
    // amounts.
    if (!m_encabezado.extranjera() || !std::isfinite(m_encabezado.cambio) || m_encabezado.cambio <= 0.0)
        m_encabezado.cambio = 1.0;
    recalcularGemelos();
    // recalcularGemelos recomputed the dollar transaction value from the rate. A nonzero loaded
    // value is put back, so it wins over the computed one.
    if (encabezado.valorTransaccionUS != 0.0)
        m_encabezado.valorTransaccionUS = encabezado.valorTransaccionUS;
    recalcularTotales();
}

void ModeloFactura::establecerMoneda(const QString &idMoneda)
{
    m_encabezado.idMoneda = idMoneda.trimmed();
    // A local currency resets the rate to 1; a foreign one keeps the current rate. Then the header
    // dollar values, the line dollar prices and each line's dollar transaction value are
    // recomputed.
    if (!m_encabezado.extranjera())
        m_encabezado.cambio = 1.0;
    recalcularGemelos();
    recalcularDolaresLineas();
    for (LineaFactura &l : m_lineas)
        l.valorTransaccionUS =
            Redondear(ADolares(l.valorTransaccion, m_encabezado.cambio), kDecimalesDolares);
}

bool ModeloFactura::establecerCambio(double cambio)
{
    // A rate of 0, below 0 or not finite is refused with a warning. For a local currency a valid
    // rate is accepted but stored as 1.
    if (!std::isfinite(cambio) || cambio <= 0.0) {
        avisar(QStringLiteral("Comprobación"), QStringLiteral("El tipo de cambio debe ser mayor que cero"));
        return false;
    }
    m_encabezado.cambio = m_encabezado.extranjera() ? cambio : 1.0;
    recalcularGemelos();
    recalcularDolaresLineas();
    for (LineaFactura &l : m_lineas)
        l.valorTransaccionUS =
            Redondear(ADolares(l.valorTransaccion, m_encabezado.cambio), kDecimalesDolares);
    return true;
}

void ModeloFactura::establecerModo(ModoImportes modo)
{
    m_encabezado.modo = modo;
    // The derived amount must be recomputed before the dollar values, so they use the new FOB or
    // CIF.
    recalcularDerivado();
    recalcularGemelos();
    recalcularTotales();
}

QString ModeloFactura::textoBotonConversion() const
{
    return m_encabezado.modo == ModoImportes::CIF ? QStringLiteral("Convertir a FOB")
                                                  : QStringLiteral("Convertir a CIF");
}

double ModeloFactura::importe(CampoImporte campo) const
{
    switch (campo) {
    case CampoImporte::FOB:
        return m_encabezado.fob;
    case CampoImporte::CIF:
        return m_encabezado.cif;
    case CampoImporte::Flete:
        return m_encabezado.flete;
    case CampoImporte::Seguro:
        return m_encabezado.seguro;
    case CampoImporte::Otros:
        return m_encabezado.otros;
    case CampoImporte::ValorTransaccion:
        return m_encabezado.valorTransaccion;
    }
    return 0.0;
}

double ModeloFactura::importeUS(CampoImporte campo) const
{
    switch (campo) {
    case CampoImporte::FOB:
        return m_encabezado.fobUS;
    case CampoImporte::CIF:
        return m_encabezado.cifUS;
    case CampoImporte::Flete:
        return m_encabezado.fleteUS;
    case CampoImporte::Seguro:
        return m_encabezado.seguroUS;
    case CampoImporte::Otros:
        return m_encabezado.otrosUS;
    case CampoImporte::ValorTransaccion:
        return m_encabezado.valorTransaccionUS;
    }
    return 0.0;
}

bool ModeloFactura::establecerImporte(CampoImporte campo, double valor)
{
    // FOB can be set only in FOB mode and CIF only in CIF mode, since the other is derived. Any
    // refusal leaves the header untouched.
    if (!std::isfinite(valor))
        return false;
    EncabezadoFactura &e = m_encabezado;
    const bool modoCIF = e.modo == ModoImportes::CIF;
    // What FOB would become in CIF mode with the new value in place.
    auto fobResultante = [&](double flete, double seguro, double otros) {
        return round2(e.cif - (flete + seguro + otros));
    };
    switch (campo) {
    case CampoImporte::FOB:
        if (modoCIF)
            return false;
        e.fob = valor;
        break;
    case CampoImporte::CIF:
        if (!modoCIF)
            return false;
        // CIF below gastos() is refused, since FOB would become negative.
        if (round2(valor - e.gastos()) < 0.0) {
            avisar(QStringLiteral("Valor C.I.F."),
                   QStringLiteral("C.I.F. debe ser superior al la suma de flete, seguro y otros gastos"));
            return false;
        }
        e.cif = valor;
        break;
    case CampoImporte::Flete:
        // With CIF 1000, insurance 50 and others 0, freight 960 gives FOB -10 and is refused.
        if (modoCIF && fobResultante(valor, e.seguro, e.otros) < 0.0) {
            avisar(QStringLiteral("Flete"),
                   QStringLiteral("Flete no puede ser superior a CIF-(Seguro+Otros)"));
            return false;
        }
        e.flete = valor;
        break;
    case CampoImporte::Seguro:
        if (modoCIF && fobResultante(e.flete, valor, e.otros) < 0.0) {
            avisar(QStringLiteral("Seguro"),
                   QStringLiteral("Seguro no puede ser superior a CIF-(Flete+Otros)"));
            return false;
        }
        e.seguro = valor;
        break;
    case CampoImporte::Otros:
        if (modoCIF && fobResultante(e.flete, e.seguro, valor) < 0.0) {
            avisar(QStringLiteral("Otros gastos"),
                   QStringLiteral("Otros gastos no puede ser superior a CIF-(Flete+Otros)"));
            return false;
        }
        e.otros = valor;
        break;
    case CampoImporte::ValorTransaccion:
        e.valorTransaccion = valor;
        break;
    }
    recalcularDerivado();
    recalcularGemelos();
    recalcularTotales();
    return true;
}

bool ModeloFactura::editarImporte(CampoImporte campo, const QString &texto)
{
    double valor = 0.0;
    // Unparsable text warns and fails. A positive FOB triggers SugerirFleteYSeguro only after the
    // value is stored.
    if (!LeerNumeroCelda(texto, valor)) {
        valorNoValido();
        return false;
    }
    if (!establecerImporte(campo, valor))
        return false;
    if (campo == CampoImporte::FOB && valor > 0.0)
        SugerirFleteYSeguro(*this);
    return true;
}

void ModeloFactura::establecerPosOtros(int posOtros)
{
    // A position DeterminacionValor does not recognise falls back to 0.
    m_encabezado.posOtros = DeterminacionValor::posicionDeOtros(posOtros) >= 0 ? posOtros : 0;
}

void ModeloFactura::recalcularDerivado()
{
    EncabezadoFactura &e = m_encabezado;
    // With gastos() 150: in FOB mode, FOB 1000 gives CIF 1150; in CIF mode, CIF 1150 gives FOB
    // 1000.
    if (e.modo == ModoImportes::CIF)
        e.fob = round2(e.cif - e.gastos());
    else
        e.cif = round2(e.fob + e.gastos());
}

void ModeloFactura::recalcularGemelos()
{
    EncabezadoFactura &e = m_encabezado;
    e.fobUS = round2(ADolares(e.fob, e.cambio));
    e.cifUS = round2(ADolares(e.cif, e.cambio));
    e.fleteUS = round2(ADolares(e.flete, e.cambio));
    e.seguroUS = round2(ADolares(e.seguro, e.cambio));
    e.otrosUS = round2(ADolares(e.otros, e.cambio));
    // Every header dollar value is rounded to 2 decimals except the transaction value, which keeps
    // full precision.
    e.valorTransaccionUS = ADolares(e.valorTransaccion, e.cambio);
}

// ---- Lines ----

void ModeloFactura::establecerLineas(QList<LineaFactura> lineas)
{
    // Every change to the line list recomputes the totals at once.
    m_lineas = std::move(lineas);
    recalcularTotales();
}

void ModeloFactura::agregarLinea(const LineaFactura &linea)
{
    m_lineas.append(linea);
    recalcularTotales();
}

void ModeloFactura::eliminarLinea(int fila)
{
    if (fila >= 0 && fila < m_lineas.size()) {
        m_lineas.removeAt(fila);
        recalcularTotales();
    }
}

void ModeloFactura::recalcularDolares(int fila)
{
    // The dollar total is rounded to 2 decimals and the dollar unit price to kDecimalesDolares.
    // The row must be valid, since there is no bounds check here.
    LineaFactura &l = m_lineas[fila];
    l.totalUS = round2(ADolares(l.total, m_encabezado.cambio));
    l.unitarioUS = Redondear(ADolares(l.unitario, m_encabezado.cambio), kDecimalesDolares);
}

void ModeloFactura::recalcularDolaresLineas()
{
    for (int i = 0; i < m_lineas.size(); ++i)
        recalcularDolares(i);
}

void ModeloFactura::asignarValorTransaccion(LineaFactura &l) const
{
    // Only when the header asks for it does the line's transaction value follow its total, in both
    // currencies; otherwise the typed value stays.
    if (!m_encabezado.asignarTotalValorTransaccion)
        return;
    l.valorTransaccion = l.total;
    l.valorTransaccionUS = Redondear(ADolares(l.total, m_encabezado.cambio), kDecimalesDolares);
}

bool ModeloFactura::rechazarPesoNeto(const QString &titulo, double bruto, double neto) const
{
    avisar(titulo, QStringLiteral("El peso neto no debe ser superior al peso bruto\r\rPeso bruto: ") +
                       Dos(bruto) + QStringLiteral("\r") + QStringLiteral("Peso neto: ") + Dos(neto));
    return false;
}

bool ModeloFactura::editarCelda(int fila, int columna, const QString &texto)
{
    if (fila < 0 || fila >= m_lineas.size() || !LineaFactura::esColumnaDeDatos(columna))
        return false;
    LineaFactura &l = m_lineas[fila];
    // The copy lets the overflow check at the end undo every change of this edit.
    const LineaFactura antes = l;
    const bool calcular = m_encabezado.calcular;

    double v = 0.0;
    // The dollar columns are never parsed; they reach their case below and are refused. Inciso
    // must be whole, so 3.5 is refused.
    if (LineaFactura::esColumnaNumerica(columna) && columna != ColUnitarioUS && columna != ColTotalUS &&
        columna != ColValorTransaccionUS) {
        // An empty "Factor" shows as 1.00, so it is taken as 1.
        if (columna == ColFactor && texto.trimmed().isEmpty())
            v = 1.0;
        else if (!LeerNumeroCelda(texto, v) || (columna == ColInciso && v != std::trunc(v))) {
            valorNoValido();
            return false;
        }
    }

    switch (columna) {
    case ColUnidades:
        l.unidades = v;
        // With 4 units and factor 2.5 the quantity is 10. At unit price 3 the total becomes 12.00
        // when it is recalculated (calcular set, or total still 0).
        l.cantidad = l.unidades * l.factor;
        if (l.total == 0.0 || calcular)
            l.total = round2(l.unidades * l.unitario);
        recalcularDolares(fila);
        break;
    case ColFactor:
        if (v == 0.0)
            avisar(kTituloValorIncorrecto, QStringLiteral("No puede dejar en Cero la casilla"));
        l.factor = v;
        l.cantidad = l.unidades * l.factor;
        break;
    case ColCantidad:
        if (v == 0.0)
            avisar(kTituloValorIncorrecto, QStringLiteral("No puede dejar en Cero la casilla"));
        l.cantidad = v;
        break;
    case ColPesoBruto:
        // A positive gross weight fills an empty net weight with the same value, and is refused
        // when below the current net weight. A gross weight of zero or less clears the net weight.
        if (v > 0.0) {
            if (l.pesoNeto == 0.0)
                l.pesoNeto = v;
            else if (l.pesoNeto > v)
                return rechazarPesoNeto(QStringLiteral("Peso bruto"), v, l.pesoNeto);
        } else {
            l.pesoNeto = 0.0;
        }
        l.pesoBruto = v;
        break;
    case ColPesoNeto:
        if (v > l.pesoBruto)
            return rechazarPesoNeto(QStringLiteral("Peso neto"), l.pesoBruto, v);
        l.pesoNeto = v;
        break;
    case ColUnitario:
        l.unitario = v;
        if (l.total == 0.0 || calcular)
            l.total = round2(l.unidades * v);
        asignarValorTransaccion(l);
        recalcularDolares(fila);
        break;
    case ColTotal:
        l.total = v;
        // The unit price is derived back as total / units only when both are positive: a total of
        // 100 over 8 units gives 12.5.
        if ((l.unitario == 0.0 || calcular) && v > 0.0 && l.unidades > 0.0)
            l.unitario = v / l.unidades;
        asignarValorTransaccion(l);
        recalcularDolares(fila);
        break;
    case ColValorTransaccion:
        l.valorTransaccion = v;
        l.valorTransaccionUS = Redondear(ADolares(v, m_encabezado.cambio), kDecimalesDolares);
        break;
    case ColUnitarioUS:
    case ColTotalUS:
    case ColValorTransaccionUS:
        // Read-only: derived from the invoice-currency columns.
        return false;
    case ColMedida:
        l.medida = texto;
        // When the unit equals the kilogram description and no gross weight is set, both weights
        // take the quantity.
        if (!m_descripcionKilogramos.isEmpty() && texto == m_descripcionKilogramos && l.pesoBruto == 0.0) {
            l.pesoBruto = l.cantidad;
            l.pesoNeto = l.cantidad;
        }
        break;
    case ColFechaPrecedente: {
        const QString t = texto.trimmed();
        QDate fecha;
        if (!t.isEmpty()) {
            // dd/MM/yyyy is tried first, then ISO through FechaISO. Empty text clears the date.
            fecha = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
            if (!fecha.isValid() && !FechaISO(t, fecha)) {
                valorNoValido();
                return false;
            }
        }
        l.fechaPrecedente = fecha;
        break;
    }
    case ColUsaTLC:
    case ColRevisada: {
        const QString t = texto.trimmed().toLower();
        // "-1", "1" and "true" in any letter case mean checked; any other text means unchecked.
        l.establecer(columna,
                     t == QLatin1String("-1") || t == QLatin1String("1") || t == QLatin1String("true"));
        break;
    }
    default:
        if (LineaFactura::esColumnaNumerica(columna))
            l.establecer(columna, v);
        else
            l.establecer(columna, texto);
        break;
    }
    // A value that would make the quantity or the total larger than a cell holds is refused too.
    if (l.cantidad > kValorMaximoCelda || l.total > kValorMaximoCelda) {
        l = antes;
        valorNoValido();
        return false;
    }
    recalcularTotales();
    return true;
}

// ---- Totals ----

void ModeloFactura::recalcularTotales(CriterioTotales criterio)
{
    // A line counts only when it has a tariff line (SoloPartida), or by default both a description
    // and a tariff line. Its shares come from ParteDeLinea, using the line total and the header
    // base (CIF or FOB by mode). In FOB mode dai adds the line's CIF times its tasa percent; in
    // CIF mode, the line total times the tasa. The sums are rounded once at the end.
    const EncabezadoFactura &e = m_encabezado;
    const bool modoCIF = e.modo == ModoImportes::CIF;
    const double base = modoCIF ? e.cif : e.fob;
    double fob = 0.0, flete = 0.0, seguro = 0.0, otros = 0.0, cif = 0.0, dai = 0.0, transaccion = 0.0;
    for (const LineaFactura &l : std::as_const(m_lineas)) {
        const bool incluida =
            criterio == CriterioTotales::SoloPartida ? l.tienePartida() : l.tieneDescripcionYPartida();
        if (!incluida)
            continue;
        const double o = l.total;
        const double lf = ParteDeLinea(e.flete, o, base), ls = ParteDeLinea(e.seguro, o, base),
                     lo = ParteDeLinea(e.otros, o, base);
        if (modoCIF) {
            cif += o;
            fob += o - (lf + ls + lo);
            dai += o * l.tasa / 100.0;
        } else {
            const double lineaCIF = o + lf + ls + lo;
            fob += o;
            cif += lineaCIF;
            dai += lineaCIF * l.tasa / 100.0;
        }
        flete += lf;
        seguro += ls;
        otros += lo;
        transaccion += l.valorTransaccion;
    }
    m_totales.fob = round2(fob);
    m_totales.flete = round2(flete);
    m_totales.seguro = round2(seguro);
    m_totales.otros = round2(otros);
    m_totales.cif = round2(cif);
    m_totales.dai = round2(dai);
    m_totales.valorTransaccion = round2(transaccion);
}

bool ModeloFactura::resumarizar()
{
    // Checked before any change: if one line's quantity × unit price would exceed the cell
    // maximum, no line is touched.
    for (int i = 0; i < m_lineas.size(); ++i) {
        const LineaFactura &l = m_lineas.at(i);
        if (round2(l.cantidad * l.unitario) > kValorMaximoCelda) {
            avisar(QStringLiteral("Resumarizar"),
                   QStringLiteral("El total de la línea %1 superaría 999,999,999.99; no se modificó "
                                  "ninguna línea.")
                       .arg(i + 1));
            return false;
        }
    }
    for (LineaFactura &l : m_lineas) {
        // Each total is rebuilt from quantity and unit price, and the dollar total from quantity
        // and dollar unit price.
        l.total = round2(l.cantidad * l.unitario);
        l.totalUS = round2(l.cantidad * l.unitarioUS);
    }
    recalcularTotales(CriterioTotales::SoloPartida);
    const TotalesFactura t = m_totales;
    if (m_encabezado.modo == ModoImportes::CIF)
        establecerImporte(CampoImporte::CIF, t.cif);
    else
        establecerImporte(CampoImporte::FOB, t.fob);
    // Setting the box recomputes the totals the editing way; the row keeps the Resumarizar ones.
    m_totales = t;
    return true;
}

// ---- Value determination ----

void ModeloFactura::refrescarDeterminacion()
{
    const EncabezadoFactura &e = m_encabezado;
    // A foreign currency feeds the value determination with the dollar values; a local one with
    // the invoice-currency amounts.
    if (e.extranjera())
        m_determinacion.refrescar(e.fobUS, e.fleteUS, e.seguroUS, e.otrosUS, e.posOtros);
    else
        m_determinacion.refrescar(e.fob, e.flete, e.seguro, e.otros, e.posOtros);
}

} // namespace nbx

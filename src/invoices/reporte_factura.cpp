/*
 * Builds the printable HTML report of one stored invoice, and asks for the US$ to quetzal rate
 * that its duty columns need. PedirTasaGTQ() proposes the last accepted rate and keeps asking
 * until a positive number is entered or the prompt is cancelled. ReporteFactura() reads the header
 * with its joined catalog names and writes a label table, then a value table in US$, preceded by
 * the invoice currency when that is foreign. It then reads the detail lines; for each one it
 * derives the customs value, duty and VAT in quetzales through BaseAduanaLinea and
 * CalcularImpuestosLinea and adds them to column totals.
 */
#include "invoices/reporte_factura.h"

#include "app/datos.h"
#include "app/errores.h"
#include "app/prompts.h"
#include "app/registro.h"
#include "app/rutinas.h"
#include "app/sesion.h"
#include "invoices/encabezado_factura.h"
#include "invoices/valor_aduana.h"

#include <QSqlQuery>

namespace nbx {

namespace {

// This is the maximum number of characters kept from the rate as typed.
constexpr int kLargoTasa = 15;

// When the invoice is found, the banner goes before the header table, before the detail and again
// at the end.
QString banner()
{
    return QStringLiteral("<div class=\"encabezado\" style=\"background-color: #ff0000\"><font color=#ffffff>"
                          "&nbsp;Documento sin valor comercial</font></div><br><br>");
}

// The text is inserted without escaping, so callers pass only formatted numbers; database text
// goes through celdaTexto instead.
QString celdaDerecha(const QString &texto)
{
    return QStringLiteral("<td align=right>") + texto + QStringLiteral("</td>");
}

QString celdaTexto(const QString &texto)
{
    return QStringLiteral("<td>") + EscaparHtml(texto) + QStringLiteral("</td>");
}

// This is a right-aligned total cell with a top border that sets it off from the lines above.
QString celdaTotal(double valor)
{
    return QStringLiteral("<td align=right style=\"border-top:solid 1px\">") + FormatoImporte(valor) +
           QStringLiteral("</td>");
}

// The caption is not escaped, so the one caption built from the currency code is escaped by its
// caller.
QString th(const QString &texto)
{
    return QStringLiteral("<th>") + texto + QStringLiteral("</th>");
}

} // namespace

std::optional<double> PedirTasaGTQ()
{
    const QString titulo = QStringLiteral("Tasa de cambio");
    const QString tasa = QStringLiteral("Tasa");
    const QString gtq = QStringLiteral("GTQ");
    // The proposal is the last accepted rate, or "0.00" when none was saved; accepting that
    // default unchanged fails the check for a value above zero.
    QString propuesta = LeerRegistro(QLatin1String(kTituloAplicacion), tasa, gtq, QStringLiteral("0.00"));
    OpcionesMensaje encima;
    encima.siempreEncima = true;
    for (;;) {
        const std::optional<QString> respuesta =
            prompts().pedirTexto(titulo, QStringLiteral("Tasa de cambio de USD$ a Quetzales"), propuesta);
        // Cancelling the prompt gives no rate at all, which is different from a refused value.
        if (!respuesta)
            return std::nullopt;
        // The trimmed and cut text becomes the next proposal, so after a refusal the user sees
        // their own entry again.
        const QString texto = respuesta->trimmed().left(kLargoTasa);
        propuesta = texto;
        if (!EsNumero(texto)) {
            prompts().mensaje(titulo, QStringLiteral("El dato ingresado debe ser un valor numérico"),
                              Icono::Aviso, encima);
            continue;
        }
        const double valor = texto.toDouble();
        // The negated comparison refuses 0 and negative values, and also NaN.
        if (!(valor > 0.0)) {
            prompts().mensaje(titulo, QStringLiteral("El valor ingresado debe ser mayor que cero"),
                              Icono::Aviso, encima);
            continue;
        }
        // Only an accepted value is saved, stored as the trimmed text.
        GuardarRegistro(QLatin1String(kTituloAplicacion), tasa, gtq, texto);
        return valor;
    }
}

std::optional<Reporte> ReporteFactura(qint64 idFactura, double tasaGTQ)
{
    const QSqlDatabase db = ConexionDocumentos();
    const QString cat = PrefijoCatalogos();
    // The %1 placeholder takes the catalog prefix. The LEFT JOINs keep the invoice row even when
    // its shipping document, supplier, importer or a catalog entry is missing, and the joined
    // names then come back empty.
    const QString sql =
        QStringLiteral("SELECT f.numero, f.serie, f.fecha, f.id_moneda, f.cambio, f.modo, f.id_bl, f.fob, "
                       "f.cif, f.flete, "
                       "f.seguro, f.otros, f.valor_transaccion, b.numero AS doc, b.serie AS serie_doc, "
                       "p.nombre AS proveedor, "
                       "i.nombre AS importador, m.descripcion AS moneda, ic.descripcion AS incoterm, "
                       "pv.descripcion AS pais_vendedor, pe.descripcion AS pais_emision "
                       "FROM facturas AS f "
                       "LEFT JOIN bl AS b ON b.id_bl = f.id_bl "
                       "LEFT JOIN proveedores AS p ON p.id_proveedor = f.id_proveedor "
                       "LEFT JOIN importadores AS i ON i.id_importador = f.id_importador "
                       "LEFT JOIN %1monedas AS m ON m.id_moneda = f.id_moneda "
                       "LEFT JOIN %1incoterms AS ic ON ic.id_incoterms = f.id_incoterm "
                       "LEFT JOIN %1paises AS pv ON pv.id_pais = f.id_pais_vendedor "
                       "LEFT JOIN %1paises AS pe ON pe.id_pais = f.id_pais_emision "
                       "WHERE f.id_factura = ?")
            .arg(cat);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A failed query shows the error and gives no report, while an invoice that does not exist
    // gives a report saying so.
    if (!EjecutarConsulta(q, sql, {idFactura})) {
        MostrarError(TextoError(q), QStringLiteral("Reportes"), QStringLiteral("ImprimirFactura"));
        return std::nullopt;
    }

    Reporte r;
    r.titulo = QStringLiteral("Factura");
    QString &h = r.html;
    h = EncabezadoReporte();
    if (!q.next()) {
        h += QStringLiteral("<span>No se encontró el registro %1</span><br>").arg(idFactura);
        h += PieReporte();
        return r;
    }
    const auto texto = [&q](const char *columna) { return q.value(QLatin1String(columna)).toString(); };
    const auto real = [&q](const char *columna) { return RealDe(q.value(QLatin1String(columna))); };

    const QString moneda = texto("id_moneda").trimmed();
    // The currency is foreign unless id_moneda matches kMonedaDolar, ignoring case. A foreign
    // currency adds the rate row and a second value column.
    const bool extranjera = moneda.compare(QLatin1String(kMonedaDolar), Qt::CaseInsensitive) != 0;
    // Any nonzero stored mode is treated as CIF.
    const bool modoCIF = q.value(QStringLiteral("modo")).toInt() != 0;
    const double cambio = real("cambio");
    const double fob = real("fob");
    // The sum of freight, insurance and other expenses is passed to BaseAduanaLinea for each line.
    const double gastos = real("flete") + real("seguro") + real("otros");

    h += banner();
    h += QStringLiteral("<table border=0>");
    h += FilaEtiqueta(QStringLiteral("Nº de Factura"), texto("numero"));
    h += FilaEtiqueta(QStringLiteral("Serie"), texto("serie"));
    h += FilaEtiqueta(QStringLiteral("Fecha"),
                      q.value(QStringLiteral("fecha")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    if (extranjera) {
        h += FilaEtiqueta(QStringLiteral("Moneda"), moneda + QStringLiteral(" - ") + texto("moneda"));
        h += FilaEtiqueta(QStringLiteral("Tasa de cambio a USD"), FormatoTasa(cambio));
    }
    h += FilaEtiqueta(QStringLiteral("Modo de Ingreso"),
                      modoCIF ? QStringLiteral("C.I.F.") : QStringLiteral("F.O.B."));
    h += FilaEtiqueta(QStringLiteral("INCOTERM"), texto("incoterm"));
    // The shipping document rows appear only when the invoice is linked to one with an id above 0.
    if (q.value(QStringLiteral("id_bl")).toLongLong() > 0) {
        h += FilaEtiqueta(QStringLiteral("Doc. de embarque"), texto("doc"));
        h += FilaEtiqueta(QStringLiteral("Serie"), texto("serie_doc"));
    }
    h += FilaEtiqueta(QStringLiteral("Proveedor/Destinatario"), texto("proveedor"));
    h += FilaEtiqueta(QStringLiteral("Importador/Exportador"), texto("importador"));
    h += FilaEtiqueta(QStringLiteral("País vendedor"), texto("pais_vendedor"));
    h += FilaEtiqueta(QStringLiteral("País de emisión"), texto("pais_emision"));
    h += QStringLiteral("</table><br><br>");

    // Values: in the invoice currency (foreign currencies only), then in US$.
    h += QStringLiteral("<table border=0><tr><td></td>");
    if (extranjera)
        h += th(QStringLiteral("Valor en ") + EscaparHtml(moneda));
    // With a US$ invoice the single value column is captioned "Valor".
    h += th(extranjera ? QStringLiteral("Valor en USD") : QStringLiteral("Valor")) + QStringLiteral("</tr>");
    const struct
    {
        const char *etiqueta;
        const char *columna;
    } valores[] = {
        {"Valor de Transaccion", "valor_transaccion"},
        {"F.O.B.", "fob"},
        {"Flete", "flete"},
        {"Seguro", "seguro"},
        {"Otros gastos", "otros"},
        {"C.I.F.", "cif"},
    };
    // The stored header amounts are treated as US$, and the invoice currency column is derived
    // from them. For example, a fob of 100 with a rate of 7.5 shows 750 in the first column and
    // 100 in the second, each formatted by FormatoImporte.
    for (const auto &v : valores) {
        const double usd = real(v.columna);
        h += QStringLiteral("<tr><td>") + QLatin1String(v.etiqueta) + QStringLiteral("</td>");
        if (extranjera)
            h += celdaDerecha(FormatoImporte(usd * cambio));
        h += celdaDerecha(FormatoImporte(usd)) + QStringLiteral("</tr>");
    }
    h += QStringLiteral("</table><br><br>");

    // Detail with the customs value, duty and VAT of each line in quetzales.
    QSqlQuery d(db);
    d.setForwardOnly(true);
    const QString sqlDetalle =
        QStringLiteral("SELECT d.cantidad, d.id_medida, d.bruto, d.neto, d.bultos, d.descripcion, d.partida, "
                       "d.caracteristicas, d.valor, d.total, d.total_cif, d.tasa, s.iva "
                       "FROM facturas_detalle AS d LEFT JOIN %1sac AS s ON s.codigo = d.partida "
                       "WHERE d.id_factura = ? ORDER BY d.linea, d.id_linea")
            .arg(cat);
    if (!EjecutarConsulta(d, sqlDetalle, {idFactura})) {
        MostrarError(TextoError(d), QStringLiteral("Reportes"), QStringLiteral("ImprimirFactura"));
        return std::nullopt;
    }
    h += banner();
    QString filas;
    // The per-line amounts are summed while the rows are built, because the totals row comes after
    // them.
    double sumaValor = 0.0, sumaUSD = 0.0, sumaAduana = 0.0, sumaDAI = 0.0, sumaIVA = 0.0;
    bool hayLineas = false;
    while (d.next()) {
        hayLineas = true;
        const auto dTexto = [&d](const char *c) { return d.value(QLatin1String(c)).toString(); };
        const auto dReal = [&d](const char *c) { return RealDe(d.value(QLatin1String(c))); };
        const double total = dReal("total");
        const double totalCIF = dReal("total_cif");
        // tasaGTQ converts the line's customs base to quetzales inside CalcularImpuestosLinea,
        // together with the line's duty rate and the tariff line's VAT taken from the catalog.
        const double base = BaseAduanaLinea(modoCIF, total, totalCIF, fob, gastos);
        const ImpuestosLinea imp = CalcularImpuestosLinea(base, tasaGTQ, dReal("tasa"), dReal("iva"));
        const double valor = dReal("valor");
        // The US$ amount is total_cif in CIF mode and total in FOB mode. It is always summed, but
        // it is shown only for a foreign currency.
        const double usd = modoCIF ? totalCIF : total;
        sumaValor += valor;
        sumaUSD += usd;
        sumaAduana += imp.valorAduana;
        sumaDAI += imp.dai;
        sumaIVA += imp.iva;

        filas += QStringLiteral("<tr>") + celdaDerecha(FormatoCantidad(dReal("cantidad"))) +
                 celdaTexto(dTexto("id_medida")) + celdaDerecha(FormatoCantidad(dReal("bruto"))) +
                 celdaDerecha(FormatoCantidad(dReal("neto"))) +
                 celdaDerecha(FormatoCantidad(dReal("bultos"))) + celdaTexto(dTexto("descripcion")) +
                 celdaTexto(dTexto("caracteristicas")) + celdaTexto(dTexto("partida")) +
                 celdaDerecha(FormatoImporte(valor));
        if (extranjera)
            filas += celdaDerecha(FormatoImporte(usd));
        filas += celdaDerecha(FormatoImporte(imp.valorAduana)) + celdaDerecha(FormatoImporte(imp.dai)) +
                 celdaDerecha(FormatoImporte(imp.iva)) + QStringLiteral("</tr>");
    }
    // The detail table is written only when at least one line exists; otherwise only the banners
    // remain around the empty section.
    if (hayLineas) {
        h += QStringLiteral("<table border=0><tr>") + th(QStringLiteral("Cantidad")) +
             th(QStringLiteral("Medida")) + th(QStringLiteral("Peso bruto")) +
             th(QStringLiteral("Peso neto")) + th(QStringLiteral("Bultos")) +
             th(QStringLiteral("Descripción")) + th(QStringLiteral("Características")) +
             th(QStringLiteral("Partida")) + th(QStringLiteral("Total ") + EscaparHtml(moneda));
        if (extranjera)
            h += th(QStringLiteral("Total USD"));
        h += th(QStringLiteral("Valor en aduana GTQ")) + th(QStringLiteral("D.A.I. GTQ")) +
             th(QStringLiteral("VALOR IVA ")) + QStringLiteral("</tr>");
        h += filas;
        h += QStringLiteral("<tr>");
        // Eight empty cells under Cantidad through Partida put the first total under the "Total"
        // column.
        for (int i = 0; i < 8; ++i)
            h += QStringLiteral("<td></td>");
        h += celdaTotal(sumaValor);
        if (extranjera)
            h += celdaTotal(sumaUSD);
        h += celdaTotal(sumaAduana) + celdaTotal(sumaDAI) + celdaTotal(sumaIVA) +
             QStringLiteral("</tr></table><br>");
        // The note is added only in FOB mode when the invoice FOB is not above zero.
        if (!modoCIF && !(fob > 0.0)) {
            h += QStringLiteral(
                "<span class=\"negrita\">El F.O.B. de la factura es cero: el valor en aduana de cada "
                "línea se calculó sobre su total, sin flete, seguro ni otros gastos.</span><br>");
        }
    }
    h += QStringLiteral("<br>") + banner() + PieReporte(false);
    return r;
}

} // namespace nbx

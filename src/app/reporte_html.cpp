/*
 * Builds the shared pieces of the HTML report pages: the head with its style block, the footer
 * stamped with the program clock and the session user, and locale-aware date, time and number
 * text. Every value taken from data goes through EscaparHtml before it is placed in markup. Pages
 * start with EncabezadoReporte and end with PieReporte, because the footer is what closes body and
 * html.
 */
#include "app/reporte_html.h"

#include "app/rutinas.h"
#include "app/sesion.h"

#include <QLocale>

namespace nbx {

QString EncabezadoReporte()
{
    static const char *const estilos[] = {
        "body {font-family: Arial, Verdana; font-size: 9pt}",
        "td {vertical-align: top; padding-left: 8px; padding-right: 3px; font-family: Arial, Verdana; "
        "font-size: 9pt}",
        "th {background-color: #EEEEEE; padding-left: 5px; padding-right: 5px; font-family: Arial, Verdana; "
        "font-size: 9pt}",
        ".encabezado {font-weight: bold; font-family: Tahoma, Arial, Verdana; font-size: 11pt}",
        ".italica {font-family: Times New Roman, Arial, Verdana; font-size: 11pt; font-style: italic}",
        ".negrita {font-weight: bold}",
        ".pie {font-weight: bold; font-size: 9pt}",
    };
    QString h = QStringLiteral("<html>\r\n<title>Reporte</title>\r\n<style type=\"text/css\">\r\n");
    // Each style rule goes on its own indented line ending in CR LF, the same line end the rest of
    // the page uses.
    for (const char *e : estilos)
        h += QStringLiteral("   ") + QLatin1String(e) + QLatin1String(kFinLinea);
    h += QStringLiteral("</style>\r\n<body>\r\n");
    return h;
}

QString PieReporte(bool saltoInicial)
{
    const QDateTime ahora = Ahora();
    return (saltoInicial ? QStringLiteral("<br>") : QString()) +
           QStringLiteral(
               "<span class=\"italica\">Generado el %1 a las %2 por el usuario %3</span></body>\r\n</html>")
               .arg(EscaparHtml(FechaCortaLocal(ahora.date())), EscaparHtml(HoraLargaLocal(ahora.time())),
                    EscaparHtml(Sistema().UsuarioSesion));
}

QString EscaparHtml(const QString &texto)
{
    return texto.toHtmlEscaped();
}

QString FechaCortaLocal(const QDate &fecha)
{
    const QLocale local;
    return local.toString(fecha, local.dateFormat(QLocale::ShortFormat));
}

QString HoraLargaLocal(const QTime &hora)
{
    // Qt's long time formats end in the zone name ("t"); the footer shows the clock only.
    const QLocale local;
    const QString formato = local.timeFormat(QLocale::LongFormat);
    QString limpio;
    bool citado = false;
    // Quoted literal text is copied as is; outside quotes every 't' is dropped. For example
    // "HH:mm:ss t" gives "HH:mm:ss ", and "h:mm:ss (t)" gives "h:mm:ss ()", whose empty brackets
    // and trailing blank are removed next.
    for (const QChar c : formato) {
        if (c == u'\'')
            citado = !citado;
        if (!citado && c == u't')
            continue;
        limpio += c;
    }
    limpio.remove(QStringLiteral("()"));
    return local.toString(hora, limpio.trimmed());
}

// Amounts keep 2 decimals and quantities 3, both grouped by FormatoMiles; rates pass minimum and
// maximum decimal counts to FormatoDecimales.
QString FormatoImporte(double valor)
{
    return FormatoMiles(valor, 2);
}

QString FormatoCantidad(double valor)
{
    return FormatoMiles(valor, 3);
}

QString FormatoTasa(double valor)
{
    return FormatoDecimales(valor, 2, 6);
}

QString FilaEtiqueta(const QString &etiqueta, const QString &valor)
{
    // Only the value is escaped; the label goes in as markup, so it must come from the program and
    // never from data.
    return QStringLiteral("<tr><td>") + etiqueta + QStringLiteral("</td>\r\n<td>") + EscaparHtml(valor) +
           QStringLiteral("</td>\r\n</tr>");
}

} // namespace nbx

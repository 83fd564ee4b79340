/*
 * Plain checks behind the shipping-document save and the date boxes: they take values as the form
 * holds them and return messages, states and normalized text, without touching widgets or the
 * database. ComprobarDocumento gathers every missing field into numbered messages and marks only
 * the duplicate number as blocking. RequisitosFaltantes and TextoRequisitosFaltantes build the
 * shorter refusal for the three fields a save cannot lack, and TextoAdvertencias normalizes the
 * accepted warnings. ComprobarFecha runs a typed date through CompletarFecha, then leerFecha, then
 * range checks; DireccionWeb screens a link address before it is opened.
 */
#include "shipping/verificacion_documento.h"

#include <QRegularExpression>

namespace nbx {

ResultadoComprobacion ComprobarDocumento(const DatosComprobacion &d)
{
    QStringList textos;
    if (d.paisEmbarque.trimmed().isEmpty())
        textos << QStringLiteral(" No selecciono el pais de embarque");
    if (d.puertoEmbarque.trimmed().isEmpty())
        textos << QStringLiteral(" No selecciono el puerto de embarque");
    if (d.paisDestino.trimmed().isEmpty())
        textos << QStringLiteral(" No selecciono el pais de destino");
    if (d.puertoDestino.trimmed().isEmpty())
        textos << QStringLiteral(" No selecciono el puerto de destino");
    ResultadoComprobacion r;
    // The duplicate counts only when a number was typed. With an empty number the "must enter the
    // number" message appears instead, and the result stays non-blocking.
    if (d.duplicado && !d.numero.trimmed().isEmpty()) {
        textos << QStringLiteral("Nº de documento y serie ya existe en el sistema");
        r.bloqueante = true;
    }
    if (d.idImportador <= 0)
        textos << QStringLiteral("Se debe seleccionar el importador / exportador");
    if (d.numero.trimmed().isEmpty())
        textos << QStringLiteral("Se debe ingresar el número del documento");
    if (d.guia.trimmed().isEmpty())
        textos << QStringLiteral("Debe ingresar datos en la casilla del Manifiesto de Carga");
    if (d.bultos <= 0)
        textos << QStringLiteral("Debe ingresar la cantidad de bultos");
    if (d.transportista.trimmed().isEmpty())
        textos << QStringLiteral("Debe ingresar datos en la casilla transportista");
    if (d.idTipo.trimmed().isEmpty())
        textos << QStringLiteral("Debe seleccionar el tipo de documento");
    // Numbering happens after all checks, so messages keep the order of the checks above. With
    // only the importer and the package count missing, the result is "1) Se debe seleccionar…" and
    // "2) Debe ingresar la cantidad de bultos". The first four texts begin with a blank, so they
    // show two spaces after ")".
    for (int i = 0; i < textos.size(); ++i)
        r.mensajes << QString::number(i + 1) + QStringLiteral(") ") + textos.at(i);
    return r;
}

QStringList RequisitosFaltantes(qint64 idImportador, const QString &numero, const QString &idTipo)
{
    QStringList r;
    if (idImportador <= 0)
        r << QStringLiteral(" Importador no ingresado ");
    if (numero.trimmed().isEmpty())
        r << QStringLiteral(" Numero no ingresado ");
    if (idTipo.trimmed().isEmpty())
        r << QStringLiteral(" Tipo Documento no ingresado ");
    return r;
}

QString TextoRequisitosFaltantes(const QStringList &faltantes)
{
    return QStringLiteral(" No es posible guardar el registro: ") + QStringLiteral("\r\n") +
           faltantes.join(QStringLiteral("\r\n"));
}

QString TextoAdvertencias(const QStringList &advertencias)
{
    QStringList l = advertencias;
    // Sorting makes the stored text the same whatever order the warnings were accepted in.
    l.sort();
    l.removeDuplicates();
    return l.join(QStringLiteral("\r\n"));
}

QString CompletarFecha(const QString &texto, const QDate &hoy)
{
    const QString t = texto.trimmed();
    // Completion happens only on a trailing slash, so a full "5/3/24" passes through as typed.
    if (!t.endsWith(u'/'))
        return t;
    // "5/" or "05/" (2 or 3 characters) gets the month and year of hoy appended, in the form
    // "MM/yyyy".
    if (t.size() == 2 || t.size() == 3)
        return t + hoy.toString(QStringLiteral("MM/yyyy"));
    // "5/3/" up to "05/03/" (4 to 6 characters) gets only the year. A lone "/" and longer texts
    // fall through unchanged.
    if (t.size() >= 4 && t.size() <= 6)
        return t + hoy.toString(QStringLiteral("yyyy"));
    return t;
}

namespace {
QDate leerFecha(const QString &texto)
{
    // The pattern allows 1 or 2 digits for day and month and 2 or 4 for the year. The anchors
    // refuse any extra text.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch m = re.match(texto);
    if (!m.hasMatch())
        return {};
    int anio = m.captured(3).toInt();
    // Two-digit years always land in the 2000s: "24" becomes 2024.
    if (m.captured(3).size() == 2)
        anio += 2000;
    // Out-of-range parts such as day 31 of month 2 give an invalid QDate, which ComprobarFecha
    // reports as NoEsFecha.
    return QDate(anio, m.captured(2).toInt(), m.captured(1).toInt());
}
} // namespace

ResultadoFecha ComprobarFecha(const QString &texto, const QDate &hoy)
{
    ResultadoFecha r;
    r.texto = CompletarFecha(texto, hoy);
    // A text that was empty or all blanks (CompletarFecha trims) stays Vacia, with no message.
    if (r.texto.isEmpty())
        return r;
    r.fecha = leerFecha(r.texto);
    if (!r.fecha.isValid()) {
        r.estado = EstadoFecha::NoEsFecha;
        r.mensaje = QStringLiteral("El dato ingresado no es una fecha válida\n\nDato ingresada: ") + r.texto;
    } else if (r.fecha > hoy) {
        r.estado = EstadoFecha::Futura;
        r.mensaje = QStringLiteral(
                        "La fecha de emisión no puede ser superior a la fecha actual\n\nFecha ingresada: ") +
                    r.texto;
    } else if (r.fecha < QDate(2000, 12, 31)) {
        r.estado = EstadoFecha::Anterior;
        r.mensaje = QStringLiteral("Por favor revise los datos de la fecha ingresada");
    } else {
        r.estado = EstadoFecha::Valida;
        // An accepted date is rewritten padded: "5/3/24" becomes "05/03/2024".
        r.texto = r.fecha.toString(QStringLiteral("dd/MM/yyyy"));
    }
    // Only an accepted date keeps its QDate. A refused one returns just the completed text and the
    // message.
    if (r.estado != EstadoFecha::Valida)
        r.fecha = QDate();
    return r;
}

QUrl DireccionWeb(const QString &texto)
{
    // StrictMode marks malformed input invalid instead of repairing it tolerantly.
    const QUrl url(texto.trimmed(), QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    // The host test refuses addresses such as "http:foo" that have a scheme but no host. The
    // scheme is lowered first, so "HTTPS" passes.
    if (!url.isValid() || url.host().isEmpty() ||
        (esquema != QLatin1String("http") && esquema != QLatin1String("https")))
        return {};
    return url;
}

} // namespace nbx

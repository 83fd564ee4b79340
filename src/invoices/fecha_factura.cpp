/*
 * Checks the text of the invoice date box and returns the date the box takes. A short text ending
 * in "/" is first completed with today's month and year, or with the year alone. The result is
 * then parsed, and today is used with a message whenever the text is refused.
 */
#include "invoices/fecha_factura.h"

#include <QStringList>

namespace nbx {

namespace {

// The text is trimmed first. "5/" (2 characters) is followed by the current month and year, and
// "5/3/" (4 characters) by the current year. Any other text ending in "/" is left as it is and
// fails parsing later.
QString completar(const QString &texto, const QDate &hoy)
{
    const QString t = texto.trimmed();
    if (!t.endsWith(u'/'))
        return t;
    if (t.size() >= 2 && t.size() <= 3)
        return t + hoy.toString(QStringLiteral("MM/yyyy"));
    if (t.size() >= 4 && t.size() <= 6)
        return t + hoy.toString(QStringLiteral("yyyy"));
    return t;
}

QDate leer(const QString &texto)
{
    for (const QString &formato : {QStringLiteral("d/M/yyyy"), QStringLiteral("dd/MM/yyyy")}) {
        const QDate d = QDate::fromString(texto, formato);
        if (d.isValid())
            return d;
    }
    // Two-digit years are of this century.
    const QDate corta = QDate::fromString(texto, QStringLiteral("d/M/yy"));
    // QDate reads "yy" as a year in 1900–1999, so adding 100 years places two-digit years in
    // 2000–2099.
    return corta.isValid() ? corta.addYears(100) : QDate();
}

} // namespace

FechaFactura ComprobarFechaFactura(const QString &texto, const QDate &hoy)
{
    FechaFactura r;
    const QString completo = completar(texto, hoy);
    const QString formato = QStringLiteral("dd/MM/yyyy");
    // A blank box, or one holding only blanks, becomes today without a message.
    if (completo.isEmpty()) {
        r.fecha = hoy;
        r.texto = hoy.toString(formato);
        return r;
    }
    const QDate d = leer(completo);
    if (!d.isValid()) {
        r.mensaje = QStringLiteral("El dato ingresado no es una fecha válida\r\rDato ingresada: ") + completo;
        r.fecha = hoy;
    } else if (d > hoy) {
        r.mensaje = QStringLiteral(
                        "La fecha de emisión de la factura no puede ser superior a la fecha actual\r\rFecha "
                        "ingresada: ") +
                    completo;
        r.fecha = hoy;
    } else {
        r.fecha = d;
    }
    // The text is always rebuilt from the date, so a date typed as d/M/yy shows up as dd/MM/yyyy.
    r.texto = r.fecha.toString(formato);
    return r;
}

} // namespace nbx

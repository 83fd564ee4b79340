#include "items/archivo_csv_items.h"

#include "app/rutinas.h"

#include <QLocale>
#include <QRegularExpression>

namespace nbx {

QList<LineaArchivo> LineasDatosCSV(const QString &texto)
{
    static const QRegularExpression finLinea(QStringLiteral("\r\n|\n|\r"));
    const QStringList lineas = texto.split(finLinea);
    QList<LineaArchivo> r;
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        if (lineas.at(i).trimmed().isEmpty())
            continue;
        r.append({int(i + 1), DividirCSV(lineas.at(i))});
    }
    return r;
}

bool LeerFechaArchivo(const QString &texto, const QString &formatoCorto, QDate &fecha)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    if (FechaISO(t, fecha))
        return true;
    // "d" and "M" read one or two digits, so the padded forms of the format read both.
    QString formato = formatoCorto;
    formato.replace(QLatin1String("dd"), QLatin1String("d")).replace(QLatin1String("MM"), QLatin1String("M"));
    const bool anioCorto = !formato.contains(QLatin1String("yyyy")) && formato.contains(QLatin1String("yy"));
    if (anioCorto) {
        QString largo = formato;
        largo.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        const QDate d = QDate::fromString(t, largo);
        if (d.isValid() && d.year() >= 1000) {
            fecha = d;
            return true;
        }
    }
    QDate d = QDate::fromString(t, formato);
    if (!d.isValid())
        return false;
    // Qt reads two-digit years in the 1900s; documents of a customs office are of this century.
    if (anioCorto)
        d = d.addYears(100);
    fecha = d;
    return true;
}

QString FormatoFechaCortaSistema()
{
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

} // namespace nbx

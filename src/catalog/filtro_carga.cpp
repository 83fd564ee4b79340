/*
 * Reads and writes the lists' load filter kept in section "dua" of the settings file.
 * LeerFiltroCarga combines the five ids, normalized by IdDeConfiguracion, with the start and end
 * from InicioDeConfiguracion and FinDeConfiguracion. GuardarFiltroCarga writes the same keys back,
 * plus filtroADUPRE.
 */
#include "catalog/filtro_carga.h"

#include "app/archivo_configuracion.h"

namespace nbx {

namespace {
const QString kSeccion = QStringLiteral("dua");
}

QString IdDeConfiguracion(const QString &texto)
{
    bool ok = false;
    // Blanks are ignored and the number is written back in canonical form, e.g. " 007 " gives "7".
    // Text, empty or out-of-range values give an empty string.
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : QString();
}

QDate FechaDeConfiguracion(const QString &texto)
{
    const QString t = texto.trimmed();
    // Only the first ten characters are checked, so "2024-05-17 08:00" still gives 17 May 2024.
    if (t.size() < 10 || t.at(4) != u'-' || t.at(7) != u'-')
        return {};
    bool okA = false, okM = false, okD = false;
    const int anio = t.left(4).toInt(&okA);
    const int mes = t.mid(5, 2).toInt(&okM);
    const int dia = t.mid(8, 2).toInt(&okD);
    if (!okA || !okM || !okD)
        return {};
    // A well-shaped text with impossible numbers, such as "2024-13-40", yields an invalid QDate,
    // which callers treat as no date.
    return QDate(anio, mes, dia);
}

QDateTime InicioDeConfiguracion(const ArchivoConfiguracion &ini, const QDateTime &ahora,
                                const QDateTime &anterior)
{
    const QDate fecha = FechaDeConfiguracion(ini.leer(kSeccion, QStringLiteral("filtroFec1")));
    if (fecha.isValid())
        return QDateTime(fecha, QTime(0, 0));
    switch (ini.leerEntero(kSeccion, QStringLiteral("filtro"), 0)) {
    case 0:
        return ahora;
    case 1:
        return ahora.addMonths(-1);
    case 2:
        return ahora.addMonths(-3);
    case 3:
        return ahora.addMonths(-6);
    case 4:
        return ahora.addYears(-1);
    default:
        return anterior.isValid() ? anterior : ahora;
    }
}

QDateTime FinDeConfiguracion(const ArchivoConfiguracion &ini, const QDateTime &ahora)
{
    const QDate fecha = FechaDeConfiguracion(ini.leer(kSeccion, QStringLiteral("filtroFec2")));
    return fecha.isValid() ? QDateTime(fecha, QTime(0, 0)) : ahora;
}

ValoresFiltroCarga LeerFiltroCarga(const ArchivoConfiguracion &ini, const QDateTime &ahora,
                                   const QDateTime &anterior)
{
    ValoresFiltroCarga v;
    v.importador = IdDeConfiguracion(ini.leer(kSeccion, QStringLiteral("filtroImpoDEC")));
    v.proveedor = IdDeConfiguracion(ini.leer(kSeccion, QStringLiteral("filtroProvDEC")));
    v.aduana = IdDeConfiguracion(ini.leer(kSeccion, QStringLiteral("filtroADUDEC")));
    v.clase = IdDeConfiguracion(ini.leer(kSeccion, QStringLiteral("filtroADUCLA")));
    v.regimen = IdDeConfiguracion(ini.leer(kSeccion, QStringLiteral("filtroADUREG")));
    v.desde = InicioDeConfiguracion(ini, ahora, anterior);
    v.hasta = FinDeConfiguracion(ini, ahora);
    return v;
}

QDateTime InicioPropuesto(const QDateTime &desde, const QDateTime &ahora)
{
    // Months are counted as whole units of 30.4375 days, truncated. A start 100 days back gives 3
    // and is kept; 130 days back gives 4 and becomes ahora minus 84 days. A start after ahora
    // gives a negative count and is kept.
    const double dias = double(desde.secsTo(ahora)) / 86400.0;
    const auto meses = qint64(dias / 30.4375);
    return meses > 3 ? ahora.addDays(-84) : desde;
}

void GuardarFiltroCarga(ArchivoConfiguracion &ini, const ValoresFiltroCarga &v, const QString &declaracion)
{
    // Only the dates are written, so desde and hasta read back as 00:00 of those days.
    ini.escribir(kSeccion, QStringLiteral("filtroFec1"),
                 v.desde.date().toString(QStringLiteral("yyyy-MM-dd")));
    ini.escribir(kSeccion, QStringLiteral("filtroFec2"),
                 v.hasta.date().toString(QStringLiteral("yyyy-MM-dd")));
    ini.escribir(kSeccion, QStringLiteral("filtroImpoDEC"), v.importador);
    ini.escribir(kSeccion, QStringLiteral("filtroProvDEC"), v.proveedor);
    ini.escribir(kSeccion, QStringLiteral("filtroADUDEC"), v.aduana);
    ini.escribir(kSeccion, QStringLiteral("filtroADUCLA"), v.clase);
    ini.escribir(kSeccion, QStringLiteral("filtroADUREG"), v.regimen);
    ini.escribir(kSeccion, QStringLiteral("filtroADUPRE"), declaracion);
}

} // namespace nbx

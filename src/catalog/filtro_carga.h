#pragma once

#include <QDateTime>
#include <QString>

namespace nbx {

class ArchivoConfiguracion;

// The load filter of the lists as section "dua" of the settings file keeps it.
struct ValoresFiltroCarga
{
    QString importador; // ids as digits, empty when none
    QString proveedor;
    QString aduana;
    QString clase;
    QString regimen;
    QDateTime desde;
    QDateTime hasta;
};

// An id of the settings file: the whole number as digits; anything else is no id.
QString IdDeConfiguracion(const QString &texto);
// A "yyyy-mm-dd" date of the settings file (day from characters 9-10, month 6-7, year 1-4);
// invalid when the text is no such date.
QDate FechaDeConfiguracion(const QString &texto);

// The first day of the lists: "filtroFec1" when it holds a date, else by "filtro": 0 today, 1 one
// month back, 2 three months, 3 six months, 4 one year; other codes keep anterior (today when
// anterior is not set).
QDateTime InicioDeConfiguracion(const ArchivoConfiguracion &ini, const QDateTime &ahora,
                                const QDateTime &anterior);
// The last day: "filtroFec2" when it holds a date, else now.
QDateTime FinDeConfiguracion(const ArchivoConfiguracion &ini, const QDateTime &ahora);

// Everything the dialog reads when it opens; the ids are whole numbers or empty.
ValoresFiltroCarga LeerFiltroCarga(const ArchivoConfiguracion &ini, const QDateTime &ahora,
                                   const QDateTime &anterior);

// The start the dialog proposes: more than three whole months (of 30.4375 days) before now
// gives now minus 12 weeks.
QDateTime InicioPropuesto(const QDateTime &desde, const QDateTime &ahora);

// Writes what "Aceptar" stores: the two dates, the five ids and the declaration text.
void GuardarFiltroCarga(ArchivoConfiguracion &ini, const ValoresFiltroCarga &valores,
                        const QString &declaracion);

} // namespace nbx

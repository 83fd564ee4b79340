#pragma once

#include <QDate>
#include <QString>

namespace nbx {

// The invoice date as typed in its box.
struct FechaFactura
{
    QDate fecha;     // the date the box takes (today when the text was refused)
    QString texto;   // "dd/mm/yyyy"
    QString mensaje; // the box to show when the text was refused (caption "Fecha"); empty otherwise
};

// A text of 2 or 3 characters ending in "/" gets the current month and year ("5/" is the 5th of
// this month); one of 4 to 6 characters ending in "/" gets the current year. A date after today,
// or a text that is no date, gives today with the message that says why; an empty box gives
// today without one.
FechaFactura ComprobarFechaFactura(const QString &texto, const QDate &hoy);

inline constexpr auto kTituloFechaFactura = "Fecha";

} // namespace nbx

/*
 * Implements a date box that can be empty. The empty state is the sentinel kVacia, which is also
 * the widget's minimum, so QDateTimeEdit shows it as the special value text, a single space.
 * Vacia, Vaciar, Establecer and TextoSql test or set that sentinel, and the key and mouse handlers
 * replace an empty value with today before editing starts.
 */
#include "catalog/ui/caja_fecha.h"

#include "app/sesion.h"

#include <QKeyEvent>

namespace nbx {

namespace {
// Stands for "no date": far before any date the office stores.
const QDateTime kVacia(QDate(100, 1, 1), QTime(0, 0));
} // namespace

CajaFecha::CajaFecha(bool conHora, QWidget *parent) : QDateTimeEdit(parent), m_conHora(conHora)
{
    setDisplayFormat(conHora ? QStringLiteral("dd/MM/yyyy HH:mm:ss") : QStringLiteral("dd/MM/yyyy"));
    // With the minimum equal to the sentinel, the special value text below is shown exactly when
    // the box is empty.
    setMinimumDateTime(kVacia);
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    Vaciar();
}

bool CajaFecha::Vacia() const
{
    return dateTime() == kVacia;
}

void CajaFecha::Vaciar()
{
    setDateTime(kVacia);
}

void CajaFecha::Establecer(const QDateTime &valor)
{
    // Invalid values, and values not later than the sentinel, empty the box.
    if (valor.isValid() && valor > kVacia)
        setDateTime(valor);
    else
        Vaciar();
}

QString CajaFecha::TextoSql() const
{
    if (Vacia())
        return {};
    return dateTime().toString(m_conHora ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                                         : QStringLiteral("yyyy-MM-dd"));
}

void CajaFecha::llenarSiVacia()
{
    if (Vacia())
        setDateTime(m_conHora ? Ahora() : QDateTime(Ahora().date(), QTime(0, 0)));
}

void CajaFecha::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Delete) {
        Vaciar();
        return;
    }
    // Only a digit fills an empty box; otherwise typing would edit the sentinel's year 100.
    if (!evento->text().isEmpty() && evento->text().at(0).isDigit())
        llenarSiVacia();
    QDateTimeEdit::keyPressEvent(evento);
}

void CajaFecha::mousePressEvent(QMouseEvent *evento)
{
    llenarSiVacia();
    QDateTimeEdit::mousePressEvent(evento);
}

} // namespace nbx

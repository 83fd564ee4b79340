#pragma once

#include <QDateTimeEdit>

namespace nbx {

// A date (or date and time) box that can also be empty: the empty state shows blank and reads
// as no value. Delete empties it; typing into an empty box starts from today.
class CajaFecha : public QDateTimeEdit
{
    Q_OBJECT

public:
    explicit CajaFecha(bool conHora, QWidget *parent = nullptr);

    bool Vacia() const;
    void Vaciar();
    void Establecer(const QDateTime &valor);
    // "yyyy-MM-dd" (or with " hh:mm:ss"); empty when the box is empty.
    QString TextoSql() const;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;

private:
    void llenarSiVacia();

    bool m_conHora = false;
};

} // namespace nbx

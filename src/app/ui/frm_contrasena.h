#pragma once

#include "app/usuarios.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace nbx {

// Change of the session user's own password; the old one must be typed. Closes (accepted) after
// a change that was stored.
class TfrmContrasena : public QDialog
{
    Q_OBJECT
public:
    // tabla is the users table; its name gives the help keyword "#" + tabla.
    TfrmContrasena(const QString &tabla, const QString &clave, const QString &titulo,
                   QWidget *parent = nullptr);

    // Login name shown in the heading.
    QString usuario() const { return m_usuario; }

    void BotonGuardarClick();

private:
    AlmacenUsuarios m_almacen;
    QString m_usuario;
    qint64 m_id = 0;
    QLineEdit *m_anterior = nullptr;
    QLineEdit *m_clave1 = nullptr;
    QLineEdit *m_clave2 = nullptr;
};

// A person drawn for the gender of a user ("M" one picture, anything else another).
QPixmap ImagenUsuario(const QString &genero, int lado = 96);

} // namespace nbx

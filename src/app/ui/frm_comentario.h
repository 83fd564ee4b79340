#pragma once

#include "app/sesion.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace nbx {

// Comment editor. Accepting leaves the text in the chosen id of the session: lines joined by
// CR LF, every blank as "&nbsp;".
class TfrmComentario : public QDialog
{
    Q_OBJECT

public:
    // What the user chose (Aceptado 0 until accepted); also published in the selection globals.
    const Seleccion &Eleccion() const { return m_eleccion; }
    explicit TfrmComentario(QWidget *parent = nullptr);

    // Fills the editor with a stored comment, its "&nbsp;" shown as blanks.
    void MostrarTexto(const QString &texto);

    QPlainTextEdit *Texto() const { return m_texto; }
    QPushButton *BotonAceptar() const { return m_botonAceptar; }
    QPushButton *BotonCancelar() const { return m_botonCancelar; }

    void accept() override;

private:
    Seleccion m_eleccion;
    QPlainTextEdit *m_texto = nullptr;
    QPushButton *m_botonAceptar = nullptr;
    QPushButton *m_botonCancelar = nullptr;
};

} // namespace nbx

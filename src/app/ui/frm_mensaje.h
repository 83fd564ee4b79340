#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

namespace nbx {

// A list of messages. BotonCancelar only closes; BotonAceptar, hidden unless the caller shows it
// with a caption of its own, sets the accepted flag to 1 (the go-on answer) and closes.
class TfrmMensaje : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmMensaje(QWidget *parent = nullptr);

    void AgregarLineas(const QStringList &lineas);
    // Shows the go-on button; the close button takes a new caption when one is given.
    void MostrarBotonAceptar(const QString &titulo, const QString &tituloCerrar = {});

    QPlainTextEdit *Texto() const { return m_texto; }
    QPushButton *BotonAceptar() const { return m_botonAceptar; }
    QPushButton *BotonCancelar() const { return m_botonCancelar; }

    void accept() override;

private:
    QPlainTextEdit *m_texto = nullptr;
    QPushButton *m_botonAceptar = nullptr;
    QPushButton *m_botonCancelar = nullptr;
};

} // namespace nbx

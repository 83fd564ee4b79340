#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;
class QTableWidget;

namespace nbx {

// Error and warning list of a form: one row per message with its icon. "Continuar" accepts,
// "Cancelar" (default, Esc) cancels; callers hide "Cancelar" when the list only informs.
class TfrmErrores : public QDialog
{
    Q_OBJECT

public:
    enum IconoMensaje { IconoInformacion = 1, IconoAviso = 2 };
    enum EstiloFila { EstiloNormal, EstiloPrecaucion, EstiloCritico };

    explicit TfrmErrores(QWidget *parent = nullptr);

    // One row per text, each with the warning icon.
    void LlenarLista(const QStringList &mensajes);
    void AgregarMensaje(const QString &texto, int icono = IconoAviso);
    void OcultarCancelar();
    void OcultarIconos();

    // "...!!" critical (red, white bold), "...!" caution (light yellow), anything else plain.
    static EstiloFila EstiloDe(const QString &mensaje);

    QTableWidget *Lista() const { return m_lista; }
    QPushButton *BotonContinuar() const { return m_botonContinuar; }
    QPushButton *BotonCancelar() const { return m_botonCancelar; }

protected:
    void resizeEvent(QResizeEvent *evento) override;

private:
    void ajustarColumna();

    QTableWidget *m_lista = nullptr;
    QPushButton *m_botonContinuar = nullptr;
    QPushButton *m_botonCancelar = nullptr;
};

} // namespace nbx

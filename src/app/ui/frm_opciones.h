#pragma once

#include <QDialog>
#include <QList>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace nbx {

// Option chooser: one radio button per option under the prompt. The result (1-based option, 0
// when cancelled) also goes to the accepted flag of the session.
class TfrmOpciones : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmOpciones(QWidget *parent = nullptr);

    // Options comma-separated (an option may be quoted), "_" shown as a blank; preselected and
    // disabled indexes from 0 (the disabled ones as a list of numbers).
    void Preparar(const QString &opciones, const QString &indicacion, int preseleccion = 0,
                  const QString &informacion = {}, const QString &deshabilitadas = {});
    int Resultado() const { return m_resultado; }

    QRadioButton *Opcion(int indice) const { return m_opciones.value(indice); }
    int CantidadOpciones() const { return int(m_opciones.size()); }
    QCheckBox *CasillaHtml() const { return m_casillaHtml; }
    QPushButton *BotonAceptar() const { return m_botonAceptar; }
    QPushButton *BotonCancelar() const { return m_botonCancelar; }

    void accept() override;
    void done(int r) override;

private:
    QLabel *m_indicacion = nullptr;
    QLabel *m_informacion = nullptr;
    QVBoxLayout *m_capaOpciones = nullptr;
    QButtonGroup *m_grupo = nullptr;
    QList<QRadioButton *> m_opciones;
    QCheckBox *m_casillaHtml = nullptr;
    QPushButton *m_botonAceptar = nullptr;
    QPushButton *m_botonCancelar = nullptr;
    int m_resultado = 0;
};

// The chooser shown modally; what PromptsQt::elegirOpcion answers with.
int MostrarOpciones(const QString &opciones, const QString &indicacion, int preseleccion,
                    const QString &informacion, const QString &deshabilitadas, QWidget *parent = nullptr);

} // namespace nbx

#pragma once

#include "app/preferencias.h"

#include <QDialog>
#include <QHash>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace nbx {

// The installation's options: office values, settings of this workstation and the user's file
// name of the printout. Every control is named after its preference (TablaPreferencias).
class TfrmPreferencias : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPreferencias(QWidget *parent = nullptr);
    ~TfrmPreferencias() override;

    // What the window shows now, by control name.
    ValoresPreferencias valores() const;
    // The observation of the printout, as it will be stored.
    QString observacion() const { return m_observacion; }

    void BotonAceptarClick();
    void BotonObservacionClick();
    void BotonAgregarClick();
    void BotonQuitarClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QWidget *paginaFactura();
    QWidget *paginaRequerimiento();
    QWidget *paginaAgencia();
    QWidget *paginaOpciones();
    QWidget *paginaExpediente();
    QWidget *paginaCargaFacturas();
    QWidget *paginaPredeterminados();
    QWidget *paginaConexion();

    // Controls named after their preference; each is registered for loading and reading.
    QCheckBox *casilla(const char *control, QWidget *padre);
    QLineEdit *campo(const char *control, QWidget *padre);
    QComboBox *lista(const char *control, QWidget *padre);
    QString titulo(const char *control) const;

    void cargar(const ValoresPreferencias &valores);
    void poner(const Preferencia &p, const QVariant &valor);
    QVariant leer(const Preferencia &p) const;
    void aplicarReglas();
    void dejarCampo(QLineEdit *campo, const Preferencia &p);
    void recargarLista(QComboBox *combo);
    void moverEntrada(QListWidget *desde, QListWidget *hacia);

    QTabWidget *m_pestanas = nullptr;
    QHash<QString, QWidget *> m_controles;
    QButtonGroup *m_filtro = nullptr;
    QListWidget *m_disponibles = nullptr;
    QListWidget *m_incluir = nullptr;
    QPushButton *m_botonObservacion = nullptr;
    QList<QGroupBox *> m_gruposPredeterminados;
    QString m_observacion;
    // What the window showed when it opened: only what differs from it is written.
    ValoresPreferencias m_iniciales;
};

} // namespace nbx

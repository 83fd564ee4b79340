#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nbx {

// The size of the logo in the login window's title panel.
constexpr int kLadoLogoInicio = 56;

// The connection and login window. Accepted only after a successful login (EstadoSesion = 1).
class TfrmInicio : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmInicio(QWidget *parent = nullptr);

    QLineEdit *CeldaServidor = nullptr;
    QLineEdit *CeldaDatos = nullptr;
    QComboBox *ComboUsuDB = nullptr;
    QLineEdit *txtCatalogosBaseDatos = nullptr;
    QLineEdit *txtCatalogosServidor = nullptr;
    QLineEdit *CeldaUsuario = nullptr;
    QLineEdit *CeldaClave = nullptr;
    QLabel *Info1 = nullptr;
    QLabel *Info2 = nullptr;
    QPushButton *BotonAceptar = nullptr;
    QPushButton *BotonCancelar = nullptr;

    void BotonAceptarClick();
    void BotonCancelarClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *event) override;

private:
    QGroupBox *m_grupoCatalogos = nullptr;
};

} // namespace nbx

#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;

namespace nbx {

// Choice of one row of a query in a drop-down list, with an optional code range and date range.
// The results stay in the window's own fields, read by the caller after an OK result.
class TfrmSeleccionaVarios : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSeleccionaVarios(QWidget *parent = nullptr);

    // The SQL runs on the documents connection; campos lists the shown fields separated by ";",
    // the second one shows in the box. False (shown) when the query fails.
    bool Configurar(const QString &titulo, const QString &sql, bool permitirNada, bool mostrarFechas,
                    bool mostrarCodigos, const QList<int> &anchos, const QString &campoClave,
                    const QString &campos);

    // Results.
    QString ClaveElegida;
    bool NadaElegido = true;
    QString CodigoInicial;
    QString CodigoFinal;
    QString FechaInicial;
    QString FechaFinal;

    QComboBox *cbDatos() const { return m_datos; }
    QGroupBox *panelCodigo() const { return m_panelCodigo; }
    QGroupBox *panelFecha() const { return m_panelFecha; }
    QCheckBox *CasillaCodigos() const { return m_casillaCodigos; }
    QCheckBox *CasillaFechas() const { return m_casillaFechas; }
    QLineEdit *CeldaCodigoInicial() const { return m_codigoInicial; }
    QLineEdit *CeldaCodigoFinal() const { return m_codigoFinal; }
    QDateEdit *CeldaFechaInicial() const { return m_fechaInicial; }
    QDateEdit *CeldaFechaFinal() const { return m_fechaFinal; }
    QPushButton *BotonAceptar() const { return m_botonAceptar; }
    QPushButton *BotonCancelar() const { return m_botonCancelar; }

    void accept() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QComboBox *m_datos = nullptr;
    QStandardItemModel *m_modelo = nullptr;
    QGroupBox *m_panelCodigo = nullptr;
    QGroupBox *m_panelFecha = nullptr;
    QCheckBox *m_casillaCodigos = nullptr;
    QCheckBox *m_casillaFechas = nullptr;
    QLineEdit *m_codigoInicial = nullptr;
    QLineEdit *m_codigoFinal = nullptr;
    QDateEdit *m_fechaInicial = nullptr;
    QDateEdit *m_fechaFinal = nullptr;
    QPushButton *m_botonAceptar = nullptr;
    QPushButton *m_botonCancelar = nullptr;
    bool m_permitirNada = false;
    int m_columnaClave = 0;
};

} // namespace nbx

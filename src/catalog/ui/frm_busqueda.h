#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace nbx {

struct FuenteBusqueda;

// Finds a text in the rows of a grid view: the row is focused and the matching column gets the
// focus. Rows go in loaded order (the source model's order under any sorting proxy); rows the
// view filters out or hides are skipped.
class TfrmBusqueda : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmBusqueda(QWidget *parent = nullptr);

    // The grid is not owned; "Buscar en" lists its visible columns.
    void AsignarVista(QTableView *vista);

    QLineEdit *CeldaTexto() const { return m_texto; }
    QComboBox *ComboColumnas() const { return m_columnas; }
    QGroupBox *GrupoTipo() const { return m_grupoTipo; }
    QRadioButton *OpcionExacta() const { return m_exacta; }
    QRadioButton *OpcionParcial() const { return m_parcial; }
    QPushButton *BotonBuscar() const { return m_botonBuscar; }
    QPushButton *BotonSiguiente() const { return m_botonSiguiente; }
    QPushButton *BotonCerrar() const { return m_botonCerrar; }

public slots:
    void BotonBuscarClick();
    void BotonSiguienteClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void buscar(bool siguiente);
    int columnaElegida() const;
    FuenteBusqueda fuente() const;
    int filaCargada(int filaVista) const;
    int filaVista(int filaCargada) const;

    QPointer<QTableView> m_vista;
    QLineEdit *m_texto = nullptr;
    QComboBox *m_columnas = nullptr;
    QGroupBox *m_grupoTipo = nullptr;
    QRadioButton *m_exacta = nullptr;
    QRadioButton *m_parcial = nullptr;
    QPushButton *m_botonBuscar = nullptr;
    QPushButton *m_botonSiguiente = nullptr;
    QPushButton *m_botonCerrar = nullptr;
};

} // namespace nbx

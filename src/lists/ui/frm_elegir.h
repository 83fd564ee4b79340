#pragma once

#include "app/sesion.h"

#include <QDialog>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;

namespace nbx {

// Choice of one row of a short two-column list. "&Seleccionar" sets the accepted flag to 1 and
// the chosen id to the row number (return column -1) or to the row's text in the return column.
class TfrmElegir : public QDialog
{
    Q_OBJECT

public:
    // What the user chose (Aceptado 0 until accepted); also published in the selection globals.
    const Seleccion &Eleccion() const { return m_eleccion; }
    explicit TfrmElegir(QWidget *parent = nullptr);

    // Each line: left part ";" right part (the rest after the first ";").
    void LlenarOpciones(const QStringList &lineas, int columnaRetorno);
    void EstablecerColumna(int columna, const QString &titulo, int ancho);

    QTableWidget *cxDTabla() const { return m_tabla; }
    QFrame *Contenedor0() const { return m_contenedor; }
    QLabel *Texto() const { return m_texto; }
    QPushButton *BotonSeleccionar() const { return m_botonSeleccionar; }
    QPushButton *BotonCancelar() const { return m_botonCancelar; }

public slots:
    void BotonSeleccionarClick();
    void BotonCancelarClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    Seleccion m_eleccion;
    QTableWidget *m_tabla = nullptr;
    QFrame *m_contenedor = nullptr;
    QLabel *m_texto = nullptr;
    QPushButton *m_botonSeleccionar = nullptr;
    QPushButton *m_botonCancelar = nullptr;
    int m_columnaRetorno = -1;
};

} // namespace nbx

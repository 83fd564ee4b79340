#pragma once

#include "app/sesion.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace nbx {

// Date range and/or one or several elements of a table, for reports. Results: the accepted
// flag (1 one element or only dates, -1 "<Todo>", -2 a list), the chosen id ("|" between
// several) and the report date range of the session.
class TfrmFiltro : public QDialog
{
    Q_OBJECT

public:
    // What the user chose (Aceptado 0 until accepted); also published in the selection globals.
    const Seleccion &Eleccion() const { return m_eleccion; }
    explicit TfrmFiltro(QWidget *parent = nullptr);

    // Table and columns come from the program. Without unico, "<Todo>" heads the drop-down and
    // several elements can be listed.
    void PrepararLista(const QString &tabla, const QString &columnaRetorno, bool unico,
                       const QString &columnaMostrar);
    void PrepararFechas(bool dosFechas);
    void AjustarAltura();

    QGroupBox *GrupoElemento() const { return m_grupoElemento; }
    QGroupBox *GrupoFechas() const { return m_grupoFechas; }
    QComboBox *ComboSeleccion() const { return m_combo; }
    QPushButton *BotonAgregar() const { return m_botonAgregar; }
    QListWidget *ListaSeleccion() const { return m_lista; }
    QDateEdit *FechaInicio() const { return m_fechaInicio; }
    QDateEdit *FechaFin() const { return m_fechaFin; }
    QPushButton *BotonAceptar() const { return m_botonAceptar; }
    QPushButton *BotonCancelar() const { return m_botonCancelar; }

    static QString Todo();

public slots:
    void BotonAgregarClick();
    void accept() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    Seleccion m_eleccion;
    // The drop-down's text when it names one of its items; empty otherwise.
    int indiceElegido() const;
    QString elementoElegido() const;
    QString claveElegida() const;
    void avisarSinElemento();
    void quitarDeLista();
    void revisarTodoEscrito();

    bool m_unico = true;

    QGroupBox *m_grupoElemento = nullptr;
    QGroupBox *m_grupoFechas = nullptr;
    QComboBox *m_combo = nullptr;
    QPushButton *m_botonAgregar = nullptr;
    QListWidget *m_lista = nullptr;
    QDateEdit *m_fechaInicio = nullptr;
    QDateEdit *m_fechaFin = nullptr;
    QLabel *m_etiquetaFin = nullptr;
    QPushButton *m_botonAceptar = nullptr;
    QPushButton *m_botonCancelar = nullptr;
};

} // namespace nbx

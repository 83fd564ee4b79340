#pragma once

#include "exchange/edicion_formato.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace nbx {

// "Formato de archivo de texto": one import format of supplier files, its header values and the
// place of each field of the structure in a line. Modal; after a save it closes with Accepted
// and Id() is the format's id (also published as the chosen id with the accepted flag).
class TfrmTexto : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmTexto(const QSqlDatabase &db, QWidget *parent = nullptr);

    // A new format (id 0) or a stored one. False when the window must not be shown (a question
    // cancelled, the format unreadable). The accepted flag of the selection is 0 afterwards.
    bool Iniciar(bool nuevo, qint32 id);

    qint32 Id() const { return m_edicion.formato.id; }
    EdicionFormato &Edicion() { return m_edicion; }

public slots:
    void BotonGuardarClick();
    void BotonVehiculosClick();

private:
    void mostrarFormato();
    void leerControles();
    void modoDelimitador();

    EdicionFormato m_edicion;
    QLineEdit *m_celda0 = nullptr;
    QLineEdit *m_celda1 = nullptr;
    QGroupBox *m_opciones = nullptr;
    QCheckBox *m_pais = nullptr;
    QCheckBox *m_fob = nullptr;
    QCheckBox *m_flete = nullptr;
    QCheckBox *m_seguro = nullptr;
    QCheckBox *m_otros = nullptr;
    QLineEdit *m_colProv = nullptr;
    QLineEdit *m_colSerie = nullptr;
    QLineEdit *m_colFecfac = nullptr;
    QRadioButton *m_modo0 = nullptr;
    QRadioButton *m_modo1 = nullptr;
    QLineEdit *m_celda2 = nullptr;
    QTableView *m_grilla = nullptr;
    QPushButton *m_botonGuardar = nullptr;
    QPushButton *m_botonCancelar = nullptr;
    QPushButton *m_botonVehiculos = nullptr;
};

} // namespace nbx

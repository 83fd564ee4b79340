#pragma once

#include "catalog/posiciones_vehiculos.h"

#include <QDialog>
#include <QSqlDatabase>

class QLineEdit;
class QPushButton;
class QTableView;

namespace nbx {

// "Parametrización de vehículos": where each of the 20 vehicle fields starts in the lines of one
// text-file format. "&Guardar" replaces the format's positions (one unit) and closes with
// Accepted; a failure leaves the window open with what was typed.
class TtrfmArchivosVehiculos : public QDialog
{
    Q_OBJECT

public:
    TtrfmArchivosVehiculos(const QSqlDatabase &db, qint32 idArchivo, const QString &registro,
                           const QString &descripcion, QWidget *parent = nullptr);

    // Reads the positions; false (after the box) when they cannot be read.
    bool Iniciar();
    ModeloPosicionesVehiculos &Modelo() { return m_modelo; }

public slots:
    void BotonGuardarClick();

private:
    QSqlDatabase m_db;
    qint32 m_idArchivo = 0;
    ModeloPosicionesVehiculos m_modelo;
    QLineEdit *m_registro = nullptr;
    QLineEdit *m_descripcion = nullptr;
    QTableView *m_grilla = nullptr;
    QPushButton *m_botonGuardar = nullptr;
    QPushButton *m_botonCancelar = nullptr;
};

} // namespace nbx

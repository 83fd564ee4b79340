#pragma once

#include "items/prorrateo_otros.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace nbx {

// "Prorrateo de Otros Gastos": spreads an amount over the invoice lines of a work table in
// proportion to their totals. Accepted after "Trasladar Datos" wrote the results to the table.
class Tfrmpanelpro : public QDialog
{
    Q_OBJECT

public:
    // tabla: the work table ("base.tabla"); tipoBase 0 = FOB, 1 = CIF.
    Tfrmpanelpro(const QSqlDatabase &db, const QString &tabla, double base, int tipoBase,
                 QWidget *parent = nullptr);

    // Loads the lines; false (after the box) when they cannot be read.
    bool Iniciar();

    ProrrateoOtros &Prorrateo() { return m_prorrateo; }

public slots:
    void BotonCalcularClick();
    void BotonTrasladarClick();

private:
    ProrrateoOtros m_prorrateo;
    QLabel *m_etiquetaBase = nullptr;
    QLabel *m_base = nullptr;
    QLineEdit *m_valor = nullptr;
    QRadioButton *m_sumar = nullptr;
    QRadioButton *m_restar = nullptr;
    QTableView *m_grilla = nullptr;
    QPushButton *m_botonCalcular = nullptr;
    QPushButton *m_botonTrasladar = nullptr;
    QPushButton *m_botonCancelar = nullptr;
};

} // namespace nbx

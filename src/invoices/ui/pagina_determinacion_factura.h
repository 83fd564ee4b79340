#pragma once

#include <QWidget>

class QLabel;
class QTableView;

namespace nbx {

class DeterminacionValor;
class ModeloDeterminacion;

// The " Determinación del valor " page: the three grids of boxes (39-40, 42.1-42.12, 44.1-44.5)
// with their footers 41, 43 and 45, and the bar of box 46, the customs value.
class PaginaDeterminacionFactura : public QWidget
{
    Q_OBJECT

public:
    PaginaDeterminacionFactura(ModeloDeterminacion *a, ModeloDeterminacion *b, ModeloDeterminacion *c,
                               const DeterminacionValor &determinacion, QWidget *parent = nullptr);

    QTableView *grilla(int i) const { return m_grillas[i]; }
    QLabel *casilla46() const { return m_total46; }

    // The footers and box 46 from the amounts.
    void actualizar();

private:
    const DeterminacionValor &m_determinacion;
    QTableView *m_grillas[3] = {};
    QLabel *m_totales[3] = {};
    QLabel *m_total46 = nullptr;
};

} // namespace nbx

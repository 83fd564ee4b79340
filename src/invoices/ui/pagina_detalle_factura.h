#pragma once

#include <QWidget>

class QPushButton;
class QTableView;

namespace nbx {

class DelegadoDetalleFactura;
class ModeloDetalleFactura;
class ModeloTotalesFactura;

// The " Detalle de mercancías" page: the detail grid over the edit object's line model, the
// totals row under it and the buttons of the line life. The grid keeps the user's order: it
// does not sort.
class PaginaDetalleFactura : public QWidget
{
    Q_OBJECT

public:
    PaginaDetalleFactura(ModeloDetalleFactura *detalle, ModeloTotalesFactura *totales,
                         QWidget *parent = nullptr);

    QTableView *grilla() const { return m_grilla; }
    QTableView *grillaTotales() const { return m_totales; }
    DelegadoDetalleFactura *delegado() const { return m_delegado; }
    QPushButton *botonAgregar() const { return m_agregar; }
    QPushButton *botonEliminar() const { return m_eliminar; }
    QPushButton *botonCopiarDescripciones() const { return m_copiarDescripciones; }

private:
    QTableView *m_grilla = nullptr;
    QTableView *m_totales = nullptr;
    DelegadoDetalleFactura *m_delegado = nullptr;
    QPushButton *m_agregar = nullptr;
    QPushButton *m_eliminar = nullptr;
    QPushButton *m_copiarDescripciones = nullptr;
};

} // namespace nbx

#pragma once

#include <QAbstractTableModel>

namespace nbx {

class ModeloFactura;

// The totals row of the detail ("Totales"): transaction value, FOB, freight, insurance, other
// expenses, CIF and duty as ModeloFactura last added them up.
class ModeloTotalesFactura : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ModeloTotalesFactura(const ModeloFactura &modelo, QObject *parent = nullptr);

    int rowCount(const QModelIndex &padre = {}) const override;
    int columnCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

    // The row as tab-separated text, captions first.
    QString textoTabulado() const;
    // The totals were computed again.
    void actualizar();

private:
    double valor(int columna) const;

    const ModeloFactura &m_modelo;
};

} // namespace nbx

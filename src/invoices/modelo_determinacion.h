#pragma once

#include <QAbstractTableModel>

namespace nbx {

class DeterminacionValor;

// One of the three grids of the value-determination page: the boxes from one position to another
// with their number, their label and the amount, which alone is edited.
class ModeloDeterminacion : public QAbstractTableModel
{
    Q_OBJECT

public:
    ModeloDeterminacion(DeterminacionValor &determinacion, int desde, int hasta, QObject *parent = nullptr);

    int rowCount(const QModelIndex &padre = {}) const override;
    int columnCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;
    bool setData(const QModelIndex &indice, const QVariant &valor, int rol = Qt::EditRole) override;

    void establecerSoloLectura(bool soloLectura) { m_soloLectura = soloLectura; }
    // The boxes as tab-separated text, one line per box.
    QString textoTabulado() const;
    // The amounts were set from outside (refreshed, loaded).
    void actualizar();

signals:
    void importesCambiados();

private:
    DeterminacionValor &m_determinacion;
    int m_desde;
    int m_hasta;
    bool m_soloLectura = false;
};

} // namespace nbx

#pragma once

#include <QAbstractTableModel>
#include <QStringList>

namespace nbx {

// The grid of the additional-series window: "Nº" (the row's position from 1, drawn by the view) and
// "Descripción" (at most 50 characters, the width of facturas_datos_adicionales.descripcion).
class ModeloSeriesAdicionales : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Columna { ColNumero, ColDescripcion, NumColumnas };
    static constexpr int kLargoDescripcion = 50;

    explicit ModeloSeriesAdicionales(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // A description longer than 50 characters is refused.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    const QStringList &descripciones() const { return m_descripciones; }
    void establecerDescripciones(const QStringList &descripciones);
    void establecerSoloLectura(bool soloLectura) { m_soloLectura = soloLectura; }

private:
    QStringList m_descripciones;
    bool m_soloLectura = false;
};

} // namespace nbx

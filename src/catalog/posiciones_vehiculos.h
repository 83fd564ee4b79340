#pragma once

#include "app/resultado.h"

#include <QAbstractTableModel>

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace nbx {

// The 20 vehicle fields of a text-file format (aforo_archivos_vehiculos.id_campo 1..20):
// "Item", "Vin", "Chasis", ... "Fecha Fabricacion Electrico".
inline constexpr int kCamposVehiculo = 20;
const QStringList &NombresCamposVehiculo();

// Where each vehicle field starts in the lines of a format; index 0 is field 1. A field the
// format does not place reads 0.
Resultado LeerPosicionesVehiculos(const QSqlDatabase &db, qint32 idArchivo, QList<int> &posiciones);
// Replaces the format's positions with these (one row per field, in one transaction).
Resultado GuardarPosicionesVehiculos(const QSqlDatabase &db, qint32 idArchivo, const QList<int> &posiciones);

// The grid of the vehicle positions of a format: "Línea" (the field id, 1..20), "Dato" (its name)
// and "Posicion", the only column edited (a whole number, 0 or more; empty reads 0).
class ModeloPosicionesVehiculos : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Columna { ColLinea, ColDato, ColPosicion, ColumnasPosiciones };

    explicit ModeloPosicionesVehiculos(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    const QList<int> &posiciones() const { return m_posiciones; }
    void establecerPosiciones(const QList<int> &posiciones);

private:
    QList<int> m_posiciones;
};

} // namespace nbx

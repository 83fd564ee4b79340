#pragma once

#include "items/almacen_items.h"

#include <QAbstractTableModel>
#include <QList>

namespace nbx {

// The grid DatosLista of the composition window: "Línea" (the row's position from 1, drawn by
// the view), "Tabla"
// and "Descripción"; each row keeps the ids (id_tabla, codigo) it is stored by.
class ModeloComposicion : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Columna { ColLinea, ColTabla, ColDescripcion, NumColumnas };

    explicit ModeloComposicion(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    const QList<ElementoComposicion> &elementos() const { return m_elementos; }
    void establecerElementos(const QList<ElementoComposicion> &elementos);
    void agregar(const ElementoComposicion &elemento);
    bool contiene(int idTabla, const QString &codigo) const;

private:
    QList<ElementoComposicion> m_elementos;
};

} // namespace nbx

#pragma once

#include "items/documentos_soporte.h"

#include <QAbstractTableModel>
#include <QList>

#include <functional>

namespace nbx {

// The line grid of the supporting-documents window ("Detalle Dua :"): a check box per line
// (the lines that "Agregar" adds documents to), its number, tariff line and description. Each
// row keeps what its line needs.
class ModeloLineasDocumentos : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Columna { ColMarca, ColNumero, ColPartida, ColDescripcion, NumColumnas };

    struct Fila
    {
        LineaDocumentos linea;
        NecesidadLinea necesidad;
        bool marcada = false;
    };

    explicit ModeloLineasDocumentos(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    const QList<Fila> &filas() const { return m_filas; }
    void establecerFilas(const QList<Fila> &filas);
    // Sets the check box of every row to what the predicate says.
    void marcarSi(const std::function<bool(const Fila &)> &predicado);
    // The checked lines, in grid order.
    QList<LineaDocumentos> marcadas() const;

private:
    QList<Fila> m_filas;
};

} // namespace nbx

#pragma once

#include "catalog/descripciones_minimas.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace nbx {

// The characteristics grid of an item: "No.", "Código Catálogo", "Descripción Catálogo" (the
// label's name), "Código Valor", "Descripción Valor", "Valor". Read only: rows change through the
// entry panel, and every change renumbers them 1..n.
class ModeloCaracteristicas : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ModeloCaracteristicas(QObject *parent = nullptr);

    static QStringList titulos();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    // Label names by codigo_etiqueta, for the third column.
    void establecerNombres(const QHash<QString, QString> &nombres);
    QString nombreEtiqueta(const QString &codigo) const { return m_nombres.value(codigo); }

    const QList<FilaMinima> &filas() const { return m_filas; }
    void establecerFilas(const QList<FilaMinima> &filas);
    void agregar(const FilaMinima &fila);
    void reemplazar(int fila, const FilaMinima &nueva);
    // The shown texts of a row, one per column.
    QStringList textos(int fila) const;

private:
    void renumerar();

    QList<FilaMinima> m_filas;
    QHash<QString, QString> m_nombres;
};

} // namespace nbx

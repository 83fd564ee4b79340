#pragma once

#include <QHash>
#include <QStringList>
#include <QStyledItemDelegate>

namespace nbx {

// Editors and painting of the invoice detail grid: drop-down lists for unit, package type,
// condition and origin (entries of their catalogue only), text boxes as long as their column,
// the position column drawn from the line's place, and the item columns drawn as buttons.
class DelegadoDetalleFactura : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit DelegadoDetalleFactura(QObject *parent = nullptr);

    // The entries of a list column, as the grid shows them.
    void establecerLista(int columna, const QStringList &textos);

    QWidget *createEditor(QWidget *padre, const QStyleOptionViewItem &opcion,
                          const QModelIndex &indice) const override;
    void setEditorData(QWidget *editor, const QModelIndex &indice) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const override;
    void paint(QPainter *pintor, const QStyleOptionViewItem &opcion,
               const QModelIndex &indice) const override;

signals:
    // The ellipsis button of "Descripción" or "Características" in the cell being edited.
    void botonTexto(int fila, int columna) const;

private:
    QHash<int, QStringList> m_listas;
};

} // namespace nbx

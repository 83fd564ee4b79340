#pragma once

#include <QHash>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>

namespace nbx {

class ModeloGrillaItem;

// Editors of the item grids: text boxes (with their length), whole numbers, decimal numbers,
// dates (dd/mm/yyyy) and drop-down lists whose value must be one of the list. A value that the
// list or the model refuses is not stored and the editor opens again with the text as typed.
class DelegadoItems : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum class Editor { Texto, Entero, Decimal, Lista, Fecha };

    using QStyledItemDelegate::QStyledItemDelegate;

    void establecerColumna(int columna, Editor editor, int largo = 0, const QStringList &elementos = {});
    void establecerElementos(int columna, const QStringList &elementos);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // The element of the list as written in it, for a text typed in any letter case; nullopt when
    // the text is not in the list (an empty text is always accepted).
    std::optional<QString> elemento(int columna, const QString &texto) const;
    // Whether a value typed in that cell was refused and waits to be edited again.
    bool pendiente(const QModelIndex &index) const
    {
        return m_pendientes.contains(QPersistentModelIndex(index));
    }

signals:
    void editarDeNuevo(const QModelIndex &index) const;

private:
    struct Columna
    {
        Editor editor = Editor::Texto;
        int largo = 0;
        QStringList elementos;
    };
    QHash<int, Columna> m_columnas;
    mutable QHash<QPersistentModelIndex, QString> m_pendientes;
};

// The grid of an item window: Down on the last row appends a row (when that row holds
// something), Insert inserts one, Ctrl+Delete deletes the focused row after asking; a value
// refused by the delegate is edited again.
class GrillaItem : public QTableView
{
    Q_OBJECT

public:
    GrillaItem(ModeloGrillaItem *modelo, DelegadoItems *delegado, QWidget *parent = nullptr);

    void establecerSoloLectura(bool soloLectura) { m_soloLectura = soloLectura; }
    // Stores what the open editor holds and closes it; false when the value was refused.
    bool terminarEdicion();
    // Deletes the focused row after the question; true when it was deleted.
    bool eliminarFilaActual();

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    ModeloGrillaItem *m_modelo;
    DelegadoItems *m_delegado;
    bool m_soloLectura = false;
};

} // namespace nbx

#pragma once

#include "shipping/listas_documento.h"
#include "shipping/modelo_contenedores.h"

#include <QHash>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

namespace nbx {

// Editors of the container and equipment grids: a drop-down list for catalogue columns, a text
// box for the others; draws the row number in the first column. A typed value that a check
// refuses (a catalogue text outside the list, a container number that is not valid) is not
// stored and the editor opens again with the text as typed.
class DelegadoContenedores : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit DelegadoContenedores(QObject *parent = nullptr);

    // Items of a catalogue column: text shown and value stored.
    struct Elemento
    {
        QString texto;
        QString valor;
    };
    void establecerCatalogo(ModeloContenedores::Campo campo, const QList<Elemento> &elementos);
    // Column that takes free text instead of its catalogue in rows whose cargo type is this code.
    void establecerTextoLibre(ModeloContenedores::Campo campo, const QString &tipoCarga);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // The value a catalogue column stores for a text typed or chosen; nullopt when outside the list.
    std::optional<QString> valorDe(ModeloContenedores::Campo campo, const QString &texto) const;

signals:
    // A value was refused; the view should edit the cell again.
    void editarDeNuevo(const QModelIndex &index) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    ModeloContenedores::Campo campoDe(const QModelIndex &index) const;
    bool usaCatalogo(const QModelIndex &index) const;

    QHash<int, QList<Elemento>> m_catalogos;
    QHash<int, QString> m_textoLibre;
    mutable QHash<QPersistentModelIndex, QString> m_pendientes;
};

} // namespace nbx

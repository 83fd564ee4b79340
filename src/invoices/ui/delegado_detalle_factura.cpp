/*
 * Supplies the detail grid's editors and painting. Columns given a list through establecerLista
 * get an editable combo box whose completer matches anywhere in the text, regardless of case.
 * Other columns get the default editor: a line edit capped at the column's maximum length and
 * right-aligned for numeric columns, plus, for description and characteristics, a trailing button
 * that emits botonTexto with the row and column. setEditorData and setModelData keep list cells to
 * exact entries of their list, and paint draws the position column and the item columns itself.
 */
#include "invoices/ui/delegado_detalle_factura.h"

#include "invoices/linea_factura.h"
#include "invoices/modelo_detalle_factura.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>

namespace nbx {

DelegadoDetalleFactura::DelegadoDetalleFactura(QObject *parent) : QStyledItemDelegate(parent) {}

void DelegadoDetalleFactura::establecerLista(int columna, const QStringList &textos)
{
    // A later call for the same column replaces its entries.
    m_listas.insert(columna, textos);
}

QWidget *DelegadoDetalleFactura::createEditor(QWidget *padre, const QStyleOptionViewItem &opcion,
                                              const QModelIndex &indice) const
{
    const int columna = indice.column();
    if (m_listas.contains(columna)) {
        auto *c = new QComboBox(padre);
        c->setEditable(true);
        // Typed text is never added to the list, so the box only offers catalogue entries.
        c->setInsertPolicy(QComboBox::NoInsert);
        // The first entry is blank, so an empty cell, or a text that is not in the list, maps to
        // index 0.
        c->addItem(QString());
        c->addItems(m_listas.value(columna));
        c->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        c->completer()->setFilterMode(Qt::MatchContains);
        c->completer()->setCompletionMode(QCompleter::PopupCompletion);
        return c;
    }
    QWidget *editor = QStyledItemDelegate::createEditor(padre, opcion, indice);
    if (auto *e = qobject_cast<QLineEdit *>(editor)) {
        // A maximum of 0 or less leaves the editor's length unlimited.
        if (const int largo = ModeloDetalleFactura::largoMaximo(columna); largo > 0)
            e->setMaxLength(largo);
        if (columna == ColFechaPrecedente)
            e->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
        if (LineaFactura::esColumnaNumerica(columna))
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (columna == ColDescripcion || columna == ColCaracteristicas) {
            QAction *boton = e->addAction(e->style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                          QLineEdit::TrailingPosition);
            boton->setToolTip(columna == ColDescripcion ? QStringLiteral("Nombre comercial")
                                                        : QStringLiteral("Características"));
            // The row and column are captured by value rather than the index, which is not meant
            // to be kept.
            const int fila = indice.row();
            // The action belongs to the line edit, so this connection ends when the editor is
            // destroyed.
            connect(boton, &QAction::triggered, this,
                    [this, fila, columna] { emit botonTexto(fila, columna); });
        }
    }
    return editor;
}

void DelegadoDetalleFactura::setEditorData(QWidget *editor, const QModelIndex &indice) const
{
    if (auto *c = qobject_cast<QComboBox *>(editor)) {
        const QString texto = indice.data(Qt::EditRole).toString();
        // MatchFixedString compares without case, so a stored text that differs only in case
        // selects the catalogue's spelling; no match selects the blank entry.
        const int i = c->findText(texto, Qt::MatchFixedString);
        c->setCurrentIndex(i >= 0 ? i : 0);
        c->setEditText(i >= 0 ? c->itemText(i) : QString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, indice);
}

void DelegadoDetalleFactura::setModelData(QWidget *editor, QAbstractItemModel *modelo,
                                          const QModelIndex &indice) const
{
    if (auto *c = qobject_cast<QComboBox *>(editor)) {
        // Only an entry of the list is taken; any other text leaves the cell empty.
        const int i = c->findText(c->currentText().trimmed(), Qt::MatchFixedString);
        // Example: typed " kg " is trimmed to "kg", matches the entry "KG", and "KG" is stored.
        modelo->setData(indice, i >= 0 ? c->itemText(i) : QString());
        return;
    }
    QStyledItemDelegate::setModelData(editor, modelo, indice);
}

void DelegadoDetalleFactura::paint(QPainter *pintor, const QStyleOptionViewItem &opcion,
                                   const QModelIndex &indice) const
{
    const int columna = indice.column();
    if (columna == ColNumero) {
        QStyleOptionViewItem o = opcion;
        initStyleOption(&o, indice);
        // The position column shows the model's kRolPosicion value rather than its display text,
        // right-aligned over the button-coloured background.
        o.text = indice.data(ModeloDetalleFactura::kRolPosicion).toString();
        o.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        o.backgroundBrush = opcion.palette.button();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &o, pintor, o.widget);
        return;
    }
    if (ModeloDetalleFactura::esColumnaDeItems(columna)) {
        QStyleOptionButton b;
        // Shrunk by one pixel on each side so neighbouring buttons don't touch.
        b.rect = opcion.rect.adjusted(1, 1, -1, -1);
        b.text = indice.data().toString();
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        // Only focus is carried over from the cell's state; the button is always drawn enabled and
        // raised, even in selected cells.
        if (opcion.state & QStyle::State_HasFocus)
            b.state |= QStyle::State_HasFocus;
        b.palette = opcion.palette;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &b, pintor, opcion.widget);
        return;
    }
    QStyledItemDelegate::paint(pintor, opcion, indice);
}

} // namespace nbx

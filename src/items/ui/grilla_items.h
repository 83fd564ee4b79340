#pragma once

#include "app/datos.h"

#include <QComboBox>
#include <QStyledItemDelegate>

#include <functional>

class QTableView;

namespace nbx {

// The position column of a grid ("Nº", "No", "Línea"): the row number + 1, drawn from the row
// itself, never edited.
class DelegadoPosicion : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

// A text column with a maximum length, as the stored column allows.
class DelegadoTextoLimitado : public QStyledItemDelegate
{
    Q_OBJECT

public:
    DelegadoTextoLimitado(int largo, QObject *parent = nullptr) : QStyledItemDelegate(parent), m_largo(largo)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

private:
    int m_largo;
};

// A drop-down list whose text must be one of its items, with the id kept beside each text. The
// user may type to find an item; leaving the box with a text that is not one clears it.
class ComboElementos : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboElementos(QWidget *parent = nullptr);

    // Replaces the items; the current choice stays when its text is still an item.
    void establecerListado(const Listado &listado);
    // The item whose text is shown (any letter case); empty when none.
    ElementoLista elemento() const;
    QString id() const { return elemento().id; }
    bool seleccionarId(const QString &id);
    void limpiar();
    // The box that refuses a typed text outside the list, when one is wanted.
    void establecerRechazo(const QString &titulo, const QString &texto);
    // Checks the text: an item is chosen, an empty text chooses nothing, anything else is
    // refused (with the box, when one is set) and cleared. False when refused.
    bool validar();

signals:
    // The chosen item changed (to none included).
    void elegido();

protected:
    void focusOutEvent(QFocusEvent *evento) override;

private:
    void avisarSiCambio();

    Listado m_listado;
    QString m_idAnterior;
    QString m_tituloRechazo;
    QString m_textoRechazo;
    bool m_validando = false;
};

// A cell being edited belongs to what the next command does with the grid, as typed.
void ConfirmarEdicion(QTableView *grilla);
// Runs the action when the key is pressed in the grid (and not in a cell being edited).
void TeclaEnGrilla(QTableView *grilla, QKeyCombination tecla, std::function<void()> accion);

} // namespace nbx

#pragma once

#include "app/datos.h"

#include <QComboBox>

namespace nbx {

// A drop-down list whose text must be one of its items: the id is kept beside each text. A text
// that is not an item is refused with a box, cleared with its id, and the box keeps the focus.
class ComboListado : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboListado(QWidget *parent = nullptr);

    // Replaces the items; the current choice stays when its text is still an item.
    void establecerListado(const Listado &listado);
    const Listado &listado() const { return m_listado; }
    // Adds an item when its id is missing (a stored value that left the list meanwhile).
    void asegurarElemento(const ElementoLista &elemento);

    // Id of the item whose text is shown; empty when none.
    QString id() const;
    bool seleccionarId(const QString &id);
    bool seleccionarTexto(const QString &texto);
    void limpiar();

    // Caption and text of the box that refuses a text outside the list; an empty text clears the
    // box without a word.
    void establecerRechazo(const QString &titulo, const QString &texto);
    // Checks the typed text: an item (any letter case) is chosen, an empty text chooses nothing;
    // anything else is refused. False when refused.
    bool validar();

signals:
    // The chosen item changed (to none included).
    void elegido();
    // Ctrl+Enter was pressed.
    void ctrlEnter();

protected:
    void focusOutEvent(QFocusEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void avisarSiCambio();

    Listado m_listado;
    QString m_idAnterior;
    QString m_tituloRechazo;
    QString m_textoRechazo;
    bool m_validando = false;
};

} // namespace nbx

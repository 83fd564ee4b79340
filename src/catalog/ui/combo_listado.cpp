/*
 * Implements a combo box whose text must match one of its items, each item carrying its id as item
 * data. Every path that can change the choice ends in avisarSiCambio, which compares id() with the
 * last id announced and emits elegido only on a real change. validar runs on focus loss and on
 * demand. m_validando keeps the focus loss caused by validar's own refusal box from starting
 * another validation.
 */
#include "catalog/ui/combo_listado.h"

#include "app/prompts.h"

#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace nbx {

ComboListado::ComboListado(QWidget *parent)
    : QComboBox(parent), m_tituloRechazo(QStringLiteral("Comprobación")),
      m_textoRechazo(QStringLiteral("Debe seleccionar un elemento del listado"))
{
    // The combo is editable so the user can type. NoInsert keeps typed text from ever becoming a
    // new item.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(20);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    // The completion popup offers every item containing the typed text, in any letter case.
    completer()->setFilterMode(Qt::MatchContains);
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    // activated fires only for user choices; programmatic changes call avisarSiCambio themselves.
    connect(this, &QComboBox::activated, this, [this](int) { avisarSiCambio(); });
}

void ComboListado::establecerListado(const Listado &listado)
{
    const QString texto = currentText();
    // Signals are blocked while the items are rebuilt, so clearing and re-adding emit nothing.
    const QSignalBlocker bloqueo(this);
    m_listado = listado;
    clear();
    for (const ElementoLista &e : listado)
        addItem(e.texto, e.id);
    // MatchFixedString compares whole texts ignoring case, so a previous "abc" keeps an item "ABC"
    // chosen. When no item matches, the choice is cleared.
    const int i = findText(texto, Qt::MatchFixedString);
    setCurrentIndex(i);
    setEditText(i >= 0 ? itemText(i) : QString());
}

void ComboListado::asegurarElemento(const ElementoLista &elemento)
{
    // An empty id, or one already present, adds nothing, so item ids stay unique.
    if (elemento.id.isEmpty() || findData(elemento.id) >= 0)
        return;
    const QSignalBlocker bloqueo(this);
    const QString texto = currentText();
    m_listado.append(elemento);
    addItem(elemento.texto, elemento.id);
    // Adding to an empty combo can select the new item, so the shown text is put back.
    setEditText(texto);
}

QString ComboListado::id() const
{
    const QString texto = currentText().trimmed();
    if (texto.isEmpty())
        return {};
    // The id follows the shown text, not currentIndex, so typed text that equals an item, in any
    // case, already yields that item's id.
    const int i = findText(texto, Qt::MatchFixedString);
    return i >= 0 ? itemData(i).toString() : QString();
}

bool ComboListado::seleccionarId(const QString &id)
{
    // An empty id never matches, so it clears the choice.
    const int i = id.isEmpty() ? -1 : findData(id);
    setCurrentIndex(i);
    setEditText(i >= 0 ? itemText(i) : QString());
    avisarSiCambio();
    return i >= 0;
}

bool ComboListado::seleccionarTexto(const QString &texto)
{
    const int i = texto.trimmed().isEmpty() ? -1 : findText(texto.trimmed(), Qt::MatchFixedString);
    setCurrentIndex(i);
    setEditText(i >= 0 ? itemText(i) : QString());
    avisarSiCambio();
    return i >= 0;
}

void ComboListado::limpiar()
{
    setCurrentIndex(-1);
    setEditText(QString());
    avisarSiCambio();
}

void ComboListado::establecerRechazo(const QString &titulo, const QString &texto)
{
    m_tituloRechazo = titulo;
    m_textoRechazo = texto;
}

bool ComboListado::validar()
{
    const QString texto = currentText().trimmed();
    const int i = texto.isEmpty() ? -1 : findText(texto, Qt::MatchFixedString);
    // An empty text or a matching text is accepted, and the shown text is normalized to the item's
    // own casing, for example "abc" becomes "ABC".
    if (texto.isEmpty() || i >= 0) {
        if (currentIndex() != i)
            setCurrentIndex(i);
        setEditText(i >= 0 ? itemText(i) : QString());
        avisarSiCambio();
        return true;
    }
    if (m_textoRechazo.isEmpty()) {
        // Cleared without a word: the box is left empty, nothing is refused.
        setCurrentIndex(-1);
        setEditText(QString());
        avisarSiCambio();
        return true;
    }
    // The flag covers the refusal box, whose focus steal would otherwise call validar again
    // through focusOutEvent.
    m_validando = true;
    prompts().avisar(m_tituloRechazo, m_textoRechazo);
    setCurrentIndex(-1);
    setEditText(QString());
    avisarSiCambio();
    m_validando = false;
    // Focus is requested after the current focus change has finished; set at once, it would be
    // undone.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    return false;
}

void ComboListado::avisarSiCambio()
{
    const QString actual = id();
    // Setting the same item twice emits elegido once, because the second id equals m_idAnterior.
    if (actual == m_idAnterior)
        return;
    m_idAnterior = actual;
    emit elegido();
}

void ComboListado::focusOutEvent(QFocusEvent *evento)
{
    QComboBox::focusOutEvent(evento);
    // The completion popup and the refusal box take the focus for a moment; that is no leaving.
    if (m_validando || evento->reason() == Qt::PopupFocusReason || !isEnabled() || !isVisible())
        return;
    // Validation is also skipped while the box is disabled or hidden.
    validar();
}

void ComboListado::keyPressEvent(QKeyEvent *evento)
{
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) &&
        (evento->modifiers() & Qt::ControlModifier)) {
        // Ctrl+Enter is consumed and not passed on to the combo box.
        emit ctrlEnter();
        return;
    }
    QComboBox::keyPressEvent(evento);
}

} // namespace nbx

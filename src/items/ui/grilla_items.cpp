/*
 * Implements the shared pieces of the item grids: a delegate that paints the row position and
 * opens no editor, a delegate that caps the length of typed text, an editable combo box held to
 * its list, and two helpers for grids, one pushing open cell editors into the model and one
 * binding a key to an action. ComboElementos keeps m_idAnterior so that elegido is emitted only
 * when the chosen id really changes, whether through a pick, validation, losing focus or a
 * selection by id. m_validando marks the time validar is running, its refusal message included.
 */
#include "items/ui/grilla_items.h"

#include "app/prompts.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>

namespace nbx {

void DelegadoPosicion::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The row, not the stored data, gives the text: row 0 shows "1", so the numbers stay
    // consecutive after rows are inserted or deleted.
    option->text = QString::number(index.row() + 1);
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

QWidget *DelegadoTextoLimitado::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Only a QLineEdit editor gets the limit; any other editor the base delegate builds is
    // returned unchanged.
    if (auto *caja = qobject_cast<QLineEdit *>(editor))
        caja->setMaxLength(m_largo);
    return editor;
}

ComboElementos::ComboElementos(QWidget *parent) : QComboBox(parent)
{
    // Editable so the user can type to search; NoInsert keeps typed text from becoming a new item,
    // so item positions keep matching m_listado positions.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(20);
    // Matching ignores case and looks anywhere in the item text, so typing "ota" offers "Toyota".
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    completer()->setFilterMode(Qt::MatchContains);
    // activated comes only from a user pick; avisarSiCambio then emits elegido only if the id
    // differs from the last one reported.
    connect(this, &QComboBox::activated, this, [this] { avisarSiCambio(); });
    connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { validar(); });
}

void ComboElementos::establecerListado(const Listado &listado)
{
    // The blocker silences the box while it is rebuilt, and m_idAnterior is reset at the end, so
    // replacing the list never emits elegido.
    const QSignalBlocker bloqueo(this);
    // The choice stays when the new list has its text (ids of different lists need not match).
    const QString anterior = elemento().texto;
    m_listado = listado;
    clear();
    for (const ElementoLista &e : listado)
        addItem(e.texto, e.id);
    setCurrentIndex(-1);
    setEditText({});
    // The old text must match exactly, letter case included: an old "Diesel" found at position 3
    // of the new list selects position 3.
    for (qsizetype i = 0; !anterior.isEmpty() && i < m_listado.size(); ++i) {
        if (m_listado.at(i).texto == anterior) {
            setCurrentIndex(int(i));
            break;
        }
    }
    m_idAnterior = id();
}

ElementoLista ComboElementos::elemento() const
{
    // Trimmed so text made only of spaces counts as empty.
    const QString texto = currentText().trimmed();
    if (texto.isEmpty())
        return {};
    // The item at the current position is tried first; otherwise the first item whose text matches
    // ignoring case wins, and a default ElementoLista with an empty id means no match.
    const int i = currentIndex();
    if (i >= 0 && i < m_listado.size() && m_listado.at(i).texto.compare(texto, Qt::CaseInsensitive) == 0)
        return m_listado.at(i);
    for (const ElementoLista &e : m_listado) {
        if (e.texto.compare(texto, Qt::CaseInsensitive) == 0)
            return e;
    }
    return {};
}

bool ComboElementos::seleccionarId(const QString &id)
{
    for (qsizetype i = 0; i < m_listado.size(); ++i) {
        if (m_listado.at(i).id == id) {
            setCurrentIndex(int(i));
            avisarSiCambio();
            return true;
        }
    }
    return false;
}

void ComboElementos::limpiar()
{
    setCurrentIndex(-1);
    setEditText({});
    avisarSiCambio();
}

void ComboElementos::establecerRechazo(const QString &titulo, const QString &texto)
{
    m_tituloRechazo = titulo;
    m_textoRechazo = texto;
}

bool ComboElementos::validar()
{
    // Calls made while validation runs are accepted without a check.
    if (m_validando)
        return true;
    m_validando = true;
    bool ok = true;
    const ElementoLista e = elemento();
    // The text is tested rather than e, so an empty box is accepted and simply chooses nothing.
    if (currentText().trimmed().isEmpty()) {
        setCurrentIndex(-1);
        setEditText({});
    } else if (e.id.isEmpty()) {
        ok = false;
        if (!m_textoRechazo.isEmpty())
            prompts().mensaje(m_tituloRechazo, m_textoRechazo, Icono::Aviso);
        setCurrentIndex(-1);
        setEditText({});
    } else {
        // The matched item's position becomes the current index, so the id follows the item.
        setCurrentIndex(int(m_listado.indexOf(e)));
    }
    m_validando = false;
    // Reported after m_validando is cleared, including a change to no item.
    avisarSiCambio();
    return ok;
}

void ComboElementos::focusOutEvent(QFocusEvent *evento)
{
    // A text outside the list never stays in the box.
    if (!m_validando && !currentText().trimmed().isEmpty() && elemento().id.isEmpty()) {
        const QSignalBlocker bloqueo(this);
        setCurrentIndex(-1);
        setEditText({});
    }
    QComboBox::focusOutEvent(evento);
    avisarSiCambio();
}

void ComboElementos::avisarSiCambio()
{
    const QString actual = id();
    if (actual == m_idAnterior)
        return;
    m_idAnterior = actual;
    emit elegido();
}

void ConfirmarEdicion(QTableView *grilla)
{
    // The open editors are the direct children of the viewport; the focus may be elsewhere
    // (a toolbar button, another window) when the command runs.
    const auto editores = grilla->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *editor : editores) {
        if (!editor->isVisible())
            continue;
        // The delegate comes from the grid's current index, used for every visible editor found.
        QAbstractItemDelegate *delegado = grilla->itemDelegateForIndex(grilla->currentIndex());
        // commitData writes the editor's value into the model as if the user had confirmed it;
        // closeEditor then closes it without moving to another cell.
        emit delegado->commitData(editor);
        emit delegado->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

namespace {

class FiltroTecla : public QObject
{
public:
    FiltroTecla(QKeyCombination tecla, std::function<void()> accion, QObject *parent)
        : QObject(parent), m_tecla(tecla), m_accion(std::move(accion))
    {
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // The whole combination must match, so Delete alone does not trigger a Ctrl+Delete action;
        // a match is consumed and never reaches the view.
        if (evento->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(evento)->keyCombination() == m_tecla) {
            m_accion();
            return true;
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QKeyCombination m_tecla;
    std::function<void()> m_accion;
};

} // namespace

void TeclaEnGrilla(QTableView *grilla, QKeyCombination tecla, std::function<void()> accion)
{
    // The filter is a child of the grid and is destroyed with it.
    grilla->installEventFilter(new FiltroTecla(tecla, std::move(accion), grilla));
}

} // namespace nbx

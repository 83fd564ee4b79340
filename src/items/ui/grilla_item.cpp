/*
 * Holds the editable grid of the item windows and its delegate. DelegadoItems keeps editor
 * settings keyed by grid column and builds a combo for list columns or a validated line edit for
 * the others. When a value is refused, because it is not in the list or because the model's
 * setData fails, the delegate keeps the typed text as pending for that cell and emits
 * editarDeNuevo. GrillaItem then reopens the editor on the next event-loop pass, and setEditorData
 * restores the pending text there. The grid also handles rows from the keyboard: Down on a filled
 * last row appends one, Insert inserts one and Ctrl+Delete removes one.
 */
#include "items/ui/grilla_item.h"

#include "app/prompts.h"
#include "items/modelo_grilla_item.h"

#include <QComboBox>
#include <QCompleter>
#include <QDoubleValidator>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace nbx {

void DelegadoItems::establecerColumna(int columna, Editor editor, int largo, const QStringList &elementos)
{
    // insert replaces any earlier settings for the same column.
    m_columnas.insert(columna, {editor, largo, elementos});
}

void DelegadoItems::establecerElementos(int columna, const QStringList &elementos)
{
    // operator[] creates default settings for a column not yet set, so list items can be given
    // before or without establecerColumna.
    m_columnas[columna].elementos = elementos;
}

// Returns the list's own spelling for a trimmed, case-insensitive match, an empty string for blank
// input so a list cell can be cleared, and nullopt when nothing matches. For example, with items
// {"Avion"} the input " avion " gives "Avion".
std::optional<QString> DelegadoItems::elemento(int columna, const QString &texto) const
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QString();
    for (const QString &e : m_columnas.value(columna).elementos) {
        if (e.compare(t, Qt::CaseInsensitive) == 0)
            return e;
    }
    return std::nullopt;
}

QWidget *DelegadoItems::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                     const QModelIndex &index) const
{
    // Column 0 never gets an editor.
    if (index.column() == 0)
        return nullptr;
    const Columna c = m_columnas.value(index.column());
    if (c.editor == Editor::Lista) {
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        // Typed text is never added to the list; setModelData checks it instead.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(15);
        // The empty first item lets the user pick a blank value.
        combo->addItem(QString());
        combo->addItems(c.elementos);
        combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
        return combo;
    }
    auto *caja = new QLineEdit(parent);
    caja->setFrame(false);
    if (c.largo > 0)
        caja->setMaxLength(c.largo);
    switch (c.editor) {
    case Editor::Entero:
        // Accepts up to 18 digits with no sign, and the field may be left empty.
        caja->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,18}")), caja));
        caja->setAlignment(Qt::AlignRight);
        break;
    case Editor::Decimal:
        // Accepts an optional minus, up to 15 integer digits and up to 9 decimals after a dot:
        // "-12.5" is accepted, but "1,5" is not.
        caja->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("-?[0-9]{0,15}(\\.[0-9]{0,9})?")), caja));
        caja->setAlignment(Qt::AlignRight);
        break;
    case Editor::Fecha:
        caja->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
        break;
    default:
        break;
    }
    return caja;
}

void DelegadoItems::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    QString valor = index.data(Qt::EditRole).toString();
    // A pending text from a refused commit takes precedence over the model value and is used once,
    // so the next edit starts from the model again.
    if (const auto it = m_pendientes.constFind(QPersistentModelIndex(index)); it != m_pendientes.constEnd()) {
        valor = *it;
        m_pendientes.remove(QPersistentModelIndex(index));
    } else if (m_columnas.value(index.column()).editor == Editor::Fecha) {
        // A date is edited as it is shown (dd/mm/yyyy).
        valor = index.data(Qt::DisplayRole).toString();
    }
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // MatchFixedString ignores case, so the matching item is selected whatever its case. With
        // no match the index is -1 and the typed text stays in the edit field.
        const int i = combo->findText(valor, Qt::MatchFixedString);
        combo->setCurrentIndex(i);
        combo->setEditText(i >= 0 ? combo->itemText(i) : valor);
    } else if (auto *caja = qobject_cast<QLineEdit *>(editor)) {
        caja->setText(valor);
    }
}

void DelegadoItems::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QString texto;
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        texto = combo->currentText();
        const auto e = elemento(index.column(), texto);
        // A text that is not in the list is never written: the user is warned and the editor
        // reopens with that text.
        if (!e) {
            prompts().avisar(QStringLiteral("Listado"),
                             QStringLiteral("Debe seleccionar un elemento del listado"));
            m_pendientes.insert(QPersistentModelIndex(index), texto);
            emit editarDeNuevo(index);
            return;
        }
        texto = *e;
    } else if (auto *caja = qobject_cast<QLineEdit *>(editor)) {
        texto = caja->text();
    } else {
        return;
    }
    // Unchanged values are not written back, except dates: a date editor starts from the displayed
    // form, so comparing it with the EditRole value does not tell whether it changed.
    if (texto == index.data(Qt::EditRole).toString() &&
        m_columnas.value(index.column()).editor != Editor::Fecha)
        return;
    // When the model refuses the value, the text stays pending and the editor reopens, so the
    // typed text is not lost.
    if (!model->setData(index, texto, Qt::EditRole)) {
        m_pendientes.insert(QPersistentModelIndex(index), texto);
        emit editarDeNuevo(index);
    }
}

GrillaItem::GrillaItem(ModeloGrillaItem *modelo, DelegadoItems *delegado, QWidget *parent)
    : QTableView(parent), m_modelo(modelo), m_delegado(delegado)
{
    setModel(modelo);
    setItemDelegate(delegado);
    // Single cells are selected, and any trigger opens an editor.
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setAlternatingRowColors(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setMinimumSectionSize(40);
    setColumnWidth(0, 40);
    // The columns take the width of what the window opens with; later the captions change with
    // the marks of the regime and a column widens to its caption (a load of many rows measures
    // nothing).
    horizontalHeader()->setResizeContentsPrecision(0);
    // Deferred to the next event-loop pass, so that rows loaded right after construction are
    // measured too.
    QTimer::singleShot(0, this,
                       [this] { horizontalHeader()->resizeSections(QHeaderView::ResizeToContents); });
    connect(modelo, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation o, int primera, int ultima) {
                if (o != Qt::Horizontal)
                    return;
                // Sections only grow: each changed caption gets the larger of its current width
                // and its size hint.
                for (int i = primera; i <= ultima; ++i)
                    horizontalHeader()->resizeSection(
                        i, qMax(horizontalHeader()->sectionSize(i), horizontalHeader()->sectionSizeHint(i)));
            });
    connect(delegado, &DelegadoItems::editarDeNuevo, this, [this](const QModelIndex &i) {
        // The reopen is queued because the request arrives while the current editor is still
        // committing. The persistent index skips it if that cell is gone by then.
        QTimer::singleShot(0, this, [this, p = QPersistentModelIndex(i)] {
            if (p.isValid()) {
                setCurrentIndex(p);
                edit(p);
            }
        });
    });
}

// Returns true when no editor is open. Otherwise it commits the open editor and returns false when
// the delegate reports the cell pending; the reopen queued by editarDeNuevo still happens after
// this close.
bool GrillaItem::terminarEdicion()
{
    if (state() != QAbstractItemView::EditingState)
        return true;
    const QModelIndex actual = currentIndex();
    QWidget *editor = indexWidget(actual);
    if (!editor)
        return true;
    commitData(editor);
    const bool aceptado = !m_delegado->pendiente(actual);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return aceptado;
}

bool GrillaItem::eliminarFilaActual()
{
    const QModelIndex actual = currentIndex();
    if (m_soloLectura || !actual.isValid())
        return false;
    if (!prompts().preguntar(QStringLiteral("Confirmar"), QStringLiteral("¿Eliminar la fila seleccionada?"),
                             BotonNo))
        return false;
    m_modelo->removeRows(actual.row(), 1);
    // Deleting the last row adds an empty one, so the grid always keeps a row to edit.
    if (m_modelo->rowCount() == 0)
        m_modelo->agregarFila();
    return true;
}

void GrillaItem::keyPressEvent(QKeyEvent *evento)
{
    if (!m_soloLectura && state() != QAbstractItemView::EditingState) {
        const QModelIndex actual = currentIndex();
        // Down on the last row adds a row only when that row holds data, so repeated presses do
        // not pile up blank rows. The cursor moves to the new row, at column 1 or further right,
        // because column 0 has no editor.
        if (evento->key() == Qt::Key_Down && evento->modifiers() == Qt::NoModifier && actual.isValid() &&
            actual.row() == m_modelo->rowCount() - 1 && !m_modelo->filaVacia(actual.row())) {
            m_modelo->agregarFila();
            setCurrentIndex(m_modelo->index(actual.row() + 1, qMax(1, actual.column())));
            return;
        }
        if (evento->key() == Qt::Key_Insert && evento->modifiers() == Qt::NoModifier) {
            // Insert puts the new row above the current one, or at the end when there is no
            // current cell.
            const int fila = actual.isValid() ? actual.row() : m_modelo->rowCount();
            m_modelo->insertRows(fila, 1);
            setCurrentIndex(m_modelo->index(fila, qMax(1, actual.column())));
            return;
        }
        if (evento->key() == Qt::Key_Delete && evento->modifiers() == Qt::ControlModifier) {
            eliminarFilaActual();
            return;
        }
    }
    // Other keys, and every key while editing or in read-only mode, keep the view's default
    // handling.
    QTableView::keyPressEvent(evento);
}

} // namespace nbx

/*
 * Supplies the cell editors and display text for ModeloContenedores grids, choosing by the model's
 * Campo for each cell. The form sets catalogues and free-text exceptions per Campo, stored under
 * int keys, before any editing starts. createEditor then picks a combo box or a line edit,
 * setModelData maps the chosen text back to a stored code through valorDe, and initStyleOption
 * maps stored codes back to their descriptions for display. When a value is refused, the typed
 * text is kept in m_pendientes under a persistent index and editarDeNuevo is emitted; the next
 * setEditorData for that cell uses the pending text once and drops it.
 */
#include "shipping/ui/delegado_contenedores.h"

#include "app/prompts.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

namespace nbx {

namespace {
using Campo = ModeloContenedores::Campo;

int clave(Campo c)
{
    return int(c);
}

int largoMaximo(Campo c)
{
    // Column sizes of bl_contenedores.
    switch (c) {
    case Campo::Numero:
        return 30;
    case Campo::Marchamo:
    case Campo::Tamanio:
        return 50;
    default:
        return 100;
    }
}
} // namespace

DelegadoContenedores::DelegadoContenedores(QObject *parent) : QStyledItemDelegate(parent) {}

void DelegadoContenedores::establecerCatalogo(Campo campo, const QList<Elemento> &elementos)
{
    // A second call for the same Campo replaces the earlier list.
    m_catalogos.insert(clave(campo), elementos);
}

void DelegadoContenedores::establecerTextoLibre(Campo campo, const QString &tipoCarga)
{
    m_textoLibre.insert(clave(campo), tipoCarga);
}

Campo DelegadoContenedores::campoDe(const QModelIndex &index) const
{
    const auto *m = qobject_cast<const ModeloContenedores *>(index.model());
    // Cells of any other model map to Posicion, which gets no editor.
    return m ? m->campo(index.column()) : Campo::Posicion;
}

bool DelegadoContenedores::usaCatalogo(const QModelIndex &index) const
{
    const Campo c = campoDe(index);
    // A column with a catalogue uses it unless a free-text code is set for that column and the
    // row's cargo type equals that code after trimming.
    if (!m_catalogos.contains(clave(c)))
        return false;
    const auto libre = m_textoLibre.constFind(clave(c));
    if (libre == m_textoLibre.constEnd())
        return true;
    const auto *m = qobject_cast<const ModeloContenedores *>(index.model());
    // Without the model the catalogue stays in use.
    return !m || m->filas().value(index.row()).tipoCarga.trimmed() != *libre;
}

std::optional<QString> DelegadoContenedores::valorDe(Campo campo, const QString &texto) const
{
    const QString t = texto.trimmed();
    // Empty text is a valid choice that stores an empty value, so a catalogue cell can be cleared.
    if (t.isEmpty())
        return QString();
    const QList<Elemento> elementos = m_catalogos.value(clave(campo));
    // Descriptions are matched first, ignoring case, so picking an item and typing its text give
    // the same code.
    for (const Elemento &e : elementos) {
        if (e.texto.compare(t, Qt::CaseInsensitive) == 0)
            return e.valor;
    }
    // A code typed as it is stored.
    for (const Elemento &e : elementos) {
        if (e.valor.compare(t, Qt::CaseInsensitive) == 0)
            return e.valor;
    }
    return std::nullopt;
}

QWidget *DelegadoContenedores::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                            const QModelIndex &index) const
{
    const Campo c = campoDe(index);
    if (c == Campo::Posicion)
        return nullptr;
    if (usaCatalogo(index)) {
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        // NoInsert keeps typed text out of the list. The completer pops up the items that begin
        // with the typed text, ignoring case; the text must still pass valorDe when it is
        // committed.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(15);
        for (const Elemento &e : m_catalogos.value(clave(c)))
            combo->addItem(e.texto, e.valor);
        combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
        combo->completer()->setFilterMode(Qt::MatchStartsWith);
        return combo;
    }
    auto *texto = new QLineEdit(parent);
    texto->setMaxLength(largoMaximo(c));
    texto->setFrame(false);
    return texto;
}

void DelegadoContenedores::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    QString valor = index.data(Qt::EditRole).toString();
    bool pendiente = false;
    // Pending text from a refused commit takes the place of the model value, and is used only
    // once.
    if (const auto it = m_pendientes.constFind(QPersistentModelIndex(index)); it != m_pendientes.constEnd()) {
        valor = *it;
        pendiente = true;
        m_pendientes.remove(QPersistentModelIndex(index));
    }
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // Pending text is shown as typed, with no item selected. Otherwise the stored code is
        // looked up in the item data, and a code missing from the catalogue is still shown as raw
        // text.
        const int i = pendiente ? -1 : combo->findData(valor);
        combo->setCurrentIndex(i);
        combo->setEditText(i >= 0 ? combo->itemText(i) : valor);
        return;
    }
    if (auto *texto = qobject_cast<QLineEdit *>(editor))
        texto->setText(valor);
}

void DelegadoContenedores::setModelData(QWidget *editor, QAbstractItemModel *model,
                                        const QModelIndex &index) const
{
    QString texto;
    QString valor;
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        texto = combo->currentText();
        const auto v = valorDe(campoDe(index), texto);
        // Text outside the list leaves the model unchanged; a warning and a new edit of the cell
        // replace the commit.
        if (!v) {
            prompts().avisar(QStringLiteral("Comprobación"),
                             QStringLiteral("Debe seleccionar un elemento del listado"));
            m_pendientes.insert(QPersistentModelIndex(index), texto);
            emit editarDeNuevo(index);
            return;
        }
        valor = *v;
    } else if (auto *caja = qobject_cast<QLineEdit *>(editor)) {
        texto = caja->text();
        valor = texto;
    } else {
        return;
    }
    // The model refuses, for example, a container number its validator rejects. The typed text
    // then goes back to a new editor in the same way.
    if (!model->setData(index, valor, Qt::EditRole)) {
        m_pendientes.insert(QPersistentModelIndex(index), texto);
        emit editarDeNuevo(index);
    }
}

void DelegadoContenedores::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const Campo c = campoDe(index);
    // The row number is drawn here from the row, because the model returns nothing for this
    // column.
    if (c == Campo::Posicion) {
        option->text = QString::number(index.row() + 1);
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        return;
    }
    // A stored code shows with its description.
    if (!option->text.isEmpty()) {
        // Exact, case-sensitive match on the stored code; a code missing from the catalogue is
        // shown as stored.
        for (const Elemento &e : m_catalogos.value(clave(c))) {
            if (e.valor == option->text) {
                option->text = e.texto;
                break;
            }
        }
    }
}

} // namespace nbx

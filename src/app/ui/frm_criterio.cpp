/*
 * Shows the rows of a query in a list and lets the user pick one row, or several through check
 * boxes, then hands back the value of a chosen return column. Callers set connections, lookup
 * fields, check boxes and the selection mode, and then call Iniciar. Iniciar checks its arguments,
 * sizes the columns, reads the rows and replaces lookup columns by their looked-up text. Choosing
 * stores the value in m_eleccion, publishes it and accepts. Column widths are written back once
 * per successful Iniciar, from done or from the destructor, whichever comes first.
 */
#include "app/ui/frm_criterio.h"

#include "app/consulta_filas.h"
#include "app/errores.h"
#include "app/prompts.h"
#include "app/registro.h"
#include "app/rutinas.h"
#include "app/sesion.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace nbx {

namespace {
// Item data role on column 0 that holds each row's return value; BotonSeleccionarClick reads it
// back from there.
constexpr int kRetorno = Qt::UserRole;

// Part 1 of a column definition picks the alignment: "R" is right, "C" is centred and anything
// else is left; all three are vertically centred.
Qt::Alignment alineacion(const QString &definicion)
{
    const QString a = ParteDefinicion(definicion, 1);
    if (a == QLatin1String("R"))
        return Qt::AlignRight | Qt::AlignVCenter;
    if (a == QLatin1String("C"))
        return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Splits a comma list and trims each piece, so " Id, Nombre" gives "Id" and "Nombre"; empty pieces
// are kept and still count toward the field count.
QStringList partes(const QString &lista)
{
    QStringList r = lista.split(u',');
    for (QString &p : r)
        p = p.trimmed();
    return r;
}
} // namespace

TfrmCriterio::TfrmCriterio(QWidget *parent)
    : QDialog(parent), m_conexion(ConexionDocumentos()), m_secundaria(ConexionCatalogos())
{
    setWindowTitle(QStringLiteral("Seleccionar"));
    setObjectName(QStringLiteral("TfrmCriterio"));
    resize(560, 400);
    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);

    m_barra = new QToolBar(this);
    m_barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_seleccionar = m_barra->addAction(QStringLiteral("&Seleccionar"));
    m_todos = m_barra->addAction(QStringLiteral("&Todos"));
    m_ninguno = m_barra->addAction(QStringLiteral("Ninguno"));
    m_barra->addSeparator();
    m_cerrar = m_barra->addAction(QStringLiteral("Cerrar"));
    capa->addWidget(m_barra);

    m_lista = new QTreeWidget(this);
    m_lista->setObjectName(QStringLiteral("Lista"));
    m_lista->setRootIsDecorated(false);
    m_lista->setUniformRowHeights(true);
    m_lista->setAllColumnsShowFocus(true);
    m_lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The filter turns plain letter keys and Enter on the list into toolbar commands; see
    // eventFilter.
    m_lista->installEventFilter(this);
    capa->addWidget(m_lista);

    m_estado = new QStatusBar(this);
    m_estado->setSizeGripEnabled(false);
    capa->addWidget(m_estado);

    connect(m_seleccionar, &QAction::triggered, this, &TfrmCriterio::BotonSeleccionarClick);
    connect(m_todos, &QAction::triggered, this, &TfrmCriterio::BotonTodosClick);
    connect(m_ninguno, &QAction::triggered, this, &TfrmCriterio::BotonNingunoClick);
    connect(m_cerrar, &QAction::triggered, this, &TfrmCriterio::reject);
    // A double-click chooses only in single selection; in multiple selection it does nothing
    // extra.
    connect(m_lista, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!m_multiple)
            BotonSeleccionarClick();
    });

    // Publishes the choice, not yet accepted, at once, so the selection globals show this dialog's
    // state from the start.
    PublicarEleccion(m_eleccion);
}

TfrmCriterio::~TfrmCriterio()
{
    // Covers a dialog that is destroyed without going through done; the flag in guardarAnchos
    // keeps the widths from being written twice.
    guardarAnchos();
}

void TfrmCriterio::AgregarBusqueda(const QString &campo, const QString &definicion)
{
    // Keys are trimmed and lower-cased, and Iniciar looks them up lower-cased, so "Cliente" and "
    // cliente" name the same field; a later call for the same field replaces the earlier one.
    m_busquedas.insert(campo.trimmed().toLower(), definicion);
}

void TfrmCriterio::EstablecerSeleccionMultiple(bool multiple)
{
    // Only the list's selection mode and the double-click and Enter behaviour depend on this;
    // check boxes are set separately through EstablecerCasillas.
    m_multiple = multiple;
    m_lista->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                                       : QAbstractItemView::SingleSelection);
}

void TfrmCriterio::OcultarTodos()
{
    m_todos->setVisible(false);
    m_ninguno->setVisible(false);
}

bool TfrmCriterio::Iniciar(const QString &sql, const QString &campos, int columnaRetorno,
                           const QString &titulo, const QString &columnas, const Parametros &parametros)
{
    m_iniciado = false;
    // m_titulo also names the registry section for the column widths, which are read below and
    // written in guardarAnchos.
    m_titulo = titulo;
    setWindowTitle(windowTitle() + QStringLiteral(" - [") + titulo + u']');
    const auto fallo = [](const QString &mensaje) {
        MostrarError(mensaje, QStringLiteral("Criterio"), QStringLiteral("Iniciar"), true);
        return false;
    };

    const QStringList nombres = partes(campos);
    const QStringList definiciones = columnas.split(u',');
    if (nombres.size() != definiciones.size())
        return fallo(QStringLiteral("Los campos (%1) y los títulos (%2) no son de la misma cantidad")
                         .arg(nombres.size())
                         .arg(definiciones.size()));
    // Valid values run from -1 to the field count minus 2. With 3 fields, -1, 0 and 1 pass and
    // name columns 0, 1 and 2, while 2 gives 3 >= 3 and fails.
    if (columnaRetorno < -1 || columnaRetorno + 1 >= nombres.size())
        return fallo(QStringLiteral("Columna de retorno no válida: %1").arg(columnaRetorno));

    // One entry per field, empty where no lookup was added; an unreadable definition aborts the
    // whole call before anything is shown.
    QList<std::optional<BusquedaCampo>> busquedas;
    for (const QString &n : nombres) {
        const auto d = m_busquedas.constFind(n.toLower());
        if (d == m_busquedas.constEnd()) {
            busquedas.append(std::nullopt);
            continue;
        }
        const auto b = LeerBusquedaCampo(*d);
        if (!b)
            return fallo(QStringLiteral("Definición de búsqueda no válida para %1: %2").arg(n, *d));
        busquedas.append(b);
    }

    // Columns: the caption in capitals sets the width, a saved width wins.
    m_lista->setColumnCount(int(definiciones.size()));
    QStringList titulos;
    for (const QString &d : definiciones) {
        QString t = ParteDefinicion(d, 0);
        titulos.append(t.replace(u'_', u' '));
    }
    m_lista->setHeaderLabels(titulos);
    const QFontMetrics medida(m_lista->header()->font());
    for (int i = 0; i < titulos.size(); ++i) {
        // Column 0, which carries the check box, gets 50 extra pixels and the others 5; measuring
        // the caption in capitals makes the default wide enough for upper-case text.
        const int ancho = medida.horizontalAdvance(titulos.at(i).toUpper()) + (i == 0 ? 50 : 5);
        // Widths are stored under the application title, in section "#" plus the dialog title,
        // with key "c0" followed by the column index (column 12 gives "c012"); a missing,
        // non-numeric or non-positive value falls back to the computed width.
        const QString guardado =
            LeerRegistro(QLatin1String(kTituloAplicacion), u'#' + titulo,
                         QStringLiteral("c0") + QString::number(i), QString::number(ancho));
        bool ok = false;
        const int valor = guardado.toInt(&ok);
        m_lista->setColumnWidth(i, ok && valor > 0 ? valor : ancho);
        // Column 0's header keeps its default alignment; the other headers follow their
        // definitions.
        if (i > 0)
            m_lista->headerItem()->setTextAlignment(i, alineacion(definiciones.at(i)));
    }

    QList<QStringList> filas;
    QString error;
    if (!LeerFilas(m_conexion, sql, parametros, nombres, filas, &error))
        return fallo(error);
    // Per column, a cache from raw value to looked-up text, so each distinct value is looked up
    // once per Iniciar: ten rows with the same code cost one lookup.
    QList<QHash<QString, QString>> memoria(nombres.size());
    m_lista->clear();
    for (const QStringList &fila : filas) {
        auto *item = new QTreeWidgetItem(m_lista);
        for (int i = 0; i < fila.size(); ++i) {
            QString texto = fila.at(i);
            // Lookups are applied only to columns after the first.
            if (i > 0 && busquedas.at(i)) {
                auto &cache = memoria[i];
                const auto hallado = cache.constFind(texto);
                if (hallado != cache.constEnd()) {
                    texto = *hallado;
                } else {
                    const BusquedaCampo &b = *busquedas.at(i);
                    // The lookup reads from the secondary connection when its definition asks for
                    // it, and from the main one otherwise.
                    const QString valor =
                        ValorBuscado(b, b.segundaConexion ? m_secundaria : m_conexion, texto);
                    cache.insert(texto, valor);
                    texto = valor;
                }
            }
            item->setText(i, texto);
            if (i > 0)
                item->setTextAlignment(i, alineacion(definiciones.at(i)));
        }
        // The return value is the shown text of column columnaRetorno + 1, so for a lookup column
        // it is the looked-up text, not the raw value.
        item->setData(0, kRetorno, item->text(columnaRetorno + 1));
        // Check boxes are added only here, so EstablecerCasillas must be called before Iniciar.
        if (m_casillas)
            item->setCheckState(0, Qt::Unchecked);
    }
    // Making the first row current and selected lets Enter or S choose it at once.
    if (m_lista->topLevelItemCount() > 0) {
        m_lista->setCurrentItem(m_lista->topLevelItem(0));
        m_lista->topLevelItem(0)->setSelected(true);
    }
    m_lista->setFocus();
    m_estado->showMessage(u' ' + QString::number(m_lista->topLevelItemCount()) +
                          QStringLiteral(" Registro(s) recuperado(s)"));
    // m_iniciado turns on width saving, and clearing the saved flag lets this run of the dialog
    // save its widths again.
    m_iniciado = true;
    m_anchosGuardados = false;
    return true;
}

void TfrmCriterio::BotonSeleccionarClick()
{
    // In check-box mode only checked rows count and highlighted rows are ignored; the values are
    // joined in list order, for example "4,9".
    if (m_casillas) {
        QStringList elegidos;
        for (int i = 0; i < m_lista->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = m_lista->topLevelItem(i);
            if (item->checkState(0) == Qt::Checked)
                elegidos.append(item->data(0, kRetorno).toString());
        }
        if (elegidos.isEmpty()) {
            prompts().mensaje(windowTitle(),
                              QStringLiteral("Debe seleccionar al menos un elemento del listado"),
                              Icono::Aviso);
            m_lista->setFocus();
            return;
        }
        m_eleccion.Id = elegidos.join(u',');
    } else {
        const QTreeWidgetItem *item = m_lista->currentItem();
        // Without check boxes the current row must also be selected; otherwise nothing happens and
        // the dialog stays open.
        if (!item || !item->isSelected())
            return;
        m_eleccion.Id = item->data(0, kRetorno).toString();
    }
    m_eleccion.Aceptado = 1;
    PublicarEleccion(m_eleccion);
    // accept runs through done, which saves the widths.
    accept();
}

void TfrmCriterio::marcarTodos(bool marcado)
{
    if (!m_casillas)
        return;
    for (int i = 0; i < m_lista->topLevelItemCount(); ++i)
        m_lista->topLevelItem(i)->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
}

void TfrmCriterio::BotonTodosClick()
{
    marcarTodos(true);
}

void TfrmCriterio::BotonNingunoClick()
{
    marcarTodos(false);
}

void TfrmCriterio::guardarAnchos()
{
    // Skipped before a successful Iniciar and after the first save following it.
    if (!m_iniciado || m_anchosGuardados)
        return;
    m_anchosGuardados = true;
    for (int i = 0; i < m_lista->columnCount(); ++i)
        GuardarRegistro(QLatin1String(kTituloAplicacion), u'#' + m_titulo,
                        QStringLiteral("c0") + QString::number(i), QString::number(m_lista->columnWidth(i)));
}

void TfrmCriterio::done(int r)
{
    // Accept, reject and Cerrar all pass through here, so the widths are saved before the dialog
    // hides.
    guardarAnchos();
    QDialog::done(r);
}

bool TfrmCriterio::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_lista && evento->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        // Any other modifier, such as Ctrl+C, gets the normal handling. Shift is allowed, so S and
        // Shift+S act alike, and the keypad modifier is allowed so the keypad Enter key counts.
        if (tecla->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
            return QDialog::eventFilter(objeto, evento);
        // While the list has focus, letter keys act as the toolbar commands: C closes, N unchecks
        // all, S chooses and T checks all.
        switch (tecla->key()) {
        case Qt::Key_C:
            reject();
            return true;
        case Qt::Key_N:
            BotonNingunoClick();
            return true;
        case Qt::Key_S:
            BotonSeleccionarClick();
            return true;
        case Qt::Key_T:
            BotonTodosClick();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // In multiple selection, Enter falls through to the list's own handling.
            if (!m_multiple) {
                BotonSeleccionarClick();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace nbx

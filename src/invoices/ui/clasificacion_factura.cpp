/*
 * Connects the invoice detail grid to the tariff-line classification. It adds picker actions with
 * shortcuts and a context menu to the grid, a list of suggestions that follows what is typed in
 * the Partida cell, and a queued reaction to edited cells. Each user action goes through
 * empezar(), which checks that the editor is free and commits the pending cell. It then goes
 * through aplicar(), which marks the work as in progress so the cell edits it causes are ignored,
 * and calls the window's change callback. The chosen codes reach m_clasificacion together with the
 * current row.
 */
#include "invoices/ui/clasificacion_factura.h"

#include "app/prompts.h"
#include "catalog/ui/selectores_catalogo.h"
#include "invoices/edicion_factura.h"
#include "invoices/modelo_detalle_factura.h"

#include <QAction>
#include <QChildEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

namespace nbx {

namespace {
// Turns a catalog picker's result into the classification's type, keeping only the code and
// description; no choice stays empty.
std::optional<PartidaEscogida> escogida(const std::optional<PartidaElegida> &p)
{
    if (!p)
        return std::nullopt;
    return PartidaEscogida{p->codigo, p->descripcion};
}
} // namespace

// The link is parented to the window, so it is destroyed together with the window.
EnlaceClasificacion::EnlaceClasificacion(EdicionFactura &edicion, Ventana ventana)
    : QObject(ventana.ventana), m_edicion(edicion), m_ventana(std::move(ventana)), m_clasificacion(edicion)
{
    // Gives the classification a way to open the frequent-lines picker, seeded with a code and
    // description, without it knowing the window.
    m_clasificacion.elegirFrecuente = [this](const QString &codigo, const QString &descripcion) {
        return escogida(ElegirPartidaFrecuente(m_ventana.ventana, codigo, descripcion));
    };

    // Each entry holds the object name, the menu text, the shortcut (empty for none) and the slot
    // it triggers.
    const QList<std::tuple<QString, QString, QKeySequence, void (EnlaceClasificacion::*)()>> pickers{
        {QStringLiteral("PartidasFrecuentes"), QStringLiteral("Partidas de &uso frecuente (F3)"),
         QKeySequence(Qt::Key_F3), &EnlaceClasificacion::partidasFrecuentes},
        {QStringLiteral("PartidasImportador"), QStringLiteral("Partidas por I&mportador"), QKeySequence(),
         &EnlaceClasificacion::partidasImportador},
        {QStringLiteral("Arancel"), QStringLiteral("&Arancel"), QKeySequence(),
         &EnlaceClasificacion::arancel},
        {QStringLiteral("Productos"), QStringLiteral("&Productos (Ctrl+F3)"),
         QKeySequence(Qt::CTRL | Qt::Key_F3), &EnlaceClasificacion::productos},
    };
    QTableView *g = m_ventana.grilla;
    for (const auto &[nombre, texto, tecla, ranura] : pickers) {
        auto *a = new QAction(texto, g);
        a->setObjectName(nombre);
        a->setShortcut(tecla);
        // Each shortcut fires only while the grid or one of its children has focus.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, ranura);
        g->addAction(a);
        m_acciones.append(a);
    }
    // The same actions also make up the grid's context menu.
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The viewport pointer is kept so that eventFilter can compare against it instead of asking
    // the grid.
    m_vistaGrilla = g->viewport();
    m_vistaGrilla->installEventFilter(this);
    // After the cell was taken: the entry may ask, which must not happen inside the editor's commit.
    connect(m_edicion.detalle(), &ModeloDetalleFactura::celdaEditada, this,
            &EnlaceClasificacion::celdaEditada, Qt::QueuedConnection);

    m_cajaSugerencias = new QGroupBox(QStringLiteral("Listado de partidas arancelarias relacionadas"),
                                      m_ventana.paginaDetalle);
    m_cajaSugerencias->setObjectName(QStringLiteral("CajaSugerencias"));
    auto *capa = new QVBoxLayout(m_cajaSugerencias);
    capa->setContentsMargins(4, 2, 4, 2);
    m_sugerencias = new ModeloSugerenciasPartida(m_edicion.conexion(), this);
    m_grillaSugerencias = new QTableView(m_cajaSugerencias);
    m_grillaSugerencias->setObjectName(QStringLiteral("GrillaSugerencias"));
    m_grillaSugerencias->setModel(m_sugerencias);
    m_grillaSugerencias->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grillaSugerencias->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grillaSugerencias->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grillaSugerencias->verticalHeader()->hide();
    m_grillaSugerencias->horizontalHeader()->setStretchLastSection(false);
    m_grillaSugerencias->setColumnWidth(0, 95);
    m_grillaSugerencias->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grillaSugerencias->setFixedHeight(130);
    capa->addWidget(m_grillaSugerencias);
    // The box goes second in the detail page only when that page uses a vertical layout; otherwise
    // it stays a child of the page and is not laid out.
    if (auto *pagina = qobject_cast<QVBoxLayout *>(m_ventana.paginaDetalle->layout()))
        pagina->insertWidget(1, m_cajaSugerencias);
    // Kept hidden until iniciar() reads the options.
    m_cajaSugerencias->hide();
    connect(m_grillaSugerencias, &QTableView::doubleClicked, this, &EnlaceClasificacion::sugerenciaElegida);
}

EnlaceClasificacion::~EnlaceClasificacion() = default;

void EnlaceClasificacion::iniciar()
{
    m_clasificacion.leerOpciones();
    // The box is shown only when suggestions are enabled and the editor is not locked; the picker
    // actions follow the lock alone.
    m_cajaSugerencias->setVisible(!m_clasificacion.opciones().sinSugerencias && !m_edicion.bloqueado());
    for (QAction *a : std::as_const(m_acciones))
        a->setEnabled(!m_edicion.bloqueado());
}

bool EnlaceClasificacion::disponible() const
{
    // An action is available only when the editor is unlocked, no step is running, and at least
    // one line exists.
    return !m_edicion.bloqueado() && !m_enCurso && m_edicion.modelo().cantidadLineas() > 0;
}

bool EnlaceClasificacion::empezar()
{
    if (!disponible())
        return false;
    // Commits the cell being typed first, so the step works on the value shown in the grid.
    if (m_ventana.confirmarEdicion)
        m_ventana.confirmarEdicion();
    return true;
}

void EnlaceClasificacion::aplicar(const std::function<void()> &paso)
{
    // The cells the step writes are edited again by the model: their entries must not run once more.
    m_enCurso = true;
    // The guard clears the flag however paso() ends, and before alCambiar runs.
    const auto fin = qScopeGuard([this] { m_enCurso = false; });
    paso();
    if (m_ventana.alCambiar)
        m_ventana.alCambiar();
}

int EnlaceClasificacion::filaActual() const
{
    const QModelIndex i = m_ventana.grilla->currentIndex();
    // With no current cell the first line is used, or -1 when there are no lines.
    return i.isValid() ? i.row() : (m_edicion.modelo().cantidadLineas() > 0 ? 0 : -1);
}

bool EnlaceClasificacion::eventFilter(QObject *objeto, QEvent *evento)
{
    // A cell editor of "Partida" appears: what is typed in it drives the suggestions.
    // Compared by the pointer kept: the filter also sees the grid's last events while it is being
    // destroyed, when none of its members may be called.
    if (objeto == m_vistaGrilla && evento->type() == QEvent::ChildPolished &&
        m_ventana.grilla->currentIndex().column() == ColPartida &&
        !m_clasificacion.opciones().sinSugerencias) {
        // UniqueConnection keeps a repolished editor from being connected twice, which would run
        // each search twice.
        if (auto *editor = qobject_cast<QLineEdit *>(static_cast<QChildEvent *>(evento)->child()))
            connect(editor, &QLineEdit::textEdited, this, &EnlaceClasificacion::textoPartida,
                    Qt::UniqueConnection);
    }
    return QObject::eventFilter(objeto, evento);
}

void EnlaceClasificacion::textoPartida(const QString &texto)
{
    // A failed search is shown to the user and nothing is highlighted.
    const Resultado r = m_sugerencias->buscar(texto);
    if (!r) {
        m_edicion.interlocutor().mostrar(r, QString::fromLatin1(kModuloFactura));
        return;
    }
    // Highlights the suggestion that matches the typed text, if there is one.
    const int fila = m_sugerencias->filaDe(texto);
    if (fila >= 0)
        m_grillaSugerencias->setCurrentIndex(m_sugerencias->index(fila, 0));
}

void EnlaceClasificacion::sugerenciaElegida(const QModelIndex &indice)
{
    const QString codigo = m_sugerencias->codigo(indice.row());
    // Only full 10-character codes are applied; shorter ones and a busy or locked editor are
    // ignored.
    if (codigo.size() != 10 || !empezar())
        return;
    // The row is read before the suggestions are cleared and before the step runs.
    const int fila = filaActual();
    m_sugerencias->limpiar();
    aplicar([&] { m_clasificacion.sugerenciaElegida(fila, codigo); });
}

void EnlaceClasificacion::celdaEditada(int fila, int columna)
{
    // Ignored while locked, while loading, during this link's own step, or for a row at or past
    // the number of lines.
    if (m_edicion.bloqueado() || m_edicion.cargando() || m_enCurso ||
        fila >= m_edicion.modelo().cantidadLineas())
        return;
    // Only the Partida, description, factory code and model columns start a classification step.
    if (columna != ColPartida && columna != ColDescripcion && columna != ColCodFabrica &&
        columna != ColModelo)
        return;
    aplicar([&] {
        if (columna == ColPartida) {
            // Suggestions are cleared once the Partida cell is committed.
            m_sugerencias->limpiar();
            m_clasificacion.partidaIngresada(fila);
        } else if (columna == ColDescripcion) {
            m_clasificacion.descripcionIngresada(fila);
        } else if (columna == ColCodFabrica) {
            m_clasificacion.codigoFabricaIngresado(fila);
        } else {
            m_clasificacion.modeloIngresado(fila);
        }
    });
}

void EnlaceClasificacion::partidasFrecuentes()
{
    if (!empezar())
        return;
    const int fila = filaActual();
    const std::optional<PartidaEscogida> p = escogida(ElegirPartidaFrecuente(m_ventana.ventana));
    if (!p)
        return;
    aplicar([&] { m_clasificacion.partidaElegida(fila, *p); });
}

void EnlaceClasificacion::partidasImportador()
{
    if (!empezar())
        return;
    // Picking by importer needs an importer. Without one the user is told, focus moves to the
    // importer field if the window allows it, and nothing else happens.
    if (m_edicion.datos().idImportador <= 0) {
        prompts().mensaje(m_ventana.ventana->windowTitle(),
                          QStringLiteral("De seleccionar el importador a buscar partidas "), Icono::Error);
        if (m_ventana.enfocarImportador)
            m_ventana.enfocarImportador();
        return;
    }
    const int fila = filaActual();
    const std::optional<PartidaEscogida> p =
        escogida(ElegirPartidaImportador(m_ventana.ventana, m_edicion.datos().idImportador));
    if (!p)
        return;
    aplicar([&] { m_clasificacion.partidaElegida(fila, *p); });
}

void EnlaceClasificacion::arancel()
{
    if (!empezar())
        return;
    const int fila = filaActual();
    const std::optional<PartidaEscogida> p = escogida(ElegirPartidaArancel(m_ventana.ventana));
    if (!p)
        return;
    aplicar([&] { m_clasificacion.partidaElegida(fila, *p); });
}

void EnlaceClasificacion::productos()
{
    if (!empezar())
        return;
    const int fila = filaActual();
    const std::optional<QString> codigo =
        ElegirProducto(m_ventana.ventana, m_edicion.datos().idProveedor, m_edicion.datos().idImportador);
    // A cancelled picker, or no row to write to, ends the action.
    if (!codigo || fila < 0)
        return;
    aplicar([&] {
        // The code is cut to the column's maximum length, the model is told the row changed, and
        // the code entry then runs as if the code had been typed.
        m_edicion.modelo().linea(fila).codFabrica =
            codigo->left(ModeloDetalleFactura::largoMaximo(ColCodFabrica));
        m_edicion.detalle()->lineasCambiadas(fila, fila);
        m_clasificacion.codigoFabricaIngresado(fila);
    });
}

void EnlaceClasificacion::aplicarTasasTlc()
{
    if (!empezar())
        return;
    // The detail page is brought forward before the rates are applied to every line.
    if (m_ventana.mostrarDetalle)
        m_ventana.mostrarDetalle();
    aplicar([&] { m_clasificacion.aplicarTasasTlc(); });
}

void EnlaceClasificacion::quitarTasasTlc()
{
    if (!empezar())
        return;
    // Shown the same way before the rates are removed.
    if (m_ventana.mostrarDetalle)
        m_ventana.mostrarDetalle();
    aplicar([&] { m_clasificacion.quitarTasasTlc(); });
}

} // namespace nbx

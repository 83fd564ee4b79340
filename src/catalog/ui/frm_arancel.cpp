/*
 * Builds and runs the tariff search dialog: a search row, a grid over ModeloArancel, two HTML
 * panes and a status footer, with the model and BusquedaArancel both built over the same m_indice.
 * Iniciar must succeed first to open a cloned connection; the first showEvent then defers Cargar
 * to the event loop, which fills the model once while reporting progress in the status label.
 * Typing, Enter or the buttons start a search on m_busqueda, and its terminada signal lands in
 * alTerminar, which focuses the match. Each change of current row restarts a zero-delay timer that
 * refills the panes from the database, and the destructor cancels any search and removes the named
 * connection.
 */
#include "catalog/ui/frm_arancel.h"

#include "app/errores.h"
#include "app/prompts.h"
#include "app/sesion.h"
#include "catalog/informacion_partida.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSqlError>
#include <QTableView>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace nbx {

namespace {
// Serves both as the window title and as the caption of the empty-text warning in buscar.
const QString kTitulo = QStringLiteral("Búsqueda en el arancel");
} // namespace

TfrmArancel::TfrmArancel(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(kTitulo);
    resize(860, 600);
    // codigoEnfocado and BotonSeleccionarClick read m_indice by view row, so model row i must stay
    // index line i.
    m_modelo = new ModeloArancel(m_indice, this);
    m_busqueda = new BusquedaArancel(m_indice, this);
    connect(m_busqueda, &BusquedaArancel::terminada, this, &TfrmArancel::alTerminar);

    auto *buscarFila = new QHBoxLayout;
    auto *etiqueta = new QLabel(QStringLiteral("Texto a buscar :"), this);
    m_texto = new QLineEdit(this);
    m_texto->setClearButtonEnabled(true);
    etiqueta->setBuddy(m_texto);
    m_buscar = new QPushButton(QStringLiteral("&Buscar"), this);
    m_siguiente = new QPushButton(QStringLiteral("Siguie&nte..."), this);
    buscarFila->addWidget(etiqueta);
    buscarFila->addWidget(m_texto, 1);
    buscarFila->addWidget(m_buscar);
    buscarFila->addWidget(m_siguiente);

    m_vista = new QTableView(this);
    m_vista->setModel(m_modelo);
    m_vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_vista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_vista->verticalHeader()->hide();
    // Rows are the font height plus 6 pixels.
    m_vista->verticalHeader()->setDefaultSectionSize(m_vista->fontMetrics().height() + 6);
    m_vista->setWordWrap(false);
    // Column 0 keeps 110 pixels; ajustarColumnas hands column 1 the rest of the width.
    m_vista->setColumnWidth(0, 110);
    // Lets resizes of the grid itself, such as moving the splitter, refit column 1 and not only
    // resizes of the whole dialog.
    m_vista->installEventFilter(this);

    m_tarifas = new QTextBrowser(this);
    m_informacion = new QTextBrowser(this);
    auto *cajaTarifas = new QGroupBox(QStringLiteral("Tarifas"), this);
    (new QVBoxLayout(cajaTarifas))->addWidget(m_tarifas);
    auto *cajaInformacion = new QGroupBox(QStringLiteral("Información"), this);
    (new QVBoxLayout(cajaInformacion))->addWidget(m_informacion);
    auto *paneles = new QSplitter(Qt::Vertical, this);
    paneles->addWidget(cajaTarifas);
    paneles->addWidget(cajaInformacion);
    auto *division = new QSplitter(Qt::Horizontal, this);
    division->addWidget(m_vista);
    division->addWidget(paneles);
    division->setStretchFactor(0, 3);
    division->setStretchFactor(1, 1);

    m_seleccionar = new QPushButton(QStringLiteral("&Seleccionar"), this);
    m_cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    m_estado = new QLabel(this);
    m_estado->setFrameShape(QFrame::StyledPanel);
    auto *pie = new QHBoxLayout;
    pie->addWidget(m_estado, 1);
    pie->addWidget(m_seleccionar);
    pie->addWidget(m_cerrar);
    // With auto-default off, Enter in the text box is not taken by a button; the returnPressed
    // handler decides what Enter does.
    for (QPushButton *b : {m_buscar, m_siguiente, m_seleccionar, m_cerrar})
        b->setAutoDefault(false);

    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(buscarFila);
    raiz->addWidget(division, 1);
    raiz->addLayout(pie);

    // A single-shot zero-interval timer folds several row changes in one turn of the loop into one
    // ActualizarPaneles call, which queries the database.
    m_paneles.setSingleShot(true);
    m_paneles.setInterval(0);
    connect(&m_paneles, &QTimer::timeout, this, &TfrmArancel::ActualizarPaneles);
    connect(m_vista->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { m_paneles.start(); });
    connect(m_vista, &QTableView::doubleClicked, this, &TfrmArancel::BotonSeleccionarClick);
    connect(m_texto, &QLineEdit::textEdited, this, &TfrmArancel::alEscribir);
    // Enter searches from the top only when the text differs from the last searched one; because
    // each keystroke's search in alEscribir records its text, Enter right after typing steps to
    // the next match.
    connect(m_texto, &QLineEdit::returnPressed, this, [this] {
        if (m_texto->text() != m_ultimoTexto)
            BotonBuscarClick();
        else
            BotonSiguienteClick();
    });
    connect(m_buscar, &QPushButton::clicked, this, &TfrmArancel::BotonBuscarClick);
    connect(m_siguiente, &QPushButton::clicked, this, &TfrmArancel::BotonSiguienteClick);
    connect(m_seleccionar, &QPushButton::clicked, this, &TfrmArancel::BotonSeleccionarClick);
    connect(m_cerrar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmArancel::~TfrmArancel()
{
    // Stops any search in progress before the dialog's members are destroyed.
    m_busqueda->cancelar();
    // An empty name means Iniciar never ran and there is no connection to remove.
    if (!m_nombreConexion.isEmpty()) {
        m_db.close();
        // The handle must be released before removeDatabase, or Qt reports the connection as still
        // in use.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nombreConexion);
    }
}

bool TfrmArancel::Iniciar()
{
    // A connection of its own on the session's account: a copy of the catalogs connection, never
    // a connection string put together from texts.
    m_nombreConexion = QStringLiteral("arancel_%1").arg(quintptr(this), 0, 16);
    m_db = QSqlDatabase::cloneDatabase(ConexionCatalogos(), m_nombreConexion);
    if (!m_db.open()) {
        const QSqlError e = m_db.lastError();
        // Prefers the server's own message and falls back to the generic error text when that is
        // blank.
        MostrarError(e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText(),
                     QStringLiteral("Arancel"), QStringLiteral("Iniciar()"));
        return false;
    }
    return true;
}

void TfrmArancel::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (!m_cargado)
        QTimer::singleShot(0, this, &TfrmArancel::Cargar);
}

void TfrmArancel::Cargar()
{
    // Without an open connection it returns before setting m_cargado, so a later call can still
    // load.
    if (m_cargado || !m_db.isOpen())
        return;
    // Set before loading so a re-entrant call during processEvents returns early.
    m_cargado = true;
    CursorOcupado ocupado;
    QElapsedTimer reloj;
    reloj.start();
    QString error;
    const bool ok = CargarArancel(
        m_db, *m_modelo,
        [this, &reloj](int filas) {
            m_estado->setText(QStringLiteral("%1 registros cargardos...").arg(filas));
            // The window keeps answering while the rows arrive.
            if (reloj.elapsed() > 50) {
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                reloj.restart();
            }
        },
        &error);
    if (!ok)
        MostrarError(error, QStringLiteral("Arancel"), QStringLiteral("Cargar()"));
    // Focusing the first row fires currentRowChanged, so the panes fill for it too.
    if (m_modelo->rowCount() > 0)
        m_vista->setCurrentIndex(m_modelo->index(0, 0));
    ajustarColumnas();
    m_texto->setFocus();
}

void TfrmArancel::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    ajustarColumnas();
}

void TfrmArancel::ajustarColumnas()
{
    // Example: a view 700 wide with column 0 at 110 gives column 1 700 − 110 − 33 = 557 pixels,
    // never under 100.
    m_vista->setColumnWidth(1, qMax(100, m_vista->width() - m_vista->columnWidth(0) - 33));
}

bool TfrmArancel::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_vista && evento->type() == QEvent::Resize)
        ajustarColumnas();
    // Never consumes the event; it only reacts to it.
    return QDialog::eventFilter(objeto, evento);
}

QString TfrmArancel::codigoEnfocado() const
{
    const QModelIndex i = m_vista->currentIndex();
    return i.isValid() ? m_indice.linea(i.row()).codigo : QString();
}

void TfrmArancel::alEscribir(const QString &texto)
{
    // Each keystroke searches from the top; no box while typing, the status bar says it.
    if (texto.isEmpty()) {
        m_busqueda->cancelar();
        m_ultimoTexto.clear();
        m_estado->clear();
        return;
    }
    // Searches while typing never open a message box.
    buscar(ModoBusqueda::Desde, false);
}

void TfrmArancel::BotonBuscarClick()
{
    buscar(ModoBusqueda::Desde, true);
}

void TfrmArancel::BotonSiguienteClick()
{
    buscar(ModoBusqueda::Siguiente, true);
}

void TfrmArancel::buscar(ModoBusqueda modo, bool avisar)
{
    const QString texto = m_texto->text();
    if (texto.isEmpty()) {
        if (avisar)
            prompts().mensaje(kTitulo, QStringLiteral("Debe ingresar un texto para buscar..."), Icono::Aviso);
        return;
    }
    m_ultimoTexto = texto;
    // Stored because alTerminar runs later and needs to know whether to show the box.
    m_avisar = avisar;
    m_estado->setText((modo == ModoBusqueda::Desde ? QStringLiteral("Búsqueda de ")
                                                   : QStringLiteral("Siguiente coincidencia para ")) +
                      u'"' + texto + u'"');
    const QModelIndex actual = m_vista->currentIndex();
    // The current row is the starting point, or -1 when none is focused.
    m_busqueda->iniciar(texto, modo, actual.isValid() ? actual.row() : -1);
}

void TfrmArancel::alTerminar(const QString &texto, Coincidencia c)
{
    // Drops the result of a search started for older text, e.g. one launched before further
    // keystrokes.
    if (texto != m_texto->text())
        return;
    if (c.encontrada()) {
        const QModelIndex i = m_modelo->index(c.fila, c.columna);
        m_vista->setCurrentIndex(i);
        m_vista->scrollTo(i, QAbstractItemView::PositionAtCenter);
    } else {
        m_estado->setText(QStringLiteral("No se encontró el texto ingresado."));
        if (m_avisar)
            prompts().mensaje(windowTitle(), QStringLiteral("No se encontró el texto ingresado"),
                              Icono::Aviso);
    }
    // Emitted for both outcomes, but never for the stale results dropped above.
    emit busquedaTerminada(c.encontrada());
}

void TfrmArancel::ActualizarPaneles()
{
    // Stopping makes a direct call cancel a pending timer so the panes are not read twice.
    m_paneles.stop();
    InformacionPartida info;
    QString error;
    // With no focused row the code is empty; on failure the error is shown and the panes still
    // take whatever info holds.
    if (!LeerInformacionPartida(m_db, QString(), codigoEnfocado(), info, &error))
        MostrarError(error, QStringLiteral("Arancel"), QStringLiteral("Informacion()"));
    m_tarifas->setHtml(info.tarifas);
    m_informacion->setHtml(info.informacion);
}

void TfrmArancel::BotonSeleccionarClick()
{
    const QModelIndex i = m_vista->currentIndex();
    if (!i.isValid())
        return;
    const LineaArancel &l = m_indice.linea(i.row());
    // Only a full-length code may be chosen; other lines just get a status message and the dialog
    // stays open.
    if (!EsPartidaCompleta(l.codigo)) {
        m_estado->setText(QStringLiteral("Solo se puede seleccionar una partida de 10 caracteres."));
        return;
    }
    // The code is stored trimmed while the description is kept as it is.
    m_elegida = PartidaElegida{l.codigo.trimmed(), l.descripcion};
    accept();
}

} // namespace nbx

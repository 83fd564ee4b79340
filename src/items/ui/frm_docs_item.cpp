/*
 * Builds and drives the supporting-documents dialog for a set of invoice lines. It has a toolbar;
 * a grid of lines with a mark column and the need text of the focused line; a list of required
 * documents; an entry panel for type, permit, prefix, number, issue date and expiry date; and an
 * editable grid of every document. m_edicion owns both models and the type and permit catalogue;
 * the dialog passes choices to it and rebuilds its lists after the filter changes. Iniciar must
 * run after construction and takes the lines from ContextoItem::extra through LineasDesdeExtra.
 * CSV load, CSV export and Aceptar first apply ConfirmarEdicion to the documents grid.
 */
#include "items/ui/frm_docs_item.h"

#include "app/sesion.h"
#include "catalog/ui/caja_fecha.h"
#include "items/ui/grilla_items.h"

#include <QAction>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace nbx {

namespace {

// Shared setup for both grids. Edit triggers keep their default here: the lines grid turns editing
// off itself, and the documents grid stays editable unless read-only mode turns it off.
QTableView *grilla(const QString &nombre, QWidget *padre)
{
    auto *g = new QTableView(padre);
    g->setObjectName(nombre);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(22);
    g->horizontalHeader()->setHighlightSections(false);
    g->setAlternatingRowColors(true);
    return g;
}

// Turns document types into id and description pairs for ComboElementos, keeping catalogue order.
Listado listado(const QList<TipoDocumento> &tipos)
{
    Listado r;
    for (const TipoDocumento &t : tipos)
        r.append({t.id, t.descripcion});
    return r;
}

// The same conversion for permits, used after a type is chosen.
Listado listado(const QList<PermisoDocumento> &permisos)
{
    Listado r;
    for (const PermisoDocumento &p : permisos)
        r.append({p.id, p.descripcion});
    return r;
}

} // namespace

TfrmDocsItem::TfrmDocsItem(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmDocsItem"));
    setWindowTitle(QString::fromUtf8(kTituloDocumentosItem));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    construir();
    // Covers every push button created by construir, so Enter in a combo or date box does not
    // press Agregar.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    resize(1040, 720);
}

TfrmDocsItem::~TfrmDocsItem() = default;

void TfrmDocsItem::construir()
{
    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);

    auto *barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("BarraHerramientas"));
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_botonAceptar =
        barra->addAction(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&Aceptar"));
    m_botonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    m_botonFiltro = barra->addAction(style()->standardIcon(QStyle::SP_FileDialogListView),
                                     QStringLiteral("Mostrar Todos"));
    m_botonFiltro->setObjectName(QStringLiteral("BotonFiltro"));
    m_botonCargaCSV =
        barra->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("Carga CSV"));
    m_botonCargaCSV->setObjectName(QStringLiteral("BotonCargaCSV"));
    m_botonExportarCSV =
        barra->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Exportar CSV"));
    m_botonExportarCSV->setObjectName(QStringLiteral("BotonExportarCSV"));
    m_botonSalir =
        barra->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("&Salir"));
    m_botonSalir->setObjectName(QStringLiteral("BotonSalir"));
    capa->addWidget(barra);

    auto *cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(10, 8, 10, 10);
    capa->addLayout(cuerpo, 1);

    // Lines, what the focused one needs, and what the invoice needs.
    auto *detalle = new QGroupBox(QStringLiteral("Detalle Dua :"), this);
    auto *capaDetalle = new QHBoxLayout(detalle);
    m_grillaLineas = grilla(QStringLiteral("GrillaLineas"), detalle);
    m_grillaLineas->setModel(m_edicion.modeloLineas());
    m_grillaLineas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The mark column has a fixed 28-pixel width; clicking its header toggles every line.
    m_grillaLineas->horizontalHeader()->setSectionResizeMode(ModeloLineasDocumentos::ColMarca,
                                                             QHeaderView::Fixed);
    m_grillaLineas->setColumnWidth(ModeloLineasDocumentos::ColMarca, 28);
    m_grillaLineas->setColumnWidth(ModeloLineasDocumentos::ColNumero, 90);
    m_grillaLineas->setColumnWidth(ModeloLineasDocumentos::ColPartida, 100);
    m_grillaLineas->horizontalHeader()->setStretchLastSection(true);
    auto *derecha = new QVBoxLayout;
    m_necesidad = new QPlainTextEdit(detalle);
    m_necesidad->setObjectName(QStringLiteral("TextoNecesidad"));
    m_necesidad->setReadOnly(true);
    m_necesidad->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The need texts are padded in columns.
    const QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_necesidad->setFont(fija);
    m_requeridos = new QListWidget(detalle);
    m_requeridos->setObjectName(QStringLiteral("ListaRequeridos"));
    m_requeridos->setFont(fija);
    derecha->addWidget(m_necesidad, 1);
    derecha->addWidget(new QLabel(QStringLiteral("Documentos requeridos:"), detalle));
    derecha->addWidget(m_requeridos, 1);
    capaDetalle->addWidget(m_grillaLineas, 1);
    capaDetalle->addLayout(derecha, 1);
    cuerpo->addWidget(detalle, 3);

    // The entry panel.
    auto *entrada = new QGroupBox(QStringLiteral("Agregar Documentos:"), this);
    auto *capaEntrada = new QGridLayout(entrada);
    m_tipo = new ComboElementos(entrada);
    m_tipo->setObjectName(QStringLiteral("ComboTipo"));
    m_permiso = new ComboElementos(entrada);
    m_permiso->setObjectName(QStringLiteral("ComboPermiso"));
    // The permit combo stays disabled until the chosen type has permits; tipoElegido sets that.
    m_permiso->setEnabled(false);
    m_prefijo = new QLabel(entrada);
    m_prefijo->setObjectName(QStringLiteral("EtiquetaPrefijo"));
    m_numero = new QLineEdit(entrada);
    m_numero->setObjectName(QStringLiteral("CajaNumero"));
    // The permit's prefix (at most 10 characters and "-") goes in front of the number.
    m_numero->setMaxLength(kLargoNumeroDocumento - 11);
    m_expedicion = new CajaFecha(false, entrada);
    m_expedicion->setObjectName(QStringLiteral("FechaExpedicion"));
    m_vencimiento = new CajaFecha(false, entrada);
    m_vencimiento->setObjectName(QStringLiteral("FechaVencimiento"));
    m_botonAgregar = new QPushButton(QStringLiteral("Agregar"), entrada);
    m_botonAgregar->setObjectName(QStringLiteral("BotonAgregar"));
    auto *numero = new QHBoxLayout;
    numero->setSpacing(2);
    numero->addWidget(m_prefijo);
    numero->addWidget(m_numero, 1);
    capaEntrada->addWidget(new QLabel(QStringLiteral("Tipo:"), entrada), 0, 0);
    capaEntrada->addWidget(m_tipo, 0, 1);
    capaEntrada->addWidget(new QLabel(QStringLiteral("Permiso:"), entrada), 0, 2);
    capaEntrada->addWidget(m_permiso, 0, 3);
    capaEntrada->addWidget(new QLabel(QStringLiteral("No.Documento:"), entrada), 1, 0);
    capaEntrada->addLayout(numero, 1, 1);
    capaEntrada->addWidget(new QLabel(QStringLiteral("Fecha Expedición"), entrada), 1, 2);
    auto *fechas = new QHBoxLayout;
    fechas->addWidget(m_expedicion);
    fechas->addWidget(new QLabel(QStringLiteral("Fecha Vencimiento"), entrada));
    fechas->addWidget(m_vencimiento);
    fechas->addStretch(1);
    fechas->addWidget(m_botonAgregar);
    capaEntrada->addLayout(fechas, 1, 3);
    capaEntrada->setColumnStretch(1, 1);
    capaEntrada->setColumnStretch(3, 1);
    cuerpo->addWidget(entrada);

    // The documents of every line.
    m_grillaDocumentos = grilla(QStringLiteral("GrillaDocumentos"), this);
    m_grillaDocumentos->setModel(m_edicion.modeloDocumentos());
    m_grillaDocumentos->setItemDelegateForColumn(ModeloDocumentosSoporte::ColNo, new DelegadoPosicion(this));
    // Edits in the grid may use the full kLargoNumeroDocumento, because the stored number already
    // includes the prefix.
    m_grillaDocumentos->setItemDelegateForColumn(ModeloDocumentosSoporte::ColDocumento,
                                                 new DelegadoTextoLimitado(kLargoNumeroDocumento, this));
    m_grillaDocumentos->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *eliminar = new QAction(QStringLiteral("Eliminar fila"), m_grillaDocumentos);
    eliminar->setObjectName(QStringLiteral("EliminarDocumento"));
    m_grillaDocumentos->addAction(eliminar);
    TeclaEnGrilla(m_grillaDocumentos, Qt::Key_Delete, [this] { eliminarDocumentos(); });
    // One width per column of ModeloDocumentosSoporte, in column order. The loop reads anchos[c]
    // for each column, so the array needs NumColumnas entries.
    const int anchos[] = {36, 44, 86, 170, 170, 120, 150, 110, 120};
    for (int c = 0; c < ModeloDocumentosSoporte::NumColumnas; ++c)
        m_grillaDocumentos->setColumnWidth(c, anchos[c]);
    cuerpo->addWidget(m_grillaDocumentos, 3);

    connect(m_botonAceptar, &QAction::triggered, this, &TfrmDocsItem::BotonAceptarClick);
    connect(m_botonFiltro, &QAction::triggered, this, &TfrmDocsItem::BotonFiltroClick);
    connect(m_botonCargaCSV, &QAction::triggered, this, &TfrmDocsItem::BotonCargaCSVClick);
    connect(m_botonExportarCSV, &QAction::triggered, this, &TfrmDocsItem::BotonExportarCSVClick);
    connect(m_botonSalir, &QAction::triggered, this, &QDialog::reject);
    connect(m_botonAgregar, &QPushButton::clicked, this, &TfrmDocsItem::BotonAgregarClick);
    connect(m_requeridos, &QListWidget::itemClicked, this, &TfrmDocsItem::ListaRequeridosClick);
    connect(m_tipo, &ComboElementos::elegido, this, &TfrmDocsItem::tipoElegido);
    connect(eliminar, &QAction::triggered, this, &TfrmDocsItem::eliminarDocumentos);
    // Only a click on the mark column's header toggles the marks of all lines; other headers do
    // nothing here.
    connect(m_grillaLineas->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int seccion) {
        if (seccion == ModeloLineasDocumentos::ColMarca)
            m_edicion.alternarTodas();
    });
    // A change of current row and a plain click both refresh the need text, and the click also
    // covers clicking the row that is already current.
    connect(m_grillaLineas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmDocsItem::lineaEnfocada);
    connect(m_grillaLineas, &QTableView::clicked, this, &TfrmDocsItem::lineaEnfocada);
    // A reset replaces the line rows, so the shown need text would belong to a row that is no
    // longer current.
    connect(m_edicion.modeloLineas(), &QAbstractItemModel::modelReset, this,
            [this] { m_necesidad->clear(); });
}

bool TfrmDocsItem::Iniciar(const ContextoItem &contexto)
{
    // Read-only mode disables Aceptar, Carga CSV, Agregar and editing in the documents grid. The
    // filter and the CSV export stay usable.
    if (contexto.soloLectura) {
        m_edicion.establecerSoloLectura(true);
        for (QAction *a : {m_botonAceptar, m_botonCargaCSV})
            a->setEnabled(false);
        m_botonAgregar->setEnabled(false);
        m_grillaDocumentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    // Returns false when the lines or catalogues could not be read; the dialog then must not be
    // shown.
    if (!m_edicion.iniciar(contexto.db, contexto.tabla, LineasDesdeExtra(contexto.extra)))
        return false;
    m_tipo->establecerListado(listado(m_edicion.catalogo().tipos()));
    // Both date boxes start at today's date taken from Ahora.
    const QDate hoy = Ahora().date();
    m_expedicion->Establecer(QDateTime(hoy, QTime()));
    m_vencimiento->Establecer(QDateTime(hoy, QTime()));
    mostrarRequeridos();
    return true;
}

void TfrmDocsItem::mostrarRequeridos()
{
    // The list positions match m_edicion.requeridos(), and ListaRequeridosClick passes a position
    // back to elegirRequisito.
    m_requeridos->clear();
    for (const RequisitoDocumento &r : m_edicion.requeridos())
        m_requeridos->addItem(r.texto);
}

void TfrmDocsItem::lineaEnfocada()
{
    // A row outside the model, or no current row, clears the need text.
    const int fila = m_grillaLineas->currentIndex().row();
    const auto &filas = m_edicion.modeloLineas()->filas();
    m_necesidad->setPlainText(fila >= 0 && fila < filas.size() ? filas.at(fila).necesidad.texto : QString());
}

void TfrmDocsItem::tipoElegido()
{
    // Reloads the permits of the chosen type and leaves none chosen. The combo is enabled only
    // when the type has permits. The prefix is cleared because it belongs to a permit.
    m_permiso->establecerListado(listado(m_edicion.catalogo().permisosDeTipo(m_tipo->id())));
    m_permiso->limpiar();
    m_permiso->setEnabled(m_permiso->count() > 0);
    m_prefijo->clear();
}

void TfrmDocsItem::ListaRequeridosClick()
{
    const int fila = m_requeridos->currentRow();
    if (fila < 0)
        return;
    // The requirement supplies the type, permit and prefix to preselect in the entry panel.
    const EdicionDocumentosSoporte::Eleccion e = m_edicion.elegirRequisito(fila);
    m_permiso->limpiar();
    // A type missing from the combo leaves the type cleared, and then no permit can be chosen.
    if (!m_tipo->seleccionarId(e.tipo))
        m_tipo->limpiar();
    // tipoElegido must run before the permit is set, because it reloads and clears the permit list
    // and the prefix.
    tipoElegido();
    if (!e.permiso.isEmpty()) {
        m_permiso->seleccionarId(e.permiso);
        m_prefijo->setText(e.prefijo);
    }
}

void TfrmDocsItem::BotonAgregarClick()
{
    m_tipo->validar();
    m_permiso->validar();
    // An empty date box is passed as a null QDate rather than as a date.
    const EdicionDocumentosSoporte::Entrada e{m_tipo->id(),
                                              m_permiso->id(),
                                              m_prefijo->text(),
                                              m_numero->text(),
                                              m_expedicion->Vacia() ? QDate() : m_expedicion->date(),
                                              m_vencimiento->Vacia() ? QDate() : m_vencimiento->date()};
    // On refusal the panel keeps everything typed.
    if (!m_edicion.agregar(e))
        return;
    // After a successful add, the number, type, permits and prefix are cleared; the dates are kept
    // for the next document.
    m_numero->clear();
    m_tipo->limpiar();
    tipoElegido();
}

void TfrmDocsItem::BotonFiltroClick()
{
    m_edicion.alternarFiltro();
    m_botonFiltro->setText(m_edicion.filtro() ? QStringLiteral("Mostrar todos") : QStringLiteral("Filtrar"));
    // The required list depends on the filter, so it is rebuilt.
    mostrarRequeridos();
}

void TfrmDocsItem::BotonCargaCSVClick()
{
    ConfirmarEdicion(m_grillaDocumentos);
    m_edicion.cargarCSV();
}

void TfrmDocsItem::BotonExportarCSVClick()
{
    ConfirmarEdicion(m_grillaDocumentos);
    m_edicion.exportarCSV();
}

void TfrmDocsItem::eliminarDocumentos()
{
    // Checked here because the Delete key and the context menu stay active in read-only mode.
    if (m_edicion.soloLectura())
        return;
    QList<int> filas;
    for (const QModelIndex &i : m_grillaDocumentos->selectionModel()->selectedRows())
        filas.append(i.row());
    // With no selected row, the current row is used if there is one.
    if (filas.isEmpty() && m_grillaDocumentos->currentIndex().isValid())
        filas.append(m_grillaDocumentos->currentIndex().row());
    // Rows are removed from highest to lowest so each removal leaves the lower indices valid. For
    // rows 2 and 5, removing 5 first keeps 2 correct, while going the other way would shift 5 to
    // 4.
    std::sort(filas.begin(), filas.end(), std::greater<>());
    for (int f : filas)
        m_edicion.modeloDocumentos()->removeRows(f, 1);
}

void TfrmDocsItem::BotonAceptarClick()
{
    ConfirmarEdicion(m_grillaDocumentos);
    // Closes with Accepted only when m_edicion accepts the documents; otherwise the window stays
    // open.
    if (m_edicion.aceptar())
        accept();
}

} // namespace nbx

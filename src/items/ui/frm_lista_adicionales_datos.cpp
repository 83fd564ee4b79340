/*
 * Edits the additional series rows of one invoice line in a two-column grid whose model and
 * load/save logic belong to m_edicion. Rows are added at the end with Insert, the context menu, or
 * Down on a last row whose description is not blank, and removed with Ctrl+Delete or the menu.
 * Iniciar must run before showing. It applies read-only mode first and returns false when
 * m_edicion cannot load. Guardar closes with Accepted only when m_edicion.guardar succeeds.
 */
#include "items/ui/frm_lista_adicionales_datos.h"

#include "items/ui/grilla_items.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace nbx {

TfrmListaAdicionalesDatos::TfrmListaAdicionalesDatos(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmListaAdicionalesDatos"));
    setWindowTitle(QString::fromUtf8(kTituloSeriesAdicionales));

    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    auto *barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("BarraHerramientas"));
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_botonGuardar =
        barra->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("&Guardar"));
    m_botonGuardar->setObjectName(QStringLiteral("BotonGuardar"));
    m_botonImportar =
        barra->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("&Importar..."));
    m_botonImportar->setObjectName(QStringLiteral("BotonImportar"));
    m_botonCerrar =
        barra->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("&Cerrar"));
    m_botonCerrar->setObjectName(QStringLiteral("BotonCerrar"));
    capa->addWidget(barra);

    m_grilla = new QTableView(this);
    m_grilla->setObjectName(QStringLiteral("Grilla"));
    // The model belongs to m_edicion and is attached before any rows are loaded.
    m_grilla->setModel(m_edicion.modelo());
    m_grilla->verticalHeader()->hide();
    m_grilla->verticalHeader()->setDefaultSectionSize(22);
    m_grilla->setItemDelegateForColumn(ModeloSeriesAdicionales::ColNumero, new DelegadoPosicion(this));
    m_grilla->setItemDelegateForColumn(
        ModeloSeriesAdicionales::ColDescripcion,
        new DelegadoTextoLimitado(ModeloSeriesAdicionales::kLargoDescripcion, this));
    m_grilla->setColumnWidth(ModeloSeriesAdicionales::ColNumero, 50);
    m_grilla->horizontalHeader()->setStretchLastSection(true);
    // With every edit trigger on, typing in a cell starts editing at once.
    m_grilla->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The filter is installed for the Down-key handling in eventFilter.
    m_grilla->installEventFilter(this);
    m_grilla->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_agregarFila = new QAction(QStringLiteral("Agregar fila"), m_grilla);
    m_agregarFila->setObjectName(QStringLiteral("AgregarFila"));
    m_eliminarFila = new QAction(QStringLiteral("Eliminar fila"), m_grilla);
    m_eliminarFila->setObjectName(QStringLiteral("EliminarFila"));
    m_grilla->addActions({m_agregarFila, m_eliminarFila});
    // The keys call the same slots as the context menu actions, so both paths get the read-only
    // check.
    TeclaEnGrilla(m_grilla, Qt::Key_Insert, [this] { AgregarFila(); });
    TeclaEnGrilla(m_grilla, Qt::CTRL | Qt::Key_Delete, [this] { EliminarFila(); });
    auto *cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(8, 8, 8, 8);
    cuerpo->addWidget(m_grilla);
    capa->addLayout(cuerpo, 1);

    connect(m_botonGuardar, &QAction::triggered, this, &TfrmListaAdicionalesDatos::BotonGuardarClick);
    connect(m_botonImportar, &QAction::triggered, this, &TfrmListaAdicionalesDatos::BotonImportarClick);
    connect(m_botonCerrar, &QAction::triggered, this, &QDialog::reject);
    connect(m_agregarFila, &QAction::triggered, this, &TfrmListaAdicionalesDatos::AgregarFila);
    connect(m_eliminarFila, &QAction::triggered, this, &TfrmListaAdicionalesDatos::EliminarFila);
    resize(560, 440);
}

TfrmListaAdicionalesDatos::~TfrmListaAdicionalesDatos() = default;

bool TfrmListaAdicionalesDatos::Iniciar(const ContextoItem &contexto)
{
    // Read-only mode is applied before loading, and all four actions are disabled. AgregarFila and
    // EliminarFila also check the flag themselves.
    if (contexto.soloLectura) {
        m_edicion.establecerSoloLectura(true);
        for (QAction *a : {m_botonGuardar, m_botonImportar, m_agregarFila, m_eliminarFila})
            a->setEnabled(false);
    }
    if (!m_edicion.iniciar(contexto.db, contexto.tabla, contexto.idLinea))
        return false;
    // The first row's description becomes current. With no rows, the index is invalid and no cell
    // is current.
    m_grilla->setCurrentIndex(m_edicion.modelo()->index(0, ModeloSeriesAdicionales::ColDescripcion));
    return true;
}

void TfrmListaAdicionalesDatos::AgregarFila()
{
    if (m_edicion.soloLectura())
        return;
    ModeloSeriesAdicionales *m = m_edicion.modelo();
    // New rows always go at the end, and the cursor moves to the new description cell.
    const int fila = m->rowCount();
    m->insertRows(fila, 1);
    m_grilla->setCurrentIndex(m->index(fila, ModeloSeriesAdicionales::ColDescripcion));
}

void TfrmListaAdicionalesDatos::EliminarFila()
{
    const QModelIndex actual = m_grilla->currentIndex();
    // Without a current cell nothing is removed.
    if (m_edicion.soloLectura() || !actual.isValid())
        return;
    m_edicion.modelo()->removeRows(actual.row(), 1);
}

bool TfrmListaAdicionalesDatos::eventFilter(QObject *objeto, QEvent *evento)
{
    // Down on the last row appends a row to type in, as grids of this kind do.
    if (objeto == m_grilla && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Down &&
        static_cast<QKeyEvent *>(evento)->modifiers() == Qt::NoModifier &&
        m_grilla->currentIndex().row() == m_edicion.modelo()->rowCount() - 1) {
        // With descriptions "A" and "" nothing is appended. With "A" and "B" a third row is added.
        const QStringList &d = m_edicion.modelo()->descripciones();
        if (!d.isEmpty() && !d.last().trimmed().isEmpty())
            AgregarFila();
        // The key is consumed even when no row is added, so Down on the last row never moves the
        // cursor.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmListaAdicionalesDatos::BotonImportarClick()
{
    // ConfirmarEdicion on the grid runs before the edition object imports.
    ConfirmarEdicion(m_grilla);
    m_edicion.importarCSV();
}

void TfrmListaAdicionalesDatos::BotonGuardarClick()
{
    ConfirmarEdicion(m_grilla);
    // A failed guardar leaves the dialog open with the rows as they are.
    if (m_edicion.guardar())
        accept();
}

} // namespace nbx

/*
 * Builds the Composición dialog: two searchable combos (table, then description), an Agregar
 * button, a read-only grid over m_edicion's model, and Guardar and Cerrar buttons. Iniciar reads
 * the line's rows and fills the table list. Choosing a table loads that table's descriptions.
 * Agregar hands both chosen elements to m_edicion, and Guardar writes through it, closing with
 * Accepted on success. In read-only mode Agregar and Guardar are disabled and m_edicion is told
 * before it reads anything.
 */
#include "items/ui/frm_composicion.h"

#include "app/prompts.h"
#include "items/ui/grilla_items.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace nbx {

TfrmComposicion::TfrmComposicion(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmComposicion"));
    setWindowTitle(QString::fromUtf8(kTituloComposicion));

    auto *capa = new QVBoxLayout(this);
    auto *entrada = new QGridLayout;
    m_tablas = new ComboElementos(this);
    m_tablas->setObjectName(QStringLiteral("ComboTablas"));
    m_tablas->establecerRechazo(QStringLiteral("Listado de países"),
                                QStringLiteral("No se encuentra el elemento en el listado"));
    m_descripciones = new ComboElementos(this);
    m_descripciones->setObjectName(QStringLiteral("ComboDescripciones"));
    m_botonAgregar = new QPushButton(QStringLiteral("Agregar"), this);
    m_botonAgregar->setObjectName(QStringLiteral("BotonAgregar"));
    entrada->addWidget(new QLabel(QStringLiteral("Tabla"), this), 0, 0);
    entrada->addWidget(m_tablas, 1, 0);
    entrada->addWidget(new QLabel(QStringLiteral("Descripción"), this), 0, 1);
    entrada->addWidget(m_descripciones, 1, 1);
    entrada->addWidget(m_botonAgregar, 1, 2);
    entrada->setColumnStretch(0, 2);
    entrada->setColumnStretch(1, 3);
    capa->addLayout(entrada);

    m_grilla = new QTableView(this);
    m_grilla->setObjectName(QStringLiteral("DatosLista"));
    m_grilla->setModel(m_edicion.modelo());
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are only added through the combos and removed with the context menu or the Delete key.
    m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grilla->verticalHeader()->hide();
    m_grilla->verticalHeader()->setDefaultSectionSize(22);
    m_grilla->setItemDelegateForColumn(ModeloComposicion::ColLinea, new DelegadoPosicion(this));
    m_grilla->setColumnWidth(ModeloComposicion::ColLinea, 50);
    m_grilla->setColumnWidth(ModeloComposicion::ColTabla, 200);
    m_grilla->horizontalHeader()->setStretchLastSection(true);
    // The context-menu action and the Delete key both lead to EliminarFila.
    m_grilla->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *eliminar = new QAction(QStringLiteral("Eliminar fila"), m_grilla);
    eliminar->setObjectName(QStringLiteral("EliminarFila"));
    m_grilla->addAction(eliminar);
    TeclaEnGrilla(m_grilla, Qt::Key_Delete, [this] { EliminarFila(); });
    capa->addWidget(m_grilla, 1);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    m_botonGuardar = new QPushButton(QStringLiteral("Guardar"), this);
    m_botonGuardar->setObjectName(QStringLiteral("BotonGuardar"));
    m_botonCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    m_botonCerrar->setObjectName(QStringLiteral("BotonCerrar"));
    botones->addWidget(m_botonGuardar);
    botones->addWidget(m_botonCerrar);
    capa->addLayout(botones);
    // No push button is auto-default, so Enter typed into a combo does not press Agregar or
    // Guardar.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    connect(m_tablas, &ComboElementos::elegido, this, &TfrmComposicion::tablaElegida);
    connect(m_botonAgregar, &QPushButton::clicked, this, &TfrmComposicion::BotonAgregarClick);
    connect(m_botonGuardar, &QPushButton::clicked, this, &TfrmComposicion::BotonGuardarClick);
    connect(m_botonCerrar, &QPushButton::clicked, this, &QDialog::reject);
    connect(eliminar, &QAction::triggered, this, &TfrmComposicion::EliminarFila);
    resize(680, 460);
}

TfrmComposicion::~TfrmComposicion() = default;

bool TfrmComposicion::Iniciar(const ContextoItem &contexto)
{
    // Read-only mode is set before m_edicion reads the rows, so the editor starts in that state.
    if (contexto.soloLectura) {
        m_edicion.establecerSoloLectura(true);
        for (QPushButton *b : {m_botonAgregar, m_botonGuardar})
            b->setEnabled(false);
    }
    if (!m_edicion.iniciar(contexto.db, contexto.tabla, contexto.idLinea))
        return false;
    m_tablas->establecerListado(m_edicion.tablas());
    // When rows exist, the first row is made current so the grid opens with a selection.
    if (m_edicion.modelo()->rowCount() > 0)
        m_grilla->setCurrentIndex(m_edicion.modelo()->index(0, ModeloComposicion::ColTabla));
    return true;
}

void TfrmComposicion::tablaElegida()
{
    // With no table chosen, the description list is emptied without querying m_edicion.
    if (m_tablas->id().isEmpty()) {
        m_descripciones->establecerListado({});
        return;
    }
    CursorOcupado ocupado;
    // A description already chosen stays when the new table has it.
    m_descripciones->establecerListado(m_edicion.descripciones(m_tablas->id()));
}

void TfrmComposicion::BotonAgregarClick()
{
    // Both combos are validated before their elements are read.
    m_tablas->validar();
    m_descripciones->validar();
    // On refusal, focus goes to the table combo when no table is chosen, and to the description
    // combo otherwise.
    if (!m_edicion.agregar(m_tablas->elemento(), m_descripciones->elemento())) {
        if (m_tablas->id().isEmpty())
            m_tablas->setFocus();
        else
            m_descripciones->setFocus();
        return;
    }
    // After a successful add only the description is cleared. The table stays chosen, ready for
    // the next entry of the same table.
    m_descripciones->limpiar();
    m_tablas->setFocus();
}

void TfrmComposicion::EliminarFila()
{
    // With no current row, nothing happens.
    const QModelIndex actual = m_grilla->currentIndex();
    if (actual.isValid())
        m_edicion.eliminar(actual.row());
}

void TfrmComposicion::BotonGuardarClick()
{
    // Closes with Accepted only when m_edicion wrote the rows; otherwise the window stays open.
    if (m_edicion.guardar())
        accept();
}

} // namespace nbx

/*
 * Builds and drives the dialog that edits the coded characteristics of one item: a toolbar, a
 * read-only grid over the editing object's model, and a panel with a label combo, a value combo
 * and a free-text box. All reading, checking and storing goes through m_edicion; the dialog only
 * moves values between the widgets and it. Iniciar must run after construction to fill the label
 * list. Picking a grid row loads that row into the panel in modify mode, while Nuevo, a successful
 * Agregar, Borrar, Importar or Sugeridas clear the selection and return to add mode.
 */
#include "items/ui/frm_caracteristicas_dva.h"

#include "items/ui/ventanas_descripciones.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace nbx {

// m_interlocutor is declared before m_edicion in the class, so it is already constructed when its
// reference is handed to m_edicion here.
TfrmCaracteristicasDVA::TfrmCaracteristicasDVA(const DestinoMinimas &destino, const QString &partida,
                                               bool soloLectura, QWidget *parent)
    : QDialog(parent),
      m_edicion(destino, partida, CatalogoDescripciones(destino.db, PrefijoCatalogos()), m_interlocutor),
      m_soloLectura(soloLectura)
{
    // A product shows its code in the read-only item box; an invoice line shows its order number
    // instead, e.g. orden 3 shows "3".
    construir(destino.producto, destino.producto ? destino.codigo : QString::number(destino.orden));
}

TfrmCaracteristicasDVA::~TfrmCaracteristicasDVA() = default;

void TfrmCaracteristicasDVA::construir(bool producto, const QString &item)
{
    setObjectName(QStringLiteral("TfrmCaracteristicasDVA"));
    setWindowTitle(QStringLiteral("Caracteristicas por Item "));
    resize(1180, 540);

    auto *barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("BarraHerramientas"));
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Adds a toolbar action with a standard icon and connects it to a member slot; when cambia is
    // true the action is also kept in m_cambios so that read-only mode can disable it.
    const auto accion = [&](const QString &texto, const QString &nombre, QStyle::StandardPixmap icono,
                            bool cambia, void (TfrmCaracteristicasDVA::*slot)()) {
        QAction *a = barra->addAction(style()->standardIcon(icono), texto);
        a->setObjectName(nombre);
        connect(a, &QAction::triggered, this, slot);
        if (cambia)
            m_cambios.append(a);
        return a;
    };
    accion(QStringLiteral("&Guardar"), QStringLiteral("BotonGuardar"), QStyle::SP_DialogSaveButton, true,
           &TfrmCaracteristicasDVA::BotonGuardarClick);
    accion(QStringLiteral("&Importar..."), QStringLiteral("BotonImportar"), QStyle::SP_DialogOpenButton, true,
           &TfrmCaracteristicasDVA::BotonImportarClick);
    // Added outside accion, so it is never in m_cambios and stays enabled in read-only mode; it
    // closes the dialog as Rejected.
    QAction *cerrar =
        barra->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("&Cerrar"));
    cerrar->setObjectName(QStringLiteral("BotonCerrar"));
    connect(cerrar, &QAction::triggered, this, &QDialog::reject);
    barra->addSeparator();
    accion(QStringLiteral("Nuevo"), QStringLiteral("BotonNuevo"), QStyle::SP_FileIcon, true,
           &TfrmCaracteristicasDVA::BotonNuevoClick);
    accion(QStringLiteral("Informacion Partida-Caracteristicas"), QStringLiteral("BotonInformacion"),
           QStyle::SP_MessageBoxInformation, false, &TfrmCaracteristicasDVA::BotonInformacionClick);
    accion(QStringLiteral("Exportar"), QStringLiteral("BotonExportar"), QStyle::SP_DialogSaveButton, false,
           &TfrmCaracteristicasDVA::BotonExportarClick);
    accion(QStringLiteral("Cargar Caracterisicas Sugeridas Partida"), QStringLiteral("BotonSugeridas"),
           QStyle::SP_BrowserReload, true, &TfrmCaracteristicasDVA::BotonSugeridasClick);

    m_grilla = new QTableView(this);
    m_grilla->setObjectName(QStringLiteral("Grilla"));
    m_grilla->setModel(m_edicion.modelo());
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are never edited in the grid; they change only through the panel's Agregar/Modificar
    // button and the toolbar actions.
    m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grilla->verticalHeader()->hide();
    m_grilla->horizontalHeader()->setStretchLastSection(true);
    m_grilla->setColumnWidth(0, 40);
    m_grilla->setColumnWidth(1, 110);
    m_grilla->setColumnWidth(2, 200);
    m_grilla->setColumnWidth(3, 100);
    m_grilla->setColumnWidth(4, 220);
    // Moving the current row loads it into the panel; an invalid current index arrives as row -1,
    // which filaElegida turns into add mode.
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &actual) { filaElegida(actual.isValid() ? actual.row() : -1); });

    m_borrar = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QString(), this);
    m_borrar->setObjectName(QStringLiteral("BotonBorrar"));
    m_borrar->setToolTip(QStringLiteral("Borrar"));
    connect(m_borrar, &QPushButton::clicked, this, &TfrmCaracteristicasDVA::BotonBorrarClick);

    auto *panel = new QGroupBox(this);
    auto *form = new QFormLayout(panel);
    auto *numero = new QLineEdit(item, panel);
    numero->setObjectName(QStringLiteral("Item"));
    numero->setReadOnly(true);
    form->addRow(producto ? QStringLiteral("Codigo Producto:") : QStringLiteral("No. Item:"), numero);
    m_catalogo = new QComboBox(panel);
    m_catalogo->setObjectName(QStringLiteral("cbCatalogo"));
    form->addRow(QStringLiteral("Código Catálogo"), m_catalogo);
    m_descripciones = new QComboBox(panel);
    m_descripciones->setObjectName(QStringLiteral("cmbDescripciones"));
    form->addRow(QStringLiteral("Código Valor"), m_descripciones);
    m_texto = new QLineEdit(panel);
    m_texto->setObjectName(QStringLiteral("cbTexto"));
    form->addRow(QStringLiteral("Texto Libre"), m_texto);
    m_agregar = new QPushButton(QStringLiteral("Agregar/Modificar"), panel);
    m_agregar->setObjectName(QStringLiteral("BotonAgregar"));
    m_modo = new QLabel(panel);
    m_modo->setObjectName(QStringLiteral("Modo"));
    auto *botones = new QHBoxLayout;
    botones->addWidget(m_modo, 1);
    botones->addWidget(m_agregar);
    form->addRow(botones);
    connect(m_agregar, &QPushButton::clicked, this, &TfrmCaracteristicasDVA::BotonAgregarClick);
    // A new label reloads the value list, and that also refreshes the free-text box; a new value
    // only refreshes the free-text box.
    connect(m_catalogo, &QComboBox::currentIndexChanged, this, [this] { llenarValores(); });
    connect(m_descripciones, &QComboBox::currentIndexChanged, this, [this] { valorElegido(); });

    auto *grilla = new QHBoxLayout;
    grilla->addWidget(m_grilla, 1);
    auto *navegador = new QVBoxLayout;
    navegador->addWidget(m_borrar);
    navegador->addStretch();
    grilla->addLayout(navegador);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(barra);
    layout->addLayout(grilla, 1);
    layout->addWidget(panel);

    // In read-only mode every action that changes rows, plus Agregar and Borrar, is disabled;
    // Cerrar, Informacion and Exportar stay usable.
    if (m_soloLectura) {
        for (QAction *a : m_cambios)
            a->setEnabled(false);
        m_agregar->setEnabled(false);
        m_borrar->setEnabled(false);
    }
    // Starts in add mode with no label chosen. The label combo stays empty until Iniciar fills it.
    modoAgregar();
}

bool TfrmCaracteristicasDVA::Iniciar()
{
    // When the rows or catalogues cannot be read, the dialog reports nothing further and the
    // caller must not show it.
    if (!m_edicion.abrir())
        return false;
    // Signals are blocked while refilling, so clear and addItem do not run llenarValores for each
    // intermediate index. The single explicit llenarValores call afterwards, with no label chosen,
    // leaves the value list empty.
    m_catalogo->blockSignals(true);
    m_catalogo->clear();
    for (const ElementoLista &e : m_edicion.etiquetas())
        m_catalogo->addItem(e.texto, e.id);
    m_catalogo->setCurrentIndex(-1);
    m_catalogo->blockSignals(false);
    llenarValores();
    // An item with no stored rows gets the suggested labels at once, but only when the window may
    // edit.
    if (m_edicion.sinFilasGuardadas() && !m_soloLectura)
        m_edicion.cargarSugeridas();
    return true;
}

bool TfrmCaracteristicasDVA::ElegirEtiqueta(const QString &codigo)
{
    // The label is looked up by item data, which holds the code, not by the shown text.
    int i = m_catalogo->findData(codigo);
    if (i < 0 && !codigo.isEmpty()) {
        // A stored label that the tariff line does not list: shown so that its row can be modified.
        const QString nombre = m_edicion.modelo()->nombreEtiqueta(codigo);
        m_catalogo->addItem(nombre.isEmpty() ? codigo : codigo + u'-' + nombre, codigo);
        i = m_catalogo->count() - 1;
    }
    // An empty code selects index -1 and returns false. Changing the index reloads the value list,
    // so a value can only be chosen after its label.
    m_catalogo->setCurrentIndex(i);
    return i >= 0;
}

bool TfrmCaracteristicasDVA::ElegirValor(const QString &codigo)
{
    // An unknown code sets index -1, meaning no value, and returns false.
    const int i = m_descripciones->findData(codigo);
    m_descripciones->setCurrentIndex(i);
    return i >= 0;
}

void TfrmCaracteristicasDVA::llenarValores()
{
    m_valores.clear();
    const QString etiqueta = m_catalogo->currentData().toString();
    // When the lookup fails the list is emptied instead of keeping a partial result. With no label
    // chosen the list is empty too.
    if (!etiqueta.isEmpty() && !m_edicion.valores(etiqueta, m_valores))
        m_valores.clear();
    LlenarCajaValores(m_descripciones, m_valores);
    // Ends by adjusting the free-text box to the refilled, possibly empty, value list.
    valorElegido();
}

void TfrmCaracteristicasDVA::valorElegido()
{
    AjustarTextoLibre(m_descripciones, m_valores, m_texto, m_soloLectura);
}

void TfrmCaracteristicasDVA::filaElegida(int fila)
{
    // Any row outside the model, including -1, drops back to add mode.
    if (fila < 0 || fila >= m_edicion.modelo()->rowCount()) {
        modoAgregar();
        return;
    }
    m_fila = fila;
    const FilaMinima &f = m_edicion.modelo()->filas().at(fila);
    // The order matters: the label goes first because choosing it reloads the value list, then the
    // value is looked up in that list, and the stored text goes last so it replaces whatever
    // valorElegido put in the box.
    ElegirEtiqueta(f.etiqueta);
    ElegirValor(f.valor);
    m_texto->setText(f.texto);
    // The mode label shows the row's own numero field, not its position in the grid.
    m_modo->setText(QStringLiteral("Modificando la fila ") + QString::number(f.numero));
}

void TfrmCaracteristicasDVA::modoAgregar()
{
    m_fila = -1;
    // Clearing the label, when one was chosen, also empties the value list through the combo's
    // signal.
    m_catalogo->setCurrentIndex(-1);
    m_texto->clear();
    m_modo->setText(QStringLiteral("Agregando una fila"));
}

void TfrmCaracteristicasDVA::BotonNuevoClick()
{
    // The current index and the selection are both cleared. The explicit modoAgregar then makes
    // add mode certain whether or not a row was current.
    m_grilla->selectionModel()->clearCurrentIndex();
    m_grilla->clearSelection();
    modoAgregar();
}

void TfrmCaracteristicasDVA::BotonAgregarClick()
{
    if (m_soloLectura)
        return;
    // With an empty grid the row is forced to -1, so the call always adds even if m_fila still
    // holds an old row number.
    const int fila = m_edicion.modelo()->rowCount() == 0 ? -1 : m_fila;
    // When m_edicion refuses the entry, the panel keeps what was typed; only success returns to
    // add mode.
    if (!m_edicion.agregarModificar(fila, m_catalogo->currentData().toString(),
                                    m_descripciones->currentData().toString(), m_texto->text()))
        return;
    BotonNuevoClick();
}

void TfrmCaracteristicasDVA::BotonBorrarClick()
{
    // Uses the grid's current row. In read-only mode, or with no current row, nothing happens.
    const QModelIndex actual = m_grilla->currentIndex();
    if (m_soloLectura || !actual.isValid())
        return;
    m_edicion.borrar(actual.row());
    BotonNuevoClick();
}

void TfrmCaracteristicasDVA::BotonGuardarClick()
{
    // Closes with Accepted only when saving succeeds. A read-only window never saves, and a failed
    // save leaves the rows in place.
    if (!m_soloLectura && m_edicion.guardar())
        accept();
}

void TfrmCaracteristicasDVA::BotonImportarClick()
{
    // A successful import may replace the rows under the panel, so the panel returns to add mode.
    if (!m_soloLectura && m_edicion.importar())
        BotonNuevoClick();
}

void TfrmCaracteristicasDVA::BotonExportarClick()
{
    // Export and the tariff-line information read data only, so they run even in read-only mode
    // and leave the panel untouched.
    m_edicion.exportar();
}

void TfrmCaracteristicasDVA::BotonInformacionClick()
{
    m_edicion.informacionPartida();
}

void TfrmCaracteristicasDVA::BotonSugeridasClick()
{
    // Loading suggested labels changes the rows, so on success the panel returns to add mode, as
    // it does after an import.
    if (!m_soloLectura && m_edicion.cargarSugeridas())
        BotonNuevoClick();
}

} // namespace nbx

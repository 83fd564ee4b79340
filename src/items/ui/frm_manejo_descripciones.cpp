/*
 * Builds and runs the dialog that copies one invoice line's description data to other lines.
 * construir lays out the chosen line's fields, five copy and replace options, a checkable table of
 * the other lines and the selection buttons. Iniciar must be called afterwards to fill that table
 * from the lines table. Each row keeps its line key as UserRole data in column 0.
 * BotonAceptarClick gathers the ticked keys, the options and the edited tariff line and
 * description, and passes them to CopiarDescripciones, accepting only when it succeeds.
 */
#include "items/ui/frm_manejo_descripciones.h"

#include "items/copia_descripciones.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace nbx {

namespace {
// Serves both as the window title and as the caption of every message box this dialog shows.
const QString kTitulo = QStringLiteral("Copiar Descripciones y Caracteristicas por Item");
} // namespace

TfrmManejoDescripciones::TfrmManejoDescripciones(const QSqlDatabase &db, const TablasMinimas &tablas,
                                                 const QString &tablaLineas, const LineaDescripcion &origen,
                                                 bool soloLectura, QWidget *parent)
    : QDialog(parent), m_db(db), m_tablas(tablas), m_tablaLineas(tablaLineas), m_origen(origen),
      m_soloLectura(soloLectura)
{
    construir();
}

void TfrmManejoDescripciones::construir()
{
    setObjectName(QStringLiteral("TfrmManejoDescripciones"));
    setWindowTitle(kTitulo);
    // The dialog is not deleted on close, so the caller can still read its result and widgets
    // after it ends.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(940, 560);

    auto *barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The toolbar's Guardar and the Aceptar button both lead to BotonAceptarClick and are both
    // disabled in read-only mode, while Cancelar in either place rejects.
    QAction *guardar =
        barra->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Guardar"));
    guardar->setObjectName(QStringLiteral("BotonGuardar"));
    guardar->setEnabled(!m_soloLectura);
    connect(guardar, &QAction::triggered, this, &TfrmManejoDescripciones::BotonAceptarClick);
    QAction *cancelar =
        barra->addAction(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancelar"));
    connect(cancelar, &QAction::triggered, this, &QDialog::reject);

    auto *item = new QGroupBox(QStringLiteral("Item Seleccionado"), this);
    auto *form = new QFormLayout(item);
    m_linea = new QLineEdit(QString::number(m_origen.clave), item);
    m_linea->setObjectName(QStringLiteral("Linea"));
    // The rows are copied from this line: its key is not typed.
    m_linea->setReadOnly(true);
    form->addRow(QStringLiteral("No. De Línea:"), m_linea);
    // Partida and Descripción start from the chosen line but stay editable. BotonAceptarClick
    // copies their current text instead of m_origen's, and MarcarMismaPartida compares against the
    // edited tariff line.
    m_partida = new QLineEdit(m_origen.partida, item);
    m_partida->setObjectName(QStringLiteral("Partida"));
    form->addRow(QStringLiteral("Partida:"), m_partida);
    m_descripcion = new QLineEdit(m_origen.descripcion, item);
    m_descripcion->setObjectName(QStringLiteral("Descripcion"));
    form->addRow(QStringLiteral("Descripción:"), m_descripcion);

    auto *opciones = new QGroupBox(this);
    auto *columna = new QVBoxLayout(opciones);
    // The order is what BotonAceptarClick reads by index: 0 and 1 copy descriptions and
    // characteristics, and 2 to 4 replace descriptions, characteristics and the tariff line.
    const char *const nombres[5] = {"chkCopiarDescripciones", "chkCopiarCaracteristicas",
                                    "ckRemplazarDescripciones", "chkRemplazarCaracteristicas",
                                    "chkRemplazarPartida"};
    const QString textos[5] = {QStringLiteral("Copiar las Descripciones del item seleccionado"),
                               QStringLiteral("Copiar las Caracteristicas del item seleccionado"),
                               QStringLiteral("Remplazar Descripciones de la factura"),
                               QStringLiteral("Remplazar Caracteristicas de la factura"),
                               QStringLiteral("Remplazar Partida Arancelaria de la factura")};
    for (int i = 0; i < 5; ++i) {
        m_opciones[i] = new QCheckBox(textos[i], opciones);
        m_opciones[i]->setObjectName(QLatin1String(nombres[i]));
        // Every option starts ticked.
        m_opciones[i]->setChecked(true);
        columna->addWidget(m_opciones[i]);
    }

    auto *arriba = new QHBoxLayout;
    arriba->addWidget(item, 1);
    arriba->addWidget(opciones);

    // Column 0 holds the check mark and the line key; columns 1 to 4 show the key, tariff line,
    // description and characteristics as read.
    m_lista = new QTableWidget(0, 5, this);
    m_lista->setObjectName(QStringLiteral("Lista"));
    m_lista->setHorizontalHeaderLabels({QStringLiteral("   (*)"), QStringLiteral("No. De línea"),
                                        QStringLiteral("Partida"), QStringLiteral("Descripción"),
                                        QStringLiteral("Caracteristicas")});
    m_lista->verticalHeader()->hide();
    // No cell text can be edited: only column 0's check state changes, through its user-checkable
    // flag.
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lista->horizontalHeader()->setStretchLastSection(true);
    m_lista->setColumnWidth(0, 50);
    m_lista->setColumnWidth(1, 90);
    m_lista->setColumnWidth(2, 110);
    m_lista->setColumnWidth(3, 300);

    auto *todos = new QPushButton(QStringLiteral("Marcar todos"), this);
    todos->setObjectName(QStringLiteral("BotonTodos"));
    connect(todos, &QPushButton::clicked, this, &TfrmManejoDescripciones::MarcarTodos);
    auto *ninguno = new QPushButton(QStringLiteral("Desmarcar todos"), this);
    ninguno->setObjectName(QStringLiteral("BotonNinguno"));
    connect(ninguno, &QPushButton::clicked, this, &TfrmManejoDescripciones::DesmarcarTodos);
    auto *menuOpciones = new QToolButton(this);
    menuOpciones->setText(QStringLiteral("Opciones"));
    menuOpciones->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(menuOpciones);
    QAction *misma =
        menu->addAction(QStringLiteral("Seleccionar unicamente los items que tengan la misma partida"));
    misma->setObjectName(QStringLiteral("MismaPartida"));
    connect(misma, &QAction::triggered, this, &TfrmManejoDescripciones::MarcarMismaPartida);
    menuOpciones->setMenu(menu);
    auto *seleccion = new QHBoxLayout;
    seleccion->addWidget(todos);
    seleccion->addWidget(ninguno);
    seleccion->addWidget(menuOpciones);
    seleccion->addStretch();

    auto *botones = new QDialogButtonBox(this);
    QPushButton *aceptar = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::ActionRole);
    aceptar->setObjectName(QStringLiteral("BotonAceptar"));
    aceptar->setEnabled(!m_soloLectura);
    connect(aceptar, &QPushButton::clicked, this, &TfrmManejoDescripciones::BotonAceptarClick);
    QPushButton *cerrar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(barra);
    layout->addLayout(arriba);
    layout->addWidget(m_lista, 1);
    layout->addLayout(seleccion);
    layout->addWidget(botones);
}

bool TfrmManejoDescripciones::Iniciar()
{
    QList<LineaDescripcion> lineas;
    // A read failure is reported under the window title and leaves the table as it was, which is
    // empty on a first call.
    if (Resultado r = LeerLineasDescripciones(m_db, m_tablaLineas, lineas); !r) {
        m_interlocutor.mostrar(r, kTitulo);
        return false;
    }
    // Clearing first makes a repeated Iniciar rebuild the table instead of appending duplicate
    // rows.
    m_lista->setRowCount(0);
    for (const LineaDescripcion &l : std::as_const(lineas)) {
        // The chosen line itself is left out, so it is never both source and target. With key 0,
        // only a line whose key is 0 would be skipped.
        if (l.clave == m_origen.clave)
            continue;
        const int fila = m_lista->rowCount();
        m_lista->insertRow(fila);
        auto *marca = new QTableWidgetItem;
        // Each row starts unticked. Its key is held as UserRole data, so the selection does not
        // depend on the text shown in column 1.
        marca->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        marca->setCheckState(Qt::Unchecked);
        marca->setData(Qt::UserRole, l.clave);
        m_lista->setItem(fila, 0, marca);
        m_lista->setItem(fila, 1, new QTableWidgetItem(QString::number(l.clave)));
        m_lista->setItem(fila, 2, new QTableWidgetItem(l.partida));
        m_lista->setItem(fila, 3, new QTableWidgetItem(l.descripcion));
        m_lista->setItem(fila, 4, new QTableWidgetItem(l.caracteristicas));
    }
    return true;
}

// Searches column 0's keys in row order and changes only the first match. It returns false when no
// row has the key, which is always the case for the source line.
bool TfrmManejoDescripciones::Marcar(qint64 clave, bool marcada)
{
    for (int i = 0; i < m_lista->rowCount(); ++i) {
        if (m_lista->item(i, 0)->data(Qt::UserRole).toLongLong() == clave) {
            m_lista->item(i, 0)->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
            return true;
        }
    }
    return false;
}

void TfrmManejoDescripciones::MarcarTodos()
{
    for (int i = 0; i < m_lista->rowCount(); ++i)
        m_lista->item(i, 0)->setCheckState(Qt::Checked);
}

void TfrmManejoDescripciones::DesmarcarTodos()
{
    for (int i = 0; i < m_lista->rowCount(); ++i)
        m_lista->item(i, 0)->setCheckState(Qt::Unchecked);
}

void TfrmManejoDescripciones::MarcarMismaPartida()
{
    // Compares the tariff text exactly with the Partida field as currently edited and unticks the
    // rows that differ, so it replaces the selection instead of adding to it. For example, with
    // the field at "8471.30", rows "8471.30" and "8471.41" end ticked and unticked.
    const QString partida = m_partida->text();
    for (int i = 0; i < m_lista->rowCount(); ++i)
        m_lista->item(i, 0)->setCheckState(m_lista->item(i, 2)->text() == partida ? Qt::Checked
                                                                                  : Qt::Unchecked);
}

void TfrmManejoDescripciones::BotonAceptarClick()
{
    if (m_soloLectura)
        return;
    // Keys are collected in table order. With nothing ticked the empty list still goes on to
    // CopiarDescripciones.
    QList<qint64> destinos;
    for (int i = 0; i < m_lista->rowCount(); ++i) {
        if (m_lista->item(i, 0)->checkState() == Qt::Checked)
            destinos.append(m_lista->item(i, 0)->data(Qt::UserRole).toLongLong());
    }
    // The check only applies when at least one line is ticked: with no lines ticked and key 0, the
    // call proceeds.
    if (!destinos.isEmpty() && m_origen.clave == 0) {
        // Without a chosen line there is nothing to copy, and copying "nothing" would wipe the
        // ticked lines.
        m_interlocutor.detener(kTitulo, QStringLiteral("No hay un item seleccionado para copiar."));
        return;
    }
    OpcionesCopia o;
    o.copiarDescripciones = m_opciones[0]->isChecked();
    o.copiarCaracteristicas = m_opciones[1]->isChecked();
    o.remplazarDescripciones = m_opciones[2]->isChecked();
    o.remplazarCaracteristicas = m_opciones[3]->isChecked();
    o.remplazarPartida = m_opciones[4]->isChecked();
    // A copy carries the edited Partida and Descripción, so m_origen is left unchanged for a
    // retry. The characteristics copied are always the ones the window opened with.
    LineaDescripcion origen = m_origen;
    origen.partida = m_partida->text();
    origen.descripcion = m_descripcion->text();
    // On failure the error is shown and the dialog stays open; only a successful copy accepts.
    if (Resultado r = CopiarDescripciones(m_db, m_tablas, m_tablaLineas, origen, o, destinos); !r) {
        m_interlocutor.mostrar(r, kTitulo);
        return;
    }
    accept();
}

} // namespace nbx

/*
 * Lists the invoice lines that carry minimal-description rows in a checkable table, deletes those
 * rows for the checked lines, and shows a detail page for the current line in a side panel.
 * Iniciar must run before the dialog is shown, because the constructor only builds the widgets.
 * "Eliminar " collects keys from the check column, deletes them and closes with Accepted. "Ver
 * Detalle" writes the page HTML to a temporary file and points the browser at it. That file is
 * removed when a new page replaces it, when the panel is closed, in done() and in the destructor.
 */
#include "items/ui/frm_items_descripcion.h"

#include "app/errores.h"
#include "items/lineas_minimas.h"

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace nbx {

namespace {
// Used both as the window title and as the caption of every message box this dialog raises.
const QString kTitulo = QStringLiteral("Items que contienen descripciones minimas ");
} // namespace

// Only stores the connection, the table set, the lines table name and the read-only flag, then
// builds the widgets; no data is read until Iniciar.
TfrmItemsDescripcion::TfrmItemsDescripcion(const QSqlDatabase &db, const TablasMinimas &tablas,
                                           const QString &tablaLineas, bool soloLectura, QWidget *parent)
    : QDialog(parent), m_db(db), m_tablas(tablas), m_tablaLineas(tablaLineas), m_soloLectura(soloLectura)
{
    construir();
}

// Removes a detail page still on disk if the dialog is destroyed without passing through done().
TfrmItemsDescripcion::~TfrmItemsDescripcion()
{
    borrarArchivo();
}

void TfrmItemsDescripcion::construir()
{
    setObjectName(QStringLiteral("TfrmItemsDescripcion"));
    setWindowTitle(kTitulo);
    resize(1000, 560);

    auto *barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction *cerrar =
        barra->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Cerrar"));
    cerrar->setObjectName(QStringLiteral("BotonCerrar"));
    connect(cerrar, &QAction::triggered, this, &QDialog::reject);

    // Column 0 shows the line key and also holds it in Qt::UserRole, and column 1 is the checkbox.
    // Marcar, Seleccionar, DeshacerSeleccion, BotonEliminarClick and BotonVerDetalleClick all read
    // these two columns by index, so the layout must not shift.
    m_lista = new QTableWidget(0, 5, this);
    m_lista->setObjectName(QStringLiteral("Lista"));
    m_lista->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("*"), QStringLiteral("Partida"),
                                        QStringLiteral("Descripción"), QStringLiteral("Características")});
    m_lista->verticalHeader()->hide();
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->horizontalHeader()->setStretchLastSection(true);
    m_lista->setColumnWidth(0, 50);
    m_lista->setColumnWidth(1, 40);
    m_lista->setColumnWidth(2, 110);
    m_lista->setColumnWidth(3, 300);

    // Creates a button with an object name, so it can be found with findChild, and connects its
    // click to the given member slot.
    const auto boton = [this](const QString &texto, const QString &nombre,
                              void (TfrmItemsDescripcion::*slot)()) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(nombre);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto *botones = new QHBoxLayout;
    botones->addWidget(boton(QStringLiteral("Seleccionar"), QStringLiteral("BotonSeleccionar"),
                             &TfrmItemsDescripcion::Seleccionar));
    botones->addWidget(boton(QStringLiteral("Deshacer la selección"), QStringLiteral("BotonDeshacer"),
                             &TfrmItemsDescripcion::DeshacerSeleccion));
    QPushButton *eliminar = boton(QStringLiteral("Eliminar "), QStringLiteral("BotonEliminar"),
                                  &TfrmItemsDescripcion::BotonEliminarClick);
    eliminar->setToolTip(QStringLiteral("Eliminar los registros de descripciones minimas"));
    // The button is disabled in read-only mode, and BotonEliminarClick checks the flag again, so a
    // direct call does nothing either.
    eliminar->setEnabled(!m_soloLectura);
    botones->addWidget(eliminar);
    botones->addWidget(boton(QStringLiteral("Ver Detalle"), QStringLiteral("BotonVerDetalle"),
                             &TfrmItemsDescripcion::BotonVerDetalleClick));
    botones->addStretch();

    // The detail panel stays hidden until "Ver Detalle" and shares the splitter with the list at a
    // 3:2 stretch.
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("PanelDetalle"));
    auto *panel = new QVBoxLayout(m_panel);
    panel->setContentsMargins(0, 0, 0, 0);
    m_navegador = new QTextBrowser(m_panel);
    m_navegador->setObjectName(QStringLiteral("Navegador"));
    // Links inside the detail page are not followed, so the browser stays on the page file.
    m_navegador->setOpenLinks(false);
    panel->addWidget(m_navegador, 1);
    auto *cerrarDetalle = new QPushButton(QStringLiteral("Cerrar"), m_panel);
    cerrarDetalle->setObjectName(QStringLiteral("BotonCerrarDetalle"));
    connect(cerrarDetalle, &QPushButton::clicked, this, &TfrmItemsDescripcion::BotonCerrarDetalleClick);
    panel->addWidget(cerrarDetalle, 0, Qt::AlignRight);
    m_panel->hide();

    auto *division = new QSplitter(Qt::Horizontal, this);
    division->addWidget(m_lista);
    division->addWidget(m_panel);
    division->setStretchFactor(0, 3);
    division->setStretchFactor(1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(barra);
    layout->addWidget(division, 1);
    layout->addLayout(botones);
}

bool TfrmItemsDescripcion::Iniciar()
{
    QList<LineaDescripcion> lineas;
    // On failure the error box is shown and false is returned before the table is touched.
    if (Resultado r = LineasConDescripciones(m_db, m_tablas, m_tablaLineas, lineas); !r) {
        m_interlocutor.mostrar(r, kTitulo);
        return false;
    }
    // Clearing first keeps a second Iniciar call from duplicating rows.
    m_lista->setRowCount(0);
    for (const LineaDescripcion &l : std::as_const(lineas)) {
        const int fila = m_lista->rowCount();
        m_lista->insertRow(fila);
        auto *numero = new QTableWidgetItem(QString::number(l.clave));
        // The key is kept as a number in UserRole, so Marcar and the delete compare qint64 values
        // rather than the displayed text.
        numero->setData(Qt::UserRole, l.clave);
        m_lista->setItem(fila, 0, numero);
        auto *marca = new QTableWidgetItem;
        // Only the check state is user-changeable, because the cell has no editable flag. Every
        // row starts unchecked.
        marca->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        marca->setCheckState(Qt::Unchecked);
        m_lista->setItem(fila, 1, marca);
        m_lista->setItem(fila, 2, new QTableWidgetItem(l.partida));
        m_lista->setItem(fila, 3, new QTableWidgetItem(l.descripcion));
        m_lista->setItem(fila, 4, new QTableWidgetItem(l.caracteristicas));
    }
    // An empty result still returns true after the notice, so the caller shows an empty list.
    if (lineas.isEmpty())
        m_interlocutor.informar(kTitulo,
                                QStringLiteral(" Ninguno de los items tiene datos de descripciones minimas y "
                                               "caracteristicas "));
    return true;
}

// Linear search on the UserRole key of column 0, acting on the first match only. With rows keyed 7
// and 12, Marcar(12, false) unchecks the second row and returns true, while Marcar(5) changes
// nothing and returns false.
bool TfrmItemsDescripcion::Marcar(qint64 clave, bool marcada)
{
    for (int i = 0; i < m_lista->rowCount(); ++i) {
        if (m_lista->item(i, 0)->data(Qt::UserRole).toLongLong() == clave) {
            m_lista->item(i, 1)->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
            return true;
        }
    }
    return false;
}

void TfrmItemsDescripcion::Seleccionar()
{
    for (int i = 0; i < m_lista->rowCount(); ++i)
        m_lista->item(i, 1)->setCheckState(Qt::Checked);
}

void TfrmItemsDescripcion::DeshacerSeleccion()
{
    for (int i = 0; i < m_lista->rowCount(); ++i)
        m_lista->item(i, 1)->setCheckState(Qt::Unchecked);
}

// Deletion follows the check marks, not the selection. With nothing checked, a notice is shown and
// nothing is deleted. A failed delete shows the error and keeps the dialog open. Success closes
// with Accepted.
void TfrmItemsDescripcion::BotonEliminarClick()
{
    if (m_soloLectura)
        return;
    QList<qint64> claves;
    for (int i = 0; i < m_lista->rowCount(); ++i) {
        if (m_lista->item(i, 1)->checkState() == Qt::Checked)
            claves.append(m_lista->item(i, 0)->data(Qt::UserRole).toLongLong());
    }
    if (claves.isEmpty()) {
        m_interlocutor.informar(kTitulo, QStringLiteral(" No se proceso ningun registro "));
        return;
    }
    if (Resultado r = EliminarDescripcionesLineas(m_db, m_tablas, claves); !r) {
        m_interlocutor.mostrar(r, kTitulo);
        return;
    }
    m_interlocutor.informar(kTitulo,
                            QStringLiteral(" Realizado, guarde la factura para completar el proceso "));
    accept();
}

void TfrmItemsDescripcion::BotonVerDetalleClick()
{
    // The detail uses the current row and ignores the check marks.
    const int fila = m_lista->currentRow();
    if (fila < 0) {
        m_interlocutor.informar(kTitulo, QStringLiteral(" No selecciono ningun registro. "));
        return;
    }
    QString html;
    if (Resultado r =
            PaginaDetalleLinea(m_db, m_tablas, m_lista->item(fila, 0)->data(Qt::UserRole).toLongLong(), html);
        !r) {
        m_interlocutor.mostrar(r, kTitulo);
        return;
    }
    // The previous page file is removed before a new one is written, so at most one file exists at
    // a time.
    borrarArchivo();
    QString error;
    m_archivo = EscribirPaginaTemporal(html, &error);
    // An empty path means the write failed: the error is logged, the browser is cleared and the
    // panel still opens, empty.
    if (m_archivo.isEmpty()) {
        AnotarError(error, QStringLiteral("mdeGeneral"), QStringLiteral("GrabaArchivo"));
        m_navegador->clear();
    } else {
        m_navegador->setSource(QUrl::fromLocalFile(m_archivo));
    }
    m_panel->show();
}

void TfrmItemsDescripcion::BotonCerrarDetalleClick()
{
    m_panel->hide();
    m_navegador->clear();
    borrarArchivo();
}

// Clearing the path after removal makes later calls, from done() and the destructor, do nothing.
void TfrmItemsDescripcion::borrarArchivo()
{
    if (!m_archivo.isEmpty())
        QFile::remove(m_archivo);
    m_archivo.clear();
}

// accept() and reject() both end here, so every close through the dialog's own buttons removes the
// page file.
void TfrmItemsDescripcion::done(int resultado)
{
    borrarArchivo();
    QDialog::done(resultado);
}

} // namespace nbx

/*
 * Shows a modal choice dialog: an information panel above a read-only two-column table, with
 * Select and Cancel buttons. LlenarOpciones fills the rows from "description;value" lines and
 * records which column's text Select returns; a value of -1 returns the row index instead. Select
 * sets Aceptado and Id in m_eleccion, and Cancel resets it. Either button then publishes the
 * choice through PublicarEleccion before closing. Enter in the table moves across the cells
 * instead of accepting.
 */
#include "lists/ui/frm_elegir.h"

#include "app/sesion.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace nbx {

TfrmElegir::TfrmElegir(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Seleccionar opción"));
    setObjectName(QStringLiteral("TfrmElegir"));
    resize(420, 360);

    auto *capa = new QVBoxLayout(this);
    m_contenedor = new QFrame(this);
    m_contenedor->setObjectName(QStringLiteral("Contenedor0"));
    m_contenedor->setFrameShape(QFrame::StyledPanel);
    m_contenedor->setAutoFillBackground(true);
    // The information panel takes the palette's tooltip colours so that it stands out from the
    // table.
    QPalette paleta = m_contenedor->palette();
    paleta.setColor(QPalette::Window, paleta.color(QPalette::ToolTipBase));
    paleta.setColor(QPalette::WindowText, paleta.color(QPalette::ToolTipText));
    m_contenedor->setPalette(paleta);
    auto *capaInfo = new QVBoxLayout(m_contenedor);
    m_texto = new QLabel(QStringLiteral("(información adicional)"), m_contenedor);
    m_texto->setObjectName(QStringLiteral("Texto"));
    m_texto->setTextFormat(Qt::RichText);
    m_texto->setWordWrap(true);
    capaInfo->addWidget(m_texto);
    capa->addWidget(m_contenedor);

    // The table starts with no rows. LlenarOpciones supplies them.
    m_tabla = new QTableWidget(0, 2, this);
    m_tabla->setObjectName(QStringLiteral("cxDTabla"));
    m_tabla->setHorizontalHeaderLabels({QStringLiteral("Descripción"), QStringLiteral("Valor")});
    m_tabla->setColumnWidth(0, 280);
    m_tabla->setColumnWidth(1, 85);
    m_tabla->verticalHeader()->hide();
    m_tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabla->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabla->horizontalHeader()->setStretchLastSection(true);
    m_tabla->setWordWrap(false);
    m_tabla->setTextElideMode(Qt::ElideRight);
    // The dialog filters the table's key presses so that it can handle Enter itself.
    m_tabla->installEventFilter(this);
    capa->addWidget(m_tabla);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    m_botonSeleccionar = new QPushButton(QStringLiteral("&Seleccionar"), this);
    m_botonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    // With auto-default off, neither button becomes the default when it gets focus.
    m_botonSeleccionar->setAutoDefault(false);
    m_botonCancelar->setAutoDefault(false);
    botones->addWidget(m_botonSeleccionar);
    botones->addWidget(m_botonCancelar);
    capa->addLayout(botones);

    connect(m_botonSeleccionar, &QPushButton::clicked, this, &TfrmElegir::BotonSeleccionarClick);
    connect(m_botonCancelar, &QPushButton::clicked, this, &TfrmElegir::BotonCancelarClick);
    // A double-click on a cell acts the same as pressing Select on that row.
    connect(m_tabla, &QTableWidget::cellDoubleClicked, this, &TfrmElegir::BotonSeleccionarClick);

    // The initial default choice is published at construction, before any button is pressed.
    PublicarEleccion(m_eleccion);
}

void TfrmElegir::LlenarOpciones(const QStringList &lineas, int columnaRetorno)
{
    m_columnaRetorno = columnaRetorno;
    // Refilling clears the old rows first, so repeated calls do not add to them.
    m_tabla->setRowCount(0);
    for (const QString &linea : lineas) {
        // Each line is split at its first semicolon. "Flete;120;USD" gives "Flete" and "120;USD".
        // A line with no semicolon goes whole into the first column and leaves the value empty.
        const auto pc = linea.indexOf(u';');
        const int fila = m_tabla->rowCount();
        m_tabla->insertRow(fila);
        m_tabla->setItem(fila, 0, new QTableWidgetItem(pc < 0 ? linea : linea.left(pc)));
        m_tabla->setItem(fila, 1, new QTableWidgetItem(pc < 0 ? QString() : linea.mid(pc + 1)));
    }
    // The first row is made current, so Select works without a click.
    if (m_tabla->rowCount() > 0)
        m_tabla->setCurrentCell(0, 0);
}

void TfrmElegir::EstablecerColumna(int columna, const QString &titulo, int ancho)
{
    // If the column has no header item, only the width is set.
    if (auto *cabecera = m_tabla->horizontalHeaderItem(columna))
        cabecera->setText(titulo);
    m_tabla->setColumnWidth(columna, ancho);
}

void TfrmElegir::BotonSeleccionarClick()
{
    const int fila = m_tabla->currentRow();
    // With no current row, Select does nothing and the dialog stays open.
    if (fila < 0)
        return;
    m_eleccion.Aceptado = 1;
    // With -1, the row index is returned as text; for example, the third row gives "2". Otherwise
    // the text of the chosen column is returned, or an empty string if that cell is missing.
    if (m_columnaRetorno == -1) {
        m_eleccion.Id = QString::number(fila);
    } else {
        const QTableWidgetItem *celda = m_tabla->item(fila, m_columnaRetorno);
        m_eleccion.Id = celda ? celda->text() : QString();
    }
    PublicarEleccion(m_eleccion);
    accept();
}

void TfrmElegir::BotonCancelarClick()
{
    // The choice is reset to its default values, so a cancelled dialog publishes no leftover Id.
    m_eleccion = {};
    PublicarEleccion(m_eleccion);
    reject();
}

bool TfrmElegir::eventFilter(QObject *objeto, QEvent *evento)
{
    // Enter walks the cells as in the other grids of the program.
    if (objeto == m_tabla && evento->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            const QModelIndex actual = m_tabla->currentIndex();
            if (actual.isValid()) {
                int fila = actual.row();
                int columna = actual.column() + 1;
                // Enter moves one column right. Past the last column it wraps to column 0 of the
                // next row, but never past the last row. For example, with 5 rows, (4,1) goes to
                // (4,0).
                if (columna >= m_tabla->columnCount()) {
                    columna = 0;
                    fila = qMin(fila + 1, m_tabla->rowCount() - 1);
                }
                m_tabla->setCurrentCell(fila, columna);
            }
            // The key is consumed even when there is no current cell, so Enter never reaches the
            // dialog.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace nbx

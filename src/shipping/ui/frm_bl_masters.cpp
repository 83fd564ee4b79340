/*
 * Lets the user pick a master bill of lading from a table that LeerMasters fills for the importer
 * chosen in the combo at the top. Iniciar fills the importer list with the combo's signals
 * blocked, selects the given importer and loads the table once; after that, each choice in the
 * combo reloads it. Selecting a row copies its hidden id cell into m_elegido and enables Aceptar.
 * Aceptar or a double click stores that id as the result, and Cancelar stores "0".
 */
#include "shipping/ui/frm_bl_masters.h"

#include "app/errores.h"
#include "catalog/ui/combo_listado.h"
#include "shipping/almacen_documentos.h"
#include "shipping/listas_documento.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace nbx {

namespace {
// Column order of the table. ColId holds the document id and is hidden.
enum Columna { ColNumero, ColNumeroDoc, ColSerie, ColFecha, ColManifiesto, ColEmisor, ColId };
}

Tblmasters::Tblmasters(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tblmasters"));
    setWindowTitle(QStringLiteral("Seleccionar BL MASTER A RELACIONAR"));
    resize(720, 420);

    auto *capa = new QVBoxLayout(this);
    auto *fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Importador/Exportador"), this));
    m_importador = new ComboListado(this);
    m_importador->setObjectName(QStringLiteral("ComboImportador"));
    fila->addWidget(m_importador, 1);
    capa->addLayout(fila);

    m_tabla = new QTableWidget(0, 7, this);
    m_tabla->setObjectName(QStringLiteral("Tabla"));
    m_tabla->setHorizontalHeaderLabels(
        {QStringLiteral("No."), QStringLiteral("Numero"), QStringLiteral("Serie"), QStringLiteral("Fecha"),
         QStringLiteral("Manifiesto Carga"), QStringLiteral("Emisor"), QStringLiteral("Id")});
    m_tabla->setColumnHidden(ColId, true);
    m_tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabla->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabla->verticalHeader()->hide();
    m_tabla->horizontalHeader()->setStretchLastSection(true);
    capa->addWidget(m_tabla, 1);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    m_aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_aceptar->setObjectName(QStringLiteral("BotonAceptar"));
    m_aceptar->setEnabled(false);
    m_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("BotonCancelar"));
    botones->addWidget(m_aceptar);
    botones->addWidget(m_cancelar);
    capa->addLayout(botones);

    // Each importer choice reloads the table and clears the earlier selection.
    connect(m_importador, &ComboListado::elegido, this, [this] { cargarMasters(); });
    connect(m_tabla, &QTableWidget::itemSelectionChanged, this, &Tblmasters::filaElegida);
    // A double click accepts only when a row with an id is selected.
    connect(m_tabla, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        if (m_aceptar->isEnabled())
            m_aceptar->click();
    });
    connect(m_aceptar, &QPushButton::clicked, this, [this] {
        // An empty choice is reported as "0", the same as a cancel.
        m_resultado = m_elegido.isEmpty() ? QStringLiteral("0") : m_elegido;
        accept();
    });
    connect(m_cancelar, &QPushButton::clicked, this, [this] {
        m_resultado = QStringLiteral("0");
        reject();
    });
}

bool Tblmasters::Iniciar(const QString &idImportador)
{
    Listado importadores;
    QString error;
    if (!LeerLista(ListaDocumento::ImportadoresActivos, importadores, &error)) {
        MostrarError(error, QLatin1String(kModuloDocumento), QStringLiteral("ListarCombo(ComboImportador)"));
        return false;
    }
    {
        // The blocker keeps establecerListado and seleccionarId from emitting elegido, so the
        // table is loaded only once, below, rather than on each change.
        const QSignalBlocker bloqueo(m_importador);
        m_importador->establecerListado(importadores);
        m_importador->seleccionarId(idImportador);
    }
    return cargarMasters();
}

bool Tblmasters::cargarMasters()
{
    QList<FilaMaster> filas;
    QString error;
    // The table, the choice and Aceptar are cleared before the read, so a failed read leaves an
    // empty table with nothing to accept.
    m_tabla->setRowCount(0);
    m_elegido.clear();
    m_aceptar->setEnabled(false);
    // An empty importer id converts to 0.
    if (!LeerMasters(m_importador->id().toLongLong(), filas, &error)) {
        MostrarError(error, QLatin1String(kModuloDocumento), QStringLiteral("ListarComboEx(Tblmasters)"));
        return false;
    }
    m_tabla->setRowCount(int(filas.size()));
    for (int r = 0; r < filas.size(); ++r) {
        const FilaMaster &f = filas.at(r);
        const QStringList celdas{QString::number(r + 1),
                                 f.numero,
                                 f.serie,
                                 f.fecha.isValid() ? f.fecha.toString(QStringLiteral("dd/MM/yyyy"))
                                                   : QString(),
                                 f.manifiesto,
                                 f.emisor,
                                 QString::number(f.id)};
        // Each cell gets a new item owned by the table; setRowCount(0) above discards the previous
        // items.
        for (int c = 0; c < celdas.size(); ++c)
            m_tabla->setItem(r, c, new QTableWidgetItem(celdas.at(c)));
    }
    m_tabla->resizeColumnsToContents();
    return true;
}

void Tblmasters::filaElegida()
{
    const QList<QTableWidgetItem *> elegidos = m_tabla->selectedItems();
    if (elegidos.isEmpty()) {
        m_elegido.clear();
        m_aceptar->setEnabled(false);
        return;
    }
    // With single whole-row selection, all selected items belong to one row, so the first item
    // gives the row and the id is read from its hidden column.
    const QTableWidgetItem *id = m_tabla->item(elegidos.first()->row(), ColId);
    m_elegido = id ? id->text() : QString();
    // A row without an id keeps Aceptar disabled.
    m_aceptar->setEnabled(!m_elegido.isEmpty());
}

} // namespace nbx

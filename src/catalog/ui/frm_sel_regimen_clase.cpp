/*
 * Builds a dialog with two read-only tables: regimes on the left (modality, regime, description)
 * and classes on the right (class, description). The caller must call Iniciar before showing it,
 * and must not show it when Iniciar returns false, because the error has already been shown by
 * then. "Cargar Datos" takes the first column of the selected row in each table, writes both
 * values into Sistema().RegimenElegido and ClaseElegida, and accepts the dialog. "Cancelar"
 * rejects and leaves the session record unchanged, so the exec result tells the caller whether new
 * values were stored.
 */
#include "catalog/ui/frm_sel_regimen_clase.h"

#include "app/errores.h"
#include "app/prompts.h"
#include "app/sesion.h"
#include "catalog/configuracion_duca.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace nbx {

namespace {
// Shared setup for both tables: one column per title, no rows, and whole-row single selection with
// no in-place editing, so at most one row is ever selected and elegido can read its first cell.
QTableWidget *tabla(QWidget *padre, const QString &nombre, const QStringList &titulos)
{
    auto *t = new QTableWidget(0, int(titulos.size()), padre);
    t->setObjectName(nombre);
    t->setHorizontalHeaderLabels(titulos);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Returns the column-0 text of the selected row, or an empty string when nothing is selected or
// that cell is missing. selectedItems holds every cell of the row, so only the first item's row
// number is used, not the item itself.
QString elegido(const QTableWidget *t)
{
    const QList<QTableWidgetItem *> filas = t->selectedItems();
    if (filas.isEmpty())
        return {};
    const QTableWidgetItem *i = t->item(filas.first()->row(), 0);
    return i ? i->text() : QString();
}
} // namespace

Tdevselregcla::Tdevselregcla(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tdevselregcla"));
    setWindowTitle(QStringLiteral("Seleccion Regimen y Clase a Consultar"));
    resize(760, 420);
    auto *capa = new QVBoxLayout(this);
    auto *listas = new QHBoxLayout;
    auto *izquierda = new QVBoxLayout;
    izquierda->addWidget(new QLabel(QStringLiteral("Regimen"), this));
    m_regimenes =
        tabla(this, QStringLiteral("TablaRegimenes"),
              {QStringLiteral("Modalidad"), QStringLiteral("Regimen"), QStringLiteral("Descripcion")});
    izquierda->addWidget(m_regimenes);
    auto *derecha = new QVBoxLayout;
    derecha->addWidget(new QLabel(QStringLiteral("Clase"), this));
    m_clases =
        tabla(this, QStringLiteral("TablaClases"), {QStringLiteral("Clase"), QStringLiteral("Descripcion")});
    derecha->addWidget(m_clases);
    // Stretch factors 3 and 2 give the three-column regime table three fifths of the width and the
    // class table two fifths.
    listas->addLayout(izquierda, 3);
    listas->addLayout(derecha, 2);
    capa->addLayout(listas, 1);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    m_cargar = new QPushButton(QStringLiteral("Cargar Datos"), this);
    m_cargar->setObjectName(QStringLiteral("BotonCargar"));
    m_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    botones->addWidget(m_cargar);
    botones->addWidget(m_cancelar);
    capa->addLayout(botones);

    connect(m_cargar, &QPushButton::clicked, this, &Tdevselregcla::cargarDatos);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

bool Tdevselregcla::Iniciar(const QString &modulo)
{
    QList<FilaRegimen> regimenes;
    Listado clases;
    QString error;
    // Each failure is reported under the caller's module, with a label naming the list that
    // failed; the tables are left untouched and false is returned.
    if (!LeerRegimenes(regimenes, &error)) {
        MostrarError(error, modulo, QStringLiteral("ListarComboEx(regimenes)"));
        return false;
    }
    if (!LeerClases(clases, &error)) {
        MostrarError(error, modulo, QStringLiteral("ListarComboEx(clase_dua)"));
        return false;
    }
    // setRowCount resets the row count to the list size, so a repeated call refills the table
    // rather than appending to it.
    m_regimenes->setRowCount(int(regimenes.size()));
    for (int r = 0; r < regimenes.size(); ++r) {
        m_regimenes->setItem(r, 0, new QTableWidgetItem(regimenes.at(r).modalidad));
        m_regimenes->setItem(r, 1, new QTableWidgetItem(regimenes.at(r).regimen));
        m_regimenes->setItem(r, 2, new QTableWidgetItem(regimenes.at(r).descripcion));
    }
    m_clases->setRowCount(int(clases.size()));
    for (int r = 0; r < clases.size(); ++r) {
        m_clases->setItem(r, 0, new QTableWidgetItem(clases.at(r).id));
        m_clases->setItem(r, 1, new QTableWidgetItem(clases.at(r).texto));
    }
    m_regimenes->resizeColumnsToContents();
    m_clases->resizeColumnsToContents();
    return true;
}

void Tdevselregcla::cargarDatos()
{
    const QString regimen = elegido(m_regimenes);
    const QString clase = elegido(m_clases);
    // Both choices are required; an empty key counts as no selection, the warning is shown and the
    // dialog stays open.
    if (regimen.isEmpty() || clase.isEmpty()) {
        prompts().avisar(windowTitle(), QStringLiteral("Debe seleccionar un elemento del listado"));
        return;
    }
    // The choice reaches the caller only through the session record; nothing is returned from the
    // dialog itself.
    Sistema().RegimenElegido = regimen;
    Sistema().ClaseElegida = clase;
    accept();
}

} // namespace nbx

/*
 * Find dialog for any QTableView: AsignarVista fills the column box from the view's visible
 * headers, and buscar runs BuscarTexto or BuscarSiguiente over a FuenteBusqueda that counts rows
 * in the base model beneath any proxies. filaVista and filaCargada translate between view rows and
 * those loaded rows by walking the proxy chain that cadena collects. A match is mapped back to a
 * view row, focused and scrolled to, while no match shows a message. The exact/partial choice
 * stays hidden with partial checked, and Enter in the text box or column box moves focus rather
 * than searching.
 */
#include "catalog/ui/frm_busqueda.h"

#include "app/prompts.h"
#include "catalog/busqueda.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace nbx {

namespace {
// The proxies between the view and the loaded data, the view's own model first.
QList<const QAbstractProxyModel *> cadena(const QAbstractItemModel *modelo, const QAbstractItemModel **base)
{
    QList<const QAbstractProxyModel *> r;
    while (const auto *p = qobject_cast<const QAbstractProxyModel *>(modelo)) {
        // A proxy with no source ends the walk and is itself treated as the base model.
        if (!p->sourceModel())
            break;
        r.append(p);
        modelo = p->sourceModel();
    }
    *base = modelo;
    return r;
}
} // namespace

TfrmBusqueda::TfrmBusqueda(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Buscar..."));
    setObjectName(QStringLiteral("TfrmBusqueda"));
    auto *capa = new QVBoxLayout(this);
    auto *formulario = new QFormLayout;
    m_texto = new QLineEdit(this);
    m_texto->setObjectName(QStringLiteral("CeldaTexto"));
    m_texto->setMaxLength(50);
    m_texto->setMinimumWidth(260);
    m_columnas = new QComboBox(this);
    m_columnas->setObjectName(QStringLiteral("ComboColumnas"));
    formulario->addRow(QStringLiteral("Texto a buscar"), m_texto);
    formulario->addRow(QStringLiteral("Buscar en"), m_columnas);
    capa->addLayout(formulario);

    m_grupoTipo = new QGroupBox(QStringLiteral("Tipo de búsqueda"), this);
    auto *capaTipo = new QVBoxLayout(m_grupoTipo);
    m_exacta = new QRadioButton(QStringLiteral("Búsqueda exacta de texto"), m_grupoTipo);
    m_parcial = new QRadioButton(QStringLiteral("Contenido parcial"), m_grupoTipo);
    m_parcial->setChecked(true);
    capaTipo->addWidget(m_exacta);
    capaTipo->addWidget(m_parcial);
    m_grupoTipo->hide();
    capa->addWidget(m_grupoTipo);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    m_botonBuscar = new QPushButton(QStringLiteral("Buscar"), this);
    m_botonSiguiente = new QPushButton(QStringLiteral("&Siguiente"), this);
    m_botonCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    for (QPushButton *b : {m_botonBuscar, m_botonSiguiente, m_botonCerrar}) {
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    capa->addLayout(botones);

    connect(m_botonBuscar, &QPushButton::clicked, this, &TfrmBusqueda::BotonBuscarClick);
    connect(m_botonSiguiente, &QPushButton::clicked, this, &TfrmBusqueda::BotonSiguienteClick);
    connect(m_botonCerrar, &QPushButton::clicked, this, &TfrmBusqueda::reject);
    m_texto->installEventFilter(this);
    m_columnas->installEventFilter(this);
}

void TfrmBusqueda::AsignarVista(QTableView *vista)
{
    m_vista = vista;
    m_columnas->clear();
    // The empty first entry stands for every column; columnaElegida turns it into -1.
    m_columnas->addItem(QString());
    if (!vista || !vista->model())
        return;
    const QHeaderView *cabecera = vista->horizontalHeader();
    // Walking visual positions lists columns in the order the user sees them, skipping hidden
    // ones.
    for (int visual = 0; visual < cabecera->count(); ++visual) {
        const int logica = cabecera->logicalIndex(visual);
        if (!vista->isColumnHidden(logica))
            m_columnas->addItem(vista->model()->headerData(logica, Qt::Horizontal).toString());
    }
}

int TfrmBusqueda::columnaElegida() const
{
    const QString titulo = m_columnas->currentText();
    // -1 asks the search functions to look in every column.
    if (m_columnas->currentIndex() <= 0 || !m_vista || !m_vista->model())
        return -1;
    const QAbstractItemModel *modelo = m_vista->model();
    // Matched by caption, so with duplicate captions the leftmost logical column wins.
    for (int c = 0; c < modelo->columnCount(); ++c) {
        if (modelo->headerData(c, Qt::Horizontal).toString() == titulo)
            return c;
    }
    return -2; // a caption the view no longer has: nothing matches
}

int TfrmBusqueda::filaVista(int filaCargada) const
{
    const QAbstractItemModel *base = nullptr;
    const auto proxies = cadena(m_vista->model(), &base);
    // Maps from the base model outward, innermost proxy first; once a proxy filters the row out
    // the index goes invalid and -1 is returned.
    QModelIndex i = base->index(filaCargada, 0);
    for (auto p = proxies.crbegin(); p != proxies.crend() && i.isValid(); ++p)
        i = (*p)->mapFromSource(i);
    return i.isValid() ? i.row() : -1;
}

int TfrmBusqueda::filaCargada(int filaVista) const
{
    const QAbstractItemModel *base = nullptr;
    const auto proxies = cadena(m_vista->model(), &base);
    QModelIndex i = m_vista->model()->index(filaVista, 0);
    // Maps from the view's model inward, outermost proxy first.
    for (const QAbstractProxyModel *p : proxies)
        i = p->mapToSource(i);
    return i.isValid() ? i.row() : -1;
}

FuenteBusqueda TfrmBusqueda::fuente() const
{
    FuenteBusqueda f;
    const QAbstractItemModel *base = nullptr;
    // Called only to find the base model; the proxy list is not needed here.
    cadena(m_vista->model(), &base);
    const QAbstractItemModel *modelo = m_vista->model();
    QTableView *vista = m_vista;
    f.filas = base->rowCount();
    f.columnas = modelo->columnCount();
    // Rows in the view, by loaded row; -1 for rows it does not show.
    auto enVista = std::make_shared<QList<int>>();
    // Built once per search. Example: five loaded rows with a filter dropping row 2 give [0, 1,
    // -1, 2, 3].
    enVista->reserve(f.filas);
    for (int r = 0; r < f.filas; ++r) {
        const int v = filaVista(r);
        enVista->append(v >= 0 && !vista->isRowHidden(v) ? v : -1);
    }
    // The shared list is held by every copy of both lambdas, so it outlives this function together
    // with the returned source.
    f.visible = [enVista](int fila) { return enVista->at(fila) >= 0; };
    f.celda = [enVista, modelo](int fila, int columna) {
        // Reads the displayed text from the view's model at the mapped row, with columns in that
        // model's numbering, as columnaElegida returns them.
        return modelo->index(enVista->at(fila), columna).data(Qt::DisplayRole).toString();
    };
    f.buscable = [vista](int columna) { return !vista->isColumnHidden(columna); };
    return f;
}

void TfrmBusqueda::buscar(bool siguiente)
{
    if (!m_vista || !m_vista->model())
        return;
    const int columna = columnaElegida();
    Coincidencia c;
    // For -2 no search runs, so c stays not found and the message below is shown.
    if (columna != -2) {
        const FuenteBusqueda f = fuente();
        const bool parcial = m_parcial->isChecked();
        if (siguiente) {
            const QModelIndex actual = m_vista->currentIndex();
            // Next searches start from the loaded row under the current cell, or -1 when none is
            // focused.
            const int desde = actual.isValid() ? filaCargada(actual.row()) : -1;
            c = BuscarSiguiente(f, m_texto->text(), columna, desde, parcial);
        } else {
            // A fresh search starts from loaded row 0.
            c = BuscarTexto(f, m_texto->text(), columna, 0, parcial);
        }
    }
    if (!c.encontrada()) {
        OpcionesMensaje o;
        o.siempreEncima = true;
        prompts().mensaje(windowTitle(), QStringLiteral("No se encontró el texto ingresado"), Icono::Aviso,
                          o);
        return;
    }
    // c.fila is a loaded row and must be mapped back to the view; c.columna is already in the view
    // model's numbering.
    const QModelIndex destino = m_vista->model()->index(filaVista(c.fila), c.columna);
    m_vista->setCurrentIndex(destino);
    m_vista->scrollTo(destino);
}

void TfrmBusqueda::BotonBuscarClick()
{
    buscar(false);
}

void TfrmBusqueda::BotonSiguienteClick()
{
    buscar(true);
}

bool TfrmBusqueda::eventFilter(QObject *objeto, QEvent *evento)
{
    if ((objeto == m_texto || objeto == m_columnas) && evento->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            // Enter moves to the next control and is consumed, so it never reaches a button.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace nbx

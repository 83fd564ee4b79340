/*
 * Builds the detail page entirely in code. A vertical layout holds the editable line grid over the
 * detail model, then a row with the three line buttons and the read-only totals grid over the
 * totals model. The page only creates and configures widgets and connects no signals; the header's
 * getters hand the grid, delegate and buttons to the editor that drives them.
 */
#include "invoices/ui/pagina_detalle_factura.h"

#include "invoices/linea_factura.h"
#include "invoices/modelo_detalle_factura.h"
#include "invoices/modelo_totales_factura.h"
#include "invoices/ui/delegado_detalle_factura.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace nbx {

PaginaDetalleFactura::PaginaDetalleFactura(ModeloDetalleFactura *detalle, ModeloTotalesFactura *totales,
                                           QWidget *parent)
    : QWidget(parent)
{
    auto *capa = new QVBoxLayout(this);
    m_grilla = new QTableView(this);
    m_grilla->setObjectName(QStringLiteral("GrillaDetalle"));
    m_grilla->setModel(detalle);
    // The delegate is parented to the grid, so it is destroyed with it; it is also kept in
    // m_delegado so delegado() can return it.
    m_delegado = new DelegadoDetalleFactura(m_grilla);
    m_grilla->setItemDelegate(m_delegado);
    // Sorting stays off, so the rows always show in the model's own line order.
    m_grilla->setSortingEnabled(false);
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing on a selected cell start an edit straight away, without a double
    // click first.
    m_grilla->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_grilla->setAlternatingRowColors(true);
    m_grilla->verticalHeader()->hide();
    m_grilla->verticalHeader()->setDefaultSectionSize(22);
    m_grilla->horizontalHeader()->setSectionsMovable(true);
    m_grilla->horizontalHeader()->setDefaultSectionSize(90);
    // Pixel widths by logical column. A column missing from this list keeps the default width of
    // 90 set above. Because sections are movable, each width follows its column when the user
    // drags it elsewhere.
    const QList<std::pair<int, int>> anchos{{ColNumero, 36},
                                            {ColDescripcion, 220},
                                            {ColCaracteristicas, 180},
                                            {ColPartida, 95},
                                            {ColMedida, 110},
                                            {ColTipoBulto, 100},
                                            {ColEstado, 90},
                                            {ColOrigen, 120},
                                            {ColID, 40},
                                            {ColRevisada, 28},
                                            {ColLineaEcomex, 150},
                                            {ColNombreComercial, 130},
                                            {ColCaracteristicasDVA, 130},
                                            {ColSeriesAdicionales, 110}};
    for (const auto &[columna, ancho] : anchos)
        m_grilla->setColumnWidth(columna, ancho);
    // Stretch factor 1 gives the grid all the vertical space that the button row does not take.
    capa->addWidget(m_grilla, 1);

    auto *fila = new QHBoxLayout;
    m_agregar = new QPushButton(QStringLiteral("Agregar línea"), this);
    m_agregar->setObjectName(QStringLiteral("AgregarLinea"));
    m_agregar->setToolTip(QStringLiteral("Agrega una línea al final (Ctrl+Abajo en la última línea)"));
    m_eliminar = new QPushButton(QStringLiteral("Eliminar línea"), this);
    m_eliminar->setObjectName(QStringLiteral("EliminarLinea"));
    m_eliminar->setToolTip(QStringLiteral("Elimina la línea seleccionada (Ctrl+Supr)"));
    // simplified() turns the "\r\n" and the spaces around it into a single space, so the caption
    // shows on one line.
    m_copiarDescripciones =
        new QPushButton(QStringLiteral("Copiar \r\nDescripcion/Caracteristicas").simplified(), this);
    m_copiarDescripciones->setObjectName(QStringLiteral("CopiarDescripciones"));
    // With autoDefault off, pressing Enter in the grid or another control does not click any of
    // these buttons.
    for (QPushButton *b : {m_agregar, m_eliminar, m_copiarDescripciones})
        b->setAutoDefault(false);
    fila->addWidget(m_agregar);
    fila->addWidget(m_eliminar);
    fila->addWidget(m_copiarDescripciones);
    fila->addSpacing(24);
    fila->addWidget(new QLabel(QStringLiteral("Totales"), this));
    m_totales = new QTableView(this);
    m_totales->setObjectName(QStringLiteral("GrillaTotales"));
    m_totales->setModel(totales);
    m_totales->verticalHeader()->hide();
    m_totales->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_totales->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_totales->setSelectionMode(QAbstractItemView::NoSelection);
    m_totales->setFocusPolicy(Qt::NoFocus);
    // The height is fixed to the header plus 26 pixels, a strip about one row tall, so the totals
    // show without a scroll bar.
    m_totales->setFixedHeight(m_totales->horizontalHeader()->sizeHint().height() + 26);
    fila->addWidget(m_totales, 1);
    capa->addLayout(fila);
}

} // namespace nbx

/*
 * Lays out the value determination page from three models. Each model gets an editable grid
 * followed by a footer row with its box number, label and bold total; a framed bar for box 46
 * comes last. The totals come from the shared DeterminacionValor reference, not from the views, so
 * that object must outlive the page. Any change signal from any model calls actualizar, which
 * rereads all four totals.
 */
#include "invoices/ui/pagina_determinacion_factura.h"

#include "app/rutinas.h"
#include "invoices/determinacion_valor.h"
#include "invoices/modelo_determinacion.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace nbx {

PaginaDeterminacionFactura::PaginaDeterminacionFactura(ModeloDeterminacion *a, ModeloDeterminacion *b,
                                                       ModeloDeterminacion *c,
                                                       const DeterminacionValor &determinacion,
                                                       QWidget *parent)
    : QWidget(parent), m_determinacion(determinacion)
{
    auto *capa = new QVBoxLayout(this);
    // These three arrays run in parallel: grid i shows modelos[i], and its footer carries pies[i]
    // and etiquetas[i].
    ModeloDeterminacion *modelos[3] = {a, b, c};
    const QString pies[3] = {QStringLiteral("41"), QStringLiteral("43"), QStringLiteral("45")};
    const QString etiquetas[3] = {DeterminacionValor::etiqueta41(), DeterminacionValor::etiqueta43(),
                                  DeterminacionValor::etiqueta45()};
    for (int i = 0; i < 3; ++i) {
        auto *v = new QTableView(this);
        v->setObjectName(QStringLiteral("GrillaDeterminacion%1").arg(i + 1));
        v->setModel(modelos[i]);
        v->verticalHeader()->hide();
        v->verticalHeader()->setDefaultSectionSize(22);
        // Column 1 takes the spare width. Columns 0 and 2 are fixed at 60 and 130, the same as the
        // minimum widths of the footer's number and total labels, so each footer lines up under
        // its grid.
        v->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        v->setColumnWidth(0, 60);
        v->setColumnWidth(2, 130);
        v->setWordWrap(false);
        v->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
        const int filas = modelos[i]->rowCount();
        // Room for at most six rows of 22 pixels plus the header and 4 pixels. For example, 12
        // rows gives 6·22 = 132 plus the header plus 4. The row count is read only here, at
        // construction.
        v->setMinimumHeight(qMin(filas, 6) * 22 + v->horizontalHeader()->sizeHint().height() + 4);
        m_grillas[i] = v;
        // The stretch factor is the row count, so longer grids get a larger share of any extra
        // height; a model with 0 rows gets none.
        capa->addWidget(v, filas);
        auto *pie = new QGridLayout;
        auto *numero = new QLabel(pies[i], this);
        numero->setMinimumWidth(60);
        auto *texto = new QLabel(etiquetas[i], this);
        texto->setWordWrap(true);
        m_totales[i] = new QLabel(this);
        m_totales[i]->setObjectName(QStringLiteral("Total") + pies[i]);
        m_totales[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_totales[i]->setMinimumWidth(130);
        m_totales[i]->setStyleSheet(QStringLiteral("font-weight: bold;"));
        pie->addWidget(numero, 0, 0);
        pie->addWidget(texto, 0, 1);
        pie->addWidget(m_totales[i], 0, 2);
        pie->setColumnStretch(1, 1);
        capa->addLayout(pie);
        // Both the model's importesCambiados and any dataChanged refresh every footer, whichever
        // model emitted the signal.
        connect(modelos[i], &ModeloDeterminacion::importesCambiados, this,
                &PaginaDeterminacionFactura::actualizar);
        connect(modelos[i], &QAbstractItemModel::dataChanged, this, &PaginaDeterminacionFactura::actualizar);
    }
    auto *barra = new QFrame(this);
    barra->setFrameShape(QFrame::StyledPanel);
    auto *filaBarra = new QGridLayout(barra);
    auto *numero = new QLabel(QStringLiteral("46"), barra);
    numero->setMinimumWidth(60);
    filaBarra->addWidget(numero, 0, 0);
    filaBarra->addWidget(new QLabel(DeterminacionValor::etiqueta46(), barra), 0, 1);
    m_total46 = new QLabel(barra);
    m_total46->setObjectName(QStringLiteral("Total46"));
    m_total46->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total46->setMinimumWidth(130);
    m_total46->setStyleSheet(QStringLiteral("font-weight: bold;"));
    filaBarra->addWidget(m_total46, 0, 2);
    filaBarra->setColumnStretch(1, 1);
    capa->addWidget(barra);
    // Filled once here, so the totals are not blank before the first edit.
    actualizar();
}

// Rereads the three footers and box 46 from m_determinacion, so the result does not depend on
// which grid changed.
void PaginaDeterminacionFactura::actualizar()
{
    const double totales[3] = {m_determinacion.total41(), m_determinacion.total43(),
                               m_determinacion.total45()};
    for (int i = 0; i < 3; ++i)
        m_totales[i]->setText(FormatoDecimales(totales[i], 2, 2));
    m_total46->setText(FormatoDecimales(m_determinacion.casilla46(), 2, 2));
}

} // namespace nbx

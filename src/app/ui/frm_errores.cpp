/*
 * Shows a form's errors and warnings as a two-column table, with the icon in column 0 and the
 * wrapped text in column 1; the ending of each text picks the row's colours. LlenarLista sizes the
 * text column before adding rows, so each row's height is computed for the final width, and
 * resizeEvent repeats that sizing so wrapping follows the window. Continuar accepts and Cancelar
 * rejects; OcultarCancelar moves the default to Continuar so that Enter still closes the dialog.
 */
#include "app/ui/frm_errores.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace nbx {

namespace {
// Icon column width in pixels; ajustarColumna gives the text column what is left.
constexpr int kAnchoIcono = 22;
// The office's caution colour, 8454143 in BGR form.
const QColor kFondoPrecaucion(0xFF, 0xFF, 0x80);
} // namespace

TfrmErrores::TfrmErrores(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Errores detectados en el formulario"));
    setObjectName(QStringLiteral("TfrmErrores"));
    resize(520, 320);

    auto *capa = new QVBoxLayout(this);
    // Starts with zero rows and two columns; AgregarMensaje appends each row.
    m_lista = new QTableWidget(0, 2, this);
    m_lista->setObjectName(QStringLiteral("Lista"));
    m_lista->horizontalHeader()->hide();
    m_lista->verticalHeader()->hide();
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->setShowGrid(false);
    m_lista->setWordWrap(true);
    m_lista->setColumnWidth(0, kAnchoIcono);
    capa->addWidget(m_lista);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    m_botonContinuar = new QPushButton(QStringLiteral("Continuar"), this);
    m_botonCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_botonContinuar->setAutoDefault(false);
    // Cancelar is the default, so Enter rejects until OcultarCancelar moves the default; Continuar
    // must not become default just because it has focus.
    m_botonCancelar->setDefault(true);
    botones->addWidget(m_botonContinuar);
    botones->addWidget(m_botonCancelar);
    capa->addLayout(botones);

    connect(m_botonContinuar, &QPushButton::clicked, this, &TfrmErrores::accept);
    connect(m_botonCancelar, &QPushButton::clicked, this, &TfrmErrores::reject);
}

TfrmErrores::EstiloFila TfrmErrores::EstiloDe(const QString &mensaje)
{
    // The "!!" test must come first: a text ending in "!!" also ends in "!", so swapping the
    // checks would mark "Falta dato!!" as caution instead of critical.
    if (mensaje.endsWith(QLatin1String("!!")))
        return EstiloCritico;
    if (mensaje.endsWith(u'!'))
        return EstiloPrecaucion;
    return EstiloNormal;
}

void TfrmErrores::AgregarMensaje(const QString &texto, int icono)
{
    // Appends after the last row: with 3 rows, fila is 3 and the new row takes index 3.
    const int fila = m_lista->rowCount();
    m_lista->insertRow(fila);
    auto *celdaIcono = new QTableWidgetItem;
    // The icon kind is kept under Qt::UserRole so code reading Lista() can recover it; any value
    // other than IconoInformacion shows the warning icon.
    celdaIcono->setData(Qt::UserRole, icono);
    celdaIcono->setIcon(style()->standardIcon(icono == IconoInformacion ? QStyle::SP_MessageBoxInformation
                                                                        : QStyle::SP_MessageBoxWarning));
    auto *celdaTexto = new QTableWidgetItem(texto);
    switch (EstiloDe(texto)) {
    case EstiloCritico: {
        QFont negrita = m_lista->font();
        negrita.setBold(true);
        // Both cells are painted so the red band also covers the icon.
        for (auto *c : {celdaIcono, celdaTexto}) {
            c->setBackground(Qt::red);
            c->setForeground(Qt::white);
        }
        celdaTexto->setFont(negrita);
        break;
    }
    case EstiloPrecaucion:
        celdaIcono->setBackground(kFondoPrecaucion);
        celdaTexto->setBackground(kFondoPrecaucion);
        break;
    case EstiloNormal:
        break;
    }
    m_lista->setItem(fila, 0, celdaIcono);
    m_lista->setItem(fila, 1, celdaTexto);
    // Row height follows the wrapped text at the current column width.
    m_lista->resizeRowToContents(fila);
}

void TfrmErrores::LlenarLista(const QStringList &mensajes)
{
    // Sizing first means each added row wraps against the final text-column width.
    ajustarColumna();
    for (const QString &m : mensajes)
        AgregarMensaje(m, IconoAviso);
    // Starts with the first message's text cell selected; an empty list is left with no current
    // cell.
    if (m_lista->rowCount() > 0)
        m_lista->setCurrentCell(0, 1);
}

void TfrmErrores::OcultarCancelar()
{
    m_botonCancelar->hide();
    // With Cancelar hidden, Continuar becomes the default, so Enter accepts.
    m_botonContinuar->setDefault(true);
}

void TfrmErrores::OcultarIconos()
{
    m_lista->setColumnHidden(0, true);
}

void TfrmErrores::ajustarColumna()
{
    // Text column width is the table width less 46 pixels, never under 50: a 300-pixel table gives
    // 254 and an 80-pixel one gives 50. Then all rows re-wrap to that width.
    m_lista->setColumnWidth(1, qMax(50, m_lista->width() - 46));
    m_lista->resizeRowsToContents();
}

void TfrmErrores::resizeEvent(QResizeEvent *evento)
{
    // Runs on every resize so the text column and row heights follow the window.
    QDialog::resizeEvent(evento);
    ajustarColumna();
}

} // namespace nbx

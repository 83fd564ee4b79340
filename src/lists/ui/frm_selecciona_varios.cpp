/*
 * A dialog for choosing one row of a query from a drop-down list that shows every column in a
 * table pop-up, with an optional code range and date range. Configurar must run before exec(). It
 * executes the SQL, rebuilds the model, and stores each row's key in the first cell under
 * Qt::UserRole. accept() checks that a row was chosen and fills the public result fields that the
 * caller reads afterwards. Each range's edits are enabled only while its check box is ticked.
 */
#include "lists/ui/frm_selecciona_varios.h"

#include "app/consulta_filas.h"
#include "app/errores.h"
#include "app/prompts.h"
#include "app/sesion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace nbx {

namespace {
QDateEdit *cajaFecha(QWidget *padre)
{
    // New date boxes start on today's date.
    auto *f = new QDateEdit(Ahora().date(), padre);
    f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    f->setCalendarPopup(true);
    return f;
}
} // namespace

TfrmSeleccionaVarios::TfrmSeleccionaVarios(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmSeleccionaVarios"));
    auto *capa = new QVBoxLayout(this);

    capa->addWidget(new QLabel(QStringLiteral("Seleccione uno"), this));
    m_modelo = new QStandardItemModel(this);
    m_datos = new QComboBox(this);
    m_datos->setObjectName(QStringLiteral("cbDatos"));
    // The table pop-up shows every field column side by side, while the closed box shows only the
    // model column set in Configurar.
    auto *vista = new QTableView(m_datos);
    vista->verticalHeader()->hide();
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->setShowGrid(false);
    m_datos->setModel(m_modelo);
    m_datos->setView(vista);
    m_datos->setMinimumWidth(300);
    capa->addWidget(m_datos);

    m_panelCodigo = new QGroupBox(this);
    m_panelCodigo->setObjectName(QStringLiteral("panelCodigo"));
    auto *capaCodigo = new QFormLayout(m_panelCodigo);
    m_casillaCodigos = new QCheckBox(QStringLiteral("Seleccione el rango de códigos"), m_panelCodigo);
    m_codigoInicial = new QLineEdit(m_panelCodigo);
    m_codigoFinal = new QLineEdit(m_panelCodigo);
    capaCodigo->addRow(m_casillaCodigos);
    capaCodigo->addRow(QStringLiteral("Código Inicial"), m_codigoInicial);
    capaCodigo->addRow(QStringLiteral("Código Final"), m_codigoFinal);
    capa->addWidget(m_panelCodigo);

    m_panelFecha = new QGroupBox(this);
    m_panelFecha->setObjectName(QStringLiteral("panelFecha"));
    auto *capaFecha = new QFormLayout(m_panelFecha);
    m_casillaFechas = new QCheckBox(QStringLiteral("Seleccione el rango de fecha"), m_panelFecha);
    m_fechaInicial = cajaFecha(m_panelFecha);
    m_fechaFinal = cajaFecha(m_panelFecha);
    capaFecha->addRow(m_casillaFechas);
    capaFecha->addRow(QStringLiteral("Fecha Inicial"), m_fechaInicial);
    capaFecha->addRow(QStringLiteral("Fecha Final"), m_fechaFinal);
    capa->addWidget(m_panelFecha);

    // Range edits start disabled, and the toggled connections below enable or disable them along
    // with their check box.
    for (QWidget *w : std::initializer_list<QWidget *>{m_codigoInicial, m_codigoFinal})
        w->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{m_fechaInicial, m_fechaFinal})
        w->setEnabled(false);
    connect(m_casillaCodigos, &QCheckBox::toggled, m_codigoInicial, &QWidget::setEnabled);
    connect(m_casillaCodigos, &QCheckBox::toggled, m_codigoFinal, &QWidget::setEnabled);
    connect(m_casillaFechas, &QCheckBox::toggled, m_fechaInicial, &QWidget::setEnabled);
    connect(m_casillaFechas, &QCheckBox::toggled, m_fechaFinal, &QWidget::setEnabled);

    capa->addStretch();
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    m_botonAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    m_botonCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_botonAceptar->setAutoDefault(false);
    m_botonCancelar->setAutoDefault(false);
    botones->addWidget(m_botonAceptar);
    botones->addWidget(m_botonCancelar);
    capa->addLayout(botones);
    connect(m_botonAceptar, &QPushButton::clicked, this, &TfrmSeleccionaVarios::accept);
    connect(m_botonCancelar, &QPushButton::clicked, this, &TfrmSeleccionaVarios::reject);

    // Enter in any of these widgets moves focus to the next one instead of accepting.
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_datos, m_casillaCodigos, m_codigoInicial, m_codigoFinal,
                                          m_casillaFechas, m_fechaInicial, m_fechaFinal})
        w->installEventFilter(this);
}

bool TfrmSeleccionaVarios::Configurar(const QString &titulo, const QString &sql, bool permitirNada,
                                      bool mostrarFechas, bool mostrarCodigos, const QList<int> &anchos,
                                      const QString &campoClave, const QString &campos)
{
    setWindowTitle(titulo);
    m_permitirNada = permitirNada;
    m_panelCodigo->setVisible(mostrarCodigos);
    m_panelFecha->setVisible(mostrarFechas);

    // "codigo; nombre" becomes ["codigo", "nombre"]. The key field is then requested after these
    // names, so it lands at index 2.
    QStringList nombres = campos.split(u';', Qt::SkipEmptyParts);
    for (QString &n : nombres)
        n = n.trimmed();
    // The key column follows the shown fields, so its index equals their count.
    m_columnaClave = int(nombres.size());
    QList<QStringList> filas;
    QString error;
    const bool ok =
        LeerFilas(ConexionDocumentos(), sql, {}, nombres + QStringList{campoClave}, filas, &error);
    // clear() also drops the headers and column count, so both are set again.
    m_modelo->clear();
    m_modelo->setColumnCount(int(nombres.size()));
    m_modelo->setHorizontalHeaderLabels(nombres);
    for (const QStringList &fila : filas) {
        QList<QStandardItem *> celdas;
        // Each row from LeerFilas must hold one value per requested name, with the key last.
        for (int i = 0; i < nombres.size(); ++i)
            celdas.append(new QStandardItem(fila.at(i)));
        celdas.first()->setData(fila.at(m_columnaClave), Qt::UserRole);
        m_modelo->appendRow(celdas);
    }
    auto *vista = static_cast<QTableView *>(m_datos->view());
    int anchoTotal = 0;
    for (int i = 0; i < nombres.size(); ++i) {
        // Missing widths default to 100. With anchos {80} and two fields, the total is 180 and the
        // pop-up is at least 204 wide.
        const int ancho = anchos.value(i, 100);
        vista->setColumnWidth(i, ancho);
        anchoTotal += ancho;
    }
    vista->setMinimumWidth(anchoTotal + 24);
    // The box shows the second field when there are two or more, and the only field otherwise.
    m_datos->setModelColumn(nombres.size() > 1 ? 1 : 0);
    // No row is preselected, so accept() demands a choice unless permitirNada was set.
    m_datos->setCurrentIndex(-1);
    adjustSize();
    if (!ok)
        MostrarError(error, QStringLiteral("SeleccionaVarios"), QStringLiteral("Configurar"), true);
    return ok;
}

void TfrmSeleccionaVarios::accept()
{
    const int fila = m_datos->currentIndex();
    // Without permitirNada, the dialog stays open after the warning.
    if (fila < 0 && !m_permitirNada) {
        prompts().mensaje(windowTitle(), QStringLiteral("Debe seleccionar un elemento de la lista"),
                          Icono::Aviso);
        m_datos->setFocus();
        return;
    }
    // All results are cleared on each accept, so values from an earlier run never carry over.
    ClaveElegida.clear();
    CodigoInicial.clear();
    CodigoFinal.clear();
    FechaInicial.clear();
    FechaFinal.clear();
    if (fila >= 0) {
        ClaveElegida = m_modelo->item(fila, 0)->data(Qt::UserRole).toString();
        NadaElegido = false;
    } else {
        NadaElegido = true;
    }
    // A range is returned only when its panel is visible and its box is checked. Otherwise both
    // ends stay empty.
    if (!m_panelCodigo->isHidden() && m_casillaCodigos->isChecked()) {
        CodigoInicial = m_codigoInicial->text();
        CodigoFinal = m_codigoFinal->text();
    }
    if (!m_panelFecha->isHidden() && m_casillaFechas->isChecked()) {
        // Dates are returned as text, for example 5 March 2024 becomes "2024-03-05".
        FechaInicial = m_fechaInicial->date().toString(QStringLiteral("yyyy-MM-dd"));
        FechaFinal = m_fechaFinal->date().toString(QStringLiteral("yyyy-MM-dd"));
    }
    QDialog::accept();
}

bool TfrmSeleccionaVarios::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
            tecla->modifiers() == Qt::NoModifier) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace nbx

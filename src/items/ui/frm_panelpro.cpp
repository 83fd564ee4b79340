/*
 * Lays out the apportionment dialog around a ProrrateoOtros. It shows the base total labelled FOB
 * or CIF, an amount field, the add or subtract choice, a read-only grid on the apportionment
 * model, and the Calcular, Trasladar Datos and Cancelar buttons. Iniciar must load the lines
 * before use. Calcular computes with the entered amount and mode, and Trasladar Datos, enabled
 * only while a calculation stands, writes the results and accepts. Editing the amount or switching
 * the mode invalidates the calculation and disables the transfer again.
 */
#include "items/ui/frm_panelpro.h"

#include "app/interlocutor.h"
#include "app/rutinas.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace nbx {

namespace {
const QString kModulo = QStringLiteral("Prorrateo de Otros Gastos");
}

Tfrmpanelpro::Tfrmpanelpro(const QSqlDatabase &db, const QString &tabla, double base, int tipoBase,
                           QWidget *parent)
    : QDialog(parent), m_prorrateo(db, tabla, base, tipoBase)
{
    setObjectName(QStringLiteral("Tfrmpanelpro"));
    setWindowTitle(QStringLiteral("Prorrateo de Otros Gastos"));
    // esCif picks the suffix for the base label and for both radio buttons.
    const QString tipo = m_prorrateo.esCif() ? QStringLiteral("CIF") : QStringLiteral("FOB");

    m_etiquetaBase = new QLabel(QStringLiteral("Valor Total ") + tipo, this);
    // The base is shown as passed, with thousands separators and two decimals, and is not edited
    // here.
    m_base = new QLabel(FormatoMiles(base, 2), this);
    m_base->setObjectName(QStringLiteral("Base"));
    m_valor = new QLineEdit(this);
    m_valor->setObjectName(QStringLiteral("ValorProrratear"));
    // With the C locale the field accepts a dot as decimal separator whatever the system locale,
    // and standard notation rejects exponents.
    auto *validador = new QDoubleValidator(this);
    validador->setNotation(QDoubleValidator::StandardNotation);
    validador->setLocale(QLocale::c());
    m_valor->setValidator(validador);
    m_sumar = new QRadioButton(QStringLiteral("Sumar al ") + tipo, this);
    m_sumar->setObjectName(QStringLiteral("Sumar"));
    m_restar = new QRadioButton(QStringLiteral("Restar al ") + tipo, this);
    m_restar->setObjectName(QStringLiteral("Restar"));
    m_sumar->setChecked(true);

    auto *datos = new QGridLayout;
    datos->addWidget(m_etiquetaBase, 0, 0);
    datos->addWidget(m_base, 0, 1);
    datos->addWidget(new QLabel(QStringLiteral("Valor a prorratear:"), this), 1, 0);
    datos->addWidget(m_valor, 1, 1);
    datos->addWidget(m_sumar, 0, 2);
    datos->addWidget(m_restar, 1, 2);
    datos->setColumnStretch(3, 1);

    m_grilla = new QTableView(this);
    m_grilla->setObjectName(QStringLiteral("Grilla"));
    m_grilla->setModel(&m_prorrateo.modelo());
    m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilla->verticalHeader()->hide();
    m_grilla->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every column fits its content except the description, which takes the remaining width.
    m_grilla->horizontalHeader()->setSectionResizeMode(ModeloProrrateo::ColDescripcion, QHeaderView::Stretch);

    m_botonCalcular = new QPushButton(QStringLiteral("Calcular"), this);
    m_botonCalcular->setObjectName(QStringLiteral("BotonCalcular"));
    m_botonTrasladar = new QPushButton(QStringLiteral("Trasladar Datos"), this);
    m_botonTrasladar->setObjectName(QStringLiteral("BotonTrasladar"));
    m_botonCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_botonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    // Until a calculation there is nothing to hand over (the results would read 0).
    m_botonTrasladar->setEnabled(false);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(m_botonCalcular);
    botones->addWidget(m_botonTrasladar);
    botones->addWidget(m_botonCancelar);

    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(datos);
    raiz->addWidget(m_grilla, 1);
    raiz->addLayout(botones);
    resize(900, 450);

    connect(m_botonCalcular, &QPushButton::clicked, this, &Tfrmpanelpro::BotonCalcularClick);
    connect(m_botonTrasladar, &QPushButton::clicked, this, &Tfrmpanelpro::BotonTrasladarClick);
    connect(m_botonCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Any change to the inputs discards the previous results, so Trasladar cannot hand over
    // figures computed for another amount or mode.
    const auto cambio = [this] {
        m_prorrateo.invalidar();
        m_botonTrasladar->setEnabled(false);
    };
    // textEdited fires only for user edits, not for setText, so text set by code does not
    // invalidate the calculation.
    connect(m_valor, &QLineEdit::textEdited, this, cambio);
    // Watching m_sumar alone is enough: the two radio buttons share a parent and are exclusive, so
    // choosing Restar also toggles Sumar off.
    connect(m_sumar, &QRadioButton::toggled, this, cambio);
}

bool Tfrmpanelpro::Iniciar()
{
    const Resultado r = m_prorrateo.abrir();
    if (!r)
        Interlocutor().mostrar(r, kModulo);
    // The error has already been shown, so the caller only needs the result.
    return r.ok();
}

void Tfrmpanelpro::BotonCalcularClick()
{
    // The typed text is converted by RealCero.
    const Resultado r = m_prorrateo.calcular(
        RealCero(m_valor->text()), m_sumar->isChecked() ? ModoProrrateo::Sumar : ModoProrrateo::Restar);
    if (!r)
        Interlocutor().mostrar(r, kModulo);
    // The transfer button follows calculado(), not the Resultado, so it reflects what the model
    // holds after the attempt.
    m_botonTrasladar->setEnabled(m_prorrateo.calculado());
}

void Tfrmpanelpro::BotonTrasladarClick()
{
    // A failed transfer keeps the dialog open with its calculated results, so the transfer can be
    // retried or cancelled.
    const Resultado r = m_prorrateo.trasladar();
    if (!r) {
        Interlocutor().mostrar(r, kModulo);
        return;
    }
    accept();
}

} // namespace nbx

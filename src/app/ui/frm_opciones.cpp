/*
 * Builds a modal option chooser. Preparar turns the comma-separated option text into radio buttons
 * in a button group whose ids are the 0-based indexes; accept refuses to close while none is
 * checked and stores the choice 1-based. done runs on every close: it resets the result to 0
 * unless accepted, writes it into the session's Seleccion and sets the HTML report flag.
 * MostrarOpciones runs these steps for a single use.
 */
#include "app/ui/frm_opciones.h"

#include "app/prompts.h"
#include "app/rutinas.h"
#include "app/sesion.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace nbx {

namespace {
// Only this exact prompt text makes the HTML report checkbox appear.
const QString kIndicacionAgrupamiento = QStringLiteral("Seleccionar el tipo de agrupamiento para el detalle");

// "1,3" or "1;3" or "1 3": whole numbers, so option 1 is not disabled by "10".
QList<int> indicesDeshabilitados(const QString &texto)
{
    QList<int> r;
    // Any run of non-digits separates numbers: "1, 3" gives [1, 3], and text with no digits gives
    // an empty list. Static, so the pattern is built once.
    static const QRegularExpression separador(QStringLiteral("[^0-9]+"));
    const QStringList partes = texto.split(separador, Qt::SkipEmptyParts);
    for (const QString &p : partes)
        r.append(p.toInt());
    return r;
}
} // namespace

TfrmOpciones::TfrmOpciones(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Seleccionar opción"));
    setObjectName(QStringLiteral("TfrmOpciones"));

    auto *capa = new QVBoxLayout(this);
    m_indicacion = new QLabel(this);
    m_indicacion->setWordWrap(false);
    capa->addWidget(m_indicacion);

    m_capaOpciones = new QVBoxLayout;
    m_capaOpciones->setContentsMargins(12, 4, 0, 4);
    m_capaOpciones->setSpacing(4);
    capa->addLayout(m_capaOpciones);
    m_grupo = new QButtonGroup(this);

    m_informacion = new QLabel(this);
    m_informacion->setWordWrap(true);
    m_informacion->hide();
    capa->addWidget(m_informacion);

    m_casillaHtml = new QCheckBox(QStringLiteral("Generar reporte en html"), this);
    m_casillaHtml->hide();
    capa->addWidget(m_casillaHtml);

    capa->addStretch();
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    m_botonAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    m_botonAceptar->setDefault(true);
    m_botonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botones->addWidget(m_botonAceptar);
    botones->addWidget(m_botonCancelar);
    capa->addLayout(botones);

    connect(m_botonAceptar, &QPushButton::clicked, this, &TfrmOpciones::accept);
    connect(m_botonCancelar, &QPushButton::clicked, this, &TfrmOpciones::reject);
}

void TfrmOpciones::Preparar(const QString &opciones, const QString &indicacion, int preseleccion,
                            const QString &informacion, const QString &deshabilitadas)
{
    m_indicacion->setText(indicacion);
    const QStringList lista = DividirCSV(opciones);
    const QList<int> apagadas = indicesDeshabilitados(deshabilitadas);
    for (int i = 0; i < lista.size(); ++i) {
        QString texto = lista.at(i);
        // Underscores become blanks: "Por_partida" is shown as "Por partida".
        texto.replace(u'_', u' ');
        auto *opcion = new QRadioButton(texto, this);
        // Object names Opcion0, Opcion1, … follow the same indexes as Opcion(indice).
        opcion->setObjectName(QStringLiteral("Opcion%1").arg(i));
        // A preseleccion outside the list leaves every button unchecked, so accept then demands a
        // choice.
        if (i == preseleccion) {
            opcion->setChecked(true);
            QFont f = opcion->font();
            f.setBold(true);
            opcion->setFont(f);
        }
        opcion->setEnabled(!apagadas.contains(i));
        // The button id is its 0-based index, which checkedId returns in accept.
        m_grupo->addButton(opcion, i);
        m_capaOpciones->addWidget(opcion);
        m_opciones.append(opcion);
    }
    if (!informacion.isEmpty()) {
        m_informacion->setText(informacion);
        m_informacion->show();
    }
    m_casillaHtml->setVisible(indicacion == kIndicacionAgrupamiento);
    // Fits the window to the new buttons and the optional information label.
    adjustSize();
}

void TfrmOpciones::accept()
{
    // checkedId is -1 while no button is checked; the dialog then stays open.
    const int elegida = m_grupo->checkedId();
    if (elegida < 0) {
        prompts().mensaje(windowTitle(), QStringLiteral("Debe seleccionar una opción"), Icono::Informacion);
        return;
    }
    // The second option (id 1) gives 2; 0 stays reserved for cancelling.
    m_resultado = elegida + 1;
    QDialog::accept();
}

void TfrmOpciones::done(int r)
{
    // Any close that is not an accept, Esc included, resets the result to 0 even with a button
    // checked.
    if (r != QDialog::Accepted)
        m_resultado = 0;
    // Copies the session's current selection and changes only Aceptado, so its other fields are
    // kept.
    Seleccion e = sesion().Elegido;
    e.Aceptado = m_resultado;
    PublicarEleccion(e);
    // isHidden tests the checkbox's own hidden flag, so the result does not depend on whether the
    // window is still on screen; a hidden box always gives false.
    Sistema().ReporteHtml = !m_casillaHtml->isHidden() && m_casillaHtml->isChecked();
    QDialog::done(r);
}

int MostrarOpciones(const QString &opciones, const QString &indicacion, int preseleccion,
                    const QString &informacion, const QString &deshabilitadas, QWidget *parent)
{
    // exec returns only after done has run, so Resultado already holds the final value.
    TfrmOpciones ventana(parent);
    ventana.Preparar(opciones, indicacion, preseleccion, informacion, deshabilitadas);
    ventana.exec();
    return ventana.Resultado();
}

} // namespace nbx

/*
 * Edits a free-text comment and returns it through the session globals. The constructor publishes
 * an empty choice, so readers see Aceptado 0 until the user accepts. accept() then encodes the
 * text and publishes it as the chosen id before closing.
 */
#include "app/ui/frm_comentario.h"

#include "app/sesion.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nbx {

TfrmComentario::TfrmComentario(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Comentarios"));
    setObjectName(QStringLiteral("TfrmComentario"));
    resize(460, 300);

    auto *capa = new QVBoxLayout(this);
    m_texto = new QPlainTextEdit(this);
    m_texto->setObjectName(QStringLiteral("Texto"));
    capa->addWidget(m_texto);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    m_botonAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    m_botonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    // Enter writes a new line in the editor; the buttons take it only when focused.
    m_botonAceptar->setAutoDefault(false);
    m_botonCancelar->setAutoDefault(false);
    botones->addWidget(m_botonAceptar);
    botones->addWidget(m_botonCancelar);
    capa->addLayout(botones);

    connect(m_botonAceptar, &QPushButton::clicked, this, &TfrmComentario::accept);
    connect(m_botonCancelar, &QPushButton::clicked, this, &TfrmComentario::reject);

    // Publishes the unaccepted default, clearing whatever an earlier dialog left in Elegido.
    PublicarEleccion(m_eleccion);
}

void TfrmComentario::MostrarTexto(const QString &texto)
{
    QString t = texto;
    // Undoes the blank encoding that accept() applies.
    t.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    m_texto->setPlainText(t);
}

void TfrmComentario::accept()
{
    // Example: the lines "a b" and "c" become "a&nbsp;b\r\nc". The text goes in Id and Texto stays
    // empty.
    QString texto = m_texto->toPlainText().split(u'\n').join(QLatin1String("\r\n"));
    texto.replace(u' ', QLatin1String("&nbsp;"));
    m_eleccion = {1, texto, {}};
    PublicarEleccion(m_eleccion);
    QDialog::accept();
}

} // namespace nbx

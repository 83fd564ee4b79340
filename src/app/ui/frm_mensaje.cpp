/*
 * Shows a list of messages in a scrolling, non-wrapping text box with up to two buttons. Creating
 * it publishes an empty Seleccion, so an earlier choice in the session is cleared; only accept
 * publishes Aceptado = 1. Closing by Esc or by the always-visible close button rejects and leaves
 * the empty selection in place.
 */
#include "app/ui/frm_mensaje.h"

#include "app/sesion.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nbx {

TfrmMensaje::TfrmMensaje(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Mensaje"));
    setObjectName(QStringLiteral("TfrmMensaje"));
    setMinimumHeight(250);
    resize(560, 340);

    auto *capa = new QVBoxLayout(this);
    m_texto = new QPlainTextEdit(this);
    m_texto->setObjectName(QStringLiteral("Texto"));
    // No wrapping and scrollbars always on keep long lines whole and columns aligned.
    m_texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_texto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    capa->addWidget(m_texto);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    m_botonAceptar = new QPushButton(this);
    m_botonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    m_botonAceptar->setAutoDefault(false);
    // Hidden until MostrarBotonAceptar gives it a caption.
    m_botonAceptar->hide();
    // Captioned "&Aceptar" but wired to reject: it only closes.
    m_botonCancelar = new QPushButton(QStringLiteral("&Aceptar"), this);
    m_botonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    m_botonCancelar->setDefault(true);
    botones->addWidget(m_botonAceptar);
    botones->addWidget(m_botonCancelar);
    capa->addLayout(botones);

    connect(m_botonAceptar, &QPushButton::clicked, this, &TfrmMensaje::accept);
    connect(m_botonCancelar, &QPushButton::clicked, this, &TfrmMensaje::reject);

    PublicarEleccion(Seleccion{});
}

void TfrmMensaje::AgregarLineas(const QStringList &lineas)
{
    for (const QString &l : lineas)
        m_texto->appendPlainText(l);
    // After appending, the view goes back to the first line.
    m_texto->moveCursor(QTextCursor::Start);
}

void TfrmMensaje::MostrarBotonAceptar(const QString &titulo, const QString &tituloCerrar)
{
    m_botonAceptar->setText(titulo);
    m_botonAceptar->show();
    if (!tituloCerrar.isEmpty())
        m_botonCancelar->setText(tituloCerrar);
}

void TfrmMensaje::accept()
{
    // Published before closing, so a caller reading the session after exec sees 1.
    PublicarEleccion(Seleccion{1, {}, {}});
    QDialog::accept();
}

} // namespace nbx

/*
 * Builds the About box as one dialog with two modes chosen at construction. The normal mode shows
 * the office address and the digital-file mode shows a legal notice; the same flag picks the
 * window title. The logo, application title and short version sit beside the texts, above a single
 * default Aceptar button. The layout is fixed to its contents, so the hidden label takes no room.
 */
#include "app/ui/frm_acerca.h"

#include "app/rutinas.h"
#include "app/sesion.h"
#include "app/ui/imagenes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nbx {

TfrmAcerca::TfrmAcerca(bool informacionExpediente, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAcerca"));
    setWindowTitle(informacionExpediente ? QStringLiteral("Información Expediente Digital")
                                         : QStringLiteral("Acerca de..."));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *logo = new QLabel(this);
    logo->setPixmap(LogoAplicacion(80));

    // The application title is trimmed, then enlarged by eight points and made bold.
    auto *titulo = new QLabel(QString::fromLatin1(kTituloAplicacion).trimmed(), this);
    titulo->setObjectName(QStringLiteral("Titulo"));
    QFont f = titulo->font();
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    titulo->setFont(f);

    auto *version = new QLabel(VersionCorta().trimmed(), this);
    version->setObjectName(QStringLiteral("Version"));

    // Installation texts of the office.
    m_direccion = new QLabel(QStringLiteral("Agencia Aduanera Norbelux\n"
                                            "Avenida Reforma 12-45, zona 9, oficina 301\n"
                                            "Ciudad de Guatemala\n"
                                            "Teléfono: (502) 2331-4870\n"
                                            "soporte@norbelux.com.gt"),
                             this);
    m_direccion->setObjectName(QStringLiteral("Direccion"));
    // Selectable so the contact text can be copied.
    m_direccion->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_aviso = new QLabel(QStringLiteral("Favor tomar en cuenta los siguientes artículos del CAUCA:\n\n"
                                        "Articulo 21, literales b, c y d así como el artículo 36. \n\n"
                                        "Así mismo el artículo 170 del RECAUCA"),
                         this);
    m_aviso->setObjectName(QStringLiteral("Aviso"));
    m_aviso->setWordWrap(true);
    // With word wrap on, the minimum width keeps the notice from collapsing into a narrow column.
    m_aviso->setMinimumWidth(320);
    // Exactly one of the two texts is visible; the rest of the layout is shared by both modes.
    m_direccion->setVisible(!informacionExpediente);
    m_aviso->setVisible(informacionExpediente);

    auto *aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("BotonAceptar"));
    // Default button, so Enter closes the box.
    aceptar->setDefault(true);
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);

    auto *textos = new QVBoxLayout;
    textos->addWidget(titulo);
    textos->addWidget(version);
    textos->addSpacing(10);
    textos->addWidget(m_direccion);
    textos->addWidget(m_aviso);
    textos->addStretch();

    auto *fila = new QHBoxLayout;
    fila->setSpacing(18);
    fila->addWidget(logo, 0, Qt::AlignTop);
    fila->addLayout(textos);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar);

    auto *todo = new QVBoxLayout(this);
    todo->setContentsMargins(20, 20, 20, 14);
    todo->addLayout(fila);
    todo->addSpacing(8);
    todo->addLayout(botones);
    // layout() is the vertical layout installed on the dialog above. SetFixedSize gives the dialog
    // the size of its visible contents and stops the user resizing it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace nbx

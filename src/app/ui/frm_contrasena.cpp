/*
 * Lets the logged-in user change their own password, and draws the user picture the dialog shows.
 * The constructor looks up the session user's id in the store, reports any failure of that lookup,
 * and picks the picture from the stored gender. Both the toolbar action and the Guardar button run
 * BotonGuardarClick. That handler checks the three fields locally, then asks the store to change
 * the password, and closes the dialog only on success.
 */
#include "app/ui/frm_contrasena.h"

#include "app/interlocutor.h"

#include "app/prompts.h"
#include "app/sesion.h"
#include "app/ui/ventanas.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace nbx {

QPixmap ImagenUsuario(const QString &genero, int lado)
{
    // Only "M" gives the first picture; any other value, the empty string included, gives the
    // picture with long hair.
    const bool hombre = genero == QLatin1String("M");
    QPixmap p(lado, lado);
    // Transparent fill, so the corners outside the figure show what lies behind.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 96-unit grid scaled to the side. With lado 48, u is 0.5 and the head ellipse is
    // 18 by 19 pixels at (15, 9).
    const qreal u = lado / 96.0;
    g.setPen(Qt::NoPen);
    g.setBrush(hombre ? QColor(0x2f, 0x6d, 0xb5) : QColor(0xb5, 0x3f, 0x7a));
    // Shoulders, then the head; long hair behind the head for the other picture.
    QPainterPath cuerpo;
    cuerpo.addRoundedRect(QRectF(14 * u, 58 * u, 68 * u, 40 * u), 30 * u, 30 * u);
    g.drawPath(cuerpo);
    if (!hombre)
        g.drawRoundedRect(QRectF(24 * u, 14 * u, 48 * u, 52 * u), 22 * u, 22 * u);
    g.setBrush(QColor(0xf2, 0xc9, 0xa0));
    g.drawEllipse(QRectF(30 * u, 18 * u, 36 * u, 38 * u));
    g.setBrush(hombre ? QColor(0x4a, 0x32, 0x1e) : QColor(0x8a, 0x4b, 0x24));
    QPainterPath pelo;
    pelo.moveTo(30 * u, 34 * u);
    pelo.cubicTo(30 * u, 12 * u, 66 * u, 12 * u, 66 * u, 34 * u);
    // The hair is a cap: one curve over the top of the head and one back under it to the start
    // point.
    pelo.cubicTo(58 * u, 26 * u, 40 * u, 24 * u, 30 * u, 34 * u);
    g.drawPath(pelo);
    return p;
}

TfrmContrasena::TfrmContrasena(const QString &tabla, const QString & /*clave*/, const QString &titulo,
                               QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmContrasena"));
    setWindowTitle(u' ' + titulo);
    EstablecerPalabraAyuda(this, u'#' + tabla);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_usuario = Sistema().UsuarioSesion;
    // The id comes from the session user's name. A zero id gives an empty gender below, and so the
    // long-hair picture.
    m_id = m_almacen.idDe(m_usuario);
    // Any failure left by the lookup is handed to Interlocutor under the "Usuarios" heading.
    Interlocutor().mostrar(m_almacen.tomarFallo(), QStringLiteral("Usuarios"));

    auto *barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    barra->setIconSize(QSize(24, 24));
    QAction *actualizar = barra->addAction(style()->standardIcon(QStyle::SP_DialogApplyButton),
                                           QStringLiteral("Actualizar Contraseña"));
    actualizar->setObjectName(QStringLiteral("BotonActualizarContrasena"));
    // The toolbar action and the Guardar button share BotonGuardarClick, so both paths run the
    // same checks.
    connect(actualizar, &QAction::triggered, this, &TfrmContrasena::BotonGuardarClick);
    QAction *cerrar =
        barra->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Cerrar"));
    cerrar->setObjectName(QStringLiteral("BotonCerrar"));
    connect(cerrar, &QAction::triggered, this, &QDialog::reject);

    auto *encabezado = new QLabel(QStringLiteral("Actualizar contraseña, Usuario:"), this);
    encabezado->setObjectName(QStringLiteral("lblEncabezado"));
    auto *nombre = new QLabel(m_usuario, this);
    nombre->setObjectName(QStringLiteral("lblUsuario"));
    // Plain text, so a user name is never read as markup.
    nombre->setTextFormat(Qt::PlainText);
    QFont negrita = nombre->font();
    negrita.setBold(true);
    // The header and the name share one bold font 1.2 times the normal size.
    negrita.setPointSizeF(negrita.pointSizeF() * 1.2);
    encabezado->setFont(negrita);
    nombre->setFont(negrita);

    auto *imagen = new QLabel(this);
    imagen->setObjectName(QStringLiteral("imgUsuario"));
    imagen->setPixmap(ImagenUsuario(m_id ? m_almacen.generoDe(m_id) : QString()));
    imagen->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto clave = [this](const char *nombreCampo) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombreCampo));
        e->setEchoMode(QLineEdit::Password);
        // Each password field masks its input and holds at most 100 characters.
        e->setMaxLength(100);
        return e;
    };
    m_anterior = clave("clave3");
    m_clave1 = clave("csClave1");
    m_clave2 = clave("csClave2");
    auto *guardar =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("&Guardar"), this);
    guardar->setObjectName(QStringLiteral("BotonGuardar"));
    // Not auto-default, so Enter in a password field does not press it.
    guardar->setAutoDefault(false);
    connect(guardar, &QPushButton::clicked, this, &TfrmContrasena::BotonGuardarClick);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Contraseña\nanterior:"), m_anterior);
    form->addRow(QStringLiteral("Contraseña \nnueva: "), m_clave1);
    form->addRow(QStringLiteral("Confirmar:"), m_clave2);
    auto *filaBoton = new QHBoxLayout;
    filaBoton->addStretch();
    filaBoton->addWidget(guardar);
    form->addRow(filaBoton);

    auto *titulo1 = new QHBoxLayout;
    titulo1->addWidget(encabezado);
    titulo1->addWidget(nombre);
    titulo1->addStretch();
    auto *cuerpo = new QHBoxLayout;
    cuerpo->addWidget(imagen);
    cuerpo->addSpacing(12);
    cuerpo->addLayout(form, 1);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(barra);
    raiz->addLayout(titulo1);
    raiz->addSpacing(8);
    raiz->addLayout(cuerpo);
    raiz->addStretch();
    resize(460, 280);
}

void TfrmContrasena::BotonGuardarClick()
{
    // Local checks on the old password, the new one and its confirmation. Every message is shown,
    // and any message at all stops the change before the store is asked.
    const QStringList mensajes = ComprobarCambioClave(m_anterior->text(), m_clave1->text(), m_clave2->text());
    for (const QString &m : mensajes)
        prompts().informar(windowTitle(), m);
    if (!mensajes.isEmpty())
        return;
    // Only Hecho closes the dialog. A wrong old password or a vanished user leaves it open with a
    // message, and any other result shows the store's failure.
    switch (m_almacen.cambiarClavePropia(m_id, m_anterior->text(), m_clave1->text())) {
    case ResultadoUsuario::Hecho:
        prompts().informar(windowTitle(), QStringLiteral("La contraseña se actualizo con exito"));
        // Accepting after the message lets the caller see the change as done.
        accept();
        return;
    case ResultadoUsuario::ClaveIncorrecta:
        prompts().informar(windowTitle(), QStringLiteral("La contraseña ingresada es incorrecta"));
        return;
    case ResultadoUsuario::NoEncontrado:
        prompts().informar(windowTitle(),
                           QStringLiteral("El usuario ya no existe; la contraseña no se actualizó"));
        return;
    default:
        Interlocutor().mostrar(m_almacen.tomarFallo(), QStringLiteral("Usuarios"));
        return;
    }
}

} // namespace nbx

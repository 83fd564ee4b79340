/*
 * Builds the connection and login window: a white title panel with logo, application title and
 * file version, then groups for server, database, database user and catalog database, and for
 * application user and password. Saved values from AbrirInicioSesion fill the fields when it is
 * created. On Conectar the fields are gathered into a FormularioInicio for IniciarSesion, and the
 * dialog accepts only when that returns Aceptado, so a failed login leaves it open. An event
 * filter turns Enter in the input fields into a move to the next field along the tab order set in
 * the constructor. The catalog server group is built hidden and takes the main server's text on
 * every attempt.
 */
#include "app/ui/frm_inicio.h"

#include "app/inicio_sesion.h"
#include "app/rutinas.h"
#include "app/sesion.h"
#include "app/ui/imagenes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace nbx {

namespace {
// Creates a named line edit limited to largo characters, with a shared minimum width so the form
// columns line up.
QLineEdit *celda(QWidget *padre, const QString &nombre, int largo)
{
    auto *c = new QLineEdit(padre);
    c->setObjectName(nombre);
    c->setMaxLength(largo);
    c->setMinimumWidth(230);
    return c;
}
} // namespace

TfrmInicio::TfrmInicio(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInicio"));
    setWindowTitle(QStringLiteral("Conexión a base de datos"));
    // The icon comes with the application's, set after this window's first paint.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Title panel.
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PanelInfo"));
    panel->setAutoFillBackground(true);
    QPalette blanco = panel->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    // The panel gets its own palette so its text stays dark on white whatever the window style.
    blanco.setColor(QPalette::WindowText, QColor(0x1f, 0x2a, 0x37));
    panel->setPalette(blanco);
    auto *logo = new QLabel(panel);
    logo->setObjectName(QStringLiteral("Logo"));
    logo->setFixedSize(kLadoLogoInicio, kLadoLogoInicio);
    // Placeholder texts, replaced at the end of the constructor once the title and version are
    // known.
    Info1 = new QLabel(QStringLiteral("Aplicación"), panel);
    Info1->setObjectName(QStringLiteral("Info1"));
    QFont f = Info1->font();
    // The title is 6 points above the default size, and bold.
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    Info1->setFont(f);
    Info2 = new QLabel(QStringLiteral("Versión #.#.#.###"), panel);
    Info2->setObjectName(QStringLiteral("Info2"));
    auto *textosPanel = new QVBoxLayout;
    textosPanel->setSpacing(2);
    textosPanel->addStretch();
    textosPanel->addWidget(Info1);
    textosPanel->addWidget(Info2);
    textosPanel->addStretch();
    auto *filaPanel = new QHBoxLayout(panel);
    filaPanel->setContentsMargins(16, 12, 16, 12);
    filaPanel->setSpacing(14);
    filaPanel->addWidget(logo);
    filaPanel->addLayout(textosPanel, 1);

    CeldaServidor = celda(this, QStringLiteral("CeldaServidor"), 25);
    CeldaDatos = celda(this, QStringLiteral("CeldaDatos"), 50);
    ComboUsuDB = new QComboBox(this);
    ComboUsuDB->setObjectName(QStringLiteral("ComboUsuDB"));
    ComboUsuDB->setEditable(true);
    // The editable combo lists two account names; NoInsert keeps typed names out of the list, but
    // currentText still returns what was typed.
    ComboUsuDB->addItems({QLatin1String(kCuentaAdministrador), QLatin1String(kCuentaSecundaria)});
    ComboUsuDB->setInsertPolicy(QComboBox::NoInsert);
    txtCatalogosBaseDatos = celda(this, QStringLiteral("txtCatalogosBaseDatos"), 25);
    CeldaUsuario = celda(this, QStringLiteral("CeldaUsuario"), 25);
    CeldaClave = celda(this, QStringLiteral("CeldaClave"), 25);
    CeldaClave->setEchoMode(QLineEdit::Password);

    m_grupoCatalogos = new QGroupBox(QStringLiteral("Catalogos"), this);
    txtCatalogosServidor = celda(m_grupoCatalogos, QStringLiteral("txtCatalogosServidor"), 25);
    auto *formaCatalogos = new QFormLayout(m_grupoCatalogos);
    formaCatalogos->addRow(QStringLiteral("Servidor"), txtCatalogosServidor);
    // Never shown; BotonAceptarClick copies the main server into it before each login.
    m_grupoCatalogos->setVisible(false);

    auto *conexion = new QGroupBox(QStringLiteral("Conexión"), this);
    auto *formaConexion = new QFormLayout(conexion);
    formaConexion->addRow(QStringLiteral("Servidor"), CeldaServidor);
    formaConexion->addRow(QStringLiteral("Base de datos"), CeldaDatos);
    formaConexion->addRow(QStringLiteral("Usuario de BD:"), ComboUsuDB);
    formaConexion->addRow(QStringLiteral("Base de datos Catalogos:"), txtCatalogosBaseDatos);

    auto *acceso = new QGroupBox(QStringLiteral("Usuario de la aplicación"), this);
    auto *formaAcceso = new QFormLayout(acceso);
    formaAcceso->addRow(QStringLiteral("Usuario"), CeldaUsuario);
    formaAcceso->addRow(QStringLiteral("Password"), CeldaClave);

    BotonAceptar = new QPushButton(QStringLiteral("&Conectar"), this);
    BotonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    BotonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BotonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    connect(BotonAceptar, &QPushButton::clicked, this, &TfrmInicio::BotonAceptarClick);
    connect(BotonCancelar, &QPushButton::clicked, this, &TfrmInicio::BotonCancelarClick);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BotonAceptar);
    botones->addWidget(BotonCancelar);

    auto *cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(16, 12, 16, 14);
    cuerpo->setSpacing(10);
    cuerpo->addWidget(conexion);
    cuerpo->addWidget(m_grupoCatalogos);
    cuerpo->addWidget(acceso);
    cuerpo->addLayout(botones);

    auto *todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->setSpacing(0);
    todo->addWidget(panel);
    auto *linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    todo->addWidget(linea);
    todo->addLayout(cuerpo);
    // A fixed dialog.
    todo->setSizeConstraint(QLayout::SetFixedSize);

    // Top-to-bottom order; focusNextChild in eventFilter follows this chain, so Enter walks the
    // same path as Tab and ends on Conectar.
    setTabOrder(CeldaServidor, CeldaDatos);
    setTabOrder(CeldaDatos, ComboUsuDB);
    setTabOrder(ComboUsuDB, txtCatalogosBaseDatos);
    setTabOrder(txtCatalogosBaseDatos, CeldaUsuario);
    setTabOrder(CeldaUsuario, CeldaClave);
    setTabOrder(CeldaClave, BotonAceptar);
    setTabOrder(BotonAceptar, BotonCancelar);
    // Enter moves to the next field; on a button it presses it.
    for (QWidget *w : {static_cast<QWidget *>(CeldaServidor), static_cast<QWidget *>(CeldaDatos),
                       static_cast<QWidget *>(ComboUsuDB), static_cast<QWidget *>(txtCatalogosBaseDatos),
                       static_cast<QWidget *>(CeldaUsuario), static_cast<QWidget *>(CeldaClave)})
        w->installEventFilter(this);
    // An editable combo gets its key presses in its inner line edit, so the filter must also sit
    // there for Enter to be caught.
    if (ComboUsuDB->lineEdit())
        ComboUsuDB->lineEdit()->installEventFilter(this);
    // Both buttons are auto-default, so Enter presses whichever has focus; in the fields Enter
    // never reaches them because the filter consumes it.
    BotonAceptar->setAutoDefault(true);
    BotonCancelar->setAutoDefault(true);

    // Only connection data and user name are prefilled; the password field starts empty.
    const DatosInicio d = AbrirInicioSesion();
    ComboUsuDB->setEditText(d.usuarioBD);
    txtCatalogosServidor->setText(d.servidorCat);
    txtCatalogosBaseDatos->setText(d.datosCat);
    CeldaServidor->setText(d.servidor);
    CeldaDatos->setText(d.datos);
    CeldaUsuario->setText(d.usuario);
    Info1->setText(QLatin1String(kTituloAplicacion));
    // The version text is read from the running executable's own file.
    Info2->setText(VersionArchivo(QCoreApplication::applicationFilePath()));
    // Last: at start-up another thread draws it while the rest of the window is built.
    logo->setPixmap(LogoAplicacion(kLadoLogoInicio));
}

void TfrmInicio::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Without a parent the window is centred on the available area of its screen, falling back to
    // the primary screen; with a parent the default placement is kept. Focus then goes to the user
    // field when it is empty, otherwise to the password, so a returning user only types the
    // password.
    if (!parentWidget()) {
        if (const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
            QRect r = frameGeometry();
            r.moveCenter(s->availableGeometry().center());
            move(r.topLeft());
        }
    }
    (CeldaUsuario->text().isEmpty() ? CeldaUsuario : CeldaClave)->setFocus();
}

bool TfrmInicio::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        // Only plain Enter, or keypad Enter (which carries KeypadModifier), moves focus; with
        // Shift, Ctrl or Alt the key goes on to normal handling.
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
            !(tecla->modifiers() & ~Qt::KeypadModifier)) {
            focusNextChild();
            // Consuming the key keeps it from reaching the default button.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// On any result other than Aceptado the dialog stays open with its fields as typed, ready for
// another try.
void TfrmInicio::BotonAceptarClick()
{
    // Both connections always go to the same server.
    txtCatalogosServidor->setText(CeldaServidor->text());
    FormularioInicio f;
    f.servidor = CeldaServidor->text();
    f.datos = CeldaDatos->text();
    // currentText returns a typed account name as well as a listed one.
    f.usuarioBD = ComboUsuDB->currentText();
    f.datosCat = txtCatalogosBaseDatos->text();
    f.usuario = CeldaUsuario->text();
    f.clave = CeldaClave->text();
    if (IniciarSesion(f) == ResultadoInicio::Aceptado)
        accept();
}

// Closes with Rejected; nothing is passed to IniciarSesion.
void TfrmInicio::BotonCancelarClick()
{
    reject();
}

} // namespace nbx

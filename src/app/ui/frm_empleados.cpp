/*
 * Manages application users: a grid lists them from AlmacenUsuarios, and a detail form beside it
 * shows the current user and edits it. A mode (Consulta, Nuevo, Modificar or Clave), set by
 * cambiarModo, decides which fields are editable or visible, whether the grid can be used and what
 * Guardar does. After store calls the pending failure is taken with tomarFallo and shown through
 * Interlocutor. Each successful save returns to Consulta and reloads the grid on the affected
 * user.
 */
#include "app/ui/frm_empleados.h"

#include "app/interlocutor.h"

#include "app/preferencias.h"
#include "app/prompts.h"
#include "app/sesion.h"
#include "app/ui/ventanas.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace nbx {

namespace {
// Role under which the first cell of each grid row keeps the user's id; idActual reads it back
// from there.
constexpr int kRolId = Qt::UserRole + 1;

// Line edit with an object name and a maximum length that caps what the user can type.
QLineEdit *campo(QWidget *padre, const char *nombre, int largo)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    e->setMaxLength(largo);
    return e;
}
} // namespace

TfrmEmpleados::TfrmEmpleados(const QString &tabla, const QString & /*clave*/, const QString &titulo,
                             QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmEmpleados"));
    setWindowTitle(u' ' + titulo);
    // The help keyword is "#" plus the table name.
    EstablecerPalabraAyuda(this, u'#' + tabla);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    crearControles();
    // The combos are filled before the first load because mostrarUsuario picks their entries by
    // id; with empty combos it would find nothing.
    llenarLista(m_estado, m_almacen.estados());
    llenarLista(m_perfil, m_almacen.perfiles());
    Interlocutor().mostrar(m_almacen.tomarFallo(), QStringLiteral("Usuarios"));
    // mostrarUsuario fills the form only in Consulta, so the mode is set before cargar.
    cambiarModo(Modo::Consulta);
    cargar();
    if (AbrirVentanasMaximizadas())
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmEmpleados::crearControles()
{
    auto *barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("BarraUsuarios"));
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    barra->setIconSize(QSize(24, 24));
    // Builds one toolbar action; grupo puts a separator before it, and the handler is connected to
    // this dialog.
    auto accion = [this, barra](const char *nombre, const char *texto, QStyle::StandardPixmap icono,
                                bool grupo, void (TfrmEmpleados::*manejador)()) {
        if (grupo)
            barra->addSeparator();
        QAction *a = barra->addAction(style()->standardIcon(icono), QString::fromUtf8(texto));
        a->setObjectName(QLatin1String(nombre));
        connect(a, &QAction::triggered, this, manejador);
        return a;
    };
    accion("BotonNuevo", "Nuevo", QStyle::SP_FileIcon, false, &TfrmEmpleados::BotonNuevoClick);
    accion("BotonModificar", "Modificar", QStyle::SP_FileDialogDetailedView, false,
           &TfrmEmpleados::BotonModificarClick);
    accion("BotonClave", "Actualizar Password", QStyle::SP_DialogApplyButton, true,
           &TfrmEmpleados::BotonClaveClick);
    accion("BotonBorrar", "Borrar", QStyle::SP_TrashIcon, true, &TfrmEmpleados::BotonBorrarClick);
    accion("BotonActualizar", "Actualizar", QStyle::SP_BrowserReload, false,
           &TfrmEmpleados::BotonActualizarClick);
    QAction *cerrar =
        barra->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Cerrar"));
    cerrar->setObjectName(QStringLiteral("BotonCerrar"));
    // Cerrar closes the dialog the same way the window's close button does.
    connect(cerrar, &QAction::triggered, this, &QDialog::close);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    // Four columns that match the header labels; cargar fills them in this order.
    m_modelo = new QStandardItemModel(0, 4, this);
    m_modelo->setHorizontalHeaderLabels({QStringLiteral("Usuario"), QStringLiteral("Nombre"),
                                         QStringLiteral("Descripcion"), QStringLiteral("Estado Actual")});
    m_grid->setModel(m_modelo);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setMinimumWidth(520);
    // The selection model exists only after setModel, so this connection must come after it; both
    // row changes and clicks refresh the form.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { mostrarUsuario(); });
    connect(m_grid, &QTableView::clicked, this, [this] { mostrarUsuario(); });
    m_pie = new QLabel(this);
    m_pie->setObjectName(QStringLiteral("PieGrid"));

    auto *detalle = new QGroupBox(QStringLiteral("  Detalle Manejo Usuarios:"), this);
    detalle->setObjectName(QStringLiteral("PanelDetalle"));
    auto *form = new QFormLayout(detalle);
    m_usuario = campo(detalle, "usuario", 50);
    m_descripcion = campo(detalle, "desusu", 100);
    m_nombre = campo(detalle, "nombre", 50);
    m_apellido1 = campo(detalle, "txtPrimerApellido", 50);
    m_apellido2 = campo(detalle, "txtSegundoApellido", 50);
    m_email = campo(detalle, "email", 100);
    m_estado = new QComboBox(detalle);
    m_estado->setObjectName(QStringLiteral("est"));
    m_genero = new QComboBox(detalle);
    m_genero->setObjectName(QStringLiteral("genero"));
    m_genero->addItem(QStringLiteral("Masculino"), QStringLiteral("M"));
    m_genero->addItem(QStringLiteral("Femenino"), QStringLiteral("F"));
    m_perfil = new QComboBox(detalle);
    m_perfil->setObjectName(QStringLiteral("Perfil"));
    m_clave1 = campo(detalle, "csClave1", 100);
    m_clave1->setEchoMode(QLineEdit::Password);
    m_clave2 = campo(detalle, "csClave2", 100);
    m_clave2->setEchoMode(QLineEdit::Password);
    m_etiquetaClave1 = new QLabel(QStringLiteral("Contraseña "), detalle);
    m_etiquetaClave2 = new QLabel(QStringLiteral("Confirmar:"), detalle);
    m_guardar = new QPushButton(QStringLiteral("&Guardar"), detalle);
    m_guardar->setObjectName(QStringLiteral("BotonGuardar"));
    m_guardar->setToolTip(QStringLiteral("Guardar."));
    m_guardar->setAutoDefault(false);
    m_guardar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    connect(m_guardar, &QPushButton::clicked, this, &TfrmEmpleados::BotonGuardarClick);

    form->addRow(QStringLiteral("Usuario:"), m_usuario);
    form->addRow(QStringLiteral("Descripcion:"), m_descripcion);
    form->addRow(QStringLiteral("Nombre:"), m_nombre);
    form->addRow(QStringLiteral("Primer Apellido:"), m_apellido1);
    form->addRow(QStringLiteral("Segundo Apellido:"), m_apellido2);
    form->addRow(QStringLiteral("Email:"), m_email);
    form->addRow(QStringLiteral("Estado:"), m_estado);
    form->addRow(QStringLiteral("Genero:"), m_genero);
    form->addRow(QStringLiteral("Perfil:"), m_perfil);
    form->addRow(m_etiquetaClave1, m_clave1);
    form->addRow(m_etiquetaClave2, m_clave2);
    auto *filaBoton = new QHBoxLayout;
    filaBoton->addStretch();
    filaBoton->addWidget(m_guardar);
    form->addRow(filaBoton);

    auto *izquierda = new QVBoxLayout;
    izquierda->addWidget(m_grid, 1);
    izquierda->addWidget(m_pie);
    auto *cuerpo = new QHBoxLayout;
    cuerpo->addLayout(izquierda, 3);
    cuerpo->addWidget(detalle, 2, Qt::AlignTop);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(barra);
    raiz->addLayout(cuerpo, 1);
    resize(980, 480);
}

qint64 TfrmEmpleados::idActual() const
{
    // 0 means there is no current row, and every caller treats 0 as "no user".
    const QModelIndex i = m_grid->currentIndex();
    if (!i.isValid())
        return 0;
    // The id is read from column 0 of the current row, whichever column was clicked.
    return m_modelo->index(i.row(), 0).data(kRolId).toLongLong();
}

void TfrmEmpleados::llenarLista(QComboBox *combo, const Listado &opciones)
{
    combo->clear();
    // The id travels as item data so that findData can locate it; the shown text is for the user
    // only.
    for (const ElementoLista &o : opciones)
        combo->addItem(o.texto, o.id);
    // Index -1 leaves the combo blank until a user is shown.
    combo->setCurrentIndex(-1);
}

void TfrmEmpleados::elegirId(QComboBox *combo, const QString &id)
{
    // An empty id and an id not in the list, for which findData gives -1, both leave the combo
    // blank.
    combo->setCurrentIndex(id.isEmpty() ? -1 : combo->findData(id));
}

void TfrmEmpleados::cargar(qint64 id)
{
    const QList<FilaUsuario> filas = m_almacen.listar();
    // A failure of listar is shown before the grid is rebuilt from whatever rows came back.
    Interlocutor().mostrar(m_almacen.tomarFallo(), QStringLiteral("Usuarios"));
    m_modelo->removeRows(0, m_modelo->rowCount());
    int fila = -1;
    for (const FilaUsuario &f : filas) {
        QList<QStandardItem *> celdas{new QStandardItem(f.usuario), new QStandardItem(f.nombre),
                                      new QStandardItem(f.descripcion), new QStandardItem(f.estado)};
        celdas.first()->setData(f.id, kRolId);
        m_modelo->appendRow(celdas);
        // Remembers the row of the requested user so the grid returns to it after the reload.
        if (f.id == id)
            fila = m_modelo->rowCount() - 1;
    }
    m_grid->resizeColumnsToContents();
    m_pie->setText(QStringLiteral("Usuarios: %1").arg(filas.size()));
    // When no row has that id, the last row becomes current; an empty list leaves no current row.
    if (fila < 0)
        fila = m_modelo->rowCount() - 1;
    if (fila >= 0)
        m_grid->setCurrentIndex(m_modelo->index(fila, 0));
    // Called directly as well, so that the form is refreshed or cleared even when no row change
    // was signalled, as with an empty list.
    mostrarUsuario();
}

void TfrmEmpleados::mostrarUsuario()
{
    // Outside Consulta the form holds typed data that a row change must not overwrite; the grid is
    // disabled then as well.
    if (m_modo != Modo::Consulta)
        return;
    const qint64 id = idActual();
    // The details come fresh from the store, not from the grid; with no current row, or a user
    // that is no longer there, the form is cleared.
    const std::optional<DatosUsuario> d = id ? m_almacen.leer(id) : std::nullopt;
    Interlocutor().mostrar(m_almacen.tomarFallo(), QStringLiteral("Usuarios"));
    if (!d) {
        limpiarCampos();
        return;
    }
    m_usuario->setText(d->usuario);
    m_descripcion->setText(d->descripcion);
    m_nombre->setText(d->nombre);
    m_apellido1->setText(d->apellido1);
    m_apellido2->setText(d->apellido2);
    m_email->setText(d->email);
    elegirId(m_estado, d->idEstado);
    // The gender combo is matched by its shown text, which TextoGenero derives from the stored
    // code.
    m_genero->setCurrentIndex(m_genero->findText(TextoGenero(d->genero)));
    elegirId(m_perfil, d->idPerfil);
}

void TfrmEmpleados::limpiarCampos()
{
    // The password fields are cleared too.
    for (QLineEdit *e :
         {m_usuario, m_descripcion, m_nombre, m_apellido1, m_apellido2, m_email, m_clave1, m_clave2})
        e->clear();
    for (QComboBox *c : {m_estado, m_genero, m_perfil})
        c->setCurrentIndex(-1);
}

void TfrmEmpleados::cambiarModo(Modo modo)
{
    m_modo = modo;
    // Consulta makes everything read-only. Nuevo makes everything editable and shows the
    // passwords. Modificar makes everything editable except the login name and hides the
    // passwords. Clave keeps the data read-only and shows only the password fields.
    const bool datos = modo == Modo::Nuevo || modo == Modo::Modificar;
    m_usuario->setReadOnly(modo != Modo::Nuevo);
    for (QLineEdit *e : {m_descripcion, m_nombre, m_apellido1, m_apellido2, m_email})
        e->setReadOnly(!datos);
    for (QComboBox *c : {m_estado, m_genero, m_perfil})
        c->setEnabled(datos);
    const bool claves = modo == Modo::Nuevo || modo == Modo::Clave;
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_clave1, m_clave2, m_etiquetaClave1, m_etiquetaClave2})
        w->setVisible(claves);
    // The passwords are wiped on every mode change, so typed text never carries into another mode.
    m_clave1->clear();
    m_clave2->clear();
    m_guardar->setEnabled(modo != Modo::Consulta);
    // The grid is locked while editing, so the current row, which supplies the id to save, cannot
    // change.
    m_grid->setEnabled(modo == Modo::Consulta);
}

DatosUsuario TfrmEmpleados::datosDelFormulario() const
{
    DatosUsuario d;
    d.id = idActual();
    d.usuario = m_usuario->text().trimmed();
    d.descripcion = m_descripcion->text().trimmed();
    d.nombre = m_nombre->text().trimmed();
    d.apellido1 = m_apellido1->text().trimmed();
    d.apellido2 = m_apellido2->text().trimmed();
    d.email = m_email->text().trimmed();
    // A blank combo gives an empty value rather than a stale one.
    d.idEstado = m_estado->currentIndex() >= 0 ? m_estado->currentData().toString() : QString();
    // The gender code is recovered from the combo's shown text, the reverse of TextoGenero.
    d.genero = m_genero->currentIndex() >= 0 ? GeneroDeTexto(m_genero->currentText()) : QString();
    d.idPerfil = m_perfil->currentIndex() >= 0 ? m_perfil->currentData().toString() : QString();
    return d;
}

void TfrmEmpleados::informar(const QString &texto)
{
    prompts().informar(windowTitle(), texto);
}

bool TfrmEmpleados::sinMensajes(const QStringList &mensajes)
{
    // Each message gets its own dialog; the result is true only for an empty list.
    for (const QString &m : mensajes)
        informar(m);
    return mensajes.isEmpty();
}

void TfrmEmpleados::BotonNuevoClick()
{
    // cambiarModo clears the passwords and limpiarCampos clears the rest, so the new user starts
    // blank.
    cambiarModo(Modo::Nuevo);
    limpiarCampos();
    m_usuario->setFocus();
}

void TfrmEmpleados::BotonModificarClick()
{
    if (idActual() == 0)
        return;
    // Passing through Consulta reloads the user from the store and drops any unsaved edits, since
    // mostrarUsuario works only in that mode.
    cambiarModo(Modo::Consulta);
    mostrarUsuario();
    cambiarModo(Modo::Modificar);
    m_descripcion->setFocus();
}

void TfrmEmpleados::BotonClaveClick()
{
    if (idActual() == 0)
        return;
    cambiarModo(Modo::Consulta);
    mostrarUsuario();
    // Same reload as in Modificar, after which only the password fields are shown.
    cambiarModo(Modo::Clave);
    m_clave1->setFocus();
}

void TfrmEmpleados::BotonActualizarClick()
{
    // Abandons any edit and reloads, staying on the current user.
    cambiarModo(Modo::Consulta);
    cargar(idActual());
    m_grid->setFocus();
}

void TfrmEmpleados::BotonBorrarClick()
{
    const qint64 id = idActual();
    // Borrar deactivates rather than deletes; the user is read again so the checks below see its
    // current state.
    const std::optional<DatosUsuario> d = id ? m_almacen.leer(id) : std::nullopt;
    Interlocutor().mostrar(m_almacen.tomarFallo(), QStringLiteral("Usuarios"));
    if (!d)
        return;
    // The login is compared without regard to case, so "ADMIN" and "admin" count as the session
    // user.
    if (d->usuario.compare(Sistema().UsuarioSesion, Qt::CaseInsensitive) == 0) {
        informar(QStringLiteral("No puede desactivar el usuario con el que inició la sesión"));
        return;
    }
    // Only a user whose state is kEstadoActivo can be deactivated.
    if (d->idEstado != QLatin1String(kEstadoActivo)) {
        informar(QStringLiteral("El usuario ya está inactivo"));
        return;
    }
    // The question is asked with BotonNo passed; declining leaves everything unchanged.
    if (!prompts().preguntar(windowTitle(),
                             QStringLiteral("¿Desea desactivar el usuario ") + d->usuario + u'?', BotonNo))
        return;
    // In the refused and failed cases nothing was saved, and the grid is not reloaded.
    switch (m_almacen.desactivar(id)) {
    case ResultadoUsuario::SinAdministrador:
        informar(QStringLiteral("Debe quedar al menos un usuario activo que administre los usuarios; "
                                "no se guardaron los cambios"));
        return;
    case ResultadoUsuario::SinEstadoInactivo:
        informar(QStringLiteral("No existe un estado de usuario inactivo; el usuario no se desactivó"));
        return;
    case ResultadoUsuario::Fallo:
        Interlocutor().mostrar(m_almacen.tomarFallo(), QStringLiteral("Usuarios"));
        return;
    default:
        break;
    }
    // The reload stays on the same user and shows its new state.
    cambiarModo(Modo::Consulta);
    cargar(id);
}

void TfrmEmpleados::BotonGuardarClick()
{
    // Consulta does nothing, and Guardar is disabled in that mode anyway.
    switch (m_modo) {
    case Modo::Modificar:
        guardarModificacion();
        break;
    case Modo::Nuevo:
        guardarNuevo();
        break;
    case Modo::Clave:
        guardarClave();
        break;
    case Modo::Consulta:
        break;
    }
}

void TfrmEmpleados::guardarModificacion()
{
    const DatosUsuario d = datosDelFormulario();
    // Field checks come first; any message stops the save before the store is touched, and the
    // mode stays Modificar.
    if (!sinMensajes(ComprobarCamposUsuario(d, ModoUsuario::Modificar)))
        return;
    switch (m_almacen.modificar(d)) {
    case ResultadoUsuario::Hecho:
        break;
    // For a user that has vanished, the message is shown and the form still returns to Consulta,
    // where cargar falls back to the last row.
    case ResultadoUsuario::NoEncontrado:
        informar(QStringLiteral("El usuario ya no existe; no se guardaron los cambios"));
        break;
    // The form stays in Modificar with the typed values.
    case ResultadoUsuario::SinAdministrador:
        informar(QStringLiteral("Debe quedar al menos un usuario activo que administre los usuarios; "
                                "no se guardaron los cambios"));
        return;
    default:
        // What was typed stays in the form.
        Interlocutor().mostrar(m_almacen.tomarFallo(), QStringLiteral("Usuarios"));
        return;
    }
    cambiarModo(Modo::Consulta);
    cargar(d.id);
    m_grid->setFocus();
}

void TfrmEmpleados::guardarNuevo()
{
    const DatosUsuario d = datosDelFormulario();
    if (!sinMensajes(ComprobarCamposUsuario(d, ModoUsuario::Nuevo)))
        return;
    // The duplicate-login message and the password messages are gathered so that all of them show
    // in one pass.
    QStringList mensajes;
    if (m_almacen.existe(d.usuario))
        mensajes.append(QStringLiteral("El usuario ingresado ya existe"));
    // A failure of existe is shown here, and the checks go on.
    Interlocutor().mostrar(m_almacen.tomarFallo(), QStringLiteral("Usuarios"));
    mensajes += ComprobarClaveNueva(m_clave1->text(), m_clave2->text(),
                                    QStringLiteral("La contraseña no concide con la verificacion, revise"));
    if (!sinMensajes(mensajes))
        return;
    qint64 id = 0;
    // crear fills id with the new user's id, which cargar then selects.
    switch (m_almacen.crear(d, m_clave1->text(), &id)) {
    case ResultadoUsuario::Hecho:
        break;
    // crear can still report a duplicate login after the check above; it gets the same message.
    case ResultadoUsuario::Duplicado:
        informar(QStringLiteral("El usuario ingresado ya existe"));
        return;
    default:
        Interlocutor().mostrar(m_almacen.tomarFallo(), QStringLiteral("Usuarios"));
        return;
    }
    cambiarModo(Modo::Consulta);
    cargar(id);
    m_grid->setFocus();
}

void TfrmEmpleados::guardarClave()
{
    // Only the two new entries are checked, and the text passed is the message the check uses.
    if (!sinMensajes(ComprobarClaveNueva(m_clave1->text(), m_clave2->text(),
                                         QStringLiteral("La contraseña ingresada no es correcta, revise"))))
        return;
    // The grid is locked in Clave mode, so the current row is still the user whose password fields
    // were opened.
    const qint64 id = idActual();
    switch (m_almacen.cambiarClave(id, m_clave1->text())) {
    case ResultadoUsuario::Hecho:
        informar(QStringLiteral("La contraseña se actualizo con exito"));
        break;
    // After the message the form returns to Consulta and reloads, falling back to the last row.
    case ResultadoUsuario::NoEncontrado:
        informar(QStringLiteral("El usuario ya no existe; la contraseña no se actualizó"));
        break;
    default:
        Interlocutor().mostrar(m_almacen.tomarFallo(), QStringLiteral("Usuarios"));
        return;
    }
    cambiarModo(Modo::Consulta);
    cargar(id);
    m_grid->setFocus();
}

} // namespace nbx

/*
 * Exercises the user maintenance form TfrmEmpleados and the own-password dialog TfrmContrasena
 * against the test database. init reloads three users with MD5 passwords: jefe, the administrator
 * and session user; borrado, whose profile 999 has no perfiles row; and carlos, an operator. Each
 * test drives the form through its Nuevo, Modificar, Clave, Guardar, Actualizar and Borrar
 * handlers. It then checks the mode, the control states, the messages recorded by the scripted
 * prompts and the stored rows. Controls are found by object name through hijo, and stored values
 * are read back with plain SQL through valor.
 */
#include "app/datos.h"
#include "app/sesion.h"
#include "app/ui/frm_contrasena.h"
#include "app/ui/frm_empleados.h"
#include "app/ui/ventanas.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace nbx;

namespace {
QString md5(const QByteArray &texto)
{
    // Gives lowercase hex, the same form MySQL's MD5() produces, so it compares directly with the
    // stored clave.
    return QString::fromLatin1(QCryptographicHash::hash(texto, QCryptographicHash::Md5).toHex());
}

QStringList textos(const prueba::PromptsGuion &g)
{
    // Keeps only the text of each recorded prompt, in order, so a test can compare the whole
    // sequence of messages at once.
    QStringList r;
    for (const prueba::Pedido &p : g.pedidos())
        r.append(p.texto);
    return r;
}
} // namespace

class TstFrmEmpleados : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void abreConUsuariosDePerfilExistente();
    void nuevoConTodosLosCamposVacios();
    void nuevoDuplicadoYClavesDistintas();
    void nuevoSinClave();
    void nuevoGuardaDigesto();
    void modificarGuardaIdsDeLasListas();
    void modificarUltimoAdministrador();
    void actualizarPassword();
    void actualizarPasswordDeUsuarioBorrado();
    void borrar();

    void contrasenaPropia();
    void contrasenaPropiaIncorrecta();

private:
    template <typename T> static T *hijo(QWidget *w, const char *nombre)
    {
        // A missing control ends the run with its name, instead of a null pointer failing later.
        T *c = w->findChild<T *>(QLatin1String(nombre));
        if (!c)
            qFatal("missing control %s", nombre);
        return c;
    }
    static void escribir(QWidget *w, const char *nombre, const QString &texto)
    {
        hijo<QLineEdit>(w, nombre)->setText(texto);
    }
    static void elegir(QWidget *w, const char *nombre, const QString &texto)
    {
        QComboBox *c = hijo<QComboBox>(w, nombre);
        // findText gives -1 for an entry that isn't there, and setCurrentIndex(-1) then clears the
        // selection instead of failing.
        c->setCurrentIndex(c->findText(texto));
    }
    static void llenarNuevo(TfrmEmpleados &f, const QString &usuario, const QString &c1, const QString &c2);
    int filas() const;
    QString valor(const QString &sql) const;

    prueba::BaseDatosPrueba m_bd;
};

void TstFrmEmpleados::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstFrmEmpleados::init()
{
    m_bd.limpiar();
    QString error;
    QVERIFY2(
        m_bd.ejecutarScript(
            m_bd.baseDocumentos(),
            QStringLiteral(
                "INSERT INTO perfiles VALUES (1000, 'Administrador'), (1001, 'Operador'), (1002, "
                "'Operador');\n"
                "INSERT INTO estado_usuario VALUES ('A', 'Activo'), ('I', 'Inactivo');\n"
                "INSERT INTO usuarios (id_usuario, usuario, clave, descripcion, nombre, apellido1, "
                "apellido2, "
                "email, genero, id_estado, id_perfil) VALUES "
                "(1, 'jefe', MD5('secreta'), 'Jefe', 'Ana', 'López', '', 'a@x.example', 'F', 'A', 1000),\n"
                "(2, 'borrado', '', 'Perfil borrado', 'Luis', 'Paz', '', 'l@x.example', 'M', 'A', 999),\n"
                "(3, 'carlos', MD5('uno'), 'Digitador', 'Carlos', 'Pérez', 'Ajú', 'c@x.example', 'M', 'A', "
                "1001);"),
            &error),
        qPrintable(error));
    // jefe is the session user, which borrar relies on when it refuses to deactivate that row.
    Sistema().UsuarioSesion = QStringLiteral("jefe");
}

int TstFrmEmpleados::filas() const
{
    return valor(QStringLiteral("SELECT COUNT(*) AS n FROM usuarios")).toInt();
}

QString TstFrmEmpleados::valor(const QString &sql) const
{
    QSqlQuery q(m_bd.documentos());
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("<none>");
    return q.value(0).toString();
}

void TstFrmEmpleados::llenarNuevo(TfrmEmpleados &f, const QString &usuario, const QString &c1,
                                  const QString &c2)
{
    // Enters Nuevo mode and fills every required field with valid data, so each caller varies only
    // the user name and the two password fields.
    f.BotonNuevoClick();
    escribir(&f, "usuario", usuario);
    escribir(&f, "desusu", QStringLiteral("Aforador"));
    escribir(&f, "nombre", QStringLiteral("Rosa"));
    escribir(&f, "txtPrimerApellido", QStringLiteral("Gómez"));
    escribir(&f, "email", QStringLiteral("r@x.example"));
    elegir(&f, "est", QStringLiteral("Activo"));
    elegir(&f, "genero", QStringLiteral("Femenino"));
    elegir(&f, "Perfil", QStringLiteral("Administrador"));
    escribir(&f, "csClave1", c1);
    escribir(&f, "csClave2", c2);
}

void TstFrmEmpleados::abreConUsuariosDePerfilExistente()
{
    prueba::PromptsGuion guion;
    TfrmEmpleados f(QStringLiteral("usuarios"), QStringLiteral("id_usuario"),
                    QStringLiteral("Manejo de usuarios"));
    // The title gains a leading space, and the form's prompts use the same spaced title.
    QCOMPARE(f.windowTitle(), QStringLiteral(" Manejo de usuarios"));
    QCOMPARE(PalabraAyuda(&f), QStringLiteral("#usuarios"));
    QAbstractItemModel *m = hijo<QTableView>(&f, "Grid")->model();
    // Only two rows: borrado's profile 999 has no perfiles row, so that user is left out of the
    // grid.
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Estado Actual"));
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("carlos"));
    // The name column joins nombre, apellido1 and apellido2 with single spaces.
    QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("Carlos Pérez Ajú"));
    // The last row is focused and shown.
    QCOMPARE(f.idActual(), qint64(1));
    QCOMPARE(hijo<QLineEdit>(&f, "usuario")->text(), QStringLiteral("jefe"));
    QCOMPARE(hijo<QComboBox>(&f, "genero")->currentText(), QStringLiteral("Femenino"));
    QCOMPARE(hijo<QComboBox>(&f, "Perfil")->currentText(), QStringLiteral("Administrador"));
    // In Consulta mode the fields are read-only, Estado is disabled, the password fields are
    // hidden and Guardar is off.
    QVERIFY(hijo<QLineEdit>(&f, "desusu")->isReadOnly());
    QVERIFY(!hijo<QComboBox>(&f, "est")->isEnabled());
    QVERIFY(hijo<QLineEdit>(&f, "csClave1")->isHidden());
    QVERIFY(!hijo<QPushButton>(&f, "BotonGuardar")->isEnabled());
    QVERIFY(guion.vacio());

    // Moving the grid's current index reloads the fields from carlos's row.
    hijo<QTableView>(&f, "Grid")->setCurrentIndex(m->index(0, 0));
    QCOMPARE(hijo<QLineEdit>(&f, "txtSegundoApellido")->text(), QStringLiteral("Ajú"));
    QCOMPARE(hijo<QComboBox>(&f, "genero")->currentText(), QStringLiteral("Masculino"));
}

void TstFrmEmpleados::nuevoConTodosLosCamposVacios()
{
    prueba::PromptsGuion guion;
    TfrmEmpleados f(QStringLiteral("usuarios"), QStringLiteral("id_usuario"),
                    QStringLiteral("Manejo de usuarios"));
    f.BotonNuevoClick();
    QVERIFY(!hijo<QLineEdit>(&f, "usuario")->isReadOnly());
    QVERIFY(!hijo<QLineEdit>(&f, "csClave1")->isHidden());
    // Nuevo opens the user and password fields, disables the grid and leaves Perfil with no
    // selection.
    QVERIFY(!hijo<QTableView>(&f, "Grid")->isEnabled());
    QCOMPARE(hijo<QComboBox>(&f, "Perfil")->currentIndex(), -1);
    f.BotonGuardarClick();
    // Guardar reports each blank field in this order, one prompt per field, and writes nothing.
    // The trailing space is part of each message.
    QCOMPARE(textos(guion), (QStringList{
                                "El campo usuario no puede quedar en blanco ",
                                "El campo Descripcion Usuario no puede quedar en blanco ",
                                "El campo Nombre no puede quedar en blanco ",
                                "El campo Apellido no puede quedar en blanco ",
                                "El campo Estado no puede quedar en blanco ",
                                "El campo Genero no puede quedar en blanco ",
                                "El campo Perfil no puede quedar en blanco ",
                                "El campo Email no puede quedar en blanco ",
                            }));
    QCOMPARE(guion.ultimo().icono, Icono::Informacion);
    QCOMPARE(guion.ultimo().titulo, QStringLiteral(" Manejo de usuarios"));
    QCOMPARE(f.modo(), TfrmEmpleados::Modo::Nuevo);
    QCOMPARE(filas(), 3);
}

void TstFrmEmpleados::nuevoDuplicadoYClavesDistintas()
{
    prueba::PromptsGuion guion;
    TfrmEmpleados f(QStringLiteral("usuarios"), QStringLiteral("id_usuario"),
                    QStringLiteral("Manejo de usuarios"));
    // " Carlos " is reported as the existing carlos despite the spaces and capital. The mismatched
    // passwords are reported in the same save.
    llenarNuevo(f, QStringLiteral(" Carlos "), QStringLiteral("abc"), QStringLiteral("abd"));
    f.BotonGuardarClick();
    QCOMPARE(textos(guion), (QStringList{"El usuario ingresado ya existe",
                                         "La contraseña no concide con la verificacion, revise"}));
    QCOMPARE(filas(), 3);
    QCOMPARE(f.modo(), TfrmEmpleados::Modo::Nuevo);
    // A failed save keeps what was typed, spaces included.
    QCOMPARE(hijo<QLineEdit>(&f, "usuario")->text(), QStringLiteral(" Carlos "));
}

void TstFrmEmpleados::nuevoSinClave()
{
    prueba::PromptsGuion guion;
    TfrmEmpleados f(QStringLiteral("usuarios"), QStringLiteral("id_usuario"),
                    QStringLiteral("Manejo de usuarios"));
    llenarNuevo(f, QStringLiteral("rosa"), {}, {});
    f.BotonGuardarClick();
    // With both password fields empty, only the missing new password is reported.
    QCOMPARE(textos(guion), QStringList{"Debe de ingresar la contraseña nueva"});
    QCOMPARE(filas(), 3);
}

void TstFrmEmpleados::nuevoGuardaDigesto()
{
    prueba::PromptsGuion guion;
    TfrmEmpleados f(QStringLiteral("usuarios"), QStringLiteral("id_usuario"),
                    QStringLiteral("Manejo de usuarios"));
    llenarNuevo(f, QStringLiteral(" rosa "), QStringLiteral("Mi clave"), QStringLiteral("Mi clave"));
    f.BotonGuardarClick();
    QVERIFY2(guion.vacio(), qPrintable(textos(guion).join(u'|')));
    // The password is stored as its MD5, and the user name " rosa " is saved and shown trimmed.
    QCOMPARE(valor(QStringLiteral("SELECT clave FROM usuarios WHERE usuario = 'rosa'")), md5("Mi clave"));
    // Perfil "Administrador" is stored by its id, 1000.
    QCOMPARE(valor(QStringLiteral("SELECT id_perfil FROM usuarios WHERE usuario = 'rosa'")),
             QStringLiteral("1000"));
    QCOMPARE(f.modo(), TfrmEmpleados::Modo::Consulta);
    QVERIFY(!hijo<QPushButton>(&f, "BotonGuardar")->isEnabled());
    QVERIFY(hijo<QLineEdit>(&f, "csClave1")->isHidden());
    // After a successful save the form returns to Consulta, and the grid reloads with the new row.
    QCOMPARE(hijo<QTableView>(&f, "Grid")->model()->rowCount(), 3);
    QCOMPARE(hijo<QLineEdit>(&f, "usuario")->text(), QStringLiteral("rosa"));
}

void TstFrmEmpleados::modificarGuardaIdsDeLasListas()
{
    prueba::PromptsGuion guion;
    TfrmEmpleados f(QStringLiteral("usuarios"), QStringLiteral("id_usuario"),
                    QStringLiteral("Manejo de usuarios"));
    auto *grid = hijo<QTableView>(&f, "Grid");
    grid->setCurrentIndex(grid->model()->index(0, 0)); // carlos
    f.BotonModificarClick();
    QVERIFY(hijo<QLineEdit>(&f, "usuario")->isReadOnly());
    QVERIFY(!hijo<QLineEdit>(&f, "desusu")->isReadOnly());
    QVERIFY(hijo<QLineEdit>(&f, "csClave1")->isHidden());
    // Two profiles share a description: the one chosen is the one stored.
    QComboBox *perfil = hijo<QComboBox>(&f, "Perfil");
    // Profiles 1001 and 1002 share the description "Operador". Choosing by item data 1002 checks
    // that the stored id is the one picked, not another with the same text.
    perfil->setCurrentIndex(perfil->findData(QStringLiteral("1002")));
    escribir(&f, "txtPrimerApellido", QStringLiteral(" Pérez "));
    escribir(&f, "email", {});
    f.BotonGuardarClick();
    // A blank email in Modificar gets its own wording, "EMAIL", and the form stays in Modificar.
    QCOMPARE(textos(guion), QStringList{"El campo EMAIL no puede quedar en blanco "});
    QCOMPARE(f.modo(), TfrmEmpleados::Modo::Modificar);
    escribir(&f, "email", QStringLiteral("nuevo@x.example"));
    f.BotonGuardarClick();
    // The count staying at 1 shows the second save raised no new prompt.
    QCOMPARE(guion.pedidos().size(), 1);
    // " Pérez " is stored trimmed, and the id 1002 is stored as picked.
    QCOMPARE(valor(QStringLiteral(
                 "SELECT CONCAT(id_perfil, '|', apellido1, '|', email) FROM usuarios WHERE id_usuario = 3")),
             QStringLiteral("1002|Pérez|nuevo@x.example"));
    QCOMPARE(f.modo(), TfrmEmpleados::Modo::Consulta);
    QCOMPARE(f.idActual(), qint64(3));

    // "Actualizar" leaves a mode without saving and shows the stored values again.
    f.BotonModificarClick();
    escribir(&f, "nombre", QStringLiteral("Otro"));
    f.BotonActualizarClick();
    QCOMPARE(f.modo(), TfrmEmpleados::Modo::Consulta);
    QCOMPARE(hijo<QLineEdit>(&f, "nombre")->text(), QStringLiteral("Carlos"));
    // Actualizar dropped the edit, so the database still holds "Carlos".
    QCOMPARE(valor(QStringLiteral("SELECT nombre FROM usuarios WHERE id_usuario = 3")),
             QStringLiteral("Carlos"));
}

void TstFrmEmpleados::modificarUltimoAdministrador()
{
    prueba::PromptsGuion guion;
    TfrmEmpleados f(QStringLiteral("usuarios"), QStringLiteral("id_usuario"),
                    QStringLiteral("Manejo de usuarios"));
    f.BotonModificarClick(); // jefe, the only administrator
    elegir(&f, "est", QStringLiteral("Inactivo"));
    f.BotonGuardarClick();
    QCOMPARE(guion.pedidos().size(), 1);
    // jefe is the only user with profile 1000, so saving it as Inactivo is refused with one
    // prompt. The form stays in Modificar and id_estado stays 'A'.
    QVERIFY(guion.ultimo().texto.startsWith(QStringLiteral("Debe quedar al menos un usuario activo")));
    QCOMPARE(f.modo(), TfrmEmpleados::Modo::Modificar);
    QCOMPARE(valor(QStringLiteral("SELECT id_estado FROM usuarios WHERE id_usuario = 1")),
             QStringLiteral("A"));
}

void TstFrmEmpleados::actualizarPassword()
{
    prueba::PromptsGuion guion;
    TfrmEmpleados f(QStringLiteral("usuarios"), QStringLiteral("id_usuario"),
                    QStringLiteral("Manejo de usuarios"));
    // No row is picked, so Clave applies to the focused last row, jefe (id 1).
    f.BotonClaveClick();
    QVERIFY(!hijo<QLineEdit>(&f, "csClave1")->isHidden());
    QVERIFY(hijo<QLineEdit>(&f, "desusu")->isReadOnly());
    escribir(&f, "csClave1", QStringLiteral("nueva"));
    escribir(&f, "csClave2", QStringLiteral("nuevo"));
    f.BotonGuardarClick();
    // Mismatched passwords keep the form in Clave mode with this message.
    QCOMPARE(textos(guion), QStringList{"La contraseña ingresada no es correcta, revise"});
    QCOMPARE(f.modo(), TfrmEmpleados::Modo::Clave);
    escribir(&f, "csClave2", QStringLiteral("nueva"));
    f.BotonGuardarClick();
    QCOMPARE(guion.ultimo().texto, QStringLiteral("La contraseña se actualizo con exito"));
    // The matching pair stores md5("nueva") and returns the form to Consulta.
    QCOMPARE(valor(QStringLiteral("SELECT clave FROM usuarios WHERE id_usuario = 1")), md5("nueva"));
    QCOMPARE(f.modo(), TfrmEmpleados::Modo::Consulta);
}

void TstFrmEmpleados::actualizarPasswordDeUsuarioBorrado()
{
    prueba::PromptsGuion guion;
    TfrmEmpleados f(QStringLiteral("usuarios"), QStringLiteral("id_usuario"),
                    QStringLiteral("Manejo de usuarios"));
    auto *grid = hijo<QTableView>(&f, "Grid");
    grid->setCurrentIndex(grid->model()->index(0, 0)); // carlos
    f.BotonClaveClick();
    // The row is deleted after Clave mode is entered. The save must notice it is gone: no success
    // message, one explanation, and the grid reloads to the single listed user, jefe.
    QVERIFY(Ejecutar(m_bd.documentos(), QStringLiteral("DELETE FROM usuarios WHERE id_usuario = 3")));
    escribir(&f, "csClave1", QStringLiteral("x"));
    escribir(&f, "csClave2", QStringLiteral("x"));
    f.BotonGuardarClick();
    QVERIFY(!guion.huboMensaje(QStringLiteral(" Manejo de usuarios"), QStringLiteral("con exito")));
    QCOMPARE(textos(guion), QStringList{"El usuario ya no existe; la contraseña no se actualizó"});
    QCOMPARE(grid->model()->rowCount(), 1);
}

void TstFrmEmpleados::borrar()
{
    prueba::PromptsGuion guion;
    TfrmEmpleados f(QStringLiteral("usuarios"), QStringLiteral("id_usuario"),
                    QStringLiteral("Manejo de usuarios"));
    // The logged-in user is never deactivated.
    f.BotonBorrarClick();
    // The grid starts on jefe, the session user, so the first Borrar is refused.
    QCOMPARE(textos(guion), QStringList{"No puede desactivar el usuario con el que inició la sesión"});
    auto *grid = hijo<QTableView>(&f, "Grid");
    grid->setCurrentIndex(grid->model()->index(0, 0)); // carlos
    guion.limpiar();
    // The queued answer No follows a question prompt naming the user, and id_estado stays 'A'.
    guion.responderBoton(BotonNo);
    f.BotonBorrarClick();
    QCOMPARE(guion.ultimo().icono, Icono::Pregunta);
    QCOMPARE(guion.ultimo().texto, QStringLiteral("¿Desea desactivar el usuario carlos?"));
    QCOMPARE(valor(QStringLiteral("SELECT id_estado FROM usuarios WHERE id_usuario = 3")),
             QStringLiteral("A"));
    guion.responderBoton(BotonSi);
    // Si deactivates by setting id_estado to 'I' instead of deleting, so the row count stays 3 and
    // the grid shows Inactivo.
    f.BotonBorrarClick();
    QCOMPARE(valor(QStringLiteral("SELECT id_estado FROM usuarios WHERE id_usuario = 3")),
             QStringLiteral("I"));
    QCOMPARE(grid->model()->index(0, 3).data().toString(), QStringLiteral("Inactivo"));
    QCOMPARE(filas(), 3);
}

void TstFrmEmpleados::contrasenaPropia()
{
    prueba::PromptsGuion guion;
    // TfrmContrasena acts on the session user, here carlos.
    Sistema().UsuarioSesion = QStringLiteral("carlos");
    TfrmContrasena f(QStringLiteral("usuarios"), QStringLiteral("id_usuario"),
                     QStringLiteral("Manejo de usuarios"));
    QCOMPARE(f.windowTitle(), QStringLiteral(" Manejo de usuarios"));
    QCOMPARE(hijo<QLabel>(&f, "lblEncabezado")->text(), QStringLiteral("Actualizar contraseña, Usuario:"));
    QCOMPARE(hijo<QLabel>(&f, "lblUsuario")->text(), QStringLiteral("carlos"));
    // The picture comes from the gender "M", and the M and F images differ, so this comparison
    // means something.
    QCOMPARE(hijo<QLabel>(&f, "imgUsuario")->pixmap().toImage(),
             ImagenUsuario(QStringLiteral("M")).toImage());
    QVERIFY(ImagenUsuario(QStringLiteral("M")).toImage() != ImagenUsuario(QStringLiteral("F")).toImage());

    // An empty save reports all three missing fields, in this order.
    f.BotonGuardarClick();
    QCOMPARE(textos(guion),
             (QStringList{"Debe de ingresar la contraseña anterior", "Debe de ingresar la contraseña nueva",
                          "Debe de ingresar la verificacion"}));
    guion.limpiar();
    escribir(&f, "clave3", QStringLiteral("uno"));
    escribir(&f, "csClave1", QStringLiteral("dos"));
    escribir(&f, "csClave2", QStringLiteral("dos"));
    f.show();
    // The dialog is shown and its action triggered. The correct old password "uno" stores
    // md5("dos"), reports success and accepts, which hides the dialog.
    hijo<QAction>(&f, "BotonActualizarContrasena")->trigger();
    QCOMPARE(textos(guion), QStringList{"La contraseña se actualizo con exito"});
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QVERIFY(!f.isVisible());
    QCOMPARE(valor(QStringLiteral("SELECT clave FROM usuarios WHERE id_usuario = 3")), md5("dos"));
}

void TstFrmEmpleados::contrasenaPropiaIncorrecta()
{
    prueba::PromptsGuion guion;
    Sistema().UsuarioSesion = QStringLiteral("carlos");
    TfrmContrasena f(QStringLiteral("usuarios"), QStringLiteral("id_usuario"),
                     QStringLiteral("Manejo de usuarios"));
    f.show();
    // "UNO" differs from the stored "uno" only in case, and the check is case-sensitive. The save
    // is refused, the dialog stays open and the hash stays md5("uno").
    escribir(&f, "clave3", QStringLiteral("UNO"));
    escribir(&f, "csClave1", QStringLiteral("dos"));
    escribir(&f, "csClave2", QStringLiteral("dos"));
    f.BotonGuardarClick();
    QCOMPARE(textos(guion), QStringList{"La contraseña ingresada es incorrecta"});
    QVERIFY(f.isVisible());
    QCOMPARE(valor(QStringLiteral("SELECT clave FROM usuarios WHERE id_usuario = 3")), md5("uno"));
}

QTEST_MAIN(TstFrmEmpleados)
#include "tst_frm_empleados.moc"

/*
 * Checks the user administration code against a seeded documents database: the field and password
 * validators that return lists of messages, then AlmacenUsuarios listing, creating, editing,
 * changing passwords and deactivating, and finally the per-user importer filter. Before every
 * test, init empties the database and seeds two profiles, three states and four users, one of them
 * under a profile that does not exist and one with an unknown state. It also fixes the clock, so
 * each test starts from the same rows and the same day. The clave and estado helpers read one
 * column back by login, to confirm what a store call wrote or left alone.
 */
#include "app/datos.h"
#include "app/sesion.h"
#include "app/usuarios.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QCryptographicHash>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>

using namespace nbx;

namespace {
// Lowercase hex MD5 of the given bytes, 32 characters, used to predict what the store writes into
// the clave column.
QString md5(const QByteArray &texto)
{
    return QString::fromLatin1(QCryptographicHash::hash(texto, QCryptographicHash::Md5).toHex());
}

// Builds a complete, valid user so each test blanks or changes only the field it studies; the
// default profile 1001 is the seeded non-administrator profile.
DatosUsuario nuevo(const QString &usuario, const QString &perfil = QStringLiteral("1001"))
{
    DatosUsuario d;
    d.usuario = usuario;
    d.descripcion = QStringLiteral("Digitador");
    d.nombre = QStringLiteral("Rosa");
    d.apellido1 = QStringLiteral("Gómez");
    d.apellido2 = QStringLiteral("Paz");
    d.email = QStringLiteral("rosa@agencia.example");
    d.idEstado = QStringLiteral("A");
    d.genero = QStringLiteral("F");
    d.idPerfil = perfil;
    return d;
}
} // namespace

class TstUsuarios : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void camposVacios_data();
    void camposVacios();
    void clavesNuevas_data();
    void clavesNuevas();
    void cambioClaveMuestraTodo();

    void listarSoloPerfilesExistentes();
    void crearGuardaDigestoYFecha();
    void crearDuplicadoSinFila();
    void modificarNoDejaSinAdministrador();
    void cambiarClaveDeUsuarioInexistente();
    void clavePropiaIncorrectaNoCambiaNada();
    void desactivar();
    void desactivarSinEstadoInactivo();

    void filtraImpoUsu_data();
    void filtraImpoUsu();

private:
    QString clave(const QString &usuario);
    QString estado(const QString &usuario);

    // Prepared once in initTestCase, then emptied and reseeded in init before every test function
    // and every data row.
    prueba::BaseDatosPrueba m_bd;
};

void TstUsuarios::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstUsuarios::init()
{
    // Emptying first keeps ids 1 to 4 free for the seed and stops rows from earlier tests leaking
    // in.
    m_bd.limpiar();
    QString error;
    // The seed's edge cases: user 1 is the only administrator (profile 1000), user 3 points at
    // profile 999, which perfiles lacks, and user 4 has state X, which estado_usuario lacks. The
    // MD5 passwords match what the md5 helper computes.
    QVERIFY2(
        m_bd.ejecutarScript(
            m_bd.baseDocumentos(),
            QStringLiteral(
                "INSERT INTO perfiles VALUES (1000, 'Administrador'), (1001, 'Operador');\n"
                "INSERT INTO estado_usuario VALUES ('A', 'Activo'), ('B', 'Bloqueado'), ('I', 'Inactivo');\n"
                "INSERT INTO usuarios (id_usuario, usuario, clave, descripcion, nombre, apellido1, "
                "apellido2, "
                "genero, id_estado, id_perfil) VALUES "
                "(1, 'jefe', MD5('secreta'), 'Jefe', 'Ana', 'López', 'Mérida', 'F', 'A', 1000),\n"
                "(2, 'carlos', MD5('uno'), 'Digitador', 'Carlos', 'Pérez', '', 'M', 'A', 1001),\n"
                "(3, 'borrado', '', 'Perfil borrado', 'Luis', 'Paz', '', 'M', 'A', 999),\n"
                "(4, 'anterior', '', 'Estado raro', 'Eva', 'Ruiz', '', 'F', 'X', 1001);"),
            &error),
        qPrintable(error));
    // A fixed clock makes the creation date written by crear predictable.
    EstablecerReloj([] { return QDateTime(QDate(2026, 3, 9), QTime(10, 30)); });
}

QString TstUsuarios::clave(const QString &usuario)
{
    return ObtenerValor(QStringLiteral("SELECT clave FROM usuarios WHERE usuario = ?"),
                        QStringLiteral("clave"), m_bd.documentos(), false, {usuario});
}

QString TstUsuarios::estado(const QString &usuario)
{
    return ObtenerValor(QStringLiteral("SELECT id_estado FROM usuarios WHERE usuario = ?"),
                        QStringLiteral("id_estado"), m_bd.documentos(), false, {usuario});
}

// Each row names a DatosUsuario field, the mode and the single message expected. The messages keep
// their trailing space, and the email message differs by mode (Email when new, EMAIL when
// modifying), so email gets a row for each mode.
void TstUsuarios::camposVacios_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<bool>("enNuevo");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("usuario") << "usuario" << true << "El campo usuario no puede quedar en blanco ";
    QTest::newRow("descripcion") << "descripcion" << false
                                 << "El campo Descripcion Usuario no puede quedar en blanco ";
    QTest::newRow("nombre blank only") << "nombre" << true << "El campo Nombre no puede quedar en blanco ";
    QTest::newRow("apellido") << "apellido1" << false << "El campo Apellido no puede quedar en blanco ";
    QTest::newRow("estado") << "idEstado" << true << "El campo Estado no puede quedar en blanco ";
    QTest::newRow("genero") << "genero" << false << "El campo Genero no puede quedar en blanco ";
    QTest::newRow("perfil") << "idPerfil" << true << "El campo Perfil no puede quedar en blanco ";
    QTest::newRow("email new") << "email" << true << "El campo Email no puede quedar en blanco ";
    QTest::newRow("email edit") << "email" << false << "El campo EMAIL no puede quedar en blanco ";
}

void TstUsuarios::camposVacios()
{
    QFETCH(QString, campo);
    QFETCH(bool, enNuevo);
    QFETCH(QString, mensaje);
    DatosUsuario d = nuevo(QStringLiteral("x"));
    // Two spaces rather than an empty string, so the validator has to trim before it can call the
    // field blank.
    const QString blanco = QStringLiteral("  ");
    // Maps the row's field name to the member it blanks, so one body covers every field.
    QHash<QString, QString *> campos{{"usuario", &d.usuario},   {"descripcion", &d.descripcion},
                                     {"nombre", &d.nombre},     {"apellido1", &d.apellido1},
                                     {"idEstado", &d.idEstado}, {"genero", &d.genero},
                                     {"idPerfil", &d.idPerfil}, {"email", &d.email}};
    *campos.value(campo) = blanco;
    const auto modo = enNuevo ? ModoUsuario::Nuevo : ModoUsuario::Modificar;
    // Exactly one message is expected, so only the blanked field may be reported.
    QCOMPARE(ComprobarCamposUsuario(d, modo), QStringList{mensaje});
    // The second surname may stay empty.
    d = nuevo(QStringLiteral("x"));
    d.apellido2.clear();
    QVERIFY(ComprobarCamposUsuario(d, modo).isEmpty());
}

// Equal passwords give no messages. Any mismatch, including one empty side or a difference only in
// case, gives back the caller's mismatch text. Both empty gives the fixed "new password" message
// and not the mismatch text.
void TstUsuarios::clavesNuevas_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("confirmacion");
    QTest::addColumn<QStringList>("mensajes");
    QTest::newRow("equal") << "abc"
                           << "abc" << QStringList{};
    QTest::newRow("differ") << "abc"
                            << "abd" << QStringList{"distintas"};
    QTest::newRow("one empty") << "abc"
                               << "" << QStringList{"distintas"};
    QTest::newRow("both empty") << ""
                                << "" << QStringList{"Debe de ingresar la contraseña nueva"};
    QTest::newRow("case matters") << "Abc"
                                  << "abc" << QStringList{"distintas"};
}

void TstUsuarios::clavesNuevas()
{
    QFETCH(QString, clave);
    QFETCH(QString, confirmacion);
    QFETCH(QStringList, mensajes);
    // The third argument is the mismatch message the caller supplies; the rows expect it back word
    // for word.
    QCOMPARE(ComprobarClaveNueva(clave, confirmacion, QStringLiteral("distintas")), mensajes);
}

// The change check gathers every problem in a fixed order rather than stopping at the first. With
// old and new empty and verification "x" it reports old, new and mismatch. With the verification
// empty it reports the missing verification plus the mismatch of "b" against empty.
void TstUsuarios::cambioClaveMuestraTodo()
{
    QCOMPARE(ComprobarCambioClave({}, {}, QStringLiteral("x")),
             (QStringList{"Debe de ingresar la contraseña anterior", "Debe de ingresar la contraseña nueva",
                          "La contraseña no coicide con la verificacion, revise"}));
    QCOMPARE(ComprobarCambioClave(QStringLiteral("a"), QStringLiteral("b"), {}),
             (QStringList{"Debe de ingresar la verificacion",
                          "La contraseña no coicide con la verificacion, revise"}));
    QVERIFY(ComprobarCambioClave(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")).isEmpty());
}

// Listing keeps only users whose profile exists, orders them by login, and still lists user 4 with
// an empty state text because X has no description. The full name joins the name and both surnames
// with single spaces, and drops an empty second surname without leaving a trailing space.
void TstUsuarios::listarSoloPerfilesExistentes()
{
    AlmacenUsuarios a;
    const QList<FilaUsuario> filas = a.listar();
    QStringList usuarios;
    for (const FilaUsuario &f : filas)
        usuarios.append(f.usuario);
    // Sorted by login name; the user of the deleted profile is missing; an unknown state still lists.
    QCOMPARE(usuarios, (QStringList{"anterior", "carlos", "jefe"}));
    QCOMPARE(filas.at(0).estado, QString());
    QCOMPARE(filas.at(2).nombre, QStringLiteral("Ana López Mérida"));
    QCOMPARE(filas.at(1).nombre, QStringLiteral("Carlos Pérez"));
    QCOMPARE(filas.at(2).estado, QStringLiteral("Activo"));
    // leer follows the same profile rule, so user 3 cannot be read either.
    QVERIFY(!a.leer(3).has_value());
    QCOMPARE(a.leer(2)->genero, QStringLiteral("M"));
    // Lists keep the id beside the text.
    QCOMPARE(a.perfiles().first().id, QStringLiteral("1000"));
    QCOMPARE(a.perfiles().first().texto, QStringLiteral("Administrador"));
}

// Creation trims the login and the name, stores the password as a 32-character lowercase hex MD5,
// takes fecha_inicio from the fixed clock and returns the new id. The id must be above 4 because
// the seed uses 1 to 4.
void TstUsuarios::crearGuardaDigestoYFecha()
{
    AlmacenUsuarios a;
    DatosUsuario d = nuevo(QStringLiteral("  rosa  "));
    d.nombre = QStringLiteral(" Rosa ");
    qint64 id = 0;
    QCOMPARE(a.crear(d, QStringLiteral("Clave ñ1"), &id), ResultadoUsuario::Hecho);
    QVERIFY(id > 4);
    QSqlQuery q(m_bd.documentos());
    QVERIFY(
        q.exec(QStringLiteral("SELECT usuario, clave, nombre, fecha_inicio, id_perfil, genero FROM usuarios "
                              "WHERE id_usuario = %1")
                   .arg(id)));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("rosa"));
    // The password contains a non-ASCII letter, so the digest matches only if the store hashes the
    // UTF-8 bytes.
    QCOMPARE(q.value(1).toString(), md5(QStringLiteral("Clave ñ1").toUtf8()));
    QVERIFY(q.value(1).toString().contains(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$"))));
    QCOMPARE(q.value(2).toString(), QStringLiteral("Rosa"));
    QCOMPARE(q.value(3).toDate(), QDate(2026, 3, 9));
    QCOMPARE(q.value(4).toInt(), 1001);
    QCOMPARE(q.value(5).toString(), QStringLiteral("F"));
}

// existe finds user 1 from an uppercase login with a trailing space. crear then refuses the same
// login with Duplicado, shows nothing and leaves the seeded four rows.
void TstUsuarios::crearDuplicadoSinFila()
{
    AlmacenUsuarios a;
    prueba::PromptsGuion guion;
    // The login name compares without regard to case, as the login does.
    QVERIFY(a.existe(QStringLiteral("JEFE ")));
    QCOMPARE(a.crear(nuevo(QStringLiteral("Jefe")), QStringLiteral("x")), ResultadoUsuario::Duplicado);
    QVERIFY(guion.vacio());
    QCOMPARE(ObtenerValor(QStringLiteral("SELECT id_usuario FROM usuarios"), QStringLiteral("count()"),
                          m_bd.documentos(), true),
             QStringLiteral("4"));
}

// Profile and state changes that would leave no active administrator are refused with
// SinAdministrador, and the row keeps state A. Once user 2 is also an administrator, making user 1
// inactive goes through. So the rule counts active administrators, not only profile 1000.
void TstUsuarios::modificarNoDejaSinAdministrador()
{
    AlmacenUsuarios a;
    DatosUsuario jefe = *a.leer(1);
    jefe.idPerfil = QStringLiteral("1001");
    QCOMPARE(a.modificar(jefe), ResultadoUsuario::SinAdministrador);
    jefe.idPerfil = QStringLiteral("1000");
    jefe.idEstado = QStringLiteral("I");
    QCOMPARE(a.modificar(jefe), ResultadoUsuario::SinAdministrador);
    QCOMPARE(estado(QStringLiteral("jefe")), QStringLiteral("A"));

    // With a second administrator the change goes through, trimmed.
    DatosUsuario carlos = *a.leer(2);
    carlos.idPerfil = QStringLiteral("1000");
    carlos.apellido1 = QStringLiteral("  Pérez Soto ");
    QCOMPARE(a.modificar(carlos), ResultadoUsuario::Hecho);
    QCOMPARE(a.leer(2)->apellido1, QStringLiteral("Pérez Soto"));
    QCOMPARE(a.modificar(jefe), ResultadoUsuario::Hecho);
    QCOMPARE(estado(QStringLiteral("jefe")), QStringLiteral("I"));

    // Id 99 is not seeded, so the update matches no row.
    jefe.id = 99;
    QCOMPARE(a.modificar(jefe), ResultadoUsuario::NoEncontrado);
}

void TstUsuarios::cambiarClaveDeUsuarioInexistente()
{
    AlmacenUsuarios a;
    // An unknown id gives NoEncontrado; a known one stores the MD5 of the new password.
    QCOMPARE(a.cambiarClave(99, QStringLiteral("nueva")), ResultadoUsuario::NoEncontrado);
    QCOMPARE(a.cambiarClave(2, QStringLiteral("nueva")), ResultadoUsuario::Hecho);
    QCOMPARE(clave(QStringLiteral("carlos")), md5("nueva"));
    // The same password again still counts as done (the row matched).
    QCOMPARE(a.cambiarClave(2, QStringLiteral("nueva")), ResultadoUsuario::Hecho);
}

// The current password is checked case-sensitively: "UNO" does not match the stored digest of
// "uno", and the password is left as it was. Id 0 matches no user.
void TstUsuarios::clavePropiaIncorrectaNoCambiaNada()
{
    AlmacenUsuarios a;
    QCOMPARE(a.cambiarClavePropia(2, QStringLiteral("UNO"), QStringLiteral("dos")),
             ResultadoUsuario::ClaveIncorrecta);
    QCOMPARE(clave(QStringLiteral("carlos")), md5("uno"));
    QCOMPARE(a.cambiarClavePropia(2, QStringLiteral("uno"), QStringLiteral("dos")), ResultadoUsuario::Hecho);
    QCOMPARE(clave(QStringLiteral("carlos")), md5("dos"));
    QCOMPARE(a.cambiarClavePropia(0, QStringLiteral("dos"), QStringLiteral("tres")),
             ResultadoUsuario::NoEncontrado);
}

// Deactivating user 2 sets its state to I. User 1 is the only active administrator and is refused.
// Id 99 gives NoEncontrado.
void TstUsuarios::desactivar()
{
    AlmacenUsuarios a;
    QCOMPARE(a.desactivar(2), ResultadoUsuario::Hecho);
    // "I" is preferred over other states that are not active.
    QCOMPARE(estado(QStringLiteral("carlos")), QStringLiteral("I"));
    QCOMPARE(a.desactivar(1), ResultadoUsuario::SinAdministrador);
    QCOMPARE(estado(QStringLiteral("jefe")), QStringLiteral("A"));
    QCOMPARE(a.desactivar(99), ResultadoUsuario::NoEncontrado);
}

void TstUsuarios::desactivarSinEstadoInactivo()
{
    // Deleting every state but A leaves nothing to deactivate into, so desactivar returns
    // SinEstadoInactivo and the state stays A.
    QVERIFY(Ejecutar(m_bd.documentos(), QStringLiteral("DELETE FROM estado_usuario WHERE id_estado <> 'A'")));
    AlmacenUsuarios a;
    QCOMPARE(a.desactivar(2), ResultadoUsuario::SinEstadoInactivo);
    QCOMPARE(estado(QStringLiteral("carlos")), QStringLiteral("A"));
}

// Setting "0" or no key lists every active importer ordered by name, whatever order they were
// inserted in. Setting "1" keeps only active importers assigned to the session login: user 2 gets
// one, because its other assignment is inactive and the third importer belongs to another login.
// User 1 has no assignments and gets none. "!" is a marker handled below.
void TstUsuarios::filtraImpoUsu_data()
{
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QStringList>("importadores");
    QTest::newRow("off: all active") << "0"
                                     << "carlos" << QStringList{"Alfa", "Beta", "Gamma"};
    QTest::newRow("missing key: all active") << ""
                                             << "carlos" << QStringList{"Alfa", "Beta", "Gamma"};
    QTest::newRow("on: assigned and active") << "1"
                                             << "carlos" << QStringList{"Gamma"};
    QTest::newRow("on: nothing assigned") << "1"
                                          << "jefe" << QStringList{};
    // The setting cannot be read (its table is missing here): not all of them.
    QTest::newRow("unreadable setting: none") << "!"
                                              << "carlos" << QStringList{};
}

void TstUsuarios::filtraImpoUsu()
{
    QFETCH(QString, filtro);
    QFETCH(QString, usuario);
    QFETCH(QStringList, importadores);
    // init empties the tables, so the importers and assignments are inserted again for each row.
    QVERIFY(m_bd.ejecutarScript(
        m_bd.baseDocumentos(),
        QStringLiteral("INSERT INTO importadores (id_importador, nombre, activo) VALUES "
                       "(1, 'Gamma', 1), (2, 'Alfa', 1), (3, 'Beta', 1), (4, 'Delta', 0);\n"
                       "INSERT INTO importadores_usuarios (id_importador, usuario) VALUES "
                       "(1, 'carlos'), (4, 'carlos'), (2, 'otro');")));
    prueba::PromptsGuion guion;
    // "!" is never stored; it makes the test rename configuracion so that reading the setting
    // fails.
    const bool ilegible = filtro == QLatin1String("!");
    if (ilegible)
        QVERIFY(m_bd.ejecutarAdministrador(
            m_bd.baseDocumentos(), QStringLiteral("RENAME TABLE configuracion TO configuracion_aparte")));
    // Renames the table back even when a QVERIFY or QCOMPARE returns early, so later rows and
    // tests find configuracion again.
    const auto restaurar = qScopeGuard([&] {
        if (ilegible)
            m_bd.ejecutarAdministrador(m_bd.baseDocumentos(),
                                       QStringLiteral("RENAME TABLE configuracion_aparte TO configuracion"));
    });
    // An empty filter writes no key at all, which covers the missing-key row.
    if (!filtro.isEmpty() && !ilegible)
        QVERIFY(GuardarConfiguracion(m_bd.documentos(), QStringLiteral("opciones"),
                                     QStringLiteral("FiltraImpoUsu"), filtro));
    // FiltraImpoUsu takes the login from the session, so it is set before the call.
    Sistema().UsuarioSesion = usuario;
    QStringList nombres;
    for (const ElementoLista &o : FiltraImpoUsu())
        nombres.append(o.texto);
    QCOMPARE(nombres, importadores);
    // An "Error" message naming configuracion is expected only when the setting could not be read.
    QCOMPARE(guion.huboMensaje(QStringLiteral("Error"), QStringLiteral("configuracion")), ilegible);
    // Entries keep the id beside the text, so a non-empty result carries ids.
    if (!importadores.isEmpty())
        QCOMPARE(FiltraImpoUsu().constLast().id.isEmpty(), false);
}

// No widgets are created, so a core application is enough.
QTEST_GUILESS_MAIN(TstUsuarios)
#include "tst_usuarios.moc"

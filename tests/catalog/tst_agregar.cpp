/*
 * Drives the generic add/edit dialog TfrmAgregar and its helpers against scratch tables:
 * FormatoDeTexto for box limits, DefinicionDeColumna and EntradasDeLista for drop-down
 * definitions, then full open, edit and accept cycles that read the database afterwards. Before
 * each test, init empties the database and creates prueba_auto (auto-increment key, one row with
 * id 41), prueba_codigo (typed key, one row with key 7) and the lookup prueba_tipos in the
 * catalogs database. cleanup destroys the dialog and drops a trigger that one test creates.
 * Captions, drop-downs, check boxes and required fields are set before Preparar, which builds the
 * controls and loads the row. Results are read through sesion().Elegido and the messages
 * PromptsGuion collected.
 */
#include "app/datos.h"
#include "app/sesion.h"
#include "catalog/registro_generico.h"
#include "catalog/ui/caja_fecha.h"
#include "catalog/ui/frm_agregar.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace nbx;

namespace {
// Holds a single quote, double quotes, a semicolon, DROP TABLE text, a comment marker and a
// backslash. Reading it back unchanged, with prueba_codigo still present, shows the save keeps
// every character as typed.
const QString kNombreRaro = QStringLiteral("O'Brien \"y\"; DROP TABLE prueba_codigo; -- \\");

// True when any collected message contains the fragment, whatever its title or position; used
// where several messages may appear.
bool algunMensaje(const prueba::PromptsGuion &guion, const QString &fragmento)
{
    for (const prueba::Pedido &p : guion.pedidos()) {
        if (p.texto.contains(fragmento))
            return true;
    }
    return false;
}
} // namespace

class TstAgregar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formatoDeTexto_data();
    void formatoDeTexto();
    void definicionesDeLista();

    void agregarConClaveAutoincremental();
    void agregarConClaveEscrita();
    void claveDuplicadaAvisaYSigueAbierto();
    void datosRequeridos();
    void modificarMuestraYGuarda();
    void registroInexistenteNoAbre();
    void filaQueNoSePuedeArmarNoAbre();
    void direccionDeProveedorPasaALasDucaSinFirma();
    void direccionSinCambioNoTocaDucas();
    void falloDeLasDucaDeshaceElProveedor();
    void nombreConCaracteresInvalidos_data();
    void nombreConCaracteresInvalidos();

private:
    QString valor(const QString &sql);
    TfrmAgregar *abrirAuto(bool agregando, const QString &clave = {});

    prueba::BaseDatosPrueba m_bd;
    // Keeps the dialog alive across the test so the raw pointer abrirAuto returns stays valid. A
    // later abrirAuto or cleanup destroys it.
    std::unique_ptr<TfrmAgregar> m_ventana;
};

void TstAgregar::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstAgregar::init()
{
    // The prueba_auto columns cover each kind of control: an auto key, text, small integer,
    // decimal, nullable date, a TINYINT shown as a check box, id_tipo shown as a drop-down, and
    // TEXT.
    m_bd.limpiar();
    QVERIFY(
        m_bd.ejecutarScript(m_bd.baseDocumentos(),
                            QStringLiteral("CREATE TABLE prueba_auto (\n"
                                           "  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,\n"
                                           "  nombre VARCHAR(40) NOT NULL DEFAULT '',\n"
                                           "  chico SMALLINT NOT NULL DEFAULT 0,\n"
                                           "  monto DECIMAL(12,2) NOT NULL DEFAULT 0,\n"
                                           "  fecha DATE NULL,\n"
                                           "  activo TINYINT NOT NULL DEFAULT 0,\n"
                                           "  id_tipo INT NOT NULL DEFAULT 0,\n"
                                           "  nota TEXT NULL\n"
                                           ");\n"
                                           "INSERT INTO prueba_auto (id, nombre) VALUES (41, 'Anterior');\n"
                                           "CREATE TABLE prueba_codigo (codigo INT NOT NULL PRIMARY KEY, "
                                           "descripcion VARCHAR(30) NOT NULL);\n"
                                           "INSERT INTO prueba_codigo VALUES (7, 'Siete');\n")));
    // The lookup table lives in the catalogs database, reached with its prefix; two rows share a text.
    QVERIFY(m_bd.ejecutarScript(
        m_bd.baseCatalogos(),
        QStringLiteral(
            "CREATE TABLE prueba_tipos (id_tipo INT PRIMARY KEY, descripcion VARCHAR(30), clase INT);\n"
            "INSERT INTO prueba_tipos VALUES (1, 'Caja', 1), (2, 'Caja', 1), (3, 'Tarima', 2), (4, 'Barril', "
            "1);\n")));
}

// The dialog is destroyed before the next init empties its tables. DROP TRIGGER IF EXISTS also
// runs after tests that never created the trigger.
void TstAgregar::cleanup()
{
    m_ventana.reset();
    m_bd.ejecutarAdministrador(m_bd.baseDocumentos(),
                               QStringLiteral("DROP TRIGGER IF EXISTS prueba_bloqueo"));
}

// Returns marker strings for a failed query or no row and for NULL, so comparisons can tell NULL
// apart from an empty value and from a missing row.
QString TstAgregar::valor(const QString &sql)
{
    QSqlQuery q(m_bd.documentos());
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("<sin fila>");
    return q.value(0).isNull() ? QStringLiteral("<NULL>") : q.value(0).toString();
}

// Captions are pipe-separated, one per column in order, and an underscore is shown as a space. The
// first id_tipo definition names a table and fields that are wrong; the second, restricted to
// clase 1, is the one expected to count. Returns nullptr when Preparar refuses to open.
TfrmAgregar *TstAgregar::abrirAuto(bool agregando, const QString &clave)
{
    m_ventana = std::make_unique<TfrmAgregar>();
    m_ventana->EstablecerTitulos(
        QStringLiteral("Código|Nombre_completo|Chico|A=R;Monto|Fecha|Activo|Tipo|Nota"));
    m_ventana->EstablecerListas({QStringLiteral("id_tipo,otra,tabla,mal"),
                                 QStringLiteral("id_tipo,") + PrefijoCatalogos() +
                                     QStringLiteral("prueba_tipos,id_tipo,descripcion,clase = 1")});
    m_ventana->EstablecerCasillas({QStringLiteral("activo")});
    if (!m_ventana->Preparar(QStringLiteral("prueba_auto"), QStringLiteral("id"), clave, agregando))
        return nullptr;
    return m_ventana.get();
}

// Integer limits count every digit the type holds plus one for a sign: signed int 11, unsigned int
// 10, smallint 6, unsigned tinyint 3, bigint 20. Numbers are right-aligned and start at "0" or
// "0.00". Text takes the column length and starts empty, except that the supplier address is
// capped at 150 while the same column on importers keeps 255.
void TstAgregar::formatoDeTexto_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("sinSigno");
    QTest::addColumn<int>("largo");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<int>("limite");
    QTest::addColumn<bool>("derecha");
    QTest::addColumn<QString>("inicial");
    // Integer boxes take every digit the column holds, and the sign when it has one.
    QTest::newRow("int") << "int" << false << 0 << "t"
                         << "c" << 11 << true << "0";
    QTest::newRow("unsigned int") << "int" << true << 0 << "t"
                                  << "c" << 10 << true << "0";
    QTest::newRow("smallint") << "smallint" << false << 0 << "t"
                              << "c" << 6 << true << "0";
    QTest::newRow("tinyint") << "tinyint" << true << 0 << "t"
                             << "c" << 3 << true << "0";
    QTest::newRow("bigint") << "bigint" << false << 0 << "t"
                            << "c" << 20 << true << "0";
    QTest::newRow("double") << "double" << false << 0 << "t"
                            << "c" << 15 << true << "0.00";
    QTest::newRow("varchar") << "varchar" << false << 40 << "t"
                             << "c" << 40 << false << "";
    QTest::newRow("supplier address") << "varchar" << false << 255 << "proveedores"
                                      << "direccion" << 150 << false << "";
    QTest::newRow("other address") << "varchar" << false << 255 << "importadores"
                                   << "direccion" << 255 << false << "";
}

void TstAgregar::formatoDeTexto()
{
    QFETCH(QString, tipo);
    QFETCH(bool, sinSigno);
    QFETCH(int, largo);
    QFETCH(QString, tabla);
    QFETCH(QString, columna);
    QFETCH(int, limite);
    QFETCH(bool, derecha);
    QFETCH(QString, inicial);
    ColumnaRegistro c;
    c.nombre = columna;
    c.tipoDato = tipo;
    c.sinSigno = sinSigno;
    c.largo = largo;
    // The table name is passed as well as the column, which is how the supplier-address cap is
    // chosen.
    const FormatoTexto f = FormatoDeTexto(c, tabla);
    QCOMPARE(f.limite, limite);
    QCOMPARE(f.derecha, derecha);
    QCOMPARE(f.inicial, inicial);
}

// A definition is column, table, key and text, and everything after the fourth field is joined
// back as the condition, commas included. Columns match by whole name, so id_pais does not pick up
// id_pais_origen. A column with no definition gives an empty result, and a definition with only
// two fields sets valida to false.
void TstAgregar::definicionesDeLista()
{
    bool valida = false;
    const QStringList lista = {
        QStringLiteral("id_pais,paises,id_pais,nombre"), QStringLiteral("id_pais_origen,x,y,z"),
        QStringLiteral("id_nivel,nivel_comercial,id_nivel,descripcion,tipo = 1, estado = 'A'"),
        QStringLiteral("kind,%listado%,%valor%,A;Alta,B;Baja")};
    const auto pais = DefinicionDeColumna(lista, QStringLiteral("id_pais"), &valida);
    QVERIFY(pais && valida);
    QCOMPARE(pais->tabla, QStringLiteral("paises"));
    const auto nivel = DefinicionDeColumna(lista, QStringLiteral("id_nivel"), &valida);
    QCOMPARE(nivel->condicion, QStringLiteral("tipo = 1, estado = 'A'"));
    QVERIFY(!DefinicionDeColumna(lista, QStringLiteral("nombre")));
    // A "%listado%" definition is a fixed list whose remaining fields are value;text pairs, so
    // "B;Baja" gives value B and text Baja.
    const auto fija = DefinicionDeColumna(lista, QStringLiteral("kind"), &valida);
    QVERIFY(fija && valida && fija->listado);
    QList<EntradaLista> entradas;
    QVERIFY(EntradasDeLista(m_bd.documentos(), *fija, entradas, nullptr));
    QCOMPARE(entradas.size(), 2);
    QCOMPARE(entradas.at(1).texto, QStringLiteral("Baja"));
    QCOMPARE(entradas.at(1).valor, QStringLiteral("B"));
    DefinicionDeColumna({QStringLiteral("id_pais,paises")}, QStringLiteral("id_pais"), &valida);
    QVERIFY(!valida);
}

// In add mode the title is "Agregar registro" and all eight columns get a control. The auto key
// box is read-only and left out of Tab order, numbers show their initial text and limits, the date
// box is empty and the check box is unchecked. The drop-down applies clase = 1, orders entries by
// text and starts with nothing selected.
void TstAgregar::agregarConClaveAutoincremental()
{
    prueba::PromptsGuion guion;
    TfrmAgregar *v = abrirAuto(true);
    QVERIFY(v);
    QCOMPARE(v->windowTitle(), QStringLiteral("Agregar registro"));
    QCOMPARE(v->Columnas().size(), 8);
    QCOMPARE(v->Etiqueta(QStringLiteral("nombre"))->text(), QStringLiteral("Nombre completo"));
    QCOMPARE(v->Etiqueta(QStringLiteral("monto"))->text(), QStringLiteral("Monto"));

    auto *clave = qobject_cast<QLineEdit *>(v->Control(QStringLiteral("id")));
    QVERIFY(clave && clave->isReadOnly());
    QVERIFY(!(clave->focusPolicy() & Qt::TabFocus));
    QCOMPARE(qobject_cast<QLineEdit *>(v->Control(QStringLiteral("chico")))->text(), QStringLiteral("0"));
    QCOMPARE(qobject_cast<QLineEdit *>(v->Control(QStringLiteral("chico")))->maxLength(), 6);
    QCOMPARE(qobject_cast<QLineEdit *>(v->Control(QStringLiteral("monto")))->text(), QStringLiteral("0.00"));
    QCOMPARE(qobject_cast<QLineEdit *>(v->Control(QStringLiteral("nombre")))->maxLength(), 40);
    auto *fecha = qobject_cast<CajaFecha *>(v->Control(QStringLiteral("fecha")));
    QVERIFY(fecha && fecha->Vacia());
    auto *activo = qobject_cast<QCheckBox *>(v->Control(QStringLiteral("activo")));
    QVERIFY(activo && !activo->isChecked());
    auto *tipo = qobject_cast<QComboBox *>(v->Control(QStringLiteral("id_tipo")));
    QVERIFY(tipo);
    // The last definition for the column counts; its condition leaves out "Tarima".
    QCOMPARE(tipo->count(), 3);
    QCOMPARE(tipo->itemText(0), QStringLiteral("Barril"));
    QCOMPARE(tipo->currentIndex(), -1);

    // The name is cut to the box's 40-character limit; the TEXT column takes the whole string.
    qobject_cast<QLineEdit *>(v->Control(QStringLiteral("nombre")))->setText(kNombreRaro.left(40));
    qobject_cast<QLineEdit *>(v->Control(QStringLiteral("nota")))->setText(kNombreRaro);
    qobject_cast<QLineEdit *>(v->Control(QStringLiteral("monto")))->setText(QStringLiteral("12.5"));
    activo->setChecked(true);
    QCOMPARE(tipo->itemText(1), QStringLiteral("Caja"));
    QCOMPARE(tipo->itemText(2), QStringLiteral("Caja"));
    // Both entries show "Caja", and the saved 2 proves the chosen entry's key is stored rather
    // than a lookup by text.
    tipo->setCurrentIndex(2); // the second "Caja": key 2, not the first row with that text
    v->show();
    v->cmdAceptar()->click();
    // On failure, the last message shown is printed.
    QVERIFY2(guion.vacio(), qPrintable(guion.vacio() ? QString() : guion.ultimo().texto));
    QVERIFY(!v->isVisible());
    QCOMPARE(sesion().Elegido.Aceptado, 1);
    // The id the server gave the insert: the next one after 41 on one server, the next of this
    // node's series on a cluster (auto_increment_increment).
    const QString id = sesion().Elegido.Id;
    QVERIFY2(id.toInt() > 41, qPrintable(id));
    QCOMPARE(valor(QStringLiteral("SELECT MAX(id) FROM prueba_auto")), id);
    QCOMPARE(valor(QStringLiteral("SELECT nombre FROM prueba_auto WHERE id = ") + id),
             kNombreRaro.left(40).trimmed());
    QCOMPARE(valor(QStringLiteral("SELECT nota FROM prueba_auto WHERE id = ") + id), kNombreRaro.trimmed());
    QCOMPARE(valor(QStringLiteral("SELECT id_tipo FROM prueba_auto WHERE id = ") + id), QStringLiteral("2"));
    QCOMPARE(valor(QStringLiteral("SELECT activo FROM prueba_auto WHERE id = ") + id), QStringLiteral("1"));
    // DECIMAL(12,2) stores 12.5 as 12.50; the cast to CHAR keeps both decimals for the comparison.
    QCOMPARE(valor(QStringLiteral("SELECT CAST(monto AS CHAR) FROM prueba_auto WHERE id = ") + id),
             QStringLiteral("12.50"));
    // An empty date box is saved as NULL.
    QCOMPARE(valor(QStringLiteral("SELECT fecha FROM prueba_auto WHERE id = ") + id),
             QStringLiteral("<NULL>"));
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM prueba_codigo")), QStringLiteral("1"));
}

// With a typed key the box is editable and in Tab order, and it accepts only digits, so the typed
// "x" is dropped. The accepted key comes back in Elegido.Id.
void TstAgregar::agregarConClaveEscrita()
{
    prueba::PromptsGuion guion;
    TfrmAgregar v;
    QVERIFY(v.Preparar(QStringLiteral("prueba_codigo"), QStringLiteral("codigo"), QString(), true));
    auto *codigo = qobject_cast<QLineEdit *>(v.Control(QStringLiteral("codigo")));
    QVERIFY(!codigo->isReadOnly());
    QVERIFY(codigo->focusPolicy() & Qt::TabFocus);
    codigo->clear();
    QTest::keyClicks(codigo, QStringLiteral("12345x"));
    QCOMPARE(codigo->text(), QStringLiteral("12345"));
    qobject_cast<QLineEdit *>(v.Control(QStringLiteral("descripcion")))
        ->setText(QStringLiteral("Cinco cifras"));
    v.cmdAceptar()->click();
    QVERIFY(guion.vacio());
    QCOMPARE(v.result(), int(QDialog::Accepted));
    QCOMPARE(sesion().Elegido.Id, QStringLiteral("12345"));
    QCOMPARE(valor(QStringLiteral("SELECT descripcion FROM prueba_codigo WHERE codigo = 12345")),
             QStringLiteral("Cinco cifras"));
}

// A repeated key shows an "Aviso" warning and no "Error". The dialog stays open, Aceptado stays 0
// and the existing row keeps its text. Changing the key to 8 then saves from the same dialog.
void TstAgregar::claveDuplicadaAvisaYSigueAbierto()
{
    prueba::PromptsGuion guion;
    TfrmAgregar v;
    QVERIFY(v.Preparar(QStringLiteral("prueba_codigo"), QStringLiteral("codigo"), QString(), true));
    qobject_cast<QLineEdit *>(v.Control(QStringLiteral("codigo")))->setText(QStringLiteral("7"));
    qobject_cast<QLineEdit *>(v.Control(QStringLiteral("descripcion")))
        ->setText(QStringLiteral("Otro siete"));
    v.show();
    v.cmdAceptar()->click();
    QVERIFY(v.isVisible());
    QVERIFY(guion.huboMensaje(QStringLiteral("Aviso"),
                              QStringLiteral("No se permite el ingreso de valores duplicados.")));
    QVERIFY(!guion.huboMensaje(QStringLiteral("Error")));
    QCOMPARE(sesion().Elegido.Aceptado, 0);
    QCOMPARE(valor(QStringLiteral("SELECT descripcion FROM prueba_codigo WHERE codigo = 7")),
             QStringLiteral("Siete"));

    qobject_cast<QLineEdit *>(v.Control(QStringLiteral("codigo")))->setText(QStringLiteral("8"));
    v.cmdAceptar()->click();
    QVERIFY(!v.isVisible());
    QCOMPARE(sesion().Elegido.Id, QStringLiteral("8"));
}

// EstablecerTituloRegistro replaces the window title and also titles the messages. A blank
// required name is reported first and focus moves to its box; then the unselected drop-down is
// reported and focused. Nothing is inserted, and the count stays at the seeded row.
void TstAgregar::datosRequeridos()
{
    prueba::PromptsGuion guion;
    m_ventana = std::make_unique<TfrmAgregar>();
    m_ventana->EstablecerTituloRegistro(QStringLiteral("Nuevo tipo"));
    m_ventana->EstablecerRequeridos(QStringLiteral("nombre;"));
    m_ventana->EstablecerListas({QStringLiteral("id_tipo,") + PrefijoCatalogos() +
                                 QStringLiteral("prueba_tipos,id_tipo,descripcion")});
    QVERIFY(m_ventana->Preparar(QStringLiteral("prueba_auto"), QStringLiteral("id"), QString(), true));
    TfrmAgregar &v = *m_ventana;
    QCOMPARE(v.windowTitle(), QStringLiteral("Nuevo tipo"));
    // Without captions the labels are the column names.
    QCOMPARE(v.Etiqueta(QStringLiteral("chico"))->text(), QStringLiteral("chico"));
    v.show();
    v.cmdAceptar()->click();
    QCOMPARE(guion.ultimo().titulo, QStringLiteral("Nuevo tipo"));
    QCOMPARE(guion.ultimo().texto, QStringLiteral("Dato requerido"));
    QCOMPARE(v.focusWidget(), v.Control(QStringLiteral("nombre")));

    qobject_cast<QLineEdit *>(v.Control(QStringLiteral("nombre")))->setText(QStringLiteral("Algo"));
    v.cmdAceptar()->click();
    QCOMPARE(guion.ultimo().texto, QStringLiteral("Debe seleccionar un elemento del listado"));
    QCOMPARE(v.focusWidget(), v.Control(QStringLiteral("id_tipo")));
    QVERIFY(v.isVisible());
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM prueba_auto")), QStringLiteral("1"));
}

// Edit mode loads the stored values, selects the drop-down entry by its key even though two
// entries share a text, and shows a NULL date as an empty box. The name is saved trimmed, the
// unchanged key and date are kept, and no row is added, so the count stays at three.
void TstAgregar::modificarMuestraYGuarda()
{
    QVERIFY(m_bd.ejecutarScript(
        m_bd.baseDocumentos(),
        QStringLiteral("INSERT INTO prueba_auto (id, nombre, chico, monto, fecha, activo, id_tipo) "
                       "VALUES (50, 'Viejo', 3, 9.75, NULL, 1, 2), "
                       "(51, 'Con fecha', 0, 0, '2023-06-30', 0, 4);")));
    prueba::PromptsGuion guion;
    TfrmAgregar *v = abrirAuto(false, QStringLiteral("50"));
    QVERIFY(v);
    QCOMPARE(v->windowTitle(), QStringLiteral("Modificar registro"));
    QCOMPARE(qobject_cast<QLineEdit *>(v->Control(QStringLiteral("id")))->text(), QStringLiteral("50"));
    QCOMPARE(qobject_cast<QLineEdit *>(v->Control(QStringLiteral("monto")))->text(), QStringLiteral("9.75"));
    QVERIFY(qobject_cast<QCheckBox *>(v->Control(QStringLiteral("activo")))->isChecked());
    auto *tipo = qobject_cast<QComboBox *>(v->Control(QStringLiteral("id_tipo")));
    QCOMPARE(tipo->currentData().toString(), QStringLiteral("2"));
    QVERIFY(qobject_cast<CajaFecha *>(v->Control(QStringLiteral("fecha")))->Vacia());

    qobject_cast<QLineEdit *>(v->Control(QStringLiteral("nombre")))->setText(QStringLiteral("  Nuevo  "));
    v->cmdAceptar()->click();
    QVERIFY(guion.vacio());
    QCOMPARE(sesion().Elegido.Aceptado, 1);
    QCOMPARE(sesion().Elegido.Id, QStringLiteral("50"));
    QCOMPARE(valor(QStringLiteral("SELECT nombre FROM prueba_auto WHERE id = 50")), QStringLiteral("Nuevo"));
    QCOMPARE(valor(QStringLiteral("SELECT id_tipo FROM prueba_auto WHERE id = 50")), QStringLiteral("2"));
    // A date never stored stays NULL.
    QCOMPARE(valor(QStringLiteral("SELECT fecha FROM prueba_auto WHERE id = 50")), QStringLiteral("<NULL>"));
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM prueba_auto")), QStringLiteral("3"));

    // Replaces the previous dialog; the pointer from the first call must not be used after this.
    v = abrirAuto(false, QStringLiteral("51"));
    auto *fecha = qobject_cast<CajaFecha *>(v->Control(QStringLiteral("fecha")));
    QCOMPARE(fecha->date(), QDate(2023, 6, 30));
    fecha->setDate(QDate(2024, 1, 31));
    v->cmdAceptar()->click();
    QCOMPARE(valor(QStringLiteral("SELECT fecha FROM prueba_auto WHERE id = 51")),
             QStringLiteral("2024-01-31"));
}

// A key with no row makes Preparar fail with exactly one message, titled like the edit window.
void TstAgregar::registroInexistenteNoAbre()
{
    prueba::PromptsGuion guion;
    QVERIFY(!abrirAuto(false, QStringLiteral("999")));
    QCOMPARE(guion.pedidos().size(), 1);
    QCOMPARE(guion.ultimo().titulo, QStringLiteral("Modificar registro"));
    QCOMPARE(guion.ultimo().texto, QStringLiteral("No se encontró el registro para modificar"));

    // Gone between opening and saving: said so, nothing saved, the window stays.
    guion.limpiar();
    TfrmAgregar *v = abrirAuto(false, QStringLiteral("41"));
    QVERIFY(v);
    QVERIFY(
        m_bd.ejecutarScript(m_bd.baseDocumentos(), QStringLiteral("DELETE FROM prueba_auto WHERE id = 41;")));
    // Row 41 has id_tipo 0, which no entry carries, so an entry is picked to get past the
    // drop-down check and reach the update.
    qobject_cast<QComboBox *>(v->Control(QStringLiteral("id_tipo")))->setCurrentIndex(0);
    v->show();
    v->cmdAceptar()->click();
    QVERIFY(v->isVisible());
    QVERIFY(guion.huboMensaje(QStringLiteral("Modificar registro"),
                              QStringLiteral("No se encontró el registro para modificar")));
    QCOMPARE(sesion().Elegido.Aceptado, 0);
}

// A lookup table that does not exist, and a definition with only a table, both make Preparar fail
// with an "Error" message of the expected text.
void TstAgregar::filaQueNoSePuedeArmarNoAbre()
{
    prueba::PromptsGuion guion;
    TfrmAgregar v;
    v.EstablecerListas({QStringLiteral("id_tipo,tabla_que_no_existe,id_tipo,descripcion")});
    QVERIFY(!v.Preparar(QStringLiteral("prueba_auto"), QStringLiteral("id"), QString(), true));
    QVERIFY(guion.huboMensaje(QStringLiteral("Error"), QStringLiteral("Error en i = 6, j= 7")));

    guion.limpiar();
    TfrmAgregar corta;
    corta.EstablecerListas({QStringLiteral("id_tipo,prueba_tipos")});
    QVERIFY(!corta.Preparar(QStringLiteral("prueba_auto"), QStringLiteral("id"), QString(), true));
    QVERIFY(guion.huboMensaje(QStringLiteral("Error"), QStringLiteral("Error en i = 6")));
}

namespace {
// Two suppliers share an address. Supplier 1 has lines on DUCA headers in states 0, 3, 2 and 5;
// one of its lines already holds a different address, and supplier 2 has a line with the same
// address.
const char *kDucas = "INSERT INTO proveedores (id_proveedor, nombre, direccion) VALUES (1, 'Acme', 'Calle "
                     "1'), (2, 'Beta', 'Calle 1');\n"
                     "INSERT INTO duca_encabezado (id_duca, estado) VALUES (1, 0), (2, 3), (3, 2), (4, 5);\n"
                     "INSERT INTO duca_proveedores (id, id_duca, id_proveedor, domicilio_proveedor) VALUES\n"
                     "  (1, 1, 1, 'Calle 1'), (2, 2, 1, 'Calle 1'), (3, 3, 1, 'Otra'), (4, 3, 2, 'Calle 1'), "
                     "(5, 4, 1, 'Calle 1'),\n"
                     "  (6, 3, 1, 'Calle 1');\n";
}

void TstAgregar::direccionDeProveedorPasaALasDucaSinFirma()
{
    QVERIFY(m_bd.ejecutarScript(m_bd.baseDocumentos(), QString::fromUtf8(kDucas)));
    prueba::PromptsGuion guion;
    TfrmAgregar v;
    v.EstablecerCasillas({QStringLiteral("activo")});
    QVERIFY(v.Preparar(QStringLiteral("proveedores"), QStringLiteral("id_proveedor"), QStringLiteral("1"),
                       false));
    auto *direccion = qobject_cast<QLineEdit *>(v.Control(QStringLiteral("direccion")));
    // The 150-character supplier-address cap reaches the real control.
    QCOMPARE(direccion->maxLength(), 150);
    // The new address carries a quote and a comment marker; the query below doubles the quote to
    // match it literally.
    direccion->setText(QStringLiteral("Avenida 2'; --"));
    v.cmdAceptar()->click();
    QCOMPARE(v.result(), int(QDialog::Accepted));
    // Exactly one message, the notice about updating the DUCA, and it comes with a successful
    // save.
    QCOMPARE(guion.pedidos().size(), 1);
    QCOMPARE(guion.ultimo().texto,
             QStringLiteral(
                 "Realizo una actualización de la dirección, se actualizará las DUCA que no tengan firma"));
    QCOMPARE(valor(QStringLiteral("SELECT GROUP_CONCAT(id ORDER BY id) FROM duca_proveedores "
                                  "WHERE domicilio_proveedor = 'Avenida 2''; --'")),
             QStringLiteral("1,6"));
    QCOMPARE(
        valor(QStringLiteral("SELECT GROUP_CONCAT(domicilio_proveedor ORDER BY id) FROM duca_proveedores "
                             "WHERE id IN (2, 3, 4, 5)")),
        QStringLiteral("Calle 1,Otra,Calle 1,Calle 1"));
}

// Changing only the phone saves without any message and leaves the five lines holding the old
// address as they were.
void TstAgregar::direccionSinCambioNoTocaDucas()
{
    QVERIFY(m_bd.ejecutarScript(m_bd.baseDocumentos(), QString::fromUtf8(kDucas)));
    prueba::PromptsGuion guion;
    TfrmAgregar v;
    QVERIFY(v.Preparar(QStringLiteral("proveedores"), QStringLiteral("id_proveedor"), QStringLiteral("1"),
                       false));
    // An empty drop-down is allowed for suppliers; there is none here, only boxes.
    qobject_cast<QLineEdit *>(v.Control(QStringLiteral("telefono")))->setText(QStringLiteral("555"));
    v.cmdAceptar()->click();
    QCOMPARE(v.result(), int(QDialog::Accepted));
    QVERIFY(guion.vacio());
    QCOMPARE(valor(QStringLiteral("SELECT telefono FROM proveedores WHERE id_proveedor = 1")),
             QStringLiteral("555"));
    QCOMPARE(
        valor(QStringLiteral("SELECT COUNT(*) FROM duca_proveedores WHERE domicilio_proveedor = 'Calle 1'")),
        QStringLiteral("5"));
}

// The trigger makes every DUCA line update fail. The trigger's text appears in an "Error" message,
// the notice is not shown, the supplier keeps its old address, and the dialog stays open. So the
// supplier update is undone together with the DUCA one.
void TstAgregar::falloDeLasDucaDeshaceElProveedor()
{
    QVERIFY(m_bd.ejecutarScript(m_bd.baseDocumentos(), QString::fromUtf8(kDucas)));
    QVERIFY(m_bd.ejecutarAdministrador(
        m_bd.baseDocumentos(),
        QStringLiteral("CREATE TRIGGER prueba_bloqueo BEFORE UPDATE ON duca_proveedores FOR "
                       "EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'DUCA bloqueada'")));
    prueba::PromptsGuion guion;
    TfrmAgregar v;
    QVERIFY(v.Preparar(QStringLiteral("proveedores"), QStringLiteral("id_proveedor"), QStringLiteral("1"),
                       false));
    qobject_cast<QLineEdit *>(v.Control(QStringLiteral("direccion")))->setText(QStringLiteral("Avenida 2"));
    v.show();
    v.cmdAceptar()->click();
    QVERIFY(v.isVisible());
    QVERIFY(guion.huboMensaje(QStringLiteral("Error"), QStringLiteral("DUCA bloqueada")));
    QVERIFY(!algunMensaje(guion, QStringLiteral("Realizo una actualización")));
    QCOMPARE(valor(QStringLiteral("SELECT direccion FROM proveedores WHERE id_proveedor = 1")),
             QStringLiteral("Calle 1"));
    QCOMPARE(sesion().Elegido.Aceptado, 0);
}

// impocaracter switches the name check on or off, and impotextcaracter lists the forbidden
// characters "#" and "@". Importers and suppliers are both checked, a name without those
// characters saves, and with the check off a forbidden character goes through.
void TstAgregar::nombreConCaracteresInvalidos_data()
{
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("validar");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("guardado");
    QTest::newRow("importer, forbidden character") << "importadores"
                                                   << "1"
                                                   << "Acme#1" << false;
    QTest::newRow("supplier, forbidden character") << "proveedores"
                                                   << "1"
                                                   << "Acme@" << false;
    QTest::newRow("supplier, clean name") << "proveedores"
                                          << "1"
                                          << "Acme S.A." << true;
    QTest::newRow("check off") << "proveedores"
                               << "0"
                               << "Acme#1" << true;
}

void TstAgregar::nombreConCaracteresInvalidos()
{
    QFETCH(QString, tabla);
    QFETCH(QString, validar);
    QFETCH(QString, nombre);
    QFETCH(bool, guardado);
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), QStringLiteral("validacion"),
                                 QStringLiteral("impocaracter"), validar));
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), QStringLiteral("validacion"),
                                 QStringLiteral("impotextcaracter"), QStringLiteral("#@")));
    prueba::PromptsGuion guion;
    TfrmAgregar v;
    v.EstablecerCasillas({QStringLiteral("activo")});
    const QString clave = tabla == QLatin1String("proveedores") ? QStringLiteral("id_proveedor")
                                                                : QStringLiteral("id_importador");
    QVERIFY(v.Preparar(tabla, clave, QString(), true));
    // New importers and suppliers start active.
    QVERIFY(qobject_cast<QCheckBox *>(v.Control(QStringLiteral("activo")))->isChecked());
    qobject_cast<QLineEdit *>(v.Control(QStringLiteral("nombre")))->setText(nombre);
    v.cmdAceptar()->click();
    QCOMPARE(v.result() == QDialog::Accepted, guardado);
    QCOMPARE(algunMensaje(guion, QStringLiteral("La casilla nombre tiene caracteres invalidos")), !guardado);
    // Both tables start empty after init, so the count is 1 only when the save happened.
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla),
             guardado ? QStringLiteral("1") : QStringLiteral("0"));
    if (guardado)
        QCOMPARE(valor(QStringLiteral("SELECT activo FROM ") + tabla), QStringLiteral("1"));
}

// The dialogs are widgets, so a full GUI application is needed.
QTEST_MAIN(TstAgregar)
#include "tst_agregar.moc"

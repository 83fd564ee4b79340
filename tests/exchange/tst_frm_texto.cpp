/*
 * Drives TfrmTexto as a user would. PromptsGuion answers the kind and mode questions by number: 0
 * cancels, and 1 or 2 picks the first or second option. hijo finds controls by object name,
 * escribir edits the field grid through the window's model, and a click on BotonGuardar saves.
 * Each test starts from init, which empties the databases and stores two structures in
 * configuracion. Results are checked through the scripted messages, the window state and the rows
 * read back with filas; windows that open modally are handled from a zero-delay timer.
 */
#include "app/datos.h"
#include "app/sesion.h"
#include "catalog/posiciones_vehiculos.h"
#include "catalog/ui/registro_listados.h"
#include "exchange/edicion_formato.h"
#include "exchange/ui/comandos_intercambio.h"
#include "exchange/ui/frm_texto.h"
#include "items/ui/frm_archivos_vehiculos.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace nbx;

// The text-file format window: the kind and mode of a new format, the field rows of the
// structure with their fixed-position arithmetic, the checks and the save as one unit, and the
// vehicle positions of a format.
class TstFrmTexto : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void preguntasCanceladasNoAbren();
    void longitud_data();
    void longitud();
    void nuevoDePosicionesFijas();
    void delimitadores();
    void descripcionUnica();
    void existenteSeCargaYSeGuarda();
    void sinEstructuraNoSeGuarda();
    void falloAlGuardarNoDejaNadaAMedias();
    void posicionesDeVehiculos();
    void ventanaDelListado();

private:
    void ejecutar(const QString &sql);
    // Triggers are the test's set-up: the administrator's, as the program's account may not.
    void administrador(const QString &sql);
    QStringList filas(const QString &sql);
    template <class T> static T *hijo(QObject *v, const char *nombre)
    {
        // Stops the whole run with qFatal when the control is missing, so a renamed control fails
        // loudly instead of dereferencing null.
        T *w = v->findChild<T *>(QLatin1String(nombre));
        if (!w)
            qFatal("control %s missing", nombre);
        return w;
    }
    static void escribir(TfrmTexto &v, int fila, int columna, const QString &valor)
    {
        // Edits through the model, as the grid would, so the model's checks and derived columns
        // apply.
        QVERIFY(v.Edicion().modelo().setData(v.Edicion().modelo().index(fila, columna), valor));
    }

    prueba::BaseDatosPrueba m_bd;
    // Shared by all tests and reset in init, so answers queued by one test do not reach the next.
    prueba::PromptsGuion m_guion;
};

void TstFrmTexto::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
    // Registers the exchange windows once for the whole run; ventanaDelListado relies on
    // aforo_archivos having a registered window.
    RegistrarComandosIntercambio();
}

void TstFrmTexto::init()
{
    m_bd.limpiar();
    m_guion.limpiar();
    // The 'detalle' structure has fields 0, 1 and 2. The 'vehículos' structure turns off options
    // and exceptions and lists only fields 0 and 2, so its grid rows do not match its field ids.
    ejecutar(QStringLiteral(
        "INSERT INTO configuracion (seccion, clave, valor) VALUES ('importación', 'detalle', "
        "'<estructura><campos><campo id=\"0\" nombre=\"Número de factura\"/><campo id=\"1\" "
        "nombre=\"Partida\"/>"
        "<campo id=\"2\" nombre=\"Descripción\"/></campos></estructura>'), ('importación', 'vehículos', "
        "'<estructura><opciones>0</opciones><excepciones>0</excepciones><campos><campo id=\"0\" "
        "nombre=\"Factura\" valor=\"factura\"/><campo id=\"2\" nombre=\"VIN\"/></campos></estructura>')"));
}

void TstFrmTexto::administrador(const QString &sql)
{
    QString error;
    QVERIFY2(m_bd.ejecutarAdministrador(m_bd.baseDocumentos(), sql, &error),
             qPrintable(error + QStringLiteral(" in ") + sql));
}

void TstFrmTexto::ejecutar(const QString &sql)
{
    QSqlQuery q(m_bd.documentos());
    QVERIFY2(q.exec(sql), qPrintable(TextoError(q) + QStringLiteral(" in ") + sql));
}

QStringList TstFrmTexto::filas(const QString &sql)
{
    // Each result row becomes its columns joined with '|', and a failing query aborts the run.
    QStringList r;
    QSqlQuery q(m_bd.documentos());
    if (!q.exec(sql))
        qFatal("%s", qPrintable(TextoError(q)));
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < q.record().count(); ++i)
            f << q.value(i).toString();
        r << f.join(u'|');
    }
    return r;
}

void TstFrmTexto::preguntasCanceladasNoAbren()
{
    // Set to 1 beforehand, so the check below proves that the cancelled start resets it to 0.
    sesion().Elegido.Aceptado = 1;
    TfrmTexto v(m_bd.documentos());
    // Answer 0 cancels the first question. The message text lists the options offered, separated
    // by commas.
    m_guion.responder(0);
    QVERIFY(!v.Iniciar(true, 0));
    QCOMPARE(m_guion.ultimo().titulo, QStringLiteral("Seleccione el tipo de datos a importar"));
    QCOMPARE(m_guion.ultimo().texto, QStringLiteral("Detalle de factura,Listado de vehículos"));
    QCOMPARE(sesion().Elegido.Aceptado, 0);

    // The kind is answered but the mode is cancelled, and Iniciar still fails.
    m_guion.responder(2);
    m_guion.responder(0);
    QVERIFY(!v.Iniciar(true, 0));
    QCOMPARE(m_guion.ultimo().titulo, QStringLiteral("Seleccione el tipo de formato de datos"));
    QCOMPARE(m_guion.ultimo().texto, QStringLiteral("Posiciones absolutas,Deliminado"));
}

void TstFrmTexto::longitud_data()
{
    QTest::addColumn<QString>("final");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("finalEsperado");
    QTest::addColumn<QString>("longitud");

    // The length is final − inicio + 1, so 12 − 5 + 1 = 8. A final before the start gives 0, and a
    // final of 0 is raised to the start, 7, giving 1. An empty start gives 0 and leaves the final
    // as typed.
    QTest::newRow("5 to 12") << "12"
                             << "5"
                             << "12"
                             << "8";
    QTest::newRow("final before start") << "4"
                                        << "5"
                                        << "4"
                                        << "0";
    QTest::newRow("start with final 0") << "0"
                                        << "7"
                                        << "7"
                                        << "1";
    QTest::newRow("start emptied") << "9"
                                   << ""
                                   << "9"
                                   << "0";
}

void TstFrmTexto::longitud()
{
    QFETCH(QString, final);
    QFETCH(QString, inicio);
    QFETCH(QString, finalEsperado);
    QFETCH(QString, longitud);
    ModeloCamposFormato m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    CampoEstructura factura;
    factura.nombre = QStringLiteral("Factura");
    m.establecerEstructura({factura});
    // The final is set before inicio, so each row shows how a new start recomputes the length
    // against an existing final.
    QVERIFY(m.setData(m.index(0, ModeloCamposFormato::ColFinal), final));
    QVERIFY(m.setData(m.index(0, ModeloCamposFormato::ColInicio), inicio));
    QCOMPARE(m.filas().first().final, finalEsperado);
    QCOMPARE(m.filas().first().longitud, longitud);
    // A negative start is refused, and the length and data-name columns cannot be written at all.
    QVERIFY(!m.setData(m.index(0, ModeloCamposFormato::ColInicio), QStringLiteral("-1")));
    QVERIFY(!m.setData(m.index(0, ModeloCamposFormato::ColLongitud), QStringLiteral("3")));
    QVERIFY(!m.setData(m.index(0, ModeloCamposFormato::ColDato), QStringLiteral("x")));
}

void TstFrmTexto::nuevoDePosicionesFijas()
{
    TfrmTexto v(m_bd.documentos());
    // Answers 1 and 1 choose invoice detail in fixed positions.
    m_guion.responder(1);
    m_guion.responder(1);
    QVERIFY(v.Iniciar(true, 0));
    QCOMPARE(v.windowTitle(), QStringLiteral("Agregar formato - [Detalle de factura]"));
    // The mode buttons belong to delimited files and are disabled here.
    QVERIFY(!hijo<QRadioButton>(&v, "Modo0")->isEnabled());
    QVERIFY(!hijo<QRadioButton>(&v, "Modo1")->isEnabled());
    auto *grilla = hijo<QTableView>(&v, "Grilla");
    QVERIFY(grilla->isColumnHidden(ModeloCamposFormato::ColFila));
    QVERIFY(!grilla->isColumnHidden(ModeloCamposFormato::ColLongitud));
    // There is one grid row per field of the 'detalle' structure, in its order.
    QCOMPARE(v.Edicion().modelo().rowCount(), 3);
    QCOMPARE(v.Edicion().modelo().index(2, ModeloCamposFormato::ColDato).data().toString(),
             QStringLiteral("Descripción"));

    // Without a description nothing is written; the message has the window's caption.
    hijo<QPushButton>(&v, "BotonGuardar")->click();
    QCOMPARE(m_guion.ultimo().titulo, v.windowTitle());
    QCOMPARE(m_guion.ultimo().texto,
             QStringLiteral("Debe ingresar una descripción para el formato de archivo"));
    // Without a description the save stops before writing, and the dialog is not accepted.
    QVERIFY(v.result() != QDialog::Accepted);

    hijo<QLineEdit>(&v, "Celda1")->setText(QStringLiteral("Proveedor fijo"));
    hijo<QCheckBox>(&v, "Fob")->setChecked(true);
    hijo<QLineEdit>(&v, "Serie")->setText(QStringLiteral("4"));
    // Only rows 0 and 2 get positions. Row 1 is stored anyway, with zeros.
    escribir(v, 0, ModeloCamposFormato::ColInicio, QStringLiteral("1"));
    escribir(v, 0, ModeloCamposFormato::ColFinal, QStringLiteral("10"));
    escribir(v, 2, ModeloCamposFormato::ColInicio, QStringLiteral("5"));
    escribir(v, 2, ModeloCamposFormato::ColFinal, QStringLiteral("12"));
    // 60 characters of exceptions go in, but the stored value is 50 long, as CHAR_LENGTH shows
    // below.
    escribir(v, 2, ModeloCamposFormato::ColExcepciones, QString(60, u'x'));
    hijo<QPushButton>(&v, "BotonGuardar")->click();
    QCOMPARE(v.result(), int(QDialog::Accepted));
    // A saved new format gets its id, which is also published in the session as the chosen record.
    QVERIFY(v.Id() > 0);
    QCOMPARE(sesion().Elegido.Aceptado, 1);
    QCOMPARE(sesion().Elegido.Id, QString::number(v.Id()));
    // tipo 0 and modo 0 match the answers 1 and 1. Row 2's length is 12 − 5 + 1 = 8.
    QCOMPARE(
        filas(QStringLiteral("SELECT descripcion, tipo, modo, delimitador, fob, flete, col_prov, col_serie "
                             "FROM aforo_archivos")),
        QStringList{"Proveedor fijo|0|0||1|0|0|4"});
    QCOMPARE(filas(QStringLiteral("SELECT id_campo, inicio, longitud, CHAR_LENGTH(excepciones) FROM "
                                  "aforo_archivo_detalle ORDER BY id_campo")),
             (QStringList{"0|1|10|0", "1|0|0|0", "2|5|8|50"}));
}

void TstFrmTexto::delimitadores()
{
    TfrmTexto v(m_bd.documentos());
    // Answers 2 and 2 choose the vehicle list, delimited.
    m_guion.responder(2);
    m_guion.responder(2);
    QVERIFY(v.Iniciar(true, 0));
    QCOMPARE(v.windowTitle(), QStringLiteral("Agregar formato - [Listado de vehículos]"));
    auto *grilla = hijo<QTableView>(&v, "Grilla");
    // A delimited format uses only the start column, which holds the column number, so final and
    // length are hidden and not editable.
    QVERIFY(grilla->isColumnHidden(ModeloCamposFormato::ColFinal));
    QVERIFY(grilla->isColumnHidden(ModeloCamposFormato::ColLongitud));
    // The structure hides the options and the exceptions.
    QVERIFY(grilla->isColumnHidden(ModeloCamposFormato::ColExcepciones));
    QVERIFY(hijo<QGroupBox>(&v, "Opciones")->isHidden());
    // The tab option is preselected, which keeps the delimiter box disabled.
    QVERIFY(hijo<QRadioButton>(&v, "Modo0")->isChecked());
    QVERIFY(!hijo<QLineEdit>(&v, "Celda2")->isEnabled());
    QVERIFY(!(v.Edicion().modelo().flags(v.Edicion().modelo().index(0, ModeloCamposFormato::ColFinal)) &
              Qt::ItemIsEditable));
    hijo<QLineEdit>(&v, "Celda1")->setText(QStringLiteral("Vehículos tabulados"));

    // The invoice-number field must have its column.
    hijo<QPushButton>(&v, "BotonGuardar")->click();
    QCOMPARE(m_guion.ultimo().texto,
             QStringLiteral("Debe especificar la columna que contiene el número de factura"));
    // Rows 0 and 1 are fields 0 and 2 of the structure.
    escribir(v, 0, ModeloCamposFormato::ColInicio, QStringLiteral("1"));
    escribir(v, 1, ModeloCamposFormato::ColInicio, QStringLiteral("3"));
    // "Delimitado por:" without its character.
    hijo<QRadioButton>(&v, "Modo1")->setChecked(true);
    QVERIFY(hijo<QLineEdit>(&v, "Celda2")->isEnabled());
    hijo<QPushButton>(&v, "BotonGuardar")->click();
    QCOMPARE(m_guion.ultimo().texto, QStringLiteral("Debe especificar el carácter delimitador de datos"));
    QCOMPARE(v.Edicion().foco(), EdicionFormato::Foco::Delimitador);
    // With the tab option a tab is stored.
    hijo<QRadioButton>(&v, "Modo0")->setChecked(true);
    hijo<QPushButton>(&v, "BotonGuardar")->click();
    QCOMPARE(v.result(), int(QDialog::Accepted));
    // HEX shows that the stored delimiter is a tab (09). tipo 1 and modo 1 follow the answers 2
    // and 2.
    QCOMPARE(filas(QStringLiteral("SELECT HEX(delimitador), tipo, modo FROM aforo_archivos")),
             QStringList{"09|1|1"});

    // Opened again: the tab option; switched to a semicolon.
    TfrmTexto otra(m_bd.documentos());
    // An existing format opens without questions, and a stored tab selects Modo0.
    QVERIFY(otra.Iniciar(false, v.Id()));
    QVERIFY(hijo<QRadioButton>(&otra, "Modo0")->isChecked());
    hijo<QRadioButton>(&otra, "Modo1")->setChecked(true);
    hijo<QLineEdit>(&otra, "Celda2")->setText(QStringLiteral(";"));
    hijo<QPushButton>(&otra, "BotonGuardar")->click();
    QCOMPARE(otra.result(), int(QDialog::Accepted));
    QCOMPARE(filas(QStringLiteral("SELECT delimitador FROM aforo_archivos")), QStringList{";"});
    // The field ids kept are 0 and 2 from the structure, with starts 1 and 3.
    QCOMPARE(filas(QStringLiteral("SELECT id_campo, inicio FROM aforo_archivo_detalle ORDER BY id_campo")),
             (QStringList{"0|1", "2|3"}));
}

void TstFrmTexto::descripcionUnica()
{
    ejecutar(QStringLiteral("INSERT INTO aforo_archivos (id_archivo, descripcion, tipo, modo) VALUES "
                            "(1, 'Formato A', 0, 0), (2, 'Formato B', 0, 0)"));
    TfrmTexto nuevo(m_bd.documentos());
    m_guion.responder(1);
    m_guion.responder(1);
    QVERIFY(nuevo.Iniciar(true, 0));
    // This differs from 'Formato A' only in case and a trailing space, and it is still refused,
    // with the focus sent back to the description.
    hijo<QLineEdit>(&nuevo, "Celda1")->setText(QStringLiteral("formato a "));
    hijo<QPushButton>(&nuevo, "BotonGuardar")->click();
    QCOMPARE(m_guion.ultimo().texto,
             QStringLiteral("La descripción ingresada ya está en uso dentro del sistema"));
    QCOMPARE(nuevo.Edicion().foco(), EdicionFormato::Foco::Descripcion);
    QCOMPARE(filas(QStringLiteral("SELECT COUNT(*) FROM aforo_archivos")), QStringList{"2"});

    // Its own unchanged description is accepted; another one's is not.
    TfrmTexto existente(m_bd.documentos());
    QVERIFY(existente.Iniciar(false, 2));
    hijo<QPushButton>(&existente, "BotonGuardar")->click();
    QCOMPARE(existente.result(), int(QDialog::Accepted));

    // The store refuses it too, whoever calls it.
    FormatoImportacion f;
    f.descripcion = QStringLiteral("Formato B");
    f.id = 1;
    // Id 1 trying to take the description of id 2 is refused by GuardarFormatoImportacion itself.
    QCOMPARE(GuardarFormatoImportacion(m_bd.documentos(), f).desenlace, Desenlace::Rechazo);
}

void TstFrmTexto::existenteSeCargaYSeGuarda()
{
    // The columns are stored as 3, 5 and 4, with pais and seguro set, and the widgets below must
    // show them.
    ejecutar(QStringLiteral("INSERT INTO aforo_archivos (id_archivo, descripcion, tipo, modo, pais, seguro, "
                            "col_prov, col_fecfac, col_serie) VALUES (7, 'Fijo', 0, 0, 1, 1, 3, 5, 4)"));
    // Field 2 has length 0, and field 44 is not in the structure.
    ejecutar(QStringLiteral(
        "INSERT INTO aforo_archivo_detalle (id_archivo, id_campo, inicio, longitud, excepciones) "
        "VALUES (7, 0, 1, 10, ''), (7, 2, 11, 0, 'X*'), (7, 44, 3, 3, '')"));
    TfrmTexto v(m_bd.documentos());
    QVERIFY(v.Iniciar(false, 7));
    // Opening an existing format asks nothing.
    QVERIFY(m_guion.vacio());
    QCOMPARE(v.windowTitle(), QStringLiteral("Modificar formato - [Detalle de factura]"));
    QCOMPARE(hijo<QLineEdit>(&v, "Celda0")->text(), QStringLiteral("7"));
    QVERIFY(hijo<QLineEdit>(&v, "Celda0")->isReadOnly());
    QVERIFY(hijo<QCheckBox>(&v, "Pais")->isChecked());
    QVERIFY(hijo<QCheckBox>(&v, "Seguro")->isChecked());
    QVERIFY(!hijo<QCheckBox>(&v, "Fob")->isChecked());
    QCOMPARE(hijo<QLineEdit>(&v, "FechaFactura")->text(), QStringLiteral("5"));
    const auto &f = v.Edicion().modelo().filas();
    // Field 0 shows final 1 + 10 − 1 = 10, while field 2, with length 0, shows final 0.
    QCOMPARE(f.at(0).final, QStringLiteral("10"));
    QCOMPARE(f.at(2).final, QStringLiteral("0"));
    QCOMPARE(f.at(2).excepciones, QStringLiteral("X*"));

    // Clearing "Proveedor" stores 0; the field 44 that the structure does not have is dropped.
    hijo<QLineEdit>(&v, "Proveedor")->clear();
    hijo<QPushButton>(&v, "BotonGuardar")->click();
    QCOMPARE(v.result(), int(QDialog::Accepted));
    QCOMPARE(filas(QStringLiteral("SELECT col_prov, col_fecfac, col_serie, pais FROM aforo_archivos")),
             QStringList{"0|5|4|1"});
    // Field 1, absent from the stored rows, is written with zeros, and field 44 is gone.
    QCOMPARE(filas(QStringLiteral("SELECT id_campo, inicio, longitud, excepciones FROM aforo_archivo_detalle "
                                  "ORDER BY id_campo")),
             (QStringList{"0|1|10|", "1|0|0|", "2|11|0|X*"}));
}

void TstFrmTexto::sinEstructuraNoSeGuarda()
{
    // A structure made only of blanks counts as no structure.
    ejecutar(QStringLiteral("UPDATE configuracion SET valor = '  ' WHERE clave = 'detalle'"));
    TfrmTexto v(m_bd.documentos());
    m_guion.responder(1);
    // Answers 1 then 2 choose invoice detail, delimited.
    m_guion.responder(2);
    QVERIFY(v.Iniciar(true, 0));
    QCOMPARE(m_guion.ultimo().titulo, QStringLiteral("Aviso"));
    QCOMPARE(m_guion.ultimo().texto,
             QStringLiteral("No se ha especificado la estructura para la configuración de este módulo"));
    QVERIFY(hijo<QPushButton>(&v, "BotonGuardar")->isHidden());
    QCOMPARE(v.Edicion().modelo().rowCount(), 0);
    // Calling guardar directly is refused too, not only hidden behind the button.
    QCOMPARE(v.Edicion().guardar().desenlace, Desenlace::Rechazo);
}

void TstFrmTexto::falloAlGuardarNoDejaNadaAMedias()
{
    ejecutar(QStringLiteral(
        "INSERT INTO aforo_archivos (id_archivo, descripcion, tipo, modo) VALUES (3, 'Viejo', 0, 0)"));
    ejecutar(
        QStringLiteral("INSERT INTO aforo_archivo_detalle (id_archivo, id_campo, inicio, longitud) VALUES "
                       "(3, 0, 1, 4)"));
    // The trigger fails only detail rows with a start of 99, so the format row itself can be
    // written. The checks below show that the whole save is undone.
    administrador(
        QStringLiteral("CREATE TRIGGER tr_detalle BEFORE INSERT ON aforo_archivo_detalle FOR EACH ROW BEGIN "
                       "IF NEW.inicio = 99 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'sin espacio'; "
                       "END IF; END"));
    TfrmTexto nuevo(m_bd.documentos());
    m_guion.responder(1);
    m_guion.responder(1);
    QVERIFY(nuevo.Iniciar(true, 0));
    hijo<QLineEdit>(&nuevo, "Celda1")->setText(QStringLiteral("Nuevo"));
    // Row 1 of the new format, and row 2 of the existing one below, carry the failing start.
    escribir(nuevo, 1, ModeloCamposFormato::ColInicio, QStringLiteral("99"));
    hijo<QPushButton>(&nuevo, "BotonGuardar")->click();
    QVERIFY(m_guion.huboMensaje(QStringLiteral("Error"), QStringLiteral("sin espacio")));
    QVERIFY(nuevo.result() != QDialog::Accepted);
    // The failed save leaves no id and keeps the typed description in the window.
    QCOMPARE(nuevo.Id(), 0);
    QCOMPARE(hijo<QLineEdit>(&nuevo, "Celda1")->text(), QStringLiteral("Nuevo"));

    TfrmTexto viejo(m_bd.documentos());
    QVERIFY(viejo.Iniciar(false, 3));
    hijo<QLineEdit>(&viejo, "Celda1")->setText(QStringLiteral("Cambiado"));
    escribir(viejo, 2, ModeloCamposFormato::ColInicio, QStringLiteral("99"));
    hijo<QPushButton>(&viejo, "BotonGuardar")->click();
    QVERIFY(viejo.result() != QDialog::Accepted);
    // Dropped here, before the read-back, so the trigger does not stay in the database.
    administrador(QStringLiteral("DROP TRIGGER tr_detalle"));
    // The new format is absent, and the old one keeps its description and its single detail row.
    QCOMPARE(filas(QStringLiteral("SELECT id_archivo, descripcion FROM aforo_archivos")),
             QStringList{"3|Viejo"});
    QCOMPARE(
        filas(QStringLiteral("SELECT id_archivo, id_campo, inicio, longitud FROM aforo_archivo_detalle")),
        QStringList{"3|0|1|4"});
}

void TstFrmTexto::posicionesDeVehiculos()
{
    TfrmTexto v(m_bd.documentos());
    m_guion.responder(1);
    m_guion.responder(1);
    QVERIFY(v.Iniciar(true, 0));
    hijo<QPushButton>(&v, "BotonVehiculos")->click();
    // A format not yet saved has no id to attach vehicle positions to.
    QCOMPARE(m_guion.ultimo().texto, QStringLiteral("Debe de almacenar primero el registro"));

    ejecutar(
        QStringLiteral("INSERT INTO aforo_archivos (id_archivo, descripcion, tipo, modo) VALUES (4, 'Con "
                       "vehículos', 0, 0)"));
    // Positions are stored for fields 2 and 1, out of order.
    ejecutar(QStringLiteral("INSERT INTO aforo_archivos_vehiculos (id_archivo, id_campo, inicio) VALUES "
                            "(4, 2, 30), (4, 1, 1)"));
    TfrmTexto existente(m_bd.documentos());
    QVERIFY(existente.Iniciar(false, 4));
    bool visto = false;
    // The click below blocks in the modal dialog, and the zero-delay timer runs inside its event
    // loop, checks the dialog and saves, which closes it. visto shows that the lambda ran, since a
    // failed QVERIFY there leaves only the lambda.
    QTimer::singleShot(0, this, [&visto] {
        auto *p = qobject_cast<TtrfmArchivosVehiculos *>(QApplication::activeModalWidget());
        QVERIFY(p);
        visto = true;
        QCOMPARE(p->windowTitle(), QStringLiteral("Parametrización de vehículos"));
        QCOMPARE(hijo<QLineEdit>(p, "Registro")->text(), QStringLiteral("4"));
        QCOMPARE(hijo<QLineEdit>(p, "Descripcion")->text(), QStringLiteral("Con vehículos"));
        ModeloPosicionesVehiculos &m = p->Modelo();
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Grid row 1 is field 2, 'Vin', at 30. The model lists 20 rows, the last at index 19.
        QCOMPARE(m.index(1, ModeloPosicionesVehiculos::ColDato).data().toString(), QStringLiteral("Vin"));
        QCOMPARE(m.index(1, ModeloPosicionesVehiculos::ColPosicion).data().toInt(), 30);
        QCOMPARE(m.index(19, ModeloPosicionesVehiculos::ColDato).data().toString(),
                 QStringLiteral("Fecha Fabricacion Electrico"));
        // A non-numeric position is refused, and 47 is set for row 2.
        QVERIFY(!m.setData(m.index(2, ModeloPosicionesVehiculos::ColPosicion), QStringLiteral("x")));
        QVERIFY(m.setData(m.index(2, ModeloPosicionesVehiculos::ColPosicion), QStringLiteral("47")));
        hijo<QPushButton>(p, "BotonGuardar")->click();
    });
    hijo<QPushButton>(&existente, "BotonVehiculos")->click();
    QVERIFY(visto);
    // All 20 rows are stored, and the positions add up to 1 + 30 + 47 = 78.
    QCOMPARE(filas(QStringLiteral(
                 "SELECT COUNT(*), SUM(inicio) FROM aforo_archivos_vehiculos WHERE id_archivo = 4")),
             QStringList{"20|78"});
}

void TstFrmTexto::ventanaDelListado()
{
    QVERIFY(TieneVentanaRegistro(QStringLiteral("aforo_archivos")));
    ejecutar(QStringLiteral("INSERT INTO aforo_archivos (id_archivo, descripcion, tipo, modo, delimitador) "
                            "VALUES (6, 'Seis', 1, 1, ';')"));
    // AbrirRegistro opens the format modally, and the timer edits the start of row 0 and saves.
    // tipo 1 gives the vehicle-list caption.
    QTimer::singleShot(0, this, [] {
        auto *v = qobject_cast<TfrmTexto *>(QApplication::activeModalWidget());
        QVERIFY(v);
        QCOMPARE(v->windowTitle(), QStringLiteral("Modificar formato - [Listado de vehículos]"));
        v->Edicion().modelo().setData(v->Edicion().modelo().index(0, ModeloCamposFormato::ColInicio), 2);
        hijo<QPushButton>(v, "BotonGuardar")->click();
    });
    PeticionRegistro p;
    p.clave = QStringLiteral("6");
    // With the save accepted, AbrirRegistro returns the record key '6'.
    QCOMPARE(AbrirRegistro(QStringLiteral("aforo_archivos"), p), std::optional<QString>(QStringLiteral("6")));
}

QTEST_MAIN(TstFrmTexto)
#include "tst_frm_texto.moc"

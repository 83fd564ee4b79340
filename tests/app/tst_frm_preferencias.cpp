/*
 * Tests for the preferences dialog TfrmPreferencias, each starting from a cleared test database. A
 * test seeds values in the configuracion table or the settings file, builds the window, drives
 * controls found by object name through hijo, and calls slots such as BotonAceptarClick directly.
 * It then reads what was saved back through configuracion, filasConfiguracion and Ini().
 * PromptsGuion records message boxes instead of showing them, so tests can assert that none
 * appeared or that exactly one with a given text did.
 */
#include "app/datos.h"
#include "app/registro.h"
#include "app/sesion.h"
#include "app/ui/frm_comentario.h"
#include "app/ui/frm_preferencias.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace nbx;

// Fixture sharing one test database across all tests; init clears it before each one.
class TstFrmPreferencias : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void instalacionNuevaMuestraLosValoresPorDefecto();
    void calculoSinTipoDeSeguroNoEscribeNada();
    void desmarcarCalculoConservaFleteYSeguro();
    void activoDesmarcadoDeshabilitaYGuarda();
    void reglasDeLosCampos();
    void cargaDeFacturas();
    void observacionPredeterminada();
    void listasDeImportadoresConservanElTexto();
    void enterPasaAlSiguienteCampo();
    void falloAlGuardarDejaLaVentanaAbierta();
    void soloEscribeLoQueCambio();

private:
    // Aborts the whole run with qFatal when a named control is missing, so a renamed control fails
    // loudly instead of dereferencing null.
    template <typename T> static T *hijo(QWidget *w, const QString &nombre)
    {
        T *c = w->findChild<T *>(nombre);
        if (!c)
            qFatal("missing control %s", qPrintable(nombre));
        return c;
    }
    QString configuracion(const QString &seccion, const QString &clave) const
    {
        return LeerConfiguracion(m_bd.documentos(), seccion, clave, QStringLiteral("<none>"));
    }
    // Asks ObtenerValor for count() over the ids of configuracion; tests use the result as the
    // number of stored rows.
    int filasConfiguracion() const
    {
        return ObtenerValor(QStringLiteral("SELECT id_configuracion FROM configuracion"),
                            QStringLiteral("count()"), m_bd.documentos(), true)
            .toInt();
    }

    prueba::BaseDatosPrueba m_bd;
};

void TstFrmPreferencias::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstFrmPreferencias::init()
{
    // Besides clearing the data, resets the Requerimiento/Archivo registry value under the
    // application title to empty, so every test starts from the same stored value.
    m_bd.limpiar();
    GuardarRegistro(QLatin1String(kTituloAplicacion), QStringLiteral("Requerimiento"),
                    QStringLiteral("Archivo"), {});
}

void TstFrmPreferencias::instalacionNuevaMuestraLosValoresPorDefecto()
{
    prueba::PromptsGuion guion;
    TfrmPreferencias f;
    QCOMPARE(f.windowTitle(), QStringLiteral("Preferencias..."));
    auto *pestanas = hijo<QTabWidget>(&f, QStringLiteral("Pestanas"));
    QCOMPARE(pestanas->tabText(pestanas->currentIndex()), QStringLiteral("Factura"));
    QCOMPARE(pestanas->count(), 8);
    // Expected text per control on a fresh install; Celda15 opens empty.
    const QList<std::pair<const char *, const char *>> campos{
        {"Celda10", "5"},
        {"Celda3", "25"},
        {"Celda4", "3"},
        {"Celda6", "200"},
        {"Celda5", "200"},
        {"Celda11", "1"},
        {"edCont1", "Contenedor_1"},
        {"edCont2", "Contenedor_2"},
        {"edCont3", "Contenedor_3"},
        {"Celda12", "0"},
        {"Celda13", "0"},
        {"Celda15", ""},
    };
    for (const auto &[control, texto] : campos)
        QCOMPARE(hijo<QLineEdit>(&f, QLatin1String(control))->text(), QString::fromUtf8(texto));
    auto *disponibles = hijo<QListWidget>(&f, QStringLiteral("lstDisponibles"));
    // Four fields are available for invoice loading, with "Caracteristicas" at index 1, and none
    // are included.
    QCOMPARE(disponibles->count(), 4);
    QCOMPARE(disponibles->item(1)->text(), QStringLiteral("Caracteristicas"));
    QCOMPARE(hijo<QListWidget>(&f, QStringLiteral("lstIncluir"))->count(), 0);
    QVERIFY(hijo<QCheckBox>(&f, QStringLiteral("Opcion3"))->isChecked());
    QCOMPARE(hijo<QComboBox>(&f, QStringLiteral("Seguro"))->currentText(), QStringLiteral("0 - Ninguno"));
    QVERIFY(hijo<QCheckBox>(&f, QStringLiteral("Opcion2"))->isChecked());
    QVERIFY(hijo<QRadioButton>(&f, QStringLiteral("vNorm"))->isChecked());
    QVERIFY(!hijo<QCheckBox>(&f, QStringLiteral("CheckActiva"))->isChecked());
    QCOMPARE(hijo<QCheckBox>(&f, QStringLiteral("Opcion3"))->text(),
             QStringLiteral("Activar cálculo de flete y seguro"));
    // Usable only while the option before it is ticked.
    QVERIFY(!hijo<QLineEdit>(&f, QStringLiteral("Celda11"))->isEnabled());
    QVERIFY(!hijo<QPushButton>(&f, QStringLiteral("BotonObservacion"))->isEnabled());
    QVERIFY(!hijo<QCheckBox>(&f, QStringLiteral("cxCodCombosInicio"))->isEnabled());
    QVERIFY(guion.vacio());
}

void TstFrmPreferencias::calculoSinTipoDeSeguroNoEscribeNada()
{
    prueba::PromptsGuion guion;
    // The value "9" matches no entry of the Seguro combo, so the window opens with no insurance
    // type selected.
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), QStringLiteral("opciones"), QStringLiteral("tipo_seguro"),
                                 QStringLiteral("9")));
    TfrmPreferencias f;
    f.show();
    QCOMPARE(hijo<QComboBox>(&f, QStringLiteral("Seguro"))->currentIndex(), -1);
    hijo<QCheckBox>(&f, QStringLiteral("chkMostrarFCreacion"))->setChecked(true);
    hijo<QLineEdit>(&f, QStringLiteral("Celda3"))->setText(QStringLiteral("30"));
    // The calculation option is ticked by default, so saving with no insurance type shows one
    // warning and writes nothing: the table keeps only its seeded row and no settings file is
    // created, even though other fields changed.
    f.BotonAceptarClick();
    QCOMPARE(guion.pedidos().size(), 1);
    QCOMPARE(guion.ultimo().titulo, QStringLiteral("Preferencias..."));
    QCOMPARE(guion.ultimo().texto,
             QStringLiteral("Debe seleccionar el tipo de seguro que aplicará en el cálculo automático"));
    QCOMPARE(guion.ultimo().icono, Icono::Aviso);
    QVERIFY(f.isVisible());
    QCOMPARE(filasConfiguracion(), 1);
    QVERIFY(!QFile::exists(Ini().ruta()));

    // A whole-number field that holds no number stops as well, with its own box.
    guion.limpiar();
    // With index 1 chosen, the "." in Celda4 fails the whole-number check, and the tabs switch to
    // index 1 with their own message.
    hijo<QComboBox>(&f, QStringLiteral("Seguro"))->setCurrentIndex(1);
    hijo<QLineEdit>(&f, QStringLiteral("Celda4"))->setText(QStringLiteral("."));
    f.BotonAceptarClick();
    QCOMPARE(guion.pedidos().size(), 1);
    QCOMPARE(guion.ultimo().texto,
             QStringLiteral("El campo \"Líneas de facturas\" debe contener un número entero"));
    QVERIFY(f.isVisible());
    QCOMPARE(hijo<QTabWidget>(&f, QStringLiteral("Pestanas"))->currentIndex(), 1);

    guion.limpiar();
    hijo<QLineEdit>(&f, QStringLiteral("Celda4"))->setText(QStringLiteral("4"));
    // Once every check passes, all pending edits are written together: tipo_seguro "1" from the
    // combo index, rq_lineas "30" from Celda3, and mostrarFechaCreacion "1" in the settings file.
    f.BotonAceptarClick();
    QVERIFY(guion.vacio());
    QVERIFY(!f.isVisible());
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(configuracion(QStringLiteral("opciones"), QStringLiteral("tipo_seguro")), QStringLiteral("1"));
    QCOMPARE(configuracion(QStringLiteral("reportes"), QStringLiteral("rq_lineas")), QStringLiteral("30"));
    QCOMPARE(Ini().leer(QStringLiteral("Opciones"), QStringLiteral("mostrarFechaCreacion")),
             QStringLiteral("1"));
}

void TstFrmPreferencias::desmarcarCalculoConservaFleteYSeguro()
{
    prueba::PromptsGuion guion;
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), QStringLiteral("opciones"), QStringLiteral("flete"),
                                 QStringLiteral("6.5")));
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), QStringLiteral("opciones"), QStringLiteral("tipo_seguro"),
                                 QStringLiteral("2")));
    TfrmPreferencias f;
    QCOMPARE(hijo<QComboBox>(&f, QStringLiteral("Seguro"))->currentText(), QStringLiteral("2 - Marítimo"));
    // Unticking the calculation disables Celda10; its new text and the cleared insurance type are
    // then neither checked nor saved, so flete stays "6.5", tipo_seguro stays "2" and only cálculo
    // changes to "0".
    hijo<QCheckBox>(&f, QStringLiteral("Opcion3"))->setChecked(false);
    QVERIFY(!hijo<QLineEdit>(&f, QStringLiteral("Celda10"))->isEnabled());
    hijo<QLineEdit>(&f, QStringLiteral("Celda10"))->setText(QStringLiteral("8"));
    hijo<QComboBox>(&f, QStringLiteral("Seguro"))->setCurrentIndex(-1);
    f.BotonAceptarClick();
    QVERIFY(guion.vacio());
    QCOMPARE(configuracion(QStringLiteral("opciones"), QStringLiteral("cálculo")), QStringLiteral("0"));
    QCOMPARE(configuracion(QStringLiteral("opciones"), QStringLiteral("flete")), QStringLiteral("6.5"));
    QCOMPARE(configuracion(QStringLiteral("opciones"), QStringLiteral("tipo_seguro")), QStringLiteral("2"));
}

void TstFrmPreferencias::activoDesmarcadoDeshabilitaYGuarda()
{
    prueba::PromptsGuion guion;
    // The key is spelled "Imporatador", matching the key the dialog reads and writes.
    QVERIFY(m_bd.ejecutarScript(m_bd.baseDocumentos(),
                                QStringLiteral("INSERT INTO configuracion (seccion, clave, valor) VALUES "
                                               "('predeterminado', 'Activo', '1'), "
                                               "('predeterminado', 'Imporatador', 'Importadora Sur'), "
                                               "('predeterminado', 'ManifiestoCarga', 'MC-01');")));
    TfrmPreferencias f;
    auto *activo = hijo<QCheckBox>(&f, QStringLiteral("CheckActiva"));
    QVERIFY(activo->isChecked());
    QVERIFY(hijo<QComboBox>(&f, QStringLiteral("ComboImportador"))->isEnabled());
    QCOMPARE(hijo<QComboBox>(&f, QStringLiteral("ComboImportador"))->currentText(),
             QStringLiteral("Importadora Sur"));
    // Unticking disables the five default-value controls, but their stored values survive the
    // save: the importer and manifest rows keep their text, and only Activo changes, to "-1".
    activo->setChecked(false);
    for (const char *c : {"ComboImportador", "edMarca", "ComboTipoDoc", "ManifiestoCarga", "edMarcas"})
        QVERIFY2(!hijo<QWidget>(&f, QLatin1String(c))->isEnabled(), c);
    // The reminders are not defaults of new documents.
    QVERIFY(hijo<QPlainTextEdit>(&f, QStringLiteral("MensajeFactura"))->isEnabled());
    f.BotonAceptarClick();
    QVERIFY(guion.vacio());
    QCOMPARE(configuracion(QStringLiteral("predeterminado"), QStringLiteral("Activo")), QStringLiteral("-1"));
    QCOMPARE(configuracion(QStringLiteral("predeterminado"), QStringLiteral("Imporatador")),
             QStringLiteral("Importadora Sur"));
    QCOMPARE(configuracion(QStringLiteral("predeterminado"), QStringLiteral("ManifiestoCarga")),
             QStringLiteral("MC-01"));
}

void TstFrmPreferencias::reglasDeLosCampos()
{
    prueba::PromptsGuion guion;
    TfrmPreferencias f;
    auto *lineas = hijo<QLineEdit>(&f, QStringLiteral("Celda3"));
    QVERIFY(lineas->validator());
    QString letras = QStringLiteral("12a");
    int posicion = 0;
    // The validator rejects letters as they are typed; decimals are allowed and rounded when
    // editing finishes, so "25.5" becomes "26".
    QCOMPARE(lineas->validator()->validate(letras, posicion), QValidator::Invalid);
    lineas->setText(QStringLiteral("25.5"));
    emit lineas->editingFinished();
    QCOMPARE(lineas->text(), QStringLiteral("26"));
    auto *flete = hijo<QLineEdit>(&f, QStringLiteral("Celda10"));
    flete->setText(QStringLiteral("5.123456"));
    emit flete->editingFinished();
    // Freight keeps four decimals: 5.123456 rounds to 5.1235.
    QCOMPARE(flete->text(), QStringLiteral("5.1235"));
    auto *nombre = hijo<QLineEdit>(&f, QStringLiteral("Celda7"));
    nombre->setText(QStringLiteral("  Agencia  "));
    emit nombre->editingFinished();
    QCOMPARE(nombre->text(), QStringLiteral("Agencia"));

    // Unticking the first combo option unticks and locks the second.
    auto *concatenar = hijo<QCheckBox>(&f, QStringLiteral("cxConcatCodCombos"));
    auto *inicio = hijo<QCheckBox>(&f, QStringLiteral("cxCodCombosInicio"));
    concatenar->setChecked(true);
    QVERIFY(inicio->isEnabled());
    inicio->setChecked(true);
    concatenar->setChecked(false);
    QVERIFY(!inicio->isChecked());
    QVERIFY(!inicio->isEnabled());

    // Short defaults are only pointed out while the office asks for the length check.
    auto *marca = hijo<QLineEdit>(&f, QStringLiteral("edMarca"));
    marca->setText(QStringLiteral("abc"));
    emit marca->editingFinished();
    QVERIFY(guion.vacio());
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), QStringLiteral("Opciones"), QStringLiteral("ValidaCMM"),
                                 QStringLiteral("1")));
    auto *modelo = hijo<QLineEdit>(&f, QStringLiteral("edModelo"));
    modelo->setText(QStringLiteral("X1 "));
    emit modelo->editingFinished();
    QCOMPARE(guion.pedidos().size(), 1);
    QCOMPARE(guion.ultimo().texto, QStringLiteral("Casilla (Modelo) debe de contener mas de 5 caracteres."));
    QCOMPARE(modelo->text(), QStringLiteral("X1"));
}

void TstFrmPreferencias::cargaDeFacturas()
{
    prueba::PromptsGuion guion;
    // Stored lists separate entries with "|". "Modelo||" gives one included field, and the three
    // names in not_join_desc fill the available list.
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), QStringLiteral("carga_fact"), QStringLiteral("join_desc"),
                                 QStringLiteral("Modelo||")));
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), QStringLiteral("carga_fact"),
                                 QStringLiteral("not_join_desc"),
                                 QStringLiteral("Codigo|Caracteristicas|Marca|")));
    TfrmPreferencias f;
    auto *disponibles = hijo<QListWidget>(&f, QStringLiteral("lstDisponibles"));
    auto *incluir = hijo<QListWidget>(&f, QStringLiteral("lstIncluir"));
    QCOMPARE(incluir->count(), 1);
    // Available starts as Codigo, Caracteristicas, Marca; moving Marca, then Codigo, then
    // returning Modelo leaves Caracteristicas, Modelo, with Modelo appended at the end.
    disponibles->setCurrentRow(2); // Marca
    f.BotonAgregarClick();
    disponibles->setCurrentRow(0); // Codigo
    f.BotonAgregarClick();
    incluir->setCurrentRow(0); // Modelo
    f.BotonQuitarClick();
    QCOMPARE(disponibles->item(disponibles->count() - 1)->text(), QStringLiteral("Modelo"));
    hijo<QCheckBox>(&f, QStringLiteral("chkConcat"))->setChecked(true);
    // Each list is saved in its shown order with a trailing "|", and the ticked chkConcat is
    // stored as "-1".
    f.BotonAceptarClick();
    QVERIFY(guion.vacio());
    QCOMPARE(configuracion(QStringLiteral("carga_fact"), QStringLiteral("join_desc")),
             QStringLiteral("Marca|Codigo|"));
    QCOMPARE(configuracion(QStringLiteral("carga_fact"), QStringLiteral("not_join_desc")),
             QStringLiteral("Caracteristicas|Modelo|"));
    QCOMPARE(configuracion(QStringLiteral("carga_fact"), QStringLiteral("concat_izq")), QStringLiteral("-1"));
}

void TstFrmPreferencias::observacionPredeterminada()
{
    prueba::PromptsGuion guion;
    // The comment is stored with &nbsp; for spaces and shown in the editor with plain spaces;
    // comentarios "1" enables the observation button.
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), QStringLiteral("requerimiento"),
                                 QStringLiteral("comentario"), QStringLiteral("Uno&nbsp;y&nbsp;dos")));
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), QStringLiteral("requerimiento"),
                                 QStringLiteral("comentarios"), QStringLiteral("1")));
    TfrmPreferencias f;
    auto *boton = hijo<QPushButton>(&f, QStringLiteral("BotonObservacion"));
    QVERIFY(boton->isEnabled());

    QString mostrado;
    QString titulo;
    // BotonObservacionClick blocks in the modal editor, so the answer is queued with a zero timer
    // and runs once that editor's loop starts. texto and aceptar are captured by value because
    // responder returns before the timer fires.
    auto responder = [&](const QString &texto, bool aceptar) {
        QTimer::singleShot(0, this, [&, texto, aceptar] {
            auto *editor = qobject_cast<TfrmComentario *>(QApplication::activeModalWidget());
            QVERIFY(editor);
            titulo = editor->windowTitle();
            mostrado = editor->Texto()->toPlainText();
            editor->Texto()->setPlainText(texto);
            (aceptar ? editor->BotonAceptar() : editor->BotonCancelar())->click();
        });
    };
    // Cancelling leaves the observation exactly as stored.
    responder(QStringLiteral("Otra cosa"), false);
    f.BotonObservacionClick();
    QCOMPARE(titulo, QStringLiteral("Observaciones predeterminadas"));
    QCOMPARE(mostrado, QStringLiteral("Uno y dos"));
    QCOMPARE(f.observacion(), QStringLiteral("Uno&nbsp;y&nbsp;dos"));

    // On acceptance, the comma splits its line, the blank and whitespace-only lines are dropped,
    // the remaining lines are joined with "\r\n", and every space becomes &nbsp;, including the
    // one left at the start of " no apilar".
    responder(QStringLiteral("Carga frágil, no apilar\n\n  \nRevisar sellos"), true);
    f.BotonObservacionClick();
    QCOMPARE(f.observacion(),
             QStringLiteral("Carga&nbsp;frágil\r\n&nbsp;no&nbsp;apilar\r\nRevisar&nbsp;sellos"));
    // The editor result is not stored in the session's choice, and the database keeps the old
    // comment until the dialog is accepted.
    QCOMPARE(sesion().Elegido.Aceptado, 0);
    // Stored only with the other values.
    QCOMPARE(configuracion(QStringLiteral("requerimiento"), QStringLiteral("comentario")),
             QStringLiteral("Uno&nbsp;y&nbsp;dos"));
    f.BotonAceptarClick();
    QCOMPARE(configuracion(QStringLiteral("requerimiento"), QStringLiteral("comentario")), f.observacion());

    // The button follows Opcion7: unticking it disables the button.
    hijo<QCheckBox>(&f, QStringLiteral("Opcion7"))->setChecked(false);
    QVERIFY(!boton->isEnabled());
}

void TstFrmPreferencias::listasDeImportadoresConservanElTexto()
{
    prueba::PromptsGuion guion;
    QVERIFY(m_bd.ejecutarScript(m_bd.baseDocumentos(),
                                QStringLiteral("INSERT INTO importadores (nombre) VALUES ('Alfa');\n"
                                               "INSERT INTO configuracion (seccion, clave, valor) VALUES "
                                               "('predeterminado', 'Activo', '1');")));
    TfrmPreferencias f;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    auto *combo = hijo<QComboBox>(&f, QStringLiteral("ComboImportador"));
    QCOMPARE(combo->count(), 1);
    // Tab 6 holds the default-value controls; the test types into the combo, then adds an importer
    // behind the window's back.
    hijo<QTabWidget>(&f, QStringLiteral("Pestanas"))->setCurrentIndex(6);
    combo->setFocus();
    combo->setCurrentText(QStringLiteral("Nueva importadora"));
    QVERIFY(m_bd.ejecutarScript(m_bd.baseDocumentos(),
                                QStringLiteral("INSERT INTO importadores (nombre) VALUES ('Beta');")));
    // Leaving the combo reloads its list, now two entries, without losing the typed text, which is
    // then saved as the importer.
    hijo<QComboBox>(&f, QStringLiteral("ComboProveedor"))->setFocus();
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->currentText(), QStringLiteral("Nueva importadora"));
    f.BotonAceptarClick();
    QCOMPARE(configuracion(QStringLiteral("predeterminado"), QStringLiteral("Imporatador")),
             QStringLiteral("Nueva importadora"));
    // The typed text never passes through the office settings.
    QCOMPARE(configuracion(QStringLiteral("predeterminado"), QStringLiteral("Temp")),
             QStringLiteral("<none>"));
}

void TstFrmPreferencias::enterPasaAlSiguienteCampo()
{
    prueba::PromptsGuion guion;
    TfrmPreferencias f;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    hijo<QTabWidget>(&f, QStringLiteral("Pestanas"))->setCurrentIndex(2);
    auto *nombre = hijo<QLineEdit>(&f, QStringLiteral("Celda7"));
    nombre->setFocus();
    QTest::keyClicks(nombre, QStringLiteral("  Mi agencia "));
    QTest::keyClick(nombre, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), hijo<QLineEdit>(&f, QStringLiteral("Celda8")));
    QCOMPARE(nombre->text(), QStringLiteral("Mi agencia"));
    QVERIFY(f.isVisible());
}

void TstFrmPreferencias::falloAlGuardarDejaLaVentanaAbierta()
{
    prueba::PromptsGuion guion;
    // The trigger makes only the urlBL insert fail, with the message "sin espacio".
    QVERIFY(m_bd.ejecutarScript(
        m_bd.baseDocumentos(),
        QStringLiteral("CREATE TRIGGER prueba_falla BEFORE INSERT ON configuracion FOR EACH ROW "
                       "BEGIN IF NEW.clave = 'urlBL' THEN SIGNAL SQLSTATE '45000' SET "
                       "MESSAGE_TEXT = 'sin espacio'; END IF; END;")));
    TfrmPreferencias f;
    f.show();
    hijo<QLineEdit>(&f, QStringLiteral("Celda9"))->setText(QStringLiteral("1234-5"));
    hijo<QLineEdit>(&f, QStringLiteral("lblURLBL"))->setText(QStringLiteral("https://consulta.example/bl"));
    f.BotonAceptarClick();
    // The trigger is dropped right after the save so it affects nothing else. The failure shows an
    // Error box with the server's text, leaves no row from that save, and keeps the window open
    // with the typed values.
    QVERIFY(m_bd.ejecutarScript(m_bd.baseDocumentos(), QStringLiteral("DROP TRIGGER prueba_falla;")));
    QVERIFY(guion.huboMensaje(QStringLiteral("Error"), QStringLiteral("sin espacio")));
    QVERIFY(f.isVisible());
    QCOMPARE(filasConfiguracion(), 0);
    QCOMPARE(hijo<QLineEdit>(&f, QStringLiteral("Celda9"))->text(), QStringLiteral("1234-5"));
}

// Another station changes office values and this station's settings file while the window is open:
// "&Aceptar" writes only what the user changed here, so those changes survive, and a value stored in
// another accepted form is not rewritten.
void TstFrmPreferencias::soloEscribeLoQueCambio()
{
    prueba::PromptsGuion guion;
    const QSqlDatabase db = m_bd.documentos();
    // These values exist before the window opens; the dialog shows chkCancela ticked from the
    // stored "True".
    QVERIFY(
        GuardarConfiguracion(db, QStringLiteral("perfil"), QStringLiteral("nit"), QStringLiteral("111-1")));
    QVERIFY(GuardarConfiguracion(db, QStringLiteral("predeterminado"), QStringLiteral("chkCancela"),
                                 QStringLiteral("True")));
    TfrmPreferencias f;
    f.show();
    QVERIFY(hijo<QCheckBox>(&f, QStringLiteral("chkCancela"))->isChecked());
    // Changed from outside after the window has read its values, both in the database and in the
    // settings file.
    QVERIFY(
        GuardarConfiguracion(db, QStringLiteral("perfil"), QStringLiteral("nit"), QStringLiteral("222-2")));
    QVERIFY(GuardarConfiguracion(db, QStringLiteral("reportes"), QStringLiteral("rq_lineas"),
                                 QStringLiteral("40")));
    QVERIFY(Ini().escribir(QStringLiteral("Opciones"), QStringLiteral("mostrarFechaCreacion"),
                           QStringLiteral("1")));
    hijo<QLineEdit>(&f, QStringLiteral("lblURLBL"))->setText(QStringLiteral("https://consulta.example/bl"));
    hijo<QCheckBox>(&f, QStringLiteral("Opcion2"))->setChecked(false);
    // Only urlBL and Opcion2 are edited here. The four rows are the three written earlier plus
    // urlBL, so the outside values survive and chkCancela keeps "True" instead of being rewritten.
    f.BotonAceptarClick();
    QVERIFY(guion.vacio());
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(configuracion(QStringLiteral("predeterminado"), QStringLiteral("urlBL")),
             QStringLiteral("https://consulta.example/bl"));
    QCOMPARE(configuracion(QStringLiteral("perfil"), QStringLiteral("nit")), QStringLiteral("222-2"));
    QCOMPARE(configuracion(QStringLiteral("reportes"), QStringLiteral("rq_lineas")), QStringLiteral("40"));
    QCOMPARE(configuracion(QStringLiteral("predeterminado"), QStringLiteral("chkCancela")),
             QStringLiteral("True"));
    QCOMPARE(filasConfiguracion(), 4);
    // Rereads the file from disk, which holds the outside Opciones value and Ventana/Maximizar
    // "0", and no other section.
    Ini().cargar();
    QCOMPARE(Ini().leer(QStringLiteral("Opciones"), QStringLiteral("mostrarFechaCreacion")),
             QStringLiteral("1"));
    QCOMPARE(Ini().leer(QStringLiteral("Ventana"), QStringLiteral("Maximizar")), QStringLiteral("0"));
    QCOMPARE(Ini().secciones(), (QStringList{QStringLiteral("Opciones"), QStringLiteral("Ventana")}));
}

QTEST_MAIN(TstFrmPreferencias)
#include "tst_frm_preferencias.moc"

/*
 * Tests the shipping-document window TfrmDocumento as a user would: each test opens it through
 * abrir, sets its named child controls, calls its click handlers, and answers questions from the
 * scripted prompts in m_guion. Modal dialogs are answered by alAbrir, which queues a zero-delay
 * timer that acts on the active modal of the expected type once its event loop runs, and counts it
 * in m_modalesAtendidos. Existing documents are stored without the window by guardarDocumento
 * through AlmacenDocumentos. Results are read back with valor and volcado over the six document
 * tables. init resets the database, prompts, counter and clock; cleanup drops the trigger that
 * some tests create.
 */
#include "app/datos.h"
#include "app/sesion.h"
#include "app/ui/comandos.h"
#include "app/ui/frm_errores.h"
#include "app/ui/frm_mensaje.h"
#include "catalog/ui/combo_listado.h"
#include "catalog/ui/frm_agregar.h"
#include "catalog/ui/frm_sel_regimen_clase.h"
#include "datos_embarque.h"
#include "shipping/almacen_documentos.h"
#include "shipping/modelo_contenedores.h"
#include "shipping/ui/comandos_embarque.h"
#include "shipping/ui/delegado_contenedores.h"
#include "shipping/ui/frm_bl_masters.h"
#include "shipping/ui/frm_documento.h"
#include "shipping/verificacion_documento.h"
#include "support/ayudantes.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace nbx;

// The shipping-document editor driven as a user would: controls filled, commands run, the
// modal dialogs answered as they open.
class TstFrmDocumento : public QObject
{
    Q_OBJECT

public slots:
    // Must stay a slot, because QDesktopServices calls it by name once registered in
    // enlacesSoloWeb; links are recorded instead of opened.
    void abrirUrl(const QUrl &url) { m_urlsAbiertas << url; }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nuevoConPredeterminados();
    void guardarNuevoCierraYPublicaElResultado();
    void duplicadoMuestraComprobacionYNoEscribe();
    void advertenciasAceptadasOCanceladas();
    void sinRequisitosNoSeGuarda();
    void facturasDeOtroImportador();
    void firmaAbreSoloLectura();
    void documentoExistenteCargaYGuardaSuHistorial();
    void fechas();
    void tipoDeDocumentoYManifiesto();
    void masterDeUnHouse();
    void importarCsv();
    void listasDeLaGrillaDua();
    void numeroDeContenedorValidado();
    void marcasDeRegimenYClase();
    void enlacesSoloWeb();
    void atajoDeImportador();
    void paisesYPuertos();
    void falloAlGuardarDejaLaVentanaAbierta();
    void textoConComillasYSqlEnCadaControl();
    void inicioFallidoNoMuestraLaVentana();
    void comandoNuevoDocumento();

private:
    // Returns null when Iniciar fails, so tests can check the window before using it.
    std::unique_ptr<TfrmDocumento> abrir(bool nuevo, qint64 id = 0);
    void llenar(TfrmDocumento *v);
    qint64 guardarDocumento(const QString &numero, const QString &serie = {}, const QString &tipo = "705");
    // Runs the action on the modal dialog that the next command opens.
    template <class Dialogo> void alAbrir(std::function<void(Dialogo *)> accion);
    // Whether the save showed a list of messages (the checks' lists go through the prompts).
    bool listaMostrada() const
    {
        for (const prueba::Pedido &p : m_guion.pedidos())
            if (p.tipo == "mensajes")
                return true;
        return false;
    }
    QString valor(const QString &sql, const Parametros &p = {}) const;
    QString volcado() const;

    // qFatal stops the run at a missing control name, instead of a null pointer failing later and
    // further from the cause.
    template <class T> static T *hijo(QObject *v, const char *nombre)
    {
        T *w = v->findChild<T *>(QLatin1String(nombre));
        if (!w)
            qFatal("control %s missing", nombre);
        return w;
    }

    prueba::BaseDatosPrueba m_bd;
    prueba::PromptsGuion m_guion;
    // Counts the modal dialogs that an alAbrir action actually handled. Comparing it with 0 shows
    // that no dialog opened.
    int m_modalesAtendidos = 0;
    QList<QUrl> m_urlsAbiertas;
    // Holds the CSV files written by importarCsv.
    QTemporaryDir m_dir;
};

void TstFrmDocumento::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstFrmDocumento::init()
{
    m_bd.limpiar();
    m_guion.limpiar();
    m_modalesAtendidos = 0;
    QString error;
    QVERIFY2(prueba::CargarDatosEmbarque(m_bd, &error), qPrintable(error));
    EstablecerReloj([] { return QDateTime(QDate(2024, 6, 15), QTime(10, 30, 5)); });
}

void TstFrmDocumento::cleanup()
{
    // Runs pending events, such as a queued alAbrir timer whose dialog never opened, so it cannot
    // act in the next test.
    QCoreApplication::processEvents();
    EstablecerReloj({});
    m_bd.ejecutarAdministrador(m_bd.baseDocumentos(), "DROP TRIGGER IF EXISTS falla_prueba");
}

template <class Dialogo> void TstFrmDocumento::alAbrir(std::function<void(Dialogo *)> accion)
{
    // The zero-delay timer fires from inside the modal dialog's own event loop, once the command
    // has opened it. If no modal is open, the action is dropped and the counter stays as it was.
    QTimer::singleShot(0, this, [this, accion] {
        // qobject_cast makes sure a modal of another class is left alone.
        auto *d = qobject_cast<Dialogo *>(QApplication::activeModalWidget());
        if (!d)
            return;
        ++m_modalesAtendidos;
        accion(d);
    });
}

std::unique_ptr<TfrmDocumento> TstFrmDocumento::abrir(bool nuevo, qint64 id)
{
    auto v = std::make_unique<TfrmDocumento>();
    if (!v->Iniciar(nuevo, id))
        return {};
    return v;
}

// Fills every control a plain save needs, picking list entries by their text. Tests then clear or
// change single controls to provoke one particular check.
void TstFrmDocumento::llenar(TfrmDocumento *v)
{
    hijo<ComboListado>(v, "Combo1")->seleccionarTexto("Distribuidora La Ceiba, S.A.");
    hijo<ComboListado>(v, "ComboDocumentos")->seleccionarTexto("CONOCIMIENTO DE EMBARQUE");
    hijo<QLineEdit>(v, "Celda2")->setText("MAEU-001");
    hijo<QLineEdit>(v, "CeldaSerie")->setText("A");
    hijo<QLineEdit>(v, "Celda3")->setText("MAN-7788");
    hijo<ComboListado>(v, "ComboEmisores")->seleccionarTexto("NAVIERA");
    hijo<QLineEdit>(v, "Celda4")->setText("12");
    hijo<ComboListado>(v, "Combo6")->seleccionarTexto("MARCAS Y NÚMEROS");
    hijo<QPlainTextEdit>(v, "Celda5")->setPlainText("S/M");
    hijo<QLineEdit>(v, "Celda6")->setText("Maersk Line");
    hijo<ComboListado>(v, "ComboPaisEmbarque")->seleccionarTexto("Estados Unidos - US");
    hijo<ComboListado>(v, "Combo7")->seleccionarTexto("Miami");
    hijo<ComboListado>(v, "ComboPaisDestino")->seleccionarTexto("Guatemala - GT");
    hijo<ComboListado>(v, "Combo8")->seleccionarTexto("Puerto Quetzal");
}

// Stores a document directly through AlmacenDocumentos with one DUA and one DUCA container, for
// tests that open an existing document. Returns 0 if the snapshot or the save fails.
qint64 TstFrmDocumento::guardarDocumento(const QString &numero, const QString &serie, const QString &tipo)
{
    PeticionGuardado p;
    p.documento.idImportador = 2;
    p.documento.idTipo = tipo;
    p.documento.numero = numero;
    p.documento.serie = serie;
    p.documento.guia = "G-" + numero;
    p.documento.fecha = QDate(2024, 5, 2);
    p.documento.bultos = 3;
    p.documento.transportista = "Hapag";
    p.documento.embarque = 9; // an inactive port
    p.documento.destino = 20;
    p.dua = {{"CONTENEDOR 20 PIES", "MSCU1234565", "SAT", "S1", {}, {}, {}}};
    p.duca = {{"", "TGHU7654321", "2", "S2", "CN", "40", "1"}};
    InstantaneaDocumento inst;
    qint64 id = 0;
    if (!inst.crear(0) || !AlmacenDocumentos().guardar(p, inst, &id))
        return 0;
    return id;
}

QString TstFrmDocumento::valor(const QString &sql, const Parametros &p) const
{
    QSqlQuery q(m_bd.documentos());
    EjecutarConsulta(q, sql, p);
    return q.next() ? q.value(0).toString() : QString("<none>");
}

QString TstFrmDocumento::volcado() const
{
    QString r;
    // Each table is ordered by its first column, with '|' after every value, so two dumps of the
    // same data compare equal.
    for (const char *t : {"bl", "bl_contenedores", "bl_historico", "bl_advertencias",
                          "bl_advertencias_bitacora", "bl_bitacora_detalles"}) {
        QSqlQuery q(m_bd.documentos());
        q.exec(QString("SELECT * FROM %1 ORDER BY 1").arg(t));
        r += QString(t) + ":\n";
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i)
                r += q.value(i).toString() + '|';
            r += '\n';
        }
    }
    return r;
}

void TstFrmDocumento::nuevoConPredeterminados()
{
    const QSqlDatabase db = m_bd.documentos();
    // Presets a new window applies while Activo is 1. Setting Activo to -1 further down switches
    // all of them off.
    for (const auto &[clave, v] :
         QList<std::pair<QString, QString>>{{"Activo", "1"},
                                            {"TipoDoc", "CARTA DE PORTE"},
                                            {"EmisorDoc", "NAVIERA"},
                                            {"ManifiestoCarga", "MANIFIESTO-DE-CARTA-DE-PORTE-123456789"},
                                            {"ImpDocEmbarque", "Comercial Xelajú, S.A."},
                                            {"MarcasDocEmbarque", "SIN MARCAS VISIBLES"},
                                            {"PaisDestino", "Guatemala - GT"}})
        QVERIFY(GuardarConfiguracion(db, "predeterminado", clave, v));
    auto v = abrir(true);
    QVERIFY(v);
    QCOMPARE(v->windowTitle(), QString("Nuevo doc. de embarque"));
    // The preset type's id is 730.
    QCOMPARE(hijo<ComboListado>(v.get(), "ComboDocumentos")->id(), QString("730"));
    QCOMPARE(hijo<ComboListado>(v.get(), "ComboEmisores")->id(), QString("NAVI"));
    QCOMPARE(hijo<ComboListado>(v.get(), "Combo1")->id(), QString("2"));
    QCOMPARE(hijo<QLineEdit>(v.get(), "direccionImportador")->text(), QString("14 Avenida 3-20 zona 1"));
    // A consignment note takes 35 characters of manifest.
    QCOMPARE(hijo<QLineEdit>(v.get(), "Celda3")->maxLength(), 35);
    // The 38-character preset manifest is cut to its first 35 characters.
    QCOMPARE(hijo<QLineEdit>(v.get(), "Celda3")->text(), QString("MANIFIESTO-DE-CARTA-DE-PORTE-123456"));
    QCOMPARE(hijo<QPlainTextEdit>(v.get(), "Celda5")->toPlainText(), QString("SIN MARCAS VISIBLES"));
    QCOMPARE(hijo<ComboListado>(v.get(), "ComboPaisDestino")->id(), QString("GT"));
    // The destination's port list follows the preset destination country.
    QCOMPARE(hijo<ComboListado>(v.get(), "Combo8")->listado(),
             (Listado{{"1", "Puerto Quetzal"}, {"2", "Santo Tomás de Castilla"}}));
    // Both date boxes start at the fixed clock's day.
    QCOMPARE(hijo<QLineEdit>(v.get(), "Fecha")->text(), QString("15/06/2024"));
    QCOMPARE(hijo<QLineEdit>(v.get(), "fecha_mani")->text(), QString("15/06/2024"));
    QCOMPARE(v->ModeloDua()->rowCount(), 1);
    QCOMPARE(v->ModeloDuca()->rowCount(), 0);
    // The master button stays disabled unless the type is the house bill.
    QVERIFY(!hijo<QPushButton>(v.get(), "botonmaster")->isEnabled());
    QVERIFY(hijo<QAction>(v.get(), "BotonGuardar")->isVisible());
    QVERIFY(m_guion.vacio());

    QVERIFY(!v->isMaximized());
    // vMax set to True in the ini file makes the next window open maximized.
    QVERIFY(Ini().escribir("Ventana", "vMax", "True"));
    QVERIFY(abrir(true)->windowState() & Qt::WindowMaximized);

    // Without "Activo" nothing is preset.
    QVERIFY(GuardarConfiguracion(db, "predeterminado", "Activo", "-1"));
    v = abrir(true);
    QVERIFY(hijo<ComboListado>(v.get(), "ComboDocumentos")->currentText().isEmpty());
    // With presets off, the destination has no country, so its port list is empty.
    QVERIFY(hijo<ComboListado>(v.get(), "Combo8")->listado().isEmpty());
}

void TstFrmDocumento::guardarNuevoCierraYPublicaElResultado()
{
    // With ActivaMjBL on, a successful save shows the MensjBL text.
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), "Opciones", "ActivaMjBL", "1"));
    QVERIFY(
        GuardarConfiguracion(m_bd.documentos(), "Opciones", "MensjBL", "Recuerde adjuntar el manifiesto"));
    sesion().Guardado = false;
    auto v = abrir(true);
    llenar(v.get());
    ModeloContenedores *dua = v->ModeloDua();
    dua->setData(dua->index(0, 1), "CONTENEDOR 40 PIES");
    dua->setData(dua->index(0, 2), "MSCU1234565");
    dua->setData(dua->index(0, 3), "NAVIERA");
    dua->setData(dua->index(0, 4), "S-9");
    dua->agregarFila(); // no container number: not stored
    v->BotonGuardarClick();

    QCOMPARE(m_modalesAtendidos, 0); // nothing to warn about
    QVERIFY(!listaMostrada());
    QCOMPARE(v->result(), int(QDialog::Accepted));
    QVERIFY(v->Guardado());
    const QString id = valor("SELECT MAX(id_bl) FROM bl");
    // The window returns its result; AbrirDocumentoEmbarque publishes it (comandoNuevoDocumento).
    QCOMPARE(v->IdDocumento(), id.toLongLong());
    QVERIFY(m_guion.huboMensaje("Conocimiento de embarque", "Recuerde adjuntar el manifiesto"));
    // llenar sets no dates, so both stored dates are the clock's day. bl_master is 0 for a
    // document with no master.
    QCOMPARE(
        valor("SELECT CONCAT_WS('|', id_importador, id_tipo, numero, serie, guia, fecha, id_emisor, bultos, "
              "id_marca, marcas, transportista, embarque, destino, fecha_manifiesto, bl_master) FROM bl"),
        QString("1|705|MAEU-001|A|MAN-7788|2024-06-15|NAVI|12|1|S/M|Maersk Line|20|1|2024-06-15|0"));
    // Only the row with a container number is stored, and orden starts at 0. Type and emitter are
    // stored as codes, not as the names shown in the grid.
    QCOMPARE(
        valor("SELECT CONCAT_WS('|', modo, orden, numero, tipo, entidad, marchamo) FROM bl_contenedores"),
        QString("1|0|MSCU1234565|40GP|2|S-9"));
    QCOMPARE(valor("SELECT COUNT(*) FROM bl_contenedores"), QString("1"));
    // The detail log keeps every grid row as shown: tab-separated after a row number, CRLF between
    // rows, including the empty second row.
    QCOMPARE(valor("SELECT detalle_almacenado1 FROM bl_bitacora_detalles"),
             QString("1\tCONTENEDOR 40 PIES\tMSCU1234565\tNAVIERA\tS-9\r\n2\t\t\t\t"));
    QCOMPARE(valor("SELECT COUNT(*) FROM bl_advertencias"), QString("0"));
}

void TstFrmDocumento::duplicadoMuestraComprobacionYNoEscribe()
{
    QVERIFY(guardarDocumento("MAEU-001", "A") > 0);
    const QString antes = volcado();
    auto v = abrir(true);
    // The spaces around the number are trimmed before the duplicate check, so it matches the
    // stored MAEU-001.
    hijo<QLineEdit>(v.get(), "Celda2")->setText(" MAEU-001 ");
    hijo<QLineEdit>(v.get(), "CeldaSerie")->setText("A");
    m_guion.responder(false);
    v->BotonGuardarClick();
    QVERIFY(listaMostrada());
    const QString titulo = m_guion.ultimo().titulo;
    const QString texto = m_guion.ultimo().texto;
    QCOMPARE(m_guion.ultimo().inicial, QString());    // the list only informs
    QCOMPARE(m_guion.ultimo().icono, Icono::Ninguno); // the message list, not the error list
    QCOMPARE(titulo, QString("Comprobación"));
    // The duplicate is one item of a numbered list that also carries warnings. The list offers no
    // Continuar, so the save cannot go on.
    QVERIFY2(texto.contains("5) Nº de documento y serie ya existe en el sistema"), qPrintable(texto));
    QVERIFY(texto.contains("1)  No selecciono el pais de embarque"));
    QVERIFY(texto.contains("Debe ingresar la cantidad de bultos"));
    QCOMPARE(volcado(), antes);
    QVERIFY(v->result() != QDialog::Accepted);
    QVERIFY(!v->Guardado());
    // The toolbar stays visible so the user can correct the data and save again.
    QVERIFY(hijo<QWidget>(v.get(), "BarraHerramientas")->isVisibleTo(v.get()));
}

void TstFrmDocumento::advertenciasAceptadasOCanceladas()
{
    auto v = abrir(true);
    llenar(v.get());
    hijo<QLineEdit>(v.get(), "Celda4")->clear();
    hijo<QLineEdit>(v.get(), "Celda6")->clear();
    hijo<ComboListado>(v.get(), "ComboPaisEmbarque")->limpiar();

    // The first answer declines to continue past the warning list, so nothing is written.
    m_guion.responder(false);
    const QString antes = volcado();
    v->BotonGuardarClick();
    QVERIFY(listaMostrada());
    QCOMPARE(m_guion.ultimo().inicial, QString("Continuar"));
    QCOMPARE(m_guion.ultimo().icono, Icono::Aviso); // the error and warning list
    // The rows are compared exactly: the two country and port items have two spaces after the
    // parenthesis, the others one.
    const QStringList filas = m_guion.ultimo().texto.split('\n');
    QCOMPARE(filas,
             (QStringList{"1)  No selecciono el pais de embarque", "2)  No selecciono el puerto de embarque",
                          "3) Debe ingresar la cantidad de bultos",
                          "4) Debe ingresar datos en la casilla transportista"}));
    QCOMPARE(volcado(), antes);

    m_guion.limpiar();
    // Accepting the same list saves the document and closes the window as accepted.
    m_guion.responder(true);
    v->BotonGuardarClick();
    QVERIFY(listaMostrada());
    QCOMPARE(v->result(), int(QDialog::Accepted));
    // The accepted warning rows are stored joined by CRLF.
    QCOMPARE(valor("SELECT alertas FROM bl_advertencias"), filas.join("\r\n"));
    // The warning log row points at the AGREGAR history row of the same document.
    QCOMPARE(valor("SELECT CONCAT_WS('|', b.id_registro, h.id_dato) FROM bl_advertencias_bitacora b "
                   "JOIN bl_historico h ON h.sid = b.id_bl AND h.accion = 'AGREGAR'"),
             QString("1|1"));
}

void TstFrmDocumento::sinRequisitosNoSeGuarda()
{
    auto v = abrir(true);
    llenar(v.get());
    hijo<ComboListado>(v.get(), "Combo1")->limpiar();
    hijo<ComboListado>(v.get(), "ComboDocumentos")->limpiar();
    // Even with a yes answer ready, a missing importer and type stop the save before anything is
    // written.
    m_guion.responder(true);
    v->BotonGuardarClick();
    QVERIFY(listaMostrada());
    QVERIFY(m_guion.huboMensaje("Comprobación",
                                " No es posible guardar el registro: \r\n Importador no ingresado "
                                "\r\n Tipo Documento no ingresado "));
    QCOMPARE(valor("SELECT COUNT(*) FROM bl"), QString("0"));
    QVERIFY(v->result() != QDialog::Accepted);
}

void TstFrmDocumento::facturasDeOtroImportador()
{
    const qint64 id = guardarDocumento("MAEU-001");
    QVERIFY(m_bd.ejecutarScript(
        m_bd.baseDocumentos(),
        QString("INSERT INTO facturas (numero, id_bl, id_importador) VALUES ('F1', %1, 2);").arg(id)));
    auto v = abrir(false, id);
    hijo<ComboListado>(v.get(), "Combo1")->seleccionarTexto("Distribuidora La Ceiba, S.A.");
    hijo<QLineEdit>(v.get(), "Celda3")->setText("OTRO");
    // No keeps the stored importer 2 and manifest.
    m_guion.responderBoton(BotonNo);
    v->BotonGuardarClick();
    QCOMPARE(m_guion.ultimo().titulo, QString("Confirmar"));
    QCOMPARE(m_guion.ultimo().texto,
             QString("Una o varias facturas relacionadas con este documento tienen diferente "
                     "importador\n\n¿Confirma que desea continuar de todas formas?"));
    QCOMPARE(valor("SELECT CONCAT(id_importador, guia) FROM bl"), QString("2G-MAEU-001"));
    m_guion.responderBoton(BotonSi);
    v->BotonGuardarClick();
    // Yes saves importer 1 and the new manifest.
    QCOMPARE(valor("SELECT CONCAT(id_importador, guia) FROM bl"), QString("1OTRO"));
}

void TstFrmDocumento::firmaAbreSoloLectura()
{
    const qint64 id = guardarDocumento("MAEU-001");
    // A linked declaration with estado 3 makes the window open read-only, as the Aviso text
    // states.
    QVERIFY(m_bd.ejecutarScript(m_bd.baseDocumentos(),
                                QString("INSERT INTO dua (id_declaracion, estado) VALUES (7, 3);"
                                        "INSERT INTO dua_bl (id_bl, id_declaracion) VALUES (%1, 7);")
                                    .arg(id)));
    auto v = abrir(false, id);
    QVERIFY(v);
    QVERIFY(m_guion.huboMensaje("Aviso",
                                "Este documento no puede ser modificado porque la declaración asociada ya "
                                "tiene firma electrónica"));
    QVERIFY(v->Bloqueado());
    QVERIFY(!hijo<QAction>(v.get(), "BotonGuardar")->isVisible());
    // A signed document lists every port, so its inactive one still shows.
    QCOMPARE(hijo<ComboListado>(v.get(), "Combo7")->currentText(), QString("Muelle antiguo"));
    // All three ports are listed, the inactive one included.
    QCOMPARE(hijo<ComboListado>(v.get(), "Combo7")->listado().size(), 3);

    const QString antes = volcado();
    hijo<QLineEdit>(v.get(), "Celda6")->setText("Otro");
    // With the button hidden, the click handler still writes nothing.
    v->BotonGuardarClick();
    QCOMPARE(volcado(), antes);

    // Signed by another station after the window opened: the save finds it under its transaction.
    const qint64 otro = guardarDocumento("MAEU-002");
    auto w = abrir(false, otro);
    QVERIFY(!w->Bloqueado());
    QVERIFY(m_bd.ejecutarScript(m_bd.baseDocumentos(),
                                QString("INSERT INTO duca_encabezado (id_duca, estado) VALUES (4, 5);"
                                        "INSERT INTO duca_bl (id_bl, id_declaracion) VALUES (%1, 4);")
                                    .arg(otro)));
    const QString antesOtro = volcado();
    m_guion.limpiar();
    w->BotonGuardarClick();
    QCOMPARE(volcado(), antesOtro);
    QVERIFY(m_guion.huboMensaje("Aviso", "firma electrónica"));
    // After finding the signature, the save hides the button and leaves the window not accepted.
    QVERIFY(!hijo<QAction>(w.get(), "BotonGuardar")->isVisible());
    QVERIFY(w->result() != QDialog::Accepted);
}

void TstFrmDocumento::documentoExistenteCargaYGuardaSuHistorial()
{
    const qint64 id = guardarDocumento("MAEU-001", "B");
    auto v = abrir(false, id);
    QVERIFY(v);
    QCOMPARE(v->windowTitle(), QString("Modificar doc. de embarque"));
    QCOMPARE(hijo<QLineEdit>(v.get(), "Celda1")->text(), QString::number(id));
    QCOMPARE(hijo<ComboListado>(v.get(), "Combo1")->currentText(), QString("Comercial Xelajú, S.A."));
    QCOMPARE(hijo<ComboListado>(v.get(), "ComboDocumentos")->currentText(),
             QString("CONOCIMIENTO DE EMBARQUE"));
    QCOMPARE(hijo<QLineEdit>(v.get(), "Fecha")->text(), QString("02/05/2024"));
    // The stored document has no manifest date, so the box stays empty.
    QCOMPARE(hijo<QLineEdit>(v.get(), "fecha_mani")->text(), QString());
    // guardarDocumento stored embarque 9 and destino 20; the window shows them through their
    // country and port names.
    QCOMPARE(hijo<ComboListado>(v.get(), "ComboPaisEmbarque")->currentText(), QString("Guatemala - GT"));
    // The inactive port of the stored document is kept although unsigned lists offer active ports.
    QCOMPARE(hijo<ComboListado>(v.get(), "Combo7")->currentText(), QString("Muelle antiguo"));
    QCOMPARE(hijo<ComboListado>(v.get(), "Combo8")->currentText(), QString("Miami"));
    QCOMPARE(v->ModeloDua()->filas(),
             (QList<FilaContenedor>{{"CONTENEDOR 20 PIES", "MSCU1234565", "SAT", "S1", {}, {}, {}}}));
    QCOMPARE(v->ModeloDuca()->filas().value(0).tipoEquipamiento, QString("CN"));
    // The snapshot's container table holds the DUA row and the DUCA row, two in all.
    QCOMPARE(valor("SELECT COUNT(*) FROM " + v->Instantanea()->tablaContenedores()), QString("2"));

    hijo<QLineEdit>(v.get(), "Celda2")->setText("MAEU-009");
    hijo<QLineEdit>(v.get(), "Celda4")->setText("4");
    // Removing the only DUA row shows up as a deletion in the history.
    v->ModeloDua()->removeRows(0, 1);
    v->BotonGuardarClick();
    QCOMPARE(v->result(), int(QDialog::Accepted));
    // The AGREGAR history row for this document reads the new number, with series B kept.
    QCOMPARE(
        valor("SELECT CONCAT_WS('|', numero, serie) FROM bl_historico WHERE sid = ? AND accion = 'AGREGAR'",
              {id}),
        QString("MAEU-009|B"));
    QSqlQuery q(m_bd.documentos());
    q.prepare(
        "SELECT CONCAT_WS('|', accion, descripcion) FROM bl_historico WHERE sid = ? ORDER BY id_registro");
    q.addBindValue(id);
    q.exec();
    QStringList h;
    while (q.next())
        h << q.value(0).toString();
    // Keeps only the entries from this save onward: the MODIFICAR row, one MODIFICO per changed
    // field, then the container removal logged as AGREGO.
    h = h.mid(h.indexOf("MODIFICAR|Se modifico BL."));
    QCOMPARE(h, (QStringList{"MODIFICAR|Se modifico BL.", "MODIFICO|Se modificó Número",
                             "MODIFICO|Se modificó Bultos", "AGREGO|Se eliminó 1 Contenedor(es)"}));
}

void TstFrmDocumento::fechas()
{
    auto v = abrir(true);
    QLineEdit *fecha = hijo<QLineEdit>(v.get(), "Fecha");
    // A partial date is completed from the clock: day 5 in the clock's month and year.
    fecha->setText("5/");
    emit fecha->editingFinished();
    QCOMPARE(fecha->text(), QString("05/06/2024"));
    QVERIFY(m_guion.vacio());

    struct Caso
    {
        const char *texto;
        const char *mensaje;
    };
    // Three refusals, each shown under Fecha: an impossible day, a day after the clock's, and a
    // date the window rejects as too old.
    for (const Caso &c :
         {Caso{"31/02/2024", "El dato ingresado no es una fecha válida\n\nDato ingresada: 31/02/2024"},
          Caso{"16/06/2024", "La fecha de emisión no puede ser superior a la fecha actual\n\n"
                             "Fecha ingresada: 16/06/2024"},
          Caso{"30/12/2000", "Por favor revise los datos de la fecha ingresada"}}) {
        m_guion.limpiar();
        QLineEdit *mani = hijo<QLineEdit>(v.get(), "fecha_mani");
        mani->setText(c.texto);
        emit mani->editingFinished();
        QCOMPARE(m_guion.ultimo().titulo, QString("Fecha"));
        QCOMPARE(m_guion.ultimo().texto, QString::fromUtf8(c.mensaje));
        QCOMPARE(mani->text(), QString(c.texto)); // the text stays to be corrected
    }
    // A save with a refused date stops before any check.
    llenar(v.get());
    m_guion.limpiar();
    // The refused manifest date stops the save before the checks run, and no row is written.
    v->BotonGuardarClick();
    QCOMPARE(m_guion.ultimo().titulo, QString("Fecha"));
    QCOMPARE(valor("SELECT COUNT(*) FROM bl"), QString("0"));
    hijo<QLineEdit>(v.get(), "fecha_mani")->clear(); // no manifest date is allowed
    v->BotonGuardarClick();
    // An empty manifest date is stored as NULL, which COALESCE shows as nula.
    QCOMPARE(valor("SELECT CONCAT_WS('|', fecha, COALESCE(fecha_manifiesto, 'nula')) FROM bl"),
             QString("2024-06-05|nula"));
}

void TstFrmDocumento::tipoDeDocumentoYManifiesto()
{
    auto v = abrir(true);
    ComboListado *tipo = hijo<ComboListado>(v.get(), "ComboDocumentos");
    QLineEdit *manifiesto = hijo<QLineEdit>(v.get(), "Celda3");
    // With no type chosen, the manifest allows 20 characters.
    QCOMPARE(manifiesto->maxLength(), 20);
    tipo->seleccionarTexto("CARTA DE PORTE");
    QCOMPARE(manifiesto->maxLength(), 35);
    manifiesto->setText(QString(30, 'M'));
    // Lowercase text still selects the entry with id 731, which keeps the 35-character limit
    // without any message.
    tipo->seleccionarTexto("carta de cupo");
    QCOMPARE(tipo->id(), QString("731"));
    QCOMPARE(manifiesto->maxLength(), 35);
    QVERIFY(m_guion.vacio());
    // Going back to a 20-character type shows a message and cuts the 30-character manifest to 20.
    tipo->seleccionarTexto("CONOCIMIENTO DE EMBARQUE");
    QVERIFY(
        m_guion.huboMensaje("Comprobación", "El tamaño ingresado del manifiesto es mayor al establecido"));
    QCOMPARE(manifiesto->maxLength(), 20);
    QCOMPARE(manifiesto->text().size(), 20);
    QVERIFY(!hijo<QPushButton>(v.get(), "botonmaster")->isEnabled());
    // Only the house type enables the master button.
    tipo->seleccionarTexto("CONOCIMIENTO DE EMBARQUE HOUSE");
    QVERIFY(hijo<QPushButton>(v.get(), "botonmaster")->isEnabled());

    // A text outside the list is refused and cleared.
    m_guion.limpiar();
    tipo->setEditText("FACTURA COMERCIAL");
    // validar refuses text not found in the list, clears the box and its id, and with them
    // disables the master button.
    QVERIFY(!tipo->validar());
    QVERIFY(m_guion.huboMensaje("Comprobación", "Debe seleccionar un elemento del listado"));
    QVERIFY(tipo->currentText().isEmpty());
    QVERIFY(tipo->id().isEmpty());
    QVERIFY(!hijo<QPushButton>(v.get(), "botonmaster")->isEnabled());

    // With the relation option, choosing a house document opens the master choice at once.
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), "Opciones", "ActivaBLRela", "1"));
    bool abierto = false;
    tipo->seleccionarTexto("CONOCIMIENTO DE EMBARQUE HOUSE");
    alAbrir<Tblmasters>([&](Tblmasters *m) {
        abierto = true;
        m->BotonCancelar()->click();
    });
    // QTRY_VERIFY keeps processing events until the queued action has found the dialog and
    // cancelled it.
    QTRY_VERIFY(abierto);
    // Cancelling the master choice leaves the master box empty.
    QCOMPARE(hijo<QLineEdit>(v.get(), "ManiMaster")->text(), QString());
}

void TstFrmDocumento::masterDeUnHouse()
{
    // Only the type 704 documents are offered as masters; NO-MASTER, with the default type, never
    // appears.
    const qint64 m1 = guardarDocumento("MASTER-1", "", "704");
    const qint64 m2 = guardarDocumento("MASTER-2", "", "704");
    // MASTER-2 is moved to importer 1, emitter NAVI and a later date, so the importer filter
    // leaves only it, and it sorts first.
    QVERIFY(m_bd.ejecutarScript(
        m_bd.baseDocumentos(),
        QString("UPDATE bl SET id_importador = 1, fecha = '2024-06-01', id_emisor = 'NAVI' "
                "WHERE id_bl = %1;")
            .arg(m2)));
    QVERIFY(guardarDocumento("NO-MASTER") > 0);
    auto v = abrir(true);
    llenar(v.get());
    hijo<ComboListado>(v.get(), "ComboDocumentos")->seleccionarTexto("CONOCIMIENTO DE EMBARQUE HOUSE");
    QStringList todos, deImportador;
    alAbrir<Tblmasters>([&](Tblmasters *m) {
        QTableWidget *t = m->Tabla();
        QCOMPARE(m->windowTitle(), QString("Seleccionar BL MASTER A RELACIONAR"));
        // The dialog opens filtered by the window's importer, 1.
        QCOMPARE(m->ComboImportador()->id(), QString("1"));
        for (int r = 0; r < t->rowCount(); ++r)
            deImportador << t->item(r, 0)->text() + ' ' + t->item(r, 1)->text() + ' ' + t->item(r, 5)->text();
        // Clearing the importer filter lists the masters of every importer.
        m->ComboImportador()->limpiar();
        for (int r = 0; r < t->rowCount(); ++r)
            todos << t->item(r, 1)->text();
        // Aceptar stays disabled until a row is selected.
        QVERIFY(!m->BotonAceptar()->isEnabled());
        t->selectRow(0);
        QVERIFY(m->BotonAceptar()->isEnabled());
        m->BotonAceptar()->click();
    });
    hijo<QPushButton>(v.get(), "botonmaster")->click();
    QCOMPARE(m_modalesAtendidos, 1);
    QCOMPARE(deImportador, QStringList{"1 MASTER-2 NAVIERA"});
    QCOMPARE(todos, (QStringList{"MASTER-2", "MASTER-1"})); // newest date first
    Q_UNUSED(m1);
    QCOMPARE(hijo<QLineEdit>(v.get(), "ManiMaster")->text(), QString("MASTER-2"));
    v->BotonGuardarClick();
    // The house document stores the master's id in bl_master.
    QCOMPARE(valor("SELECT bl_master FROM bl WHERE numero = 'MAEU-001'"), QString::number(m2));
}

void TstFrmDocumento::importarCsv()
{
    const QString dua = m_dir.filePath("dua.csv");
    const QString duca = m_dir.filePath("duca.csv");
    {
        QFile f(dua);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The DUA file has a header line, a quoted seal that contains a comma, and a line with a
        // number but no seal.
        f.write("\xEF\xBB\xBF"
                "Contenedor,Marchamo\r\nMSCU1234565,S1\r\nTGHU7654321,\"S,2\"\r\nCAIU0000000,\r\n");
        QFile g(duca);
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write(
            "t,n,c,s,e,m\nCN,MSCU1234565,1,40,2,S1\nTR,TGHU7654321,10,53 pies,1,S2\n,SIN-TIPO,1,40,1,S3\n");
    }
    auto v = abrir(true);
    // The type and emitter chosen in these combos fill every imported DUA row.
    hijo<ComboListado>(v.get(), "ComboTipoContenedor")->seleccionarTexto("CONTENEDOR 20 PIES");
    hijo<ComboListado>(v.get(), "ComboEmisorMarchamo")->seleccionarTexto("SAT");
    m_guion.responder(dua);
    v->ImportarDatosDuaClick();
    QCOMPARE(m_guion.ultimo().titulo, QString("Importar desde archivo CSV"));
    // The file question carries a filter in the form description|pattern.
    QCOMPARE(m_guion.ultimo().texto, QString("Archivos de texto (*.csv)|*.csv"));
    // The starting blank row went; the line without seal added nothing.
    QCOMPARE(v->ModeloDua()->filas(),
             (QList<FilaContenedor>{{"CONTENEDOR 20 PIES", "MSCU1234565", "SAT", "S1", {}, {}, {}},
                                    {"CONTENEDOR 20 PIES", "TGHU7654321", "SAT", "S,2", {}, {}, {}}}));
    // Fewer than three rows are replaced; three or more are kept and the file appended.
    m_guion.responder(dua);
    v->ImportarDatosDuaClick();
    // Two rows are fewer than three, so the second import replaces them with the same two.
    QCOMPARE(v->ModeloDua()->rowCount(), 2);
    v->ModeloDua()->agregarFila();
    m_guion.responder(dua);
    v->ImportarDatosDuaClick();
    // Three rows are kept and the file's two are appended, making five.
    QCOMPARE(v->ModeloDua()->rowCount(), 5);
    m_guion.responder(QString()); // cancelled
    v->ImportarDatosDuaClick();
    QCOMPARE(v->ModeloDua()->rowCount(), 5);

    m_guion.responder(duca);
    v->ImportarDatosDucaClick();
    QCOMPARE(v->ModeloDuca()->rowCount(), 2);
    // The typeless line is skipped. The file's type, amount and size columns land in the grid's
    // own field order, not the file's.
    QCOMPARE(v->ModeloDuca()->filas().at(1),
             (FilaContenedor{"", "TGHU7654321", "1", "S2", "TR", "53 pies", "10"}));
    QCOMPARE(hijo<QStatusBar>(v.get(), "Estado")->currentMessage(), QString("Registros importados: 2"));

    // A missing file shows an Error naming the module, and the DUCA grid keeps its two rows.
    m_guion.responder(m_dir.filePath("no-existe.csv"));
    v->ImportarDatosDucaClick();
    QVERIFY(m_guion.huboMensaje("Error", "Módulo: Documento de embarque"));
    QCOMPARE(v->ModeloDuca()->rowCount(), 2);
}

void TstFrmDocumento::listasDeLaGrillaDua()
{
    auto v = abrir(true);
    v->ModeloDua()->agregarFila();
    // Lowercase text still selects the entry. The choice is applied to every DUA row, the row
    // added just before included.
    hijo<ComboListado>(v.get(), "ComboTipoContenedor")->seleccionarTexto("contenedor 40 pies");
    hijo<ComboListado>(v.get(), "ComboEmisorMarchamo")->seleccionarTexto("NAVIERA");
    for (const FilaContenedor &f : v->ModeloDua()->filas()) {
        QCOMPARE(f.tipo, QString("CONTENEDOR 40 PIES"));
        QCOMPARE(f.entidad, QString("NAVIERA"));
    }
    // The DUCA size list turns to free text for loose cargo.
    DelegadoContenedores *d = v->DelegadoDuca();
    ModeloContenedores *m = v->ModeloDuca();
    m->agregarFila({"", "", "", "", "", "", "10"});
    m->agregarFila({"", "", "", "", "", "", "1"});
    const int col = m->columna(ModeloContenedores::Campo::Tamanio);
    QWidget *padre = v->GrillaDuca()->viewport();
    // Row 0, with 10 in its last field, gets a free-text editor; row 1, with 1, gets the size
    // list.
    std::unique_ptr<QWidget> libre(d->createEditor(padre, {}, m->index(0, col)));
    std::unique_ptr<QWidget> lista(d->createEditor(padre, {}, m->index(1, col)));
    QVERIFY(qobject_cast<QLineEdit *>(libre.get()));
    auto *combo = qobject_cast<QComboBox *>(lista.get());
    QVERIFY(combo);
    // List entries read name then code.
    QCOMPARE(combo->itemText(0), QString("20 PIES - 20"));
    combo->setEditText("40 pies - 40");
    // Case is ignored and only the code after the dash is stored.
    d->setModelData(combo, m, m->index(1, col));
    QCOMPARE(m->filas().at(1).tamanio, QString("40"));
    combo->setEditText("99 PIES");
    QSignalSpy otraVez(d, &DelegadoContenedores::editarDeNuevo);
    // Text that is not in the list keeps the old value, shows a message, and asks once for the
    // cell to be edited again.
    d->setModelData(combo, m, m->index(1, col));
    QCOMPARE(otraVez.count(), 1);
    QCOMPARE(m->filas().at(1).tamanio, QString("40"));
    QVERIFY(m_guion.huboMensaje("Comprobación", "Debe seleccionar un elemento del listado"));

    // With "busq_tamco" the size list is searched by code: the code leads its text.
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), "opciones", "busq_tamco", "true"));
    auto w = abrir(true);
    w->ModeloDuca()->agregarFila();
    std::unique_ptr<QWidget> porCodigo(
        w->DelegadoDuca()->createEditor(w->GrillaDuca()->viewport(), {}, w->ModeloDuca()->index(0, col)));
    // With busq_tamco, the code comes first in each entry.
    QCOMPARE(qobject_cast<QComboBox *>(porCodigo.get())->itemText(0), QString("20 - 20 PIES"));
}

void TstFrmDocumento::numeroDeContenedorValidado()
{
    // ValidaContenedor switches on the container-number checks in the DUA grid's delegate.
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), "Opciones", "ValidaContenedor", "1"));
    auto v = abrir(true);
    ModeloContenedores *m = v->ModeloDua();
    const QModelIndex celda = m->index(0, m->columna(ModeloContenedores::Campo::Numero));
    QWidget *padre = v->GrillaDua()->viewport();
    DelegadoContenedores *d = qobject_cast<DelegadoContenedores *>(v->GrillaDua()->itemDelegate());
    QVERIFY(d);
    QSignalSpy otraVez(d, &DelegadoContenedores::editarDeNuevo);
    struct Caso
    {
        const char *numero;
        const char *motivo;
    };
    // Three refused numbers: ten characters, eleven characters that the delegate still rejects,
    // and a leading digit. MSCU1234566 is accepted below.
    for (const Caso &c :
         {Caso{"MSCU123456", "El número de contenedor debe de ser de 11 posiciones obligatorias"},
          Caso{"MSCU1234565", "Numero Contenedor no es Correcto "},
          Caso{"1SCU1234565", "Formato incorrecto"}}) {
        m_guion.limpiar();
        std::unique_ptr<QLineEdit> editor(qobject_cast<QLineEdit *>(d->createEditor(padre, {}, celda)));
        editor->setText(c.numero);
        // A refused number leaves the cell empty and emits editarDeNuevo. The next editor still
        // gets the typed text.
        d->setModelData(editor.get(), m, celda);
        QVERIFY2(m_guion.huboMensaje("NbxQuivander", c.motivo), c.numero);
        QVERIFY(m->filas().at(0).numero.isEmpty());
        // The editor opens again with the text as typed.
        std::unique_ptr<QLineEdit> nuevo(qobject_cast<QLineEdit *>(d->createEditor(padre, {}, celda)));
        d->setEditorData(nuevo.get(), celda);
        QCOMPARE(nuevo->text(), QString(c.numero));
    }
    // One editarDeNuevo per refused number.
    QCOMPARE(otraVez.count(), 3);
    m_guion.limpiar();
    std::unique_ptr<QLineEdit> editor(qobject_cast<QLineEdit *>(d->createEditor(padre, {}, celda)));
    editor->setText("MSCU1234566");
    d->setModelData(editor.get(), m, celda);
    QVERIFY(m_guion.vacio());
    QCOMPARE(m->filas().at(0).numero, QString("MSCU1234566"));
    // The number editor accepts at most 30 characters.
    QCOMPARE(editor->maxLength(), 30);
}

void TstFrmDocumento::marcasDeRegimenYClase()
{
    auto v = abrir(true);
    const auto elegir = [&](const QString &regimen, const QString &clase) {
        // Queues answers for the regime and class chooser and counts it in m_modalesAtendidos; the
        // button then opens it.
        prueba::ResponderRegimenClase(this, regimen, clase, &m_modalesAtendidos);
        v->btnconsultaregClick();
    };
    elegir("IM4-00", "1");
    // The chosen regime and class are kept in Sistema() for other windows.
    QCOMPARE(Sistema().RegimenElegido, QString("IM4-00"));
    QCOMPARE(Sistema().ClaseElegida, QString("1"));
    QCOMPARE(hijo<QLabel>(v.get(), "EtiquetaRegimen")->text(),
             QString("Ultimo Regimen y clase consultados: IM4-00-1"));
    QVERIFY(hijo<QLabel>(v.get(), "LeyendaMarcas")
                ->text()
                .contains("* Campos Obligatorios para el Regimen y Clase Seleccionado"));
    QVERIFY(hijo<QLabel>(v.get(), "LeyendaMarcas")
                ->text()
                .contains("# Campos Condicionales para el Regimen y Clase Seleccionado"));
    // Collects every label, group box and DUCA header title marked * or #, except the legend,
    // sorted so that the order of controls does not matter.
    const auto titulos = [&] {
        QStringList t;
        for (QLabel *l : v->findChildren<QLabel *>()) {
            if (l->objectName() != "LeyendaMarcas" &&
                (l->text().startsWith("* ") || l->text().startsWith("# ")))
                t << l->text();
        }
        for (QGroupBox *g : v->findChildren<QGroupBox *>()) {
            if (g->title().startsWith("* ") || g->title().startsWith("# "))
                t << g->title();
        }
        for (int c = 0; c < v->ModeloDuca()->columnCount(); ++c) {
            const QString h = v->ModeloDuca()->headerData(c, Qt::Horizontal).toString();
            if (h.startsWith("* ") || h.startsWith("# "))
                t << h;
        }
        t.sort();
        return t;
    };
    // The configuration for IM4-00 class 1 marks these three fields mandatory and these two
    // conditional.
    QCOMPARE(titulos(), (QStringList{"# Manifiesto de carga", "# Marchamo", "* Importador/Exportador",
                                     "* Lugar de embarque", "* Tipo de Equipamiento"}));
    elegir("EX1-00", "2");
    QCOMPARE(hijo<QLabel>(v.get(), "EtiquetaRegimen")->text(),
             QString("No se encontro configuracion para el regimen y clase seleccionados"));
    QVERIFY(titulos().isEmpty());
    QCOMPARE(m_modalesAtendidos, 2);
}

void TstFrmDocumento::enlacesSoloWeb()
{
    // Every scheme the window could open goes to abrirUrl, so nothing is launched during the test.
    QDesktopServices::setUrlHandler("http", this, "abrirUrl");
    QDesktopServices::setUrlHandler("https", this, "abrirUrl");
    QDesktopServices::setUrlHandler("file", this, "abrirUrl");
    m_urlsAbiertas.clear();
    {
        // With no addresses configured, each link shows a message instead of opening.
        auto v = abrir(true);
        v->EnlaceManifiestoClick();
        v->EnlaceBLClick();
        QVERIFY(m_guion.huboMensaje("Link Consulta Manifiesto",
                                    "No se tiene Configurado URL Consulta Manifiesto"));
        QVERIFY(m_guion.huboMensaje("Link Consulta BL", "No se tiene Configurado URL Consulta BL"));
    }
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), "predeterminado", "urlMani",
                                 "https://manifiestos.example/consulta?x=1"));
    QVERIFY(GuardarConfiguracion(m_bd.documentos(), "predeterminado", "urlBL", "file:///usr/bin/xterm"));
    auto v = abrir(true);
    m_guion.limpiar();
    v->EnlaceManifiestoClick();
    v->EnlaceBLClick();
    // Only the https address is opened; the file address is shown in a message instead.
    QCOMPARE(m_urlsAbiertas, QList<QUrl>{QUrl("https://manifiestos.example/consulta?x=1")});
    QVERIFY(m_guion.huboMensaje("Link Consulta BL", "file:///usr/bin/xterm"));
    // DireccionWeb refuses other schemes, a bare path, and an http address with no host.
    for (const char *malo : {"javascript:alert(1)", "/usr/bin/xterm", "http://", "ftp://servidor/x"}) {
        QVERIFY2(!DireccionWeb(malo).isValid(), malo);
    }
    // Surrounding spaces and an uppercase scheme are still accepted.
    QVERIFY(DireccionWeb(" HTTP://Servidor.local:8080/bl ").isValid());
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("file");
}

void TstFrmDocumento::atajoDeImportador()
{
    auto v = abrir(true);
    QString titulo;
    alAbrir<TfrmAgregar>([&](TfrmAgregar *a) {
        titulo = a->windowTitle();
        // The apostrophe in the name is stored and found again through the doubled quote in the
        // query below.
        qobject_cast<QLineEdit *>(a->Control("nombre"))->setText("Nueva Importadora O'Neil, S.A.");
        // Each required list must have entries; the first one is chosen.
        for (const char *lista : {"id_identificacion", "id_pais", "id_nivel"}) {
            auto *c = qobject_cast<QComboBox *>(a->Control(lista));
            QVERIFY2(c && c->count() > 0, lista);
            c->setCurrentIndex(0);
        }
        a->cmdAceptar()->click();
    });
    // Ctrl+Enter in the empty importer box is the same shortcut.
    ComboListado *importador = hijo<ComboListado>(v.get(), "Combo1");
    // Ctrl+Return in the importer box opens the same add dialog, and the new importer becomes the
    // selection.
    QTest::keyClick(importador, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(m_modalesAtendidos, 1);
    QCOMPARE(titulo, QString("Agregar importador / exportador"));
    const QString id =
        valor("SELECT id_importador FROM importadores WHERE nombre = 'Nueva Importadora O''Neil, S.A.'");
    QCOMPARE(importador->id(), id);
    QCOMPARE(importador->currentText(), QString("Nueva Importadora O'Neil, S.A."));
    QCOMPARE(valor("SELECT nivel_comercial.tipo FROM importadores JOIN " + m_bd.baseCatalogos() +
                       ".nivel_comercial USING (id_nivel) WHERE id_importador = ?",
                   {id}),
             QString("1")); // only the importers' commercial levels are offered

    // Cancelled: nothing changes.
    alAbrir<TfrmAgregar>([](TfrmAgregar *a) { a->cmdCancelar()->click(); });
    // The button opens the dialog too; cancelling keeps the importer chosen before.
    hijo<QPushButton>(v.get(), "BotonImportador")->click();
    QCOMPARE(m_modalesAtendidos, 2);
    QCOMPARE(importador->id(), id);
}

void TstFrmDocumento::paisesYPuertos()
{
    auto v = abrir(true);
    ComboListado *pais = hijo<ComboListado>(v.get(), "ComboPaisEmbarque");
    ComboListado *puerto = hijo<ComboListado>(v.get(), "Combo7");
    // The first country in the list is the United States entry.
    QCOMPARE(pais->listado().first().texto, QString("Estados Unidos - US"));
    // Matching ignores case, and a valid country reloads its ports with a status message.
    pais->setEditText("guatemala - gt");
    QVERIFY(pais->validar());
    QCOMPARE(hijo<QStatusBar>(v.get(), "Estado")->currentMessage(),
             QString("Actualizando listado de puertos de Guatemala"));
    QCOMPARE(puerto->listado().size(), 2); // the inactive port is not offered
    puerto->seleccionarTexto("Puerto Quetzal");
    // Another country: the port is no longer in its list.
    pais->seleccionarTexto("México - MX");
    QVERIFY(puerto->currentText().isEmpty());
    QCOMPARE(puerto->listado(), (Listado{{"30", "Manzanillo"}}));
    // An unknown country is refused and cleared, and the port list is emptied with it.
    pais->setEditText("Narnia");
    QVERIFY(!pais->validar());
    QVERIFY(m_guion.huboMensaje("Listado de países", "No se encuentra el elemento en el listado"));
    QVERIFY(pais->currentText().isEmpty());
    QVERIFY(puerto->listado().isEmpty());
    // With an empty list, any port text is refused.
    puerto->setEditText("Manzanillo");
    QVERIFY(!puerto->validar());
    QVERIFY(m_guion.huboMensaje("Comprobación", "Debe seleccionar un elemento del listado"));
}

void TstFrmDocumento::falloAlGuardarDejaLaVentanaAbierta()
{
    const qint64 id = guardarDocumento("MAEU-001");
    auto v = abrir(false, id);
    QString error;
    // The trigger fails only on descriptions starting "Se eliminó", written for the removed
    // container near the end of the save. The unchanged dump shows that the earlier writes of the
    // same save were undone.
    QVERIFY2(m_bd.ejecutarAdministrador(
                 m_bd.baseDocumentos(),
                 "CREATE TRIGGER falla_prueba BEFORE INSERT ON bl_historico FOR EACH ROW BEGIN IF "
                 "NEW.descripcion LIKE 'Se eliminó%' THEN SIGNAL SQLSTATE '45000' SET "
                 "MESSAGE_TEXT = 'fallo provocado'; END IF; END",
                 &error),
             qPrintable(error));
    hijo<QLineEdit>(v.get(), "Celda6")->setText("Transportes O'Hara");
    v->ModeloDuca()->removeRows(0, 1);
    const QString antes = volcado();
    v->BotonGuardarClick();
    QVERIFY(m_guion.huboMensaje("Error", "fallo provocado"));
    QCOMPARE(volcado(), antes);
    QVERIFY(v->result() != QDialog::Accepted);
    QVERIFY(!v->Guardado());
    // The window stays open and can still save.
    QVERIFY(hijo<QAction>(v.get(), "BotonGuardar")->isVisible());
    QVERIFY(hijo<QWidget>(v.get(), "BarraHerramientas")->isVisibleTo(v.get()));

    // Without the trigger, the same data saves on the next click.
    QVERIFY(m_bd.ejecutarAdministrador(m_bd.baseDocumentos(), "DROP TRIGGER falla_prueba"));
    v->BotonGuardarClick();
    QCOMPARE(v->result(), int(QDialog::Accepted));
    QCOMPARE(valor("SELECT transportista FROM bl"), QString("Transportes O'Hara"));
    // One container is left: the DUA row, since the DUCA row was removed.
    QCOMPARE(valor("SELECT COUNT(*) FROM bl_contenedores"), QString("1"));
}

void TstFrmDocumento::textoConComillasYSqlEnCadaControl()
{
    const QString malo = "x'); DROP TABLE bl; -- \"\\";
    auto v = abrir(true);
    llenar(v.get());
    hijo<QLineEdit>(v.get(), "Celda2")->setText(malo);
    hijo<QLineEdit>(v.get(), "CeldaSerie")->setText("'\\");
    // The first 20 characters end with a space, which is trimmed when stored.
    hijo<QLineEdit>(v.get(), "Celda3")->setText(malo.left(20));
    hijo<QPlainTextEdit>(v.get(), "Celda5")->setPlainText(malo);
    hijo<QLineEdit>(v.get(), "Celda6")->setText(malo);
    ModeloContenedores *m = v->ModeloDua();
    m->setData(m->index(0, 2), malo.left(30));
    m->setData(m->index(0, 4), malo);
    ComboListado *importador = hijo<ComboListado>(v.get(), "Combo1");
    // Text outside the list is refused, so the importer must still be chosen from it.
    importador->setEditText("' OR '1'='1");
    QVERIFY(!importador->validar());
    importador->seleccionarTexto("Distribuidora La Ceiba, S.A.");
    v->BotonGuardarClick();
    QCOMPARE(v->result(), int(QDialog::Accepted));
    const QStringList esperado{malo, "'\\", malo.left(20).trimmed(), malo, malo, "12"};
    QCOMPARE(valor("SELECT CONCAT_WS('|', numero, serie, guia, marcas, transportista, bultos) FROM bl"),
             esperado.join('|'));
    QCOMPARE(valor("SELECT CONCAT_WS('|', numero, marchamo) FROM bl_contenedores"),
             malo.left(30) + '|' + malo);
    // No importer was added or lost.
    QCOMPARE(valor("SELECT COUNT(*) FROM importadores"), QString("3"));
}

void TstFrmDocumento::inicioFallidoNoMuestraLaVentana()
{
    sesion().Guardado = true;
    // No document 999 exists: opening fails, returns false and clears Guardado.
    QVERIFY(!AbrirDocumentoEmbarque(nullptr, false, 999));
    QVERIFY(!sesion().Guardado);
    QVERIFY(m_guion.huboMensaje("Error", "Módulo: Documento de embarque\nProcedimiento: Iniciar()"));
    // The Error text also names the requested id.
    QVERIFY(m_guion.ultimo().texto.contains("999"));

    // The snapshot tables go with the window.
    QString tabla;
    {
        // The snapshot's tables exist while the window lives and are dropped when it is destroyed.
        auto v = abrir(true);
        tabla = v->Instantanea()->tablaBl();
        QSqlQuery q(m_bd.documentos());
        QVERIFY(q.exec("SELECT * FROM " + tabla));
    }
    QSqlQuery q(m_bd.documentos());
    QVERIFY(!q.exec("SELECT * FROM " + tabla));
}

void TstFrmDocumento::comandoNuevoDocumento()
{
    // Registers the shipping commands so that nuevo_documento can be run by name.
    RegistrarComandosEmbarque();
    QVERIFY(ComandoRegistrado("nuevo_documento"));
    QString titulo;
    // Inside the modal window: fill it and save, which accepts and closes it.
    alAbrir<TfrmDocumento>([&](TfrmDocumento *v) {
        titulo = v->windowTitle();
        llenar(v);
        v->BotonGuardarClick();
    });
    QVERIFY(EjecutarComando("nuevo_documento"));
    QCOMPARE(m_modalesAtendidos, 1);
    QCOMPARE(titulo, QString("Nuevo doc. de embarque"));
    // The opening code publishes the saved result into the session.
    QVERIFY(sesion().Guardado);
    QCOMPARE(sesion().IdGuardado, valor("SELECT id_bl FROM bl WHERE numero = 'MAEU-001'"));
    // Unregisters the command so later tests find the registry as it was.
    QuitarComando("nuevo_documento");
}

QTEST_MAIN(TstFrmDocumento)
#include "tst_frm_documento.moc"

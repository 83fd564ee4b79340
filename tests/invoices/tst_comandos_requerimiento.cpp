// The requirement printout from the shipping-document list: the list command, the master
// document, the report viewer and the comment editor.
#include "app/archivos_temporales.h"
#include "app/datos.h"
#include "app/sesion.h"
#include "app/ui/area_mdi.h"
#include "app/ui/frm_principal.h"
#include "app/ui/frm_reporte.h"
#include "catalog/modelo_listado.h"
#include "catalog/ui/frm_catalogo.h"
#include "catalog/ui/registro_listados.h"
#include "invoices/ui/comandos_facturas.h"
#include "invoices/ui/comandos_requerimiento.h"
#include "lists/listados_documentos.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <functional>
#include <memory>

using namespace nbx;
using namespace nbx::prueba;

namespace {

// Fixed instant that init installs as the clock, so the documents dated 2024-03-15 fall on "today"
// for the list.
const QDateTime kAhora(QDate(2024, 3, 15), QTime(10, 30, 45));

// Runs leer on the modal dialog that opens next; leer accepts or closes it.
void alAbrirModal(const std::function<void(QWidget *)> &leer)
{
    // A zero-delay single shot runs only once the event loop turns, which happens inside the modal
    // dialog's own loop, so callers must queue this before the call that opens the dialog.
    QTimer::singleShot(0, [leer] {
        QWidget *modal = QApplication::activeModalWidget();
        // A failing QVERIFY here returns only from the lambda, so the test keeps running and still
        // reports the failure.
        QVERIFY(modal);
        leer(modal);
        // Closing a dialog that leer left open ends its modal loop; otherwise the call that opened
        // it would never return.
        if (modal->isVisible())
            modal->close();
    });
}

// Document 7 (master) with two invoices, 8 a house document of it, 9 without invoices; all of
// them dated today, so the list shows them.
const char *const kDatos = R"(
INSERT INTO importadores (id_importador, nombre) VALUES (1, 'Importadora Quetzal');
INSERT INTO proveedores (id_proveedor, nombre) VALUES (1, 'Acme Tools');
INSERT INTO bl (id_bl, id_importador, id_tipo, numero, serie, fecha, bl_master) VALUES
  (7, 1, '704', 'MAEU123', 'A', '2024-03-15', 0), (8, 1, '714', 'HBL-8', '', '2024-03-15', 7),
  (9, 1, '704', 'SIN-FACTURAS', '', '2024-03-15', 0);
INSERT INTO facturas (id_factura, numero, fecha, id_bl, id_proveedor, id_importador, modo, fob, flete, seguro) VALUES
  (10, 'F-100', '2024-03-01', 7, 1, 1, 0, 1000, 100, 10), (11, 'F-200', '2024-03-02', 7, 1, 1, 0, 500, 20, 0);
INSERT INTO facturas_detalle (id_factura, id_linea, linea, cantidad, bruto, neto, descripcion, partida, total, tasa,
  id_pais_origen) VALUES
  (10, 1, 1, 12, 120, 110, 'Tornillos de acero <M8> & tuercas', '7318150000', 400, 10, 'US'),
  (10, 2, 2, 3, 45, 40, 'Válvulas de bola de latón', '8481800000', 600, 5, 'US'),
  (11, 1, 1, 20, 60, 55, 'Arandelas planas', '7318220000', 500, 10, 'CN');
)";

} // namespace

class TstComandosRequerimiento : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void desdeElListadoAlVisor();
    void documentoSinFacturas();
    void editorDeComentarios();

private:
    TfrmReporte *visorActivo() const;

    // Test database; init clears it and reloads kDatos before each test.
    BaseDatosPrueba m_bd;
    // Serves as XDG_CONFIG_HOME so the settings the code saves stay in a temporary folder.
    QTemporaryDir m_config;
    // Acts as the application folder: it holds the report template and the temporary-files folder.
    QTemporaryDir m_programa;
    // Scripted prompt answers, consumed in the order they were queued; a new one is created for
    // each test.
    std::unique_ptr<PromptsGuion> m_prompts;
    std::unique_ptr<TfrmPrincipal> m_principal;
};

void TstComandosRequerimiento::initTestCase()
{
    QVERIFY(m_config.isValid() && m_programa.isValid());
    // Set before anything reads settings, so every later settings lookup resolves inside m_config.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
    // Default locale for the rest of the run: Spanish, Guatemala.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Guatemala));
    EstablecerCarpetaArchivosTemporales(m_programa.filePath(QStringLiteral("temporales")));
    // Registers the invoice commands, including the list's "requerimiento de partidas" button
    // checked in desdeElListadoAlVisor.
    RegistrarComandosFacturas();
}

void TstComandosRequerimiento::init()
{
    // Each test starts from the same three documents, whatever the previous test changed.
    m_bd.limpiar();
    QString error;
    QVERIFY2(m_bd.ejecutarScript(m_bd.baseDocumentos(), QString::fromUtf8(kDatos), &error),
             qPrintable(error));
    m_prompts = std::make_unique<PromptsGuion>();
    EstablecerReloj([] { return kAhora; });
    Sistema().UsuarioSesion = QStringLiteral("ana");
    Sistema().RutaAplicacion = m_programa.path();
    // QFile::copy does not overwrite an existing file, so the old template is removed before the
    // fresh copy.
    QFile::remove(m_programa.filePath(QStringLiteral("rptRequerimiento.rpv")));
    QVERIFY(QFile::copy(QStringLiteral(NBX_TEST_DATA_DIR "/invoices/datos/requerimiento/plantilla.rpv"),
                        m_programa.filePath(QStringLiteral("rptRequerimiento.rpv"))));
    OpcionesPrincipal o;
    o.esperaPresentacion = 0;
    m_principal = std::make_unique<TfrmPrincipal>(o);
    m_principal->resize(1100, 560);
    m_principal->show();
    // The main window must be on screen before the tests query its active MDI subwindow.
    QVERIFY(QTest::qWaitForWindowExposed(m_principal.get()));
}

void TstComandosRequerimiento::cleanup()
{
    m_principal.reset();
    // Widgets scheduled with deleteLater are destroyed now, while the prompts and clock they may
    // use still exist; prompts and clock are reset only after that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_prompts.reset();
    // An empty function uninstalls the fixed clock.
    EstablecerReloj({});
    ReiniciarSeleccion();
    EliminarArchivosTemporales();
}

// Returns null when no subwindow is active or when the active one does not hold a report viewer.
TfrmReporte *TstComandosRequerimiento::visorActivo() const
{
    QMdiSubWindow *s = m_principal->area()->activeSubWindow();
    return s ? qobject_cast<TfrmReporte *>(s->widget()) : nullptr;
}

void TstComandosRequerimiento::desdeElListadoAlVisor()
{
    QVERIFY(ComandoListadoRegistrado(QStringLiteral("#bl"), QStringLiteral("requerimiento de partidas")));
    // Stores "0" under requerimiento/comentarios in the documents connection before the command
    // runs.
    QVERIFY(GuardarConfiguracion(ConexionDocumentos(), QStringLiteral("requerimiento"),
                                 QStringLiteral("comentarios"), QStringLiteral("0")));
    TfrmCatalogo *lista = new TfrmCatalogo(ConfiguracionListadoBL());
    m_principal->area()->addSubWindow(lista);
    QVERIFY(lista->Abrir());
    // QTRY_VERIFY polls while processing events until the asynchronous load finishes or the
    // timeout expires.
    QTRY_VERIFY(!lista->Cargando());
    int fila = -1;
    // Finds the row whose key is "8", the house document; if the key appeared more than once, the
    // last match would win.
    for (int i = 0; i < lista->Modelo()->rowCount(); ++i) {
        if (lista->ClaveDeFila(i) == QLatin1String("8"))
            fila = i;
    }
    QVERIFY(fila >= 0);
    lista->EnfocarFila(fila);

    // The house document prints its master's invoices, grouped by tariff line, as a page.
    Sistema().ReporteHtml = true;
    // Answers are consumed in order: the first prompt receives 2, the second receives "10,11", the
    // two invoices of master 7.
    m_prompts->responder(2);
    m_prompts->responder(QStringLiteral("10,11"));
    QAction *boton = lista->BotonAdicional(3);
    QVERIFY(boton && boton->isEnabled());
    QCOMPARE(boton->text(), QStringLiteral("Requerimiento de partidas"));
    boton->trigger();

    TfrmReporte *visor = visorActivo();
    QVERIFY(visor);
    QCOMPARE(visor->windowTitle(), QStringLiteral("Detalle"));
    const QString html = visor->Html();
    // Characters in the description are HTML-escaped: <M8> becomes &lt;M8&gt; and & becomes &amp;.
    QVERIFY(
        html.contains(QStringLiteral("<td align=\"Left\">Tornillos de acero &lt;M8&gt; &amp; tuercas</td>")));
    QVERIFY(html.contains(QStringLiteral("<td align=\"Left\">Arandelas planas</td>")));
    // 1,500.00 FOB, 120.00 freight and 10.00 insurance of both invoices.
    QVERIFY(html.contains(QStringLiteral("<b>1500.00</b></td><td align=\"right\" style=\"Border-Top:Solid "
                                         "1px;Border-Bottom:Solid 1px\"><b>120.00</b>")));
    // Exactly two prompts show that the command asked nothing else before opening the viewer.
    QCOMPARE(m_prompts->pedidos().size(), 2);
    QCOMPARE(m_prompts->pedidos().at(1).titulo, QStringLiteral("Facturas a incluir"));

    // Only when NBX_CAPTURA_REQUERIMIENTO names a file is a screenshot of the maximized viewer
    // saved there.
    const QByteArray captura = qgetenv("NBX_CAPTURA_REQUERIMIENTO");
    if (!captura.isEmpty()) {
        m_principal->resize(1200, 620);
        visor->parentWidget()->showMaximized();
        QTest::qWait(50);
        QVERIFY(m_principal->grab().save(QString::fromLocal8Bit(captura)));
    }
}

void TstComandosRequerimiento::documentoSinFacturas()
{
    // Document 9 has no invoices, so the call returns false after a single prompt, the message,
    // and opens no viewer.
    QVERIFY(!ImprimirRequerimiento(QStringLiteral("9")));
    QCOMPARE(m_prompts->pedidos().size(), 1);
    QVERIFY(
        m_prompts->huboMensaje(QStringLiteral("Imprimir"),
                               QStringLiteral("El documento seleccionado no tiene facturas relacionadas")));
    QVERIFY(!visorActivo());
}

void TstComandosRequerimiento::editorDeComentarios()
{
    // Queued before PedirComentariosRequerimiento because that call blocks in the dialog until it
    // is accepted or cancelled.
    alAbrirModal([](QWidget *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Comentarios / Observaciones"));
        auto *texto = w->findChild<QPlainTextEdit *>(QStringLiteral("Texto"));
        QVERIFY(texto);
        // The stored "Revisar&nbsp;sellos" appears in the editor with &nbsp; turned into a space.
        QCOMPARE(texto->toPlainText(), QStringLiteral("Revisar sellos"));
        texto->setPlainText(QStringLiteral("Uno dos\nTres"));
        for (QPushButton *b : w->findChildren<QPushButton *>()) {
            if (b->text() == QLatin1String("&Aceptar"))
                b->click();
        }
    });
    // On Aceptar the text is converted back: "Uno dos\nTres" returns as "Uno&nbsp;dos\r\nTres",
    // spaces becoming &nbsp; and the newline becoming CRLF.
    QCOMPARE(PedirComentariosRequerimiento(QStringLiteral("Revisar&nbsp;sellos"), m_principal.get()),
             std::optional<QString>(QStringLiteral("Uno&nbsp;dos\r\nTres")));

    alAbrirModal([](QWidget *w) {
        for (QPushButton *b : w->findChildren<QPushButton *>()) {
            if (b->text() == QLatin1String("&Cancelar"))
                b->click();
        }
    });
    // Cancelling yields std::nullopt rather than an empty string, so callers can tell a cancel
    // from an emptied comment.
    QCOMPARE(PedirComentariosRequerimiento(QStringLiteral("x"), m_principal.get()), std::nullopt);
}

QTEST_MAIN(TstComandosRequerimiento)
#include "tst_comandos_requerimiento.moc"

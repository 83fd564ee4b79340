// The report viewer, the "Reportes" commands of the main window, the list functions that open
// reports, and the stored-details windows.
#include "app/registro.h"
#include "app/reportes.h"
#include "app/sesion.h"
#include "app/ui/area_mdi.h"
#include "app/ui/comandos.h"
#include "app/ui/frm_consulta_detalle_bitacora_bl.h"
#include "app/ui/frm_consulta_detalle_bitacora_factura.h"
#include "app/ui/frm_principal.h"
#include "app/ui/frm_reporte.h"
#include "app/ui/ventanas.h"
#include "catalog/ui/frm_catalogo.h"
#include "catalog/ui/registro_listados.h"
#include "invoices/ui/comandos_facturas.h"
#include "lists/listados_documentos.h"
#include "lists/ui/comandos_reportes.h"
#include "lists/ui/frm_filtro.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrinter>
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

// Fixed instant that init installs as the clock, so the "Generado el" footer in every report has a
// known date and time that the visible-text check can compare.
const QDateTime kAhora(QDate(2024, 3, 15), QTime(10, 30, 45));

// Runs leer on the modal dialog that opens next; leer accepts or closes it.
void alAbrirModal(const std::function<void(QWidget *)> &leer)
{
    // The zero-delay timer only fires once the event loop runs, which is inside the modal dialog's
    // own loop, so it must be armed before the call that opens the dialog. If no modal widget is
    // active then, QVERIFY records a failure and returns from the lambda only, not from the
    // calling test.
    QTimer::singleShot(0, [leer] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        leer(modal);
        // If leer neither accepted nor cancelled the dialog, closing it here ends its event loop,
        // so the command that opened it returns instead of blocking the test forever.
        if (modal->isVisible())
            modal->close();
    });
}

// Reads the whole file. A missing or unreadable file yields a readable marker instead of empty
// bytes, so a failed QCOMPARE shows that the file was never written rather than an empty
// difference.
QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
}

// Rows seeded before every test. The names holding '<', '>' and '&' check that reports escape
// markup. The two invoice history rows fall one inside and one after the date range that
// historialPorFechas chooses. Only invoice 10 has a warning and stored details, so document id 7
// used elsewhere finds none.
const char *const kDatos = R"(
INSERT INTO proveedores (id_proveedor, nombre) VALUES (1, 'Acme <Industrial> & Co'), (2, 'Beta SA');
INSERT INTO productos (codigo, id_proveedor, id_importador, identificacion, valor) VALUES
  ('A-1', 1, 1, 'Tornillo <M8> & tuerca', 1), ('B-7', 2, 1, 'Valvula de Beta', 2);
INSERT INTO facturas (id_factura, numero, serie, fecha, id_moneda, cambio, modo, fob, cif) VALUES
  (10, 'F-100', 'A', '2024-03-01', 'USD', 1, 0, 100, 100);
INSERT INTO facturas_detalle (id_factura, id_linea, linea, cantidad, descripcion, valor, total, tasa) VALUES
  (10, 1, 1, 1, 'Muestra', 100, 100, 10);
INSERT INTO facturas_historico (fecha, sid, numero, serie, accion, usuario, estacion, descripcion) VALUES
  ('2024-03-14 09:00:00', 10, 'F-100', 'A', 'AGREGAR', 'ana', 'PC1 por ana', 'Se agregó factura.'),
  ('2024-03-16 09:00:00', 10, 'F-100', 'A', 'MODIFICAR', 'ana', 'PC1 por ana', 'Se modifico factura.');
INSERT INTO factura_advertencias (id_factura, alertas) VALUES (10, 'Falta la partida');
INSERT INTO factura_bitacora_detalles (id_factura, detalle_almacenado, fecha, usuario) VALUES
  (10, '1\tMuestra', '2024-03-02 16:45:10', 'luis');
)";

} // namespace

// Each slot starts with a freshly seeded database, an empty data folder, a fixed clock and a new
// main window. Each report viewer opens as an MDI subwindow of that window, and the slots count
// viewers through visores().
class TstFrmReporte : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void visorEnElAreaYCerrar();
    void guardarCopia_data();
    void guardarCopia();
    void guardarCopiaCancelada();
    void vistaMuestraLoEscritoSinMarcado();
    void imprimirEnPdf();

    void historialPorFechas();
    void historialPorFechasCancelado();
    void productosDelProveedorElegido();
    void bitacoraSinSeleccion_data();
    void bitacoraSinSeleccion();
    void bitacoraSinRegistros();
    void bitacoraExporta();
    void bitacoraConocimientoVentana();
    void advertencias();
    void funcionesDeListas();
    void comandosDeListas();

private:
    std::unique_ptr<TfrmPrincipal> crearPrincipal();
    QList<QMdiSubWindow *> visores() const;

    // Test database and its folder; saved copies, PDFs and exports are written into that folder,
    // and init empties it.
    BaseDatosPrueba m_bd;
    // Temporary folder used as the per-user settings store for the whole run.
    QTemporaryDir m_config;
    // Scripted prompts: each queued answer feeds the next prompt, and every prompt shown is
    // recorded for the pedidos() and ultimo() checks. It is recreated in each init.
    std::unique_ptr<PromptsGuion> m_prompts;
    // Main window whose MDI area receives every viewer opened by the commands and list functions.
    std::unique_ptr<TfrmPrincipal> m_principal;
};

// XDG_CONFIG_HOME is pointed at the temporary folder before anything reads settings. The Spanish
// (Guatemala) locale gives the day/month/year dates that the report checks expect. Registering
// both command sets once makes their keys available to EjecutarComando in every slot.
void TstFrmReporte::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Guatemala));
    RegistrarComandosReportes();
    RegistrarComandosFacturas();
}

// Order matters: the data is reseeded and the prompts, clock and session user set before the main
// window is built last, so the window sees all of them. Deleting every file in the data folder
// lets guardarCopia and guardarCopiaCancelada count files from zero.
void TstFrmReporte::init()
{
    m_bd.limpiar();
    QString error;
    QVERIFY2(m_bd.ejecutarScript(m_bd.baseDocumentos(), QString::fromUtf8(kDatos), &error),
             qPrintable(error));
    m_prompts = std::make_unique<PromptsGuion>();
    EstablecerReloj([] { return kAhora; });
    Sistema().UsuarioSesion = QStringLiteral("ana");
    const QDir carpeta(m_bd.carpeta());
    for (const QString &f : carpeta.entryList(QDir::Files))
        QFile::remove(carpeta.filePath(f));
    m_principal = crearPrincipal();
}

// The window goes first and deferred deletes are flushed, so subwindows that scheduled their own
// deletion are gone before the prompts object they may use is released. The clock and the shared
// selection are then reset for the next slot.
void TstFrmReporte::cleanup()
{
    m_principal.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_prompts.reset();
    EstablecerReloj({});
    ReiniciarSeleccion();
}

// Builds the main window with esperaPresentacion at 0 and shows it. A window that is not exposed
// only produces a warning; the slot still runs.
std::unique_ptr<TfrmPrincipal> TstFrmReporte::crearPrincipal()
{
    OpcionesPrincipal o;
    o.esperaPresentacion = 0;
    auto w = std::make_unique<TfrmPrincipal>(o);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        qWarning("main window not exposed");
    return w;
}

// Only subwindows whose widget is a TfrmReporte are counted, so any other window in the area does
// not change the expected viewer counts.
QList<QMdiSubWindow *> TstFrmReporte::visores() const
{
    QList<QMdiSubWindow *> r;
    const auto hijas = m_principal->area()->subWindowList();
    for (QMdiSubWindow *s : hijas) {
        if (qobject_cast<TfrmReporte *>(s->widget()))
            r.append(s);
    }
    return r;
}

// MostrarReporte takes a title and the page HTML. The viewer must appear as the single, active
// subwindow carrying that title, with its four actions in this order and with these captions. The
// Cerrar action removes the subwindow, but QPointer only becomes null once the deferred delete is
// processed, so the posted events are flushed first.
void TstFrmReporte::visorEnElAreaYCerrar()
{
    TfrmReporte *visor =
        MostrarReporte({QStringLiteral("Historial de factura"), EncabezadoReporte() + PieReporte()});
    QVERIFY(visor);
    QCOMPARE(visores().size(), 1);
    QMdiSubWindow *sub = visores().first();
    QCOMPARE(sub->windowTitle(), QStringLiteral("Historial de factura"));
    QCOMPARE(m_principal->area()->activeSubWindow(), sub);
    const QStringList botones{QStringLiteral("Vista previa"), QStringLiteral("Imprimir"),
                              QStringLiteral("Guardar copia"), QStringLiteral("Cerrar")};
    QCOMPARE((QStringList{visor->AccionVistaPrevia()->text(), visor->AccionImprimir()->text(),
                          visor->AccionGuardarCopia()->text(), visor->AccionCerrar()->text()}),
             botones);

    QPointer<QMdiSubWindow> vigilada(sub);
    visor->AccionCerrar()->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(vigilada.isNull());
    QVERIFY(visores().isEmpty());
}

// Every given extension is kept as typed, even one outside the three filter entries. Only a name
// with no extension gets ".html" added, e.g. "copia" is written as "copia.html".
void TstFrmReporte::guardarCopia_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("escrito");
    QTest::newRow("html") << QStringLiteral("copia.html") << QStringLiteral("copia.html");
    QTest::newRow("xls") << QStringLiteral("copia.xls") << QStringLiteral("copia.xls");
    QTest::newRow("doc") << QStringLiteral("copia.doc") << QStringLiteral("copia.doc");
    QTest::newRow("otra") << QStringLiteral("copia.txt") << QStringLiteral("copia.txt");
    QTest::newRow("sin extension") << QStringLiteral("copia") << QStringLiteral("copia.html");
}

// The answer queued with responder becomes the path picked in the save prompt. The prompt must be
// of the save kind and list three filters. Exactly one file must exist afterward, so the save
// writes nothing besides the named copy.
void TstFrmReporte::guardarCopia()
{
    QFETCH(QString, nombre);
    QFETCH(QString, escrito);
    const std::optional<Reporte> r = ReporteProductos(1);
    QVERIFY(r);
    TfrmReporte *visor = MostrarReporte(*r);
    m_prompts->responder(QDir(m_bd.carpeta()).filePath(nombre));
    visor->AccionGuardarCopia()->trigger();
    QCOMPARE(m_prompts->ultimo().tipo, QStringLiteral("guardar"));
    QCOMPARE(m_prompts->ultimo().texto,
             QStringLiteral("Archivos HTML|*.html|Archivos Excel|*.xls|Archivos Doc|*.doc"));
    // The page as built, byte for byte after the UTF-8 mark, whatever the extension.
    QCOMPARE(leer(QDir(m_bd.carpeta()).filePath(escrito)), QByteArray("\xEF\xBB\xBF") + r->html.toUtf8());
    QCOMPARE(QDir(m_bd.carpeta()).entryList(QDir::Files).size(), 1);
}

// No answer is queued, so the save prompt returns without a path. Exactly one prompt is shown and
// the folder stays empty.
void TstFrmReporte::guardarCopiaCancelada()
{
    TfrmReporte *visor = MostrarReporte({QStringLiteral("x"), EncabezadoReporte()});
    visor->AccionGuardarCopia()->trigger();
    QCOMPARE(m_prompts->pedidos().size(), 1);
    QVERIFY(QDir(m_bd.carpeta()).entryList(QDir::Files).isEmpty());
}

// The viewer's plain text shows the angle brackets and ampersands literally, which only happens if
// the page escaped them rather than leaving them as tags. The footer line combines the fixed clock
// and the session user set in init.
void TstFrmReporte::vistaMuestraLoEscritoSinMarcado()
{
    TfrmReporte *visor = MostrarReporte(*ReporteProductos(1));
    const QString texto = visor->Vista()->toPlainText();
    QVERIFY2(texto.contains(QStringLiteral("Acme <Industrial> & Co")), qPrintable(texto));
    QVERIFY(texto.contains(QStringLiteral("Tornillo <M8> & tuerca")));
    QVERIFY(texto.contains(QStringLiteral("Generado el 15/03/24 a las 10:30:45 por el usuario ana")));
    // The style block is not shown as text.
    QVERIFY(!texto.contains(QStringLiteral("font-family")));
}

// Printing goes straight to a PDF printer with no dialog. The "%PDF" header and a size above 1000
// bytes loosely confirm that a page was rendered, not just an empty document.
void TstFrmReporte::imprimirEnPdf()
{
    TfrmReporte *visor = MostrarReporte(*ReporteProductos(1));
    const QString pdf = QDir(m_bd.carpeta()).filePath(QStringLiteral("reporte.pdf"));
    QPrinter impresora;
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(pdf);
    visor->ImprimirEn(&impresora);
    const QByteArray datos = leer(pdf);
    QVERIFY(datos.startsWith("%PDF"));
    QVERIFY(datos.size() > 1000);
}

// Elegido.Aceptado is set to 5 first, so that the final check proves the command resets it to 0.
// The filter hides the element group and shows both dates. The range runs from the day before the
// clock through the clock's day, so the AGREGAR row is listed and the later MODIFICAR row is
// excluded. Cells are joined by CRLF in the page.
void TstFrmReporte::historialPorFechas()
{
    bool leido = false;
    sesion().Elegido.Aceptado = 5;
    alAbrirModal([&](QWidget *modal) {
        auto *filtro = qobject_cast<TfrmFiltro *>(modal);
        QVERIFY(filtro);
        QCOMPARE(filtro->windowTitle(), QStringLiteral("Historial"));
        QVERIFY(filtro->GrupoElemento()->isHidden());
        QVERIFY(!filtro->FechaFin()->isHidden());
        filtro->FechaInicio()->setDate(QDate(2024, 3, 14));
        filtro->FechaFin()->setDate(QDate(2024, 3, 15));
        leido = true;
        filtro->BotonAceptar()->click();
    });
    QVERIFY(EjecutarComando(QStringLiteral("historial_facturas")));
    QVERIFY(leido);
    QCOMPARE(visores().size(), 1);
    auto *visor = qobject_cast<TfrmReporte *>(visores().first()->widget());
    QCOMPARE(visor->windowTitle(), QStringLiteral("Historial de factura"));
    QVERIFY(visor->Html().contains(QStringLiteral("<td>Fecha inicial</td>\r\n<td>14/03/2024</td>")));
    QVERIFY(visor->Html().contains(QStringLiteral("<td>AGREGAR</td>")));
    QVERIFY(!visor->Html().contains(QStringLiteral("<td>MODIFICAR</td>")));
    // The selection is reset after the report.
    QCOMPARE(sesion().Elegido.Aceptado, 0);
}

// Cancelling the filter still counts as a handled command (true), but no viewer is opened.
void TstFrmReporte::historialPorFechasCancelado()
{
    alAbrirModal([](QWidget *modal) {
        auto *filtro = qobject_cast<TfrmFiltro *>(modal);
        QVERIFY(filtro);
        filtro->BotonCancelar()->click();
    });
    QVERIFY(EjecutarComando(QStringLiteral("historial_documentos")));
    QVERIFY(visores().isEmpty());
}

// The same filter window in the other mode hides the dates and the add button and lists the two
// seeded suppliers. Picking the second supplier must list only its product. The viewer has an
// empty title, and the selected id is cleared after the report.
void TstFrmReporte::productosDelProveedorElegido()
{
    alAbrirModal([](QWidget *modal) {
        auto *filtro = qobject_cast<TfrmFiltro *>(modal);
        QVERIFY(filtro);
        QCOMPARE(filtro->windowTitle(), QStringLiteral("Historial"));
        QVERIFY(filtro->GrupoFechas()->isHidden());
        QVERIFY(filtro->BotonAgregar()->isHidden());
        QComboBox *combo = filtro->ComboSeleccion();
        QCOMPARE(combo->count(), 2);
        combo->setCurrentIndex(combo->findText(QStringLiteral("Beta SA")));
        filtro->BotonAceptar()->click();
    });
    QVERIFY(EjecutarComando(QStringLiteral("reporte_productos")));
    QCOMPARE(visores().size(), 1);
    auto *visor = qobject_cast<TfrmReporte *>(visores().first()->widget());
    QCOMPARE(visor->windowTitle(), QString());
    QVERIFY(visor->Html().contains(QStringLiteral("Valvula de Beta")));
    QVERIFY(!visor->Html().contains(QStringLiteral("Tornillo")));
    QCOMPARE(sesion().Elegido.Id, QString());
}

// Each command key is paired with its exact message, including the leading and trailing spaces
// that the comparison also checks.
void TstFrmReporte::bitacoraSinSeleccion_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("factura") << QStringLiteral("bitacora_facturas")
                             << QStringLiteral(" Por favor seleccione la factura a consultar ");
    QTest::newRow("documento") << QStringLiteral("bitacora_documentos")
                               << QStringLiteral(" Por favor seleccione el Documento a consultar ");
    QTest::newRow("advertencias factura")
        << QStringLiteral("advertencias_factura") << QStringLiteral(" No selecciono el registro ");
    QTest::newRow("advertencias documento")
        << QStringLiteral("advertencias_documento") << QStringLiteral(" No selecciono el registro ");
}

// With both selections cleared, each command must show exactly one message, leave no modal dialog
// open and open no viewer.
void TstFrmReporte::bitacoraSinSeleccion()
{
    QFETCH(QString, clave);
    QFETCH(QString, mensaje);
    sesion().IdFacturaSeleccionada.clear();
    sesion().IdBLSeleccionado.clear();
    QVERIFY(EjecutarComando(clave));
    QCOMPARE(m_prompts->pedidos().size(), 1);
    QCOMPARE(m_prompts->ultimo().texto, mensaje);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(visores().isEmpty());
}

// Document id 7 has no stored details in the seed, so the command only reports that nothing was
// found.
void TstFrmReporte::bitacoraSinRegistros()
{
    sesion().IdBLSeleccionado = QStringLiteral("7");
    // No window is shown: a modal one would wait here for an answer.
    QVERIFY(EjecutarComando(QStringLiteral("bitacora_documentos")));
    // Exactly one prompt: the details window itself is never shown, and the message reuses that
    // window's title as its own title.
    QCOMPARE(m_prompts->pedidos().size(), 1);
    QCOMPARE(m_prompts->ultimo().titulo,
             QStringLiteral("Consultar datos de detalles almacenados y cargados"));
    QCOMPARE(m_prompts->ultimo().texto,
             QStringLiteral("No se encontraron registros para El Conocimiento consultado"));
}

// Invoice 10 has one stored detail row, so the date list has one entry with seconds and the kind
// list has three entries. Pressing Generar before choosing only shows a message. After both
// choices, the path answered without an extension gets ".xls" added. The expected file is a UTF-8
// mark, the stored tab-separated text, CRLF, then a line holding one space.
void TstFrmReporte::bitacoraExporta()
{
    sesion().IdFacturaSeleccionada = QStringLiteral("10");
    const QString archivo = QDir(m_bd.carpeta()).filePath(QStringLiteral("detalle"));
    bool leido = false;
    alAbrirModal([&](QWidget *modal) {
        auto *v = qobject_cast<TfrmConsultaDetalleBitacoraFactura *>(modal);
        QVERIFY(v);
        QCOMPARE(v->windowTitle(), QStringLiteral("Consultar datos de detalles almacenados y cargados"));
        QCOMPARE(v->ComboBox1()->count(), 1);
        QCOMPARE(v->ComboBox1()->itemText(0), QStringLiteral("02/03/2024 16:45:10"));
        QCOMPARE(v->ComboBox2()->count(), 3);
        QCOMPARE(v->ComboBox2()->itemText(2), QStringLiteral("3 Datos Almacenados de los totales"));
        // Nothing chosen yet.
        v->BotonGenerar()->click();
        QCOMPARE(m_prompts->ultimo().texto, QStringLiteral(" No selecciono ninguna fecha para la consulta "));
        v->ComboBox1()->setCurrentIndex(0);
        v->ComboBox2()->setCurrentIndex(0);
        m_prompts->responder(archivo);
        v->BotonGenerar()->click();
        leido = true;
        v->BotonCancelar()->click();
    });
    QVERIFY(EjecutarComando(QStringLiteral("bitacora_facturas")));
    QVERIFY(leido);
    QVERIFY(leer(archivo + QStringLiteral(".xls"))
                .startsWith("\xEF\xBB\xBF"
                            "1\tMuestra\r\n \r\n"));
}

// The window is built directly, without a command or a selection. Its kind list has two entries
// and none preselected, so currentIndex is -1.
void TstFrmReporte::bitacoraConocimientoVentana()
{
    TfrmConsultaDetalleBitacoraBL v;
    QCOMPARE(v.windowTitle(), QStringLiteral("Consultar datos de detalles almacenados y cargados"));
    QCOMPARE(v.ComboBox2()->count(), 2);
    QCOMPARE(v.ComboBox2()->itemText(0), QStringLiteral("1 Datos Almacenados de Detalle DUA"));
    QCOMPARE(v.ComboBox2()->itemText(1), QStringLiteral("2 Datos Almacenados de Detalle DUCA"));
    QCOMPARE(v.ComboBox2()->currentIndex(), -1);
    QVERIFY(v.findChildren<QLabel *>().size() >= 3);
}

// Invoice 10's single warning is rendered as a numbered table row. Document id 7 has none, but a
// second viewer still opens, with the no-data text, and becomes the active subwindow. The first
// viewer stays open, so two are counted.
void TstFrmReporte::advertencias()
{
    sesion().IdFacturaSeleccionada = QStringLiteral("10");
    QVERIFY(EjecutarComando(QStringLiteral("advertencias_factura")));
    QCOMPARE(visores().size(), 1);
    auto *visor = qobject_cast<TfrmReporte *>(visores().first()->widget());
    QCOMPARE(visor->windowTitle(), QStringLiteral(" Advertencias con las que se guardo la factura "));
    QVERIFY(visor->Html().contains(QStringLiteral("<tr><td>1</td><td>Falta la partida</td></tr>")));

    sesion().IdBLSeleccionado = QStringLiteral("7");
    QVERIFY(EjecutarComando(QStringLiteral("advertencias_documento")));
    QCOMPARE(visores().size(), 2);
    QVERIFY(qobject_cast<TfrmReporte *>(m_principal->area()->activeSubWindow()->widget())
                ->Html()
                .contains(QStringLiteral(" NO EXISTEN DATOS PARA LA CONSULTA ")));
}

// Calls the list functions directly, without commands.
void TstFrmReporte::funcionesDeListas()
{
    // The invoice printout asks for the rate first; cancelling opens nothing.
    QVERIFY(!ImprimirFactura(10));
    // No rate was queued, so the first call returns null and opens nothing, but the rate prompt
    // was still shown.
    QCOMPARE(m_prompts->ultimo().titulo, QStringLiteral("Tasa de cambio"));
    QVERIFY(visores().isEmpty());

    m_prompts->responder(QStringLiteral("7.8"));
    TfrmReporte *factura = ImprimirFactura(10);
    QVERIFY(factura);
    QCOMPARE(factura->windowTitle(), QStringLiteral("Factura"));
    // The seeded line total is 100 and the answered rate is 7.8, so 100 × 7.8 = 780.00. The seeded
    // tasa of 10 gives 10% of 780.00 = 78.00.
    QVERIFY(
        factura->Html().contains(QStringLiteral("<td align=right>780.00</td><td align=right>78.00</td>")));

    TfrmReporte *historial =
        MostrarHistorialDocumento(QStringLiteral("facturas"), QStringLiteral("id_factura"), 10);
    QVERIFY(historial);
    QCOMPARE(historial->windowTitle(), QStringLiteral("Historial de factura"));
    QVERIFY(historial->Html().contains(QStringLiteral("<td>MODIFICAR</td>")));

    // No lines exist for registration 5 in this slot's seed, yet a viewer still opens, making
    // three viewers in all.
    TfrmReporte *ecomex = ImprimirLineasEcomex(5);
    QVERIFY(ecomex);
    QCOMPARE(ecomex->windowTitle(), QStringLiteral("Datos obtenidos de las lineas de documentos de ECOMEX"));
    QCOMPARE(visores().size(), 3);
}

// Runs each list's commands by their captions from a focused first row. The two settings keys are
// written before the document list opens, so the seeded document dated inside that month falls
// within the list's date filter. The extra script seeds that document, its history row, and
// registration 5 with one request and one line.
void TstFrmReporte::comandosDeListas()
{
    Ini().escribir(QStringLiteral("dua"), QStringLiteral("filtroFec1"), QStringLiteral("2024-03-01"));
    Ini().escribir(QStringLiteral("dua"), QStringLiteral("filtroFec2"), QStringLiteral("2024-03-31"));
    QString error;
    QVERIFY2(m_bd.ejecutarScript(m_bd.baseDocumentos(), QStringLiteral(R"(
INSERT INTO bl (id_bl, numero, serie, fecha) VALUES (7, 'MAEU123', 'A', '2024-03-10');
INSERT INTO bl_historico (fecha, sid, numero, serie, accion, usuario, estacion, descripcion) VALUES
  ('2024-03-10 08:00:00', 7, 'MAEU123', 'A', 'AGREGAR', 'ana', 'PC1 por ana', 'Se agregó BL.');
INSERT INTO cavoec_encabezado (id_registrocons) VALUES (5);
INSERT INTO cavoec_request (id_request, fecha_hora, id_registrocons, estado) VALUES (1, '2024-03-05 10:00:00', 5, '1');
INSERT INTO cavoec_lineas_documento (id_registrocons, id_linea_documento, id_linha, factura_documento,
  cantidades_linea) VALUES (5, 1, 'L-1', 'F-100', '10');
)"),
                                 &error),
             qPrintable(error));

    // Returns null when no subwindow is active or when the active one is not a report viewer.
    const auto visorActivo = [this] {
        QMdiSubWindow *s = m_principal->area()->activeSubWindow();
        return s ? qobject_cast<TfrmReporte *>(s->widget()) : nullptr;
    };

    // Each list is opened and row 0 focused before any command, because the commands act on the
    // focused row.
    std::unique_ptr<TfrmCatalogo> facturas = std::make_unique<TfrmCatalogo>(ConfiguracionListadoFacturas());
    QVERIFY(facturas->Abrir());
    facturas->EnfocarFila(0);
    QVERIFY(EjecutarComandoListado(*facturas, QStringLiteral("Historial")));
    QVERIFY(visorActivo());
    QCOMPARE(visorActivo()->windowTitle(), QStringLiteral("Historial de factura"));
    QVERIFY(visorActivo()->Html().contains(QStringLiteral("<td>F-100</td>")));
    // The rate answer must be queued before the print command, or the invoice viewer would not
    // open.
    m_prompts->responder(QStringLiteral("7.8"));
    QVERIFY(EjecutarComandoListado(*facturas, QStringLiteral("Imprimir")));
    QCOMPARE(visorActivo()->windowTitle(), QStringLiteral("Factura"));

    std::unique_ptr<TfrmCatalogo> documentos = std::make_unique<TfrmCatalogo>(ConfiguracionListadoBL());
    QVERIFY(documentos->Abrir());
    documentos->EnfocarFila(0);
    QVERIFY(EjecutarComandoListado(*documentos, QStringLiteral("Historial")));
    QCOMPARE(visorActivo()->windowTitle(), QStringLiteral("Historial de conocimiento de embarque"));
    QVERIFY(visorActivo()->Html().contains(QStringLiteral("<td>Se agregó BL.</td>")));

    std::unique_ptr<TfrmCatalogo> consumo = std::make_unique<TfrmCatalogo>(ConfiguracionProcesosConsumo());
    QVERIFY(consumo->Abrir());
    consumo->EnfocarFila(0);
    QVERIFY(
        EjecutarComandoListado(*consumo, QStringLiteral("Imprimir Datos del Embarque(Lineas Documento)")));
    QCOMPARE(visorActivo()->windowTitle(),
             QStringLiteral("Datos obtenidos de las lineas de documentos de ECOMEX"));
    QVERIFY(visorActivo()->Html().contains(QStringLiteral("\r\nL-1\r\n")));
    // History of the invoice, the invoice, history of the document and the lines: four viewers
    // remain open.
    QCOMPARE(visores().size(), 4);
}

// QTEST_MAIN creates a QApplication, needed here for the main window, the MDI area and the modal
// dialogs.
QTEST_MAIN(TstFrmReporte)
#include "tst_frm_reporte.moc"

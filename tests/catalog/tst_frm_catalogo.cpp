/*
 * Tests the list window TfrmCatalogo against a prepared test database. It covers one window per
 * table, streamed loads that are stopped, closed or overlaid by a modal dialog, failing and empty
 * queries, special search, reloads after record windows save, deletion, key and button
 * availability, the summary panel, extra commands, column layout persistence and export to xlsx
 * and html. Each test starts from a cleared database, no layout or ini file, a reloaded ini and a
 * fresh PromptsGuion that records prompts and supplies scripted answers. Windows are built
 * directly and loaded with Abrir, which returns only after the load has ended, or through
 * AbrirListado, which reuses a window already open for the same table.
 */
#include "app/datos.h"
#include "app/sesion.h"
#include "app/ui/ventanas.h"
#include "catalog/disposicion_columnas.h"
#include "catalog/listados_catalogos.h"
#include "catalog/modelo_listado.h"
#include "catalog/ui/abrir_listado.h"
#include "catalog/ui/frm_busqueda_especial.h"
#include "catalog/ui/frm_catalogo.h"
#include "catalog/ui/registro_listados.h"
#include "lists/listados_documentos.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <functional>

using namespace nbx;
using prueba::PromptsGuion;

namespace {
// Runs accion on the next modal dialog that opens.
void alAbrirModal(std::function<void(QWidget *)> accion)
{
    // A repeating 5 ms timer polls for the modal widget, because the call that opens it blocks in
    // the dialog's own event loop; the lambda stops the timer and schedules its deletion before
    // running accion, so accion runs once.
    auto *t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, accion] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            t->stop();
            t->deleteLater();
            accion(m);
        }
    });
    t->start();
}

ConfiguracionListado configuracionSimple(const QString &tabla, const QString &clave, const QString &sql)
{
    // Only the table, key field, fixed titles and a query given as text are set; everything else
    // keeps its default.
    ConfiguracionListado c;
    c.tabla = tabla;
    c.campoClave = clave;
    c.tituloClave = QStringLiteral("Codigo");
    c.titulo = QStringLiteral("Prueba ") + tabla;
    c.consulta = ConsultaListado::DesdeTexto(sql);
    return c;
}

void pulsarTecla(TfrmCatalogo *v, Qt::Key tecla, Qt::KeyboardModifiers mod)
{
    QTest::keyClick(v->Vista(), tecla, mod);
}
} // namespace

class TstFrmCatalogo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void unaVentanaPorTabla();
    void detenerConservaLasFilas();
    void cerrarDuranteLaCargaLaDetiene();
    void dialogoModalDuranteLaCargaNoLaInterrumpe();
    void consultaFallidaConservaLaGrilla();
    void sinResultados();
    void busquedaEspecialIgnoraLasFechasUnaVez();
    void recargaLaFilaEditadaYAgregaLaNueva();
    void ventanaDeRegistroInexistenteNoHaceNada();
    void borrarDesdeLaVentana();
    void teclasSoloDondeHayBoton();
    void resumenSigueAlFoco();
    void comandosDelListado();
    void disposicionGuardadaYRestaurada();
    void exportaXlsxYHtml();

private:
    void ejecutar(const QString &sql);
    int contar(const QString &sql);
    void fechasDeMarzo();

    // Prepared once in initTestCase and emptied by init before each test.
    prueba::BaseDatosPrueba m_bd;
    // Held by pointer so init can drop the previous script before building a new one, and cleanup
    // can drop it after the windows are gone.
    std::unique_ptr<PromptsGuion> m_guion;
};

void TstFrmCatalogo::initTestCase()
{
    QString error;
    // A failure here skips the whole run and reports the setup error, since no test can work
    // without the database.
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstFrmCatalogo::init()
{
    m_guion.reset();
    m_bd.limpiar();
    // Removing the layout file and the ini, then reloading the ini, keeps saved column layouts and
    // date filters from one test out of the next.
    QFile::remove(ArchivoDisposicion());
    QFile::remove(Sistema().ArchivoIni);
    Ini().cargar();
    m_guion = std::make_unique<PromptsGuion>();
}

void TstFrmCatalogo::cleanup()
{
    const auto abiertas = VentanasAbiertas();
    for (QWidget *w : abiertas)
        delete w;
    // Record windows and commands live in global registries by name, and the tests' callbacks
    // capture their locals by reference, so removing them keeps a stale callback from running
    // later.
    for (const QString &t :
         {QStringLiteral("bl"), QStringLiteral("aforo_archivos"), QStringLiteral("cavoec_request")})
        QuitarVentanaRegistro(t);
    QuitarComandoListado(QStringLiteral("#prueba_cat"), QStringLiteral("marcar"));
    m_guion.reset();
}

// Rows, tables and triggers a test sets up: as the server's administrator.
void TstFrmCatalogo::ejecutar(const QString &sql)
{
    QString error;
    // QVERIFY2 inside a helper only returns from the helper: the failure is reported, but the
    // calling test goes on.
    QVERIFY2(m_bd.ejecutarAdministrador(m_bd.baseDocumentos(), sql, &error), qPrintable(error));
}

int TstFrmCatalogo::contar(const QString &sql)
{
    QSqlQuery q(m_bd.documentos());
    // -1 marks a query that failed or returned no row, which no COUNT(*) can give.
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toInt();
}

void TstFrmCatalogo::fechasDeMarzo()
{
    // These two dates bound the listed range; with March 2024 the bl rows dated 2023 stay out of
    // the plain list.
    Ini().escribir(QStringLiteral("dua"), QStringLiteral("filtroFec1"), QStringLiteral("2024-03-01"));
    Ini().escribir(QStringLiteral("dua"), QStringLiteral("filtroFec2"), QStringLiteral("2024-03-31"));
}

void TstFrmCatalogo::unaVentanaPorTabla()
{
    ejecutar(QStringLiteral("INSERT INTO aforo_archivos (id_archivo, descripcion) VALUES (1, 'Uno')"));
    TfrmCatalogo *primera =
        AbrirListado(ConfiguracionImportacionDatos(), MensajeFalloListado(QStringLiteral("aforo_archivos")));
    QVERIFY(primera);
    QCOMPARE(primera->windowTitle(), QStringLiteral("Importacion de datos"));
    QCOMPARE(PalabraAyuda(primera), QStringLiteral("#aforo_archivos"));
    TfrmCatalogo *segunda =
        AbrirListado(ConfiguracionImportacionDatos(), MensajeFalloListado(QStringLiteral("aforo_archivos")));
    // A second AbrirListado for the same configuration returns the window already open instead of
    // building another.
    QCOMPARE(segunda, primera);
    int conPalabra = 0;
    for (QWidget *w : VentanasAbiertas())
        conPalabra += PalabraAyuda(w) == QLatin1String("#aforo_archivos") ? 1 : 0;
    QCOMPARE(conPalabra, 1);
    QCOMPARE(primera->Modelo()->rowCount(), 1);
    // The row was inserted without a tipo and column 2 shows "Detalle de factura"; a row with tipo
    // 1 shows "Vehiculos" later on.
    QCOMPARE(primera->Modelo()->texto(0, 2), QStringLiteral("Detalle de factura"));
}

void TstFrmCatalogo::detenerConservaLasFilas()
{
    auto *v = new TfrmCatalogo(configuracionSimple(
        QStringLiteral("prueba_larga"), QStringLiteral("seq"),
        QStringLiteral("SELECT seq AS Codigo, REPEAT('x', 40) AS Texto FROM seq_1_to_5000000 |")));
    v->setAttribute(Qt::WA_DeleteOnClose);
    // Checks the model's consistency on every insertion while rows stream in batches.
    QAbstractItemModelTester tester(v->Modelo(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    v->EstablecerLote(200);
    QString textoDurante;
    int lotes = 0;
    // At the first batch with at least 1000 rows the close button still reads "D&etener", and
    // triggering it stops the load instead of closing.
    connect(v, &TfrmCatalogo::filasCargadas, v, [&](qint64 filas) {
        ++lotes;
        if (filas >= 1000 && textoDurante.isEmpty()) {
            textoDurante = v->BotonCerrar()->text();
            v->BotonCerrar()->trigger();
        }
    });
    QVERIFY(v->Abrir());
    QCOMPARE(textoDurante, QStringLiteral("D&etener"));
    QCOMPARE(v->BotonCerrar()->text(), QStringLiteral("&Cerrar"));
    const int filas = v->Modelo()->rowCount();
    // The stop keeps what was read: 1000 rows at 200 per batch take at least 5 batches, and rows
    // numbered 1 to filas show none were lost or reordered.
    QVERIFY2(filas >= 1000 && filas < 100000, qPrintable(QString::number(filas)));
    QVERIFY(lotes >= 5);
    QCOMPARE(v->Modelo()->texto(0, 0), QStringLiteral("1"));
    QCOMPARE(v->Modelo()->texto(filas - 1, 0), QString::number(filas));
    QCOMPARE(v->FilaEnfocada(), filas - 1);
    QVERIFY(m_guion->vacio());
    // Stopping does not close the window, even though it deletes on close.
    QVERIFY(v->isVisible());

    // The reading connection serves the next load; "&Actualizar" during a load stops it as well.
    textoDurante.clear();
    QSignalSpy terminadas(v, &TfrmCatalogo::cargaTerminada);
    // The first handler stays connected, but this one refreshes at the first batch reaching 500
    // rows, before the 1000 the first one waits for.
    connect(v, &TfrmCatalogo::filasCargadas, v, [&](qint64 n) {
        if (n >= 500)
            v->Actualizar();
    });
    v->Actualizar();
    // Actualizar during a load stops it rather than running a second full load, so only one
    // cargaTerminada is emitted.
    QCOMPARE(terminadas.count(), 1);
    QVERIFY(v->Modelo()->rowCount() < 100000);
    QVERIFY(m_guion->vacio());
}

void TstFrmCatalogo::cerrarDuranteLaCargaLaDetiene()
{
    // The QPointer turns null once WA_DeleteOnClose deletes the window some time after close().
    QPointer<TfrmCatalogo> v =
        new TfrmCatalogo(configuracionSimple(QStringLiteral("prueba_larga"), QStringLiteral("seq"),
                                             QStringLiteral("SELECT seq AS Codigo FROM seq_1_to_5000000 |")));
    v->setAttribute(Qt::WA_DeleteOnClose);
    v->EstablecerLote(100);
    connect(v, &TfrmCatalogo::filasCargadas, v, [&](qint64 filas) {
        if (filas >= 300)
            v->close();
    });
    QVERIFY(v->Abrir());
    // Abrir still returns true and the window is still alive; the deletion waits for the event
    // loop, which QTRY_VERIFY runs while it polls.
    QVERIFY(v);
    QVERIFY(v->Modelo()->rowCount() < 100000);
    QTRY_VERIFY(!v);
}

// A modal dialog opened in the middle of a streamed load (here from the first batch) does not pause
// the reading: every row arrives while it is open. The dialog closes itself once the last row is in;
// the watchdog only ends a test that would otherwise wait for ever.
void TstFrmCatalogo::dialogoModalDuranteLaCargaNoLaInterrumpe()
{
    constexpr qint64 kFilas = 100000;
    auto *v = new TfrmCatalogo(configuracionSimple(
        QStringLiteral("prueba_larga"), QStringLiteral("seq"),
        QStringLiteral("SELECT seq AS Codigo, REPEAT('x', 40) AS Texto FROM seq_1_to_100000 |")));
    // Batches of 500 give 200 signals for the 100000 rows; the first one opens the dialog.
    v->EstablecerLote(500);
    QDialog *abierto = nullptr;
    bool abrio = false;
    bool porReloj = false;
    qint64 filasAlCerrar = -1;
    // The handler has three states: dialog open (only watch for the last row), dialog already
    // closed (ignore), or first call (open it).
    connect(v, &TfrmCatalogo::filasCargadas, v, [&](qint64 filas) {
        if (abierto) {
            if (filas == kFilas) {
                filasAlCerrar = v->Modelo()->rowCount();
                abierto->accept();
            }
            return;
        }
        if (abrio)
            return;
        abrio = true;
        // Dialog and watchdog live on this call's stack; exec() runs a nested event loop, inside
        // which the remaining batches arrive and re-enter this handler.
        QDialog d(v);
        d.setModal(true);
        abierto = &d;
        QTimer vigilante;
        vigilante.setSingleShot(true);
        connect(&vigilante, &QTimer::timeout, &d, [&] {
            porReloj = true;
            d.reject();
        });
        vigilante.start(60000);
        d.exec();
        // Cleared after exec() returns, so later batches never touch the destroyed dialog.
        abierto = nullptr;
    });
    QVERIFY(v->Abrir());
    QVERIFY(abrio);
    QVERIFY2(!porReloj, "the rows stopped while the dialog was open");
    QCOMPARE(filasAlCerrar, kFilas);
    QCOMPARE(v->Modelo()->rowCount(), int(kFilas));
    QCOMPARE(v->Modelo()->texto(int(kFilas) - 1, 0), QStringLiteral("100000"));
    QVERIFY(m_guion->vacio());
    delete v;
}

void TstFrmCatalogo::consultaFallidaConservaLaGrilla()
{
    ejecutar(
        QStringLiteral("INSERT INTO aforo_archivos (id_archivo, descripcion) VALUES (1, 'A'), (2, 'B')"));
    bool falla = false;
    ConfiguracionListado c =
        configuracionSimple(QStringLiteral("aforo_archivos"), QStringLiteral("id_archivo"), QString());
    // The builder reads falla by reference, so the same configuration yields a good or a broken
    // query at each load.
    c.construirConsulta = [&falla](const FiltroListado &) {
        return ConsultaListado::DesdeTexto(
            falla ? QStringLiteral("SELECT id_archivo AS Codigo, columna_que_no_existe FROM aforo_archivos |")
                  : QStringLiteral("SELECT id_archivo AS Codigo, descripcion FROM aforo_archivos |"));
    };
    auto *v = new TfrmCatalogo(c);
    QVERIFY(v->Abrir());
    QCOMPARE(v->Modelo()->rowCount(), 2);
    falla = true;
    v->Actualizar();
    // The failed refresh keeps the two rows already shown and reports the database error, whose
    // text names the missing column.
    QCOMPARE(v->Modelo()->rowCount(), 2);
    QCOMPARE(v->Modelo()->texto(1, 1), QStringLiteral("B"));
    QVERIFY(m_guion->huboMensaje(QStringLiteral("Error"), QStringLiteral("columna_que_no_existe")));
    QCOMPARE(v->BotonCerrar()->text(), QStringLiteral("&Cerrar"));
    delete v;

    // A list that cannot load at all is not left open.
    m_guion->limpiar();
    falla = true;
    // Through AbrirListado a first load that fails returns null, shows the message built by
    // MensajeFalloListado and leaves no window open under the table's help word.
    QVERIFY(!AbrirListado(c, MensajeFalloListado(QStringLiteral("aforo_archivos"))));
    QVERIFY(m_guion->huboMensaje(QStringLiteral("NbxQuivander"),
                                 QStringLiteral("No fue posible cargar la ventana para [aforo_archivos]")));
    QVERIFY(!ListadoAbierto(QStringLiteral("#aforo_archivos")));
}

void TstFrmCatalogo::sinResultados()
{
    auto *v = new TfrmCatalogo(ConfiguracionImportacionDatos());
    QVERIFY(v->Abrir());
    // An empty result still opens: one prompt titled with the window title, and the three columns
    // are kept.
    QCOMPARE(m_guion->pedidos().size(), 1);
    QCOMPARE(m_guion->ultimo().titulo, QStringLiteral("Importacion de datos"));
    QCOMPARE(m_guion->ultimo().texto, QStringLiteral(" No se obtuvieron resultados"));
    QCOMPARE(v->Modelo()->columnCount(), 3);
    delete v;
}

void TstFrmCatalogo::busquedaEspecialIgnoraLasFechasUnaVez()
{
    fechasDeMarzo();
    ejecutar(QStringLiteral(
        "INSERT INTO bl (id_bl, numero, fecha, marcas) VALUES (1, 'MAEU-1', '2024-03-10', ''), "
        "(2, 'MSC-2', '2023-01-10', 'caja MAEU'), (3, 'CMA-3', '2023-01-10', '')"));
    ejecutar(QStringLiteral(
        "INSERT INTO bl_contenedores (id_bl, numero) VALUES (3, 'MAEU1234567'), (3, 'MAEU7654321')"));
    auto *v = new TfrmCatalogo(ConfiguracionListadoBL());
    QVERIFY(v->Abrir());
    QCOMPARE(v->Modelo()->rowCount(), 1);
    QVERIFY(v->Boton(BotonListado::BusquedaEspecial)->isVisible());

    // BotonBusquedaEspecialClick blocks in the dialog's exec(), so the polling timer fills it in;
    // a failed QVERIFY there only leaves the lambda.
    alAbrirModal([](QWidget *m) {
        auto *d = qobject_cast<TfrmBusquedaEspecial *>(m);
        QVERIFY(d);
        d->TextoBuscar()->setText(QStringLiteral("maeu"));
        d->Opciones().at(3)->setChecked(true); // marks
        d->Opciones().at(4)->setChecked(true); // container number
        d->BotonAceptar()->click();
    });
    v->BotonBusquedaEspecialClick();
    // The special search ignores the date range: all three rows show, the two from 2023 included.
    QCOMPARE(v->Modelo()->rowCount(), 3);
    QCOMPARE(v->Modelo()->texto(2, 0), QStringLiteral("3"));
    // The stored search text is used by that one load and then cleared, so the next refresh
    // applies the date range again.
    QVERIFY(Sistema().BusquedaBL.isEmpty());

    v->Actualizar();
    QCOMPARE(v->Modelo()->rowCount(), 1);
    QCOMPARE(v->Modelo()->texto(0, 1), QStringLiteral("MAEU-1"));
    delete v;
}

void TstFrmCatalogo::recargaLaFilaEditadaYAgregaLaNueva()
{
    fechasDeMarzo();
    ejecutar(QStringLiteral(
        "INSERT INTO bl (id_bl, numero, fecha) VALUES (1, 'A', '2024-03-10'), (2, 'B', '2024-03-11'), "
        "(3, 'C', '2024-03-12')"));
    int llamadas = 0;
    // The callback returns the key of the saved row, or no value when nothing was saved.
    RegistrarVentanaRegistro(QStringLiteral("bl"), [&](const PeticionRegistro &p) -> std::optional<QString> {
        ++llamadas;
        // QVERIFY and QCOMPARE expand to a plain return, which cannot compile in a function
        // returning std::optional, so they run inside void lambdas.
        [&] { QVERIFY(p.lista); }();
        if (p.nuevo) {
            QSqlQuery q(ConexionDocumentos());
            q.exec(QStringLiteral("INSERT INTO bl (id_bl, numero, fecha) VALUES (9, 'NUEVO', '2024-03-20')"));
            return QStringLiteral("9");
        } else {
            [&] {
                QCOMPARE(p.clave, QStringLiteral("2"));
                QCOMPARE(p.fila.value(1), QStringLiteral("B"));
            }();
            QSqlQuery q(ConexionDocumentos());
            q.prepare(QStringLiteral("UPDATE bl SET numero = 'B-editado' WHERE id_bl = ?"));
            q.addBindValue(p.clave);
            q.exec();
            // A change by another station to another row shows only at the next refresh.
            q.exec(QStringLiteral("UPDATE bl SET numero = 'A-otro' WHERE id_bl = 1"));
            return p.clave;
        }
    });
    auto *v = new TfrmCatalogo(ConfiguracionListadoBL());
    QVERIFY(v->Abrir());
    v->EnfocarFila(1);
    v->BotonEditarClick();
    QCOMPARE(llamadas, 1);
    QCOMPARE(v->Modelo()->rowCount(), 3);
    // For bl an edit reloads only the edited row: its new number shows, the other station's change
    // to row 0 does not, and focus stays on row 1.
    QCOMPARE(v->Modelo()->texto(1, 1), QStringLiteral("B-editado"));
    QCOMPARE(v->Modelo()->texto(0, 1), QStringLiteral("A"));
    QCOMPARE(v->FilaEnfocada(), 1);

    v->BotonNuevoClick();
    QCOMPARE(llamadas, 2);
    // A new bl row reloads the whole list: four rows, the new one last and focused, and row 0 now
    // shows the other station's change.
    QCOMPARE(v->Modelo()->rowCount(), 4);
    QCOMPARE(v->Modelo()->texto(3, 1), QStringLiteral("NUEVO"));
    QCOMPARE(v->Modelo()->texto(0, 1), QStringLiteral("A-otro"));
    QCOMPARE(v->FilaEnfocada(), 3);
    delete v;

    // Other tables append the saved row alone.
    ejecutar(QStringLiteral("INSERT INTO aforo_archivos (id_archivo, descripcion) VALUES (1, 'Uno')"));
    RegistrarVentanaRegistro(
        QStringLiteral("aforo_archivos"), [](const PeticionRegistro &) -> std::optional<QString> {
            QSqlQuery q(ConexionDocumentos());
            q.exec(QStringLiteral(
                "INSERT INTO aforo_archivos (id_archivo, descripcion, tipo) VALUES (5, 'Cinco', 1)"));
            q.exec(QStringLiteral("UPDATE aforo_archivos SET descripcion = 'Cambiado' WHERE id_archivo = 1"));
            return QStringLiteral("5");
        });
    auto *f = new TfrmCatalogo(ConfiguracionImportacionDatos());
    QVERIFY(f->Abrir());
    f->BotonNuevoClick();
    QCOMPARE(f->Modelo()->rowCount(), 2);
    // Only the saved row 5 is appended, its tipo 1 shown as "Vehiculos"; row 0 keeps "Uno" despite
    // the update made in the same callback.
    QCOMPARE(f->Modelo()->textosFila(1), QStringList({"5", "Cinco", "Vehiculos"}));
    QCOMPARE(f->Modelo()->texto(0, 1), QStringLiteral("Uno"));
    delete f;
}

void TstFrmCatalogo::ventanaDeRegistroInexistenteNoHaceNada()
{
    ejecutar(QStringLiteral("INSERT INTO facturas (id_factura, numero, fecha) VALUES (1, 'F', CURDATE())"));
    auto *v = new TfrmCatalogo(ConfiguracionListadoFacturas());
    QVERIFY(v->Abrir());
    m_guion->limpiar();
    // No record window is registered for facturas, so both clicks return without a prompt or a
    // change.
    v->BotonNuevoClick();
    v->BotonEditarClick();
    QVERIFY(m_guion->vacio());
    QCOMPARE(v->Modelo()->rowCount(), 1);
    QCOMPARE(v->Boton(BotonListado::Nuevo)->text(), QStringLiteral("&Nueva"));
    delete v;
}

void TstFrmCatalogo::borrarDesdeLaVentana()
{
    ejecutar(QStringLiteral("INSERT INTO facturas (id_factura, numero, fecha) VALUES (1, 'F1', CURDATE()), "
                            "(2, 'F2', CURDATE())"));
    ejecutar(QStringLiteral("INSERT INTO facturas_detalle (id_factura, id_linea) VALUES (1, 1), (2, 1)"));
    auto *v = new TfrmCatalogo(ConfiguracionListadoFacturas());
    QVERIFY(v->Abrir());
    v->EnfocarFila(0);
    m_guion->responderBoton(BotonNo);
    v->BotonBorrarClick();
    QCOMPARE(v->Modelo()->rowCount(), 2);
    m_guion->responderBoton(BotonSi);
    // Ctrl+Delete asks the same question; answered Yes it removes the focused F1 from the list and
    // from the database together with its detail line.
    pulsarTecla(v, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(m_guion->ultimo().titulo, QStringLiteral("Confirmar"));
    QCOMPARE(m_guion->ultimo().texto, QStringLiteral("¿Eliminar el elemento seleccionado?"));
    QCOMPARE(v->Modelo()->rowCount(), 1);
    QCOMPARE(v->Modelo()->texto(0, 1), QStringLiteral("F2"));
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM facturas_detalle")), 1);

    // A row another station deleted meanwhile leaves the list with a word.
    ejecutar(QStringLiteral("DELETE FROM facturas"));
    v->EnfocarFila(0);
    m_guion->responderBoton(BotonSi);
    // The row is already gone from the table: the list still drops it and shows a message, titled
    // with the list's title, saying it no longer exists.
    v->BotonBorrarClick();
    QCOMPARE(v->Modelo()->rowCount(), 0);
    QVERIFY(m_guion->huboMensaje(QStringLiteral("Facturas"), QStringLiteral("ya no existe")));
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM facturas_historico")), 1);
    delete v;
}

void TstFrmCatalogo::teclasSoloDondeHayBoton()
{
    ejecutar(QStringLiteral("INSERT INTO cavoec_partidas_homologadas (id, codigo) VALUES (1, 'A')"));
    auto *h = new TfrmCatalogo(ConfiguracionPartidasHomologadas());
    QVERIFY(h->Abrir());
    QVERIFY(!h->Boton(BotonListado::Borrar)->isVisible());
    QVERIFY(h->Boton(BotonListado::CargarCSV)->isVisible());
    QVERIFY(!h->PanelFechas()->isVisible());
    h->EnfocarFila(0);
    m_guion->limpiar();
    // This list shows no Borrar button, so Ctrl+Delete asks nothing and deletes nothing.
    pulsarTecla(h, Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(m_guion->vacio());
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM cavoec_partidas_homologadas")), 1);
    delete h;

    fechasDeMarzo();
    ejecutar(QStringLiteral("INSERT INTO cavoec_encabezado (id_registrocons) VALUES (4)"));
    ejecutar(
        QStringLiteral("INSERT INTO cavoec_request (id_request, fecha_hora, id_registrocons, estado) VALUES "
                       "(1, '2024-03-05 10:00:00', 4, '1')"));
    int abiertas = 0;
    RegistrarVentanaRegistro(QStringLiteral("cavoec_request"), [&](const PeticionRegistro &) {
        ++abiertas;
        return std::optional<QString>();
    });
    auto *p = new TfrmCatalogo(ConfiguracionProcesosConsumo());
    QVERIFY(p->Abrir());
    QVERIFY(!p->Boton(BotonListado::Editar)->isVisible());
    QVERIFY(p->Boton(BotonListado::ProcesarRegistro)->isVisible());
    p->EnfocarFila(0);
    // Without an Editar button neither Ctrl+Return nor a double-click on the focused cell opens
    // the record window.
    pulsarTecla(p, Qt::Key_Return, Qt::ControlModifier);
    QTest::mouseDClick(p->Vista()->viewport(), Qt::LeftButton, {},
                       p->Vista()->visualRect(p->Vista()->currentIndex()).center());
    QCOMPARE(abiertas, 0);
    // A processed request is not processed again.
    p->Boton(BotonListado::ProcesarRegistro)->trigger();
    QCOMPARE(abiertas, 0);
    QVERIFY(m_guion->huboMensaje(QStringLiteral("Control de Procesos de Consumo"),
                                 QStringLiteral("No se puede generar un registro que ya fue procesado")));
    ejecutar(QStringLiteral("UPDATE cavoec_request SET estado = '0'"));
    p->Boton(BotonListado::ProcesarRegistro)->trigger();
    QCOMPARE(abiertas, 1);
    delete p;
}

void TstFrmCatalogo::resumenSigueAlFoco()
{
    ejecutar(QStringLiteral("INSERT INTO facturas (id_factura, numero, fecha) VALUES (1, 'F1', CURDATE()), "
                            "(2, 'F2', CURDATE())"));
    QPointer<TfrmCatalogo> v = AbrirListado(ConfiguracionListadoFacturas(), QString());
    QVERIFY(v);
    // AbrirListado focuses the last row, and the focused invoice's key is published in the
    // session.
    QCOMPARE(v->FilaEnfocada(), 1);
    QCOMPARE(sesion().IdFacturaSeleccionada, QStringLiteral("2"));
    QVERIFY(v->TextoInformacion().startsWith(QLatin1String("<b>Valor de Transaccion: </b>")));
    QVERIFY(v->PanelInformacion()->isVisible());
    v->EnfocarFila(0);
    QCOMPARE(sesion().IdFacturaSeleccionada, QStringLiteral("1"));
    // Row -1 means no focus: the panel shows its placeholder and the session key is cleared.
    v->EnfocarFila(-1);
    QCOMPARE(v->TextoInformacion(), QStringLiteral("(No hay selección activa)"));
    QVERIFY(sesion().IdFacturaSeleccionada.isEmpty());
    v->EnfocarFila(1);
    QCOMPARE(sesion().IdFacturaSeleccionada, QStringLiteral("2"));
    v->close();
    QTRY_VERIFY(!v);
    // Closing deletes the window, and the session key is cleared with it.
    QVERIFY(sesion().IdFacturaSeleccionada.isEmpty());
}

void TstFrmCatalogo::comandosDelListado()
{
    ejecutar(QStringLiteral("CREATE TABLE prueba_cat (codigo INT PRIMARY KEY, nombre VARCHAR(20))"));
    ejecutar(QStringLiteral("INSERT INTO prueba_cat VALUES (1, 'uno'), (2, 'dos')"));
    ConfiguracionListado c =
        configuracionSimple(QStringLiteral("prueba_cat"), QStringLiteral("codigo"),
                            QStringLiteral("SELECT codigo AS Codigo, nombre FROM prueba_cat |"));
    // Only two extra buttons are configured; the third slot stays empty and its button hidden.
    c.adicionales[0] = nbx::BotonAdicional{QStringLiteral("Marcar"), 8};
    c.adicionales[1] = nbx::BotonAdicional{QStringLiteral("Sin accion"), 9};
    QStringList claves;
    // Registered under the list's help word; it records the key it receives, inserts a third row
    // and returns true.
    RegistrarComandoListado(QStringLiteral("#prueba_cat"), QStringLiteral("marcar"),
                            [&](TfrmCatalogo &, const QString &k) {
                                claves.append(k);
                                QSqlQuery q(ConexionDocumentos());
                                q.exec(QStringLiteral("INSERT INTO prueba_cat VALUES (3, 'tres')"));
                                return true;
                            });
    auto *v = new TfrmCatalogo(c);
    QVERIFY(v->Abrir());
    // BotonAdicional(1) is the Marcar button that runs the registered command; the second button
    // stays disabled.
    QVERIFY(v->BotonAdicional(1)->isEnabled());
    QVERIFY(!v->BotonAdicional(2)->isEnabled());
    QVERIFY(!v->BotonAdicional(3)->isVisible());
    // With no focused row the command is not called and a warning says nothing is selected.
    v->EnfocarFila(-1);
    v->BotonAdicional(1)->trigger();
    QVERIFY(claves.isEmpty());
    QCOMPARE(m_guion->ultimo().titulo, QStringLiteral("Listado"));
    QCOMPARE(m_guion->ultimo().texto, QStringLiteral("No se ha seleccionado ningún elemento del listado"));
    QCOMPARE(m_guion->ultimo().icono, Icono::Aviso);

    v->EnfocarFila(0);
    v->BotonAdicional(1)->trigger();
    // The focused row's key reaches the command, and since it returned true the list reloads and
    // shows the inserted row.
    QCOMPARE(claves, QStringList({"1"}));
    QCOMPARE(v->Modelo()->rowCount(), 3); // refreshed
    delete v;
}

void TstFrmCatalogo::disposicionGuardadaYRestaurada()
{
    ejecutar(QStringLiteral("INSERT INTO aforo_archivos (id_archivo, descripcion) VALUES (1, 'A')"));
    QPointer<TfrmCatalogo> v = AbrirListado(ConfiguracionImportacionDatos(), QString());
    QVERIFY(v);
    QHeaderView *h = v->Vista()->horizontalHeader();
    h->resizeSection(1, 222);
    // Logical column 1 becomes 222 wide and logical column 2 moves to the front, giving the visual
    // order 2, 0, 1.
    h->moveSection(h->visualIndex(2), 0);
    v->close();
    QTRY_VERIFY(!v);
    // The file exists only because closing wrote it; init had removed it.
    QVERIFY(QFile::exists(ArchivoDisposicion()));
    QVERIFY(ArchivoDisposicion().endsWith(QLatin1String("CNF.ini")));

    TfrmCatalogo *w = AbrirListado(ConfiguracionImportacionDatos(), QString());
    QVERIFY(w);
    QHeaderView *h2 = w->Vista()->horizontalHeader();
    QCOMPARE(h2->sectionSize(1), 222);
    QCOMPARE(h2->visualIndex(2), 0);
    // The reopened window restores the width and the order, so visual position 1 holds logical
    // column 0.
    QCOMPARE(h2->logicalIndex(1), 0);
}

void TstFrmCatalogo::exportaXlsxYHtml()
{
    ejecutar(QStringLiteral("CREATE TABLE prueba_cat (codigo INT PRIMARY KEY, nombre VARCHAR(20), monto "
                            "DECIMAL(12,4), dia DATE)"));
    ejecutar(QStringLiteral(
        "INSERT INTO prueba_cat VALUES (1, '<b>uno & dos</b>', 12.5, '2024-02-29'), (2, 'dos', 0, NULL)"));
    auto *v = new TfrmCatalogo(
        configuracionSimple(QStringLiteral("prueba_cat"), QStringLiteral("codigo"),
                            QStringLiteral("SELECT codigo AS Codigo, nombre AS Nombre, monto AS Monto, "
                                           "dia AS Dia FROM prueba_cat |")));
    QVERIFY(v->Abrir());
    const QString xlsx = m_bd.carpeta() + QStringLiteral("/listado.xlsx");
    // Answers the save dialog with this path; the recorded prompt is of type "guardar".
    m_guion->responder(xlsx);
    v->BotonExportarClick();
    QCOMPARE(m_guion->ultimo().tipo, QStringLiteral("guardar"));
    QVERIFY(QFile::exists(xlsx));
    QProcess unzip;
    // The external unzip tool prints two parts of the workbook: the shared strings and the first
    // sheet.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/sharedStrings.xml"),
                                          QStringLiteral("xl/worksheets/sheet1.xml")});
    QVERIFY(unzip.waitForFinished());
    QCOMPARE(unzip.exitCode(), 0);
    const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
    // Markup in a value is stored escaped as text, and the DECIMAL 12.5000 as the number 12.5.
    QVERIFY(xml.contains(QLatin1String("&lt;b&gt;uno &amp; dos&lt;/b&gt;")));
    QVERIFY2(xml.contains(QLatin1String("<v>12.5</v>")), qPrintable(xml));
    // Date serials count days from 1899-12-30: 2024-01-01 is 45292, plus the 59 days to 29
    // February gives 45351.
    QVERIFY(xml.contains(QLatin1String("<v>45351</v>"))); // 29/02/2024 as a date serial

    // Over an existing file: replaced by the whole new workbook in one step, with its permissions,
    // and nothing left beside it. A folder that cannot take the new file leaves the old one as it was.
    QVERIFY(QFile::setPermissions(xlsx, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ejecutar(QStringLiteral("UPDATE prueba_cat SET nombre = 'tres' WHERE codigo = 2"));
    v->Actualizar();
    m_guion->responder(xlsx);
    v->BotonExportarClick();
    constexpr auto kOtros = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    // Only the group and other bits are compared: the replacement keeps group read and gains
    // nothing more.
    QCOMPARE(QFile::permissions(xlsx) & kOtros, QFile::Permissions(QFile::ReadGroup));
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), xlsx, QStringLiteral("xl/sharedStrings.xml")});
    QVERIFY(unzip.waitForFinished());
    QVERIFY(QString::fromUtf8(unzip.readAllStandardOutput()).contains(QLatin1String("tres")));
    // Hidden files are listed too, so no temporary copy is left beside the workbook.
    QCOMPARE(QDir(m_bd.carpeta()).entryList({QStringLiteral("*listado*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("listado.xlsx")});
    // A name that cannot be replaced (a folder) fails with the reason, and leaves nothing behind.
    const QString carpeta = m_bd.carpeta() + QStringLiteral("/carpeta.xlsx");
    QVERIFY(QDir().mkpath(carpeta));
    m_guion->limpiar();
    m_guion->responder(carpeta);
    v->BotonExportarClick();
    // The error names the path, the folder stays a folder and no .tmp file remains.
    QVERIFY(m_guion->huboMensaje(QStringLiteral("Error"), QStringLiteral("carpeta.xlsx")));
    QVERIFY(QFileInfo(carpeta).isDir());
    QCOMPARE(QDir(m_bd.carpeta()).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden),
             QStringList());

    const QString html = m_bd.carpeta() + QStringLiteral("/listado.html");
    m_guion->responder(html);
    v->BotonExportarClick();
    QFile f(html);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(f.readAll());
    // The html page escapes markup in cells the same way and writes column titles as th cells.
    QVERIFY(pagina.contains(QLatin1String("&lt;b&gt;uno &amp; dos&lt;/b&gt;")));
    QVERIFY(!pagina.contains(QLatin1String("<b>uno")));
    QVERIFY(pagina.contains(QLatin1String("<th>Monto</th>")));
    delete v;
}

QTEST_MAIN(TstFrmCatalogo)
#include "tst_frm_catalogo.moc"

/*
 * Runs the document-list commands end to end. EjecutarComando opens a load-filter dialog where the
 * list needs one, then a TfrmCatalogo window that ListadoAbierto finds again by its help word,
 * such as "#bl". The filter dialogs are modal, so FiltroAutomatico polls for them with a timer and
 * clicks their buttons while they wait. Each test starts from an emptied database, an ini file
 * deleted and reloaded, the clock at kAhora and a new PromptsGuion. Cleanup deletes every open
 * window, so checks that a second command reuses a window start from none.
 */
#include "app/datos.h"
#include "app/sesion.h"
#include "app/ui/comandos.h"
#include "app/ui/ventanas.h"
#include "catalog/modelo_listado.h"
#include "catalog/ui/abrir_listado.h"
#include "catalog/ui/comandos_catalogo.h"
#include "catalog/ui/frm_catalogo.h"
#include "lists/listados_documentos.h"
#include "lists/ui/comandos_listas.h"
#include "lists/ui/frm_filtro_carga.h"
#include "shipping/ui/comandos_embarque.h"
#include "support/ayudantes.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using namespace nbx;
using prueba::PromptsGuion;

namespace {
// Fixed now; lists whose end date is today end on 2024-03-20.
const QDateTime kAhora(QDate(2024, 3, 20), QTime(9, 0));

// Accepts (or cancels) every load-filter dialog that opens while it lives, and counts them.
class FiltroAutomatico
{
public:
    explicit FiltroAutomatico(bool aceptar = true)
    {
        // Each tick looks at the active modal widget; anything that is not a load-filter dialog is
        // ignored.
        QObject::connect(&m_reloj, &QTimer::timeout, [this, aceptar] {
            auto *d = qobject_cast<TfrmFiltrodeCarga *>(QApplication::activeModalWidget());
            // m_ultimo stops a dialog that is still active on the next tick from being counted and
            // clicked twice.
            if (!d || d == m_ultimo)
                return;
            m_ultimo = d;
            ++m_abiertos;
            m_titulos.append(d->windowTitle());
            (aceptar ? d->BotonAceptar() : d->BotonCancelar())->click();
        });
        // Polls every 5 ms; ticks only run while an event loop does, such as the dialog's own.
        m_reloj.start(5);
    }
    int abiertos() const { return m_abiertos; }
    const QStringList &titulos() const { return m_titulos; }

private:
    QTimer m_reloj;
    // A QPointer turns null when its dialog is deleted, so a later dialog at the same address
    // still counts as new.
    QPointer<TfrmFiltrodeCarga> m_ultimo;
    int m_abiertos = 0;
    QStringList m_titulos;
};
} // namespace

class TstListadosDocumentos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void importadorGuardadoLimitaAmbasListas();
    void unaVentanaPorLista();
    void filtroCanceladoNoAbre();
    void copiarDesdeLaLista();
    void requerimientoDeUnDocumentoHijo();
    void catalogosDelMenu();
    void procesosYPartidasHomologadas();

private:
    void ejecutar(const QString &sql);

    prueba::BaseDatosPrueba m_bd;
    // Held by pointer so each test gets a fresh one, recreated last in init and destroyed in
    // cleanup after the windows.
    std::unique_ptr<PromptsGuion> m_guion;
};

void TstListadosDocumentos::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
    RegistrarComandosListas();
    RegistrarComandosCatalogo();
    RegistrarComandosEmbarque();
}

void TstListadosDocumentos::init()
{
    m_guion.reset();
    m_bd.limpiar();
    QFile::remove(Sistema().ArchivoIni);
    Ini().cargar();
    EstablecerReloj([] { return kAhora; });
    m_guion = std::make_unique<PromptsGuion>();
}

void TstListadosDocumentos::cleanup()
{
    // The list is copied first, so deleting windows cannot change what the loop walks over.
    const auto abiertas = VentanasAbiertas();
    for (QWidget *w : abiertas)
        delete w;
    m_guion.reset();
}

void TstListadosDocumentos::cleanupTestCase()
{
    EstablecerReloj({});
}

void TstListadosDocumentos::ejecutar(const QString &sql)
{
    QSqlQuery q(m_bd.documentos());
    // On failure the message gives the driver's error text and the statement.
    QVERIFY2(q.exec(sql), qPrintable(TextoError(q) + QStringLiteral(" in ") + sql));
}

void TstListadosDocumentos::importadorGuardadoLimitaAmbasListas()
{
    // Importer 7 and start 2024-03-01 are saved before either list opens, and both lists use them.
    Ini().escribir(QStringLiteral("dua"), QStringLiteral("filtroImpoDEC"), QStringLiteral("7"));
    Ini().escribir(QStringLiteral("dua"), QStringLiteral("filtroFec1"), QStringLiteral("2024-03-01"));
    ejecutar(
        QStringLiteral("INSERT INTO importadores (id_importador, nombre) VALUES (7, 'Siete'), (8, 'Ocho')"));
    ejecutar(QStringLiteral(
        "INSERT INTO bl (id_bl, numero, fecha, id_importador) VALUES (1, 'B7', '2024-03-05', 7), "
        "(2, 'B8', '2024-03-06', 8), (3, 'B7-viejo', '2024-02-05', 7)"));
    ejecutar(QStringLiteral(
        "INSERT INTO facturas (id_factura, numero, fecha, id_importador) VALUES "
        "(1, 'F7', '2024-03-05', 7), (2, 'F8', '2024-03-06', 8), (3, 'F7-hoy', '2024-03-20', 7)"));
    // Accepts both filter dialogs; their titles arrive in command order.
    FiltroAutomatico filtro;
    QVERIFY(EjecutarComando(QStringLiteral("listado_documentos")));
    QVERIFY(EjecutarComando(QStringLiteral("listado_facturas")));
    QCOMPARE(filtro.titulos(), QStringList({"Filtro de Carga Documentos de Embarque", "Filtro de Facturas"}));

    TfrmCatalogo *bl = ListadoAbierto(QStringLiteral("#bl"));
    QVERIFY(bl);
    QCOMPARE(bl->windowTitle(), QStringLiteral("Conocimientos de embarque"));
    // B8 belongs to importer 8 and B7-viejo is older than the start, so only B7 remains.
    QCOMPARE(bl->Modelo()->rowCount(), 1);
    QCOMPARE(bl->Modelo()->texto(0, 1), QStringLiteral("B7"));
    QVERIFY(Sistema().CondicionBL.contains(QLatin1String("b.id_importador")));

    TfrmCatalogo *facturas = ListadoAbierto(QStringLiteral("#facturas"));
    QVERIFY(facturas);
    // F7-hoy is dated today and falls inside the range because the end is today.
    QCOMPARE(facturas->Modelo()->rowCount(), 2);
    QCOMPARE(facturas->Modelo()->texto(0, 1), QStringLiteral("F7"));
    QCOMPARE(facturas->Modelo()->texto(1, 1), QStringLiteral("F7-hoy"));
    // The invoice window shows the same range in its own date fields.
    QCOMPARE(facturas->FechaInicio()->date(), QDate(2024, 3, 1));
    QCOMPARE(facturas->FechaFin()->date(), kAhora.date());
}

void TstListadosDocumentos::unaVentanaPorLista()
{
    FiltroAutomatico filtro;
    QVERIFY(EjecutarComando(QStringLiteral("listado_facturas")));
    QVERIFY(EjecutarComando(QStringLiteral("listado_facturas")));
    // The second command finds the open list, so it shows no filter and opens no second window.
    QCOMPARE(filtro.abiertos(), 1);
    int listas = 0;
    for (QWidget *w : VentanasAbiertas())
        listas += PalabraAyuda(w) == QLatin1String("#facturas") ? 1 : 0;
    QCOMPARE(listas, 1);
}

void TstListadosDocumentos::filtroCanceladoNoAbre()
{
    // Cancelling the filter leaves no list window open.
    FiltroAutomatico filtro(false);
    QVERIFY(EjecutarComando(QStringLiteral("listado_documentos")));
    QCOMPARE(filtro.abiertos(), 1);
    QVERIFY(!ListadoAbierto(QStringLiteral("#bl")));
}

void TstListadosDocumentos::copiarDesdeLaLista()
{
    Ini().escribir(QStringLiteral("dua"), QStringLiteral("filtroFec1"), QStringLiteral("2024-03-01"));
    ejecutar(QStringLiteral(
        "INSERT INTO bl (id_bl, numero, serie, fecha) VALUES (1, 'MAEU-1', '', '2024-03-10')"));
    FiltroAutomatico filtro;
    QVERIFY(EjecutarComando(QStringLiteral("listado_documentos")));
    TfrmCatalogo *bl = ListadoAbierto(QStringLiteral("#bl"));
    QVERIFY(bl);
    // Extra button 1 is the copy action and button 4 the history.
    QAction *copiar = bl->BotonAdicional(1);
    QCOMPARE(copiar->text(), QStringLiteral("Copiar"));
    QVERIFY(copiar->isEnabled());
    QCOMPARE(bl->BotonAdicional(4)->text(), QStringLiteral("Historial"));
    bl->EnfocarFila(0);
    // Queues "B" as the answer to the prompt the copy asks; it lands in column 2 of the new row,
    // which the refreshed list then focuses.
    m_guion->responder(QStringLiteral("B"));
    copiar->trigger();
    QCOMPARE(bl->Modelo()->rowCount(), 2);
    QCOMPARE(bl->Modelo()->texto(1, 2), QStringLiteral("B"));
    QCOMPARE(bl->FilaEnfocada(), 1);

    // Cancelled: no copy and no refresh.
    bl->EnfocarFila(0);
    // Nothing is queued for this prompt, so focus stays on row 0.
    copiar->trigger();
    QCOMPARE(bl->Modelo()->rowCount(), 2);
    QCOMPARE(bl->FilaEnfocada(), 0);
}

void TstListadosDocumentos::requerimientoDeUnDocumentoHijo()
{
    ejecutar(
        QStringLiteral("INSERT INTO bl (id_bl, numero, id_tipo, bl_master) VALUES (1, 'MASTER', '704', 0), "
                       "(2, 'HOUSE', '714', 1), (3, 'SUELTO', '714', 0)"));
    ejecutar(QStringLiteral("INSERT INTO facturas (id_factura, numero, id_bl) VALUES (1, 'F', 1)"));
    QString documento;
    // Row 2 is a 714 document pointing to master 1, which has an invoice, so the master's id comes
    // back and no prompt appears.
    QVERIFY(DocumentoParaRequerimiento(QStringLiteral("2"), documento));
    QCOMPARE(documento, QStringLiteral("1"));
    QVERIFY(m_guion->vacio());
    // Row 3 points to no master and has no invoice: the call returns false, keeps the row's own id
    // and warns under "Imprimir".
    QVERIFY(!DocumentoParaRequerimiento(QStringLiteral("3"), documento));
    QCOMPARE(documento, QStringLiteral("3"));
    QCOMPARE(m_guion->ultimo().titulo, QStringLiteral("Imprimir"));
    QCOMPARE(m_guion->ultimo().texto,
             QStringLiteral("El documento seleccionado no tiene facturas relacionadas"));
}

void TstListadosDocumentos::catalogosDelMenu()
{
    ejecutar(QStringLiteral("INSERT INTO importadores (id_importador, nombre) VALUES (1, 'Imp')"));
    ejecutar(QStringLiteral("INSERT INTO proveedores (id_proveedor, nombre) VALUES (2, 'Prov')"));
    ejecutar(QStringLiteral(
        "INSERT INTO productos (codigo, id_proveedor, id_importador, identificacion, partida, origen) "
        "VALUES ('P-1', 2, 1, 'Tornillo', '7318150000', 'CN')"));
    ejecutar(QStringLiteral(
        "INSERT INTO partida_importador (id_importador, codigo, descripcion) VALUES (1, '7318150000', 'T')"));
    ejecutar(QStringLiteral(
        "INSERT INTO nbxhn_bitacora (id_operacion, id_cliente, numero_declaracion) VALUES (4, 1, 'D-4')"));

    QVERIFY(EjecutarComando(QStringLiteral("catalogo_productos")));
    TfrmCatalogo *p = ListadoAbierto(QStringLiteral("#productos"));
    QVERIFY(p);
    // Provider and importer appear by name, and their ids follow in two hidden columns; the
    // product code is the focused key.
    QCOMPARE(p->Modelo()->textosFila(0),
             QStringList({"P-1", "Prov", "Imp", "Tornillo", "7318150000", "CN", "2", "1"}));
    QVERIFY(p->Vista()->isColumnHidden(6) && p->Vista()->isColumnHidden(7));
    QCOMPARE(p->Modelo()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("País Origen"));
    QCOMPARE(p->ClaveEnfocada(), QStringLiteral("P-1"));
    QCOMPARE(p->BotonAdicional(4)->text(), QStringLiteral("Cargar CSV"));

    QVERIFY(EjecutarComando(QStringLiteral("partida_importador")));
    TfrmCatalogo *pi = ListadoAbierto(QStringLiteral("#partida_importador"));
    QVERIFY(pi);
    QCOMPARE(pi->windowTitle(), QStringLiteral("Partidas utilizadas por importador"));
    // Column 1, hidden, holds the importer id.
    QVERIFY(pi->Vista()->isColumnHidden(1));
    // The hidden last column is the row's id, as the server numbered it (on a cluster node not 1).
    const QString idPartida = prueba::Valor(
        m_bd.documentos(), QStringLiteral("SELECT id FROM partida_importador WHERE codigo = '7318150000'"));
    QCOMPARE(pi->Modelo()->textosFila(0), QStringList({"7318150000", "1", "Imp", "T", idPartida}));

    QVERIFY(EjecutarComando(QStringLiteral("expediente_creacion")));
    TfrmCatalogo *e = ListadoAbierto(QStringLiteral("#nbxhn_bitacora"));
    QVERIFY(e);
    QCOMPARE(e->windowTitle(), QStringLiteral("Catálogo Expediente Digital"));
    QCOMPARE(e->Boton(BotonListado::Nuevo)->text(), QStringLiteral("&Nueva"));
    // The information text names the table and the key 4 of the focused row.
    QCOMPARE(e->TextoInformacion(),
             QStringLiteral("No es posible recuperar la información para [nbxhn_bitacora].[4]"));
    // A second call reuses the open window.
    QVERIFY(EjecutarComando(QStringLiteral("expediente_creacion")));
    int expedientes = 0;
    for (QWidget *w : VentanasAbiertas())
        expedientes += PalabraAyuda(w) == QLatin1String("#nbxhn_bitacora") ? 1 : 0;
    QCOMPARE(expedientes, 1);

    // The import command opens the list keyed "#aforo_archivos".
    QVERIFY(EjecutarComando(QStringLiteral("importacion_datos")));
    QVERIFY(ListadoAbierto(QStringLiteral("#aforo_archivos")));
}

void TstListadosDocumentos::procesosYPartidasHomologadas()
{
    Ini().escribir(QStringLiteral("dua"), QStringLiteral("filtroFec1"), QStringLiteral("2024-03-01"));
    ejecutar(QStringLiteral(
        "INSERT INTO cavoec_encabezado (id_registrocons, doc_transporte, embarque) VALUES (3, 'DOC', 'G')"));
    ejecutar(QStringLiteral(
        "INSERT INTO cavoec_request (id_request, fecha_hora, usuario, id_registrocons, estado) VALUES "
        "(1, '2024-03-19 10:00:00', 'ana', 3, '0')"));
    ejecutar(QStringLiteral(
        "INSERT INTO cavoec_partidas_homologadas (id, codigo, partida_ca) VALUES (1, 'A-1', 'CA:1')"));
    FiltroAutomatico filtro;
    // Only the consumption-processes list asks for a load filter in this test.
    QVERIFY(EjecutarComando(QStringLiteral("procesos_consumo")));
    QCOMPARE(filtro.titulos(), QStringList({"Filtro de Procesos para Consumo"}));
    TfrmCatalogo *p = ListadoAbierto(QStringLiteral("#cavoec_request"));
    QVERIFY(p);
    // Estado '0' is shown as INGRESADO, and column 10 takes doc_transporte from the header row
    // with the same id_registrocons.
    QCOMPARE(p->Modelo()->texto(0, 4), QStringLiteral("INGRESADO"));
    QCOMPARE(p->Modelo()->texto(0, 10), QStringLiteral("DOC"));
    QVERIFY(p->TextoInformacion().startsWith(
        QLatin1String("<b>Conocimiento de Embarque: </b><br><b>Numero: </b>DOC")));
    // Deleting is hidden here, while printing the shipment stays visible.
    QVERIFY(!p->Boton(BotonListado::Borrar)->isVisible());
    QVERIFY(p->Boton(BotonListado::ImprimirEmbarque)->isVisible());

    QVERIFY(EjecutarComando(QStringLiteral("partidas_homologado")));
    // The homologated list opens without a filter, so the count stays at one.
    QCOMPARE(filtro.abiertos(), 1);
    TfrmCatalogo *h = ListadoAbierto(QStringLiteral("#cavoec_partidas_homologadas"));
    QVERIFY(h);
    QCOMPARE(h->windowTitle(), QStringLiteral("Registro de Partidas Homologado"));
    QCOMPARE(h->Modelo()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Partida CA"));
    // This list has no information panel and no New button.
    QVERIFY(!h->PanelInformacion()->isVisible());
    QVERIFY(!h->Boton(BotonListado::Nuevo)->isVisible());
}

QTEST_MAIN(TstListadosDocumentos)
#include "tst_listados_documentos.moc"

// The shipping-document edit object without any window: silent saves, two stations on one
// document, and no lock held while the user reads a failure.

#include "app/datos.h"
#include "app/sesion.h"
#include "datos_embarque.h"
#include "shipping/edicion_documento.h"
#include "support/ayudantes.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QSqlQuery>
#include <QTest>

using namespace nbx;
using prueba::Valor;

namespace {
// Connection name of the second station; cleanup closes and removes it so each test opens a fresh
// one.
const char *kOtraEstacion = "otra_estacion";
// Tables dumped before and after a refused save, to show that nothing in them changed.
const QStringList kTablas{"bl",
                          "bl_contenedores",
                          "bl_historico",
                          "bl_advertencias",
                          "bl_advertencias_bitacora",
                          "bl_bitacora_detalles"};

// Fills the fields that the save's checks look at, so a silent save of a new document passes. The
// advertencias case below shows that a bultos of 0 alone makes it fail.
void completar(EdicionDocumento &e, const QString &numero)
{
    DocumentoEmbarque &d = e.documento();
    d.idImportador = 1;
    d.idTipo = "705";
    d.numero = numero;
    d.guia = "MAN-1";
    d.fecha = QDate(2024, 6, 1);
    d.idEmisor = "NAVI";
    d.bultos = 3;
    d.transportista = "Maersk Line";
    d.embarque = 20;
    d.destino = 1;
    e.establecerPaises("US", "GT");
    // The DUA grid is set to one complete container row, which the save stores in bl_contenedores.
    e.modeloDua()->establecerFilas({{"CONTENEDOR 20 PIES", "MSCU1234565", "SAT", "S1", {}, {}, {}}});
}
} // namespace

class TstEdicionDocumento : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void guardaSinVentanaNiUsuario();
    void enSilencioUnaPreguntaFallaSinEscribir_data();
    void enSilencioUnaPreguntaFallaSinEscribir();
    void dosEstacionesElSegundoSeEnteraDelCambio();
    void ningunBloqueoMientrasSeMuestraElFallo();

private:
    qint64 guardado(const QString &numero);
    QSqlDatabase otraEstacion();

    prueba::BaseDatosPrueba m_bd;
    // Created in init and reset in cleanup, so answers and recorded prompts never carry over from
    // one test to the next.
    std::unique_ptr<prueba::PromptsGuion> m_guion;
};

void TstEdicionDocumento::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
}

void TstEdicionDocumento::init()
{
    m_bd.limpiar();
    m_guion = std::make_unique<prueba::PromptsGuion>();
    QString error;
    QVERIFY2(prueba::CargarDatosEmbarque(m_bd, &error), qPrintable(error));
    // A fixed clock makes the dates a save writes the same on every run; cleanup removes it again.
    EstablecerReloj([] { return QDateTime(QDate(2024, 6, 15), QTime(10, 30, 5)); });
}

void TstEdicionDocumento::cleanup()
{
    EstablecerReloj({});
    // Triggers are dropped through the administrator connection, the same one that creates them in
    // ningunBloqueoMientrasSeMuestraElFallo.
    m_bd.ejecutarAdministrador(m_bd.baseDocumentos(), "DROP TRIGGER IF EXISTS falla_prueba");
    m_guion.reset();
    if (QSqlDatabase::contains(kOtraEstacion)) {
        // Passing false fetches the connection without reopening it. It is closed before
        // removeDatabase drops the name.
        QSqlDatabase::database(kOtraEstacion, false).close();
        QSqlDatabase::removeDatabase(kOtraEstacion);
    }
}

// Saves a complete new document through a silent interlocutor and returns its id, or 0 if starting
// or saving fails.
qint64 TstEdicionDocumento::guardado(const QString &numero)
{
    EdicionDocumento e(Interlocutor::silencioso());
    if (!e.iniciar(true, 0))
        return 0;
    completar(e, numero);
    return e.guardar() ? e.id() : 0;
}

QSqlDatabase TstEdicionDocumento::otraEstacion()
{
    QString error;
    // A second connection to the same documents database, so two EdicionDocumento objects behave
    // as separate stations. A failure to open is only logged.
    if (!AbrirConexion(kOtraEstacion, m_bd.conexion(m_bd.baseDocumentos()), &error))
        qWarning("%s", qPrintable(error));
    return QSqlDatabase::database(kOtraEstacion);
}

void TstEdicionDocumento::guardaSinVentanaNiUsuario()
{
    EdicionDocumento e(Interlocutor::silencioso());
    QVERIFY(e.iniciar(true, 0));
    QCOMPARE(e.modeloDua()->rowCount(), 1); // a new document starts with one empty container row
    completar(e, "MAEU-001");
    const Resultado r = e.guardar();
    QVERIFY2(r, qPrintable(r.mensaje));
    QVERIFY(e.guardado());
    QVERIFY(e.id() > 0);
    // A silent interlocutor never reaches the scripted prompts, so none were recorded.
    QVERIFY(m_guion->vacio());
    // A first save stores version 0.
    QCOMPARE(Valor(m_bd.documentos(), "SELECT CONCAT_WS('|', numero, guia, version) FROM bl WHERE id_bl = ?",
                   {e.id()}),
             QString("MAEU-001|MAN-1|0"));
    QCOMPARE(Valor(m_bd.documentos(), "SELECT numero FROM bl_contenedores WHERE id_bl = ?", {e.id()}),
             QString("MSCU1234565"));

    // Opened again and changed: the save counts and the version rises.
    EdicionDocumento otra(Interlocutor::silencioso());
    QVERIFY(otra.iniciar(false, e.id()));
    QCOMPARE(otra.documento().transportista, QString("Maersk Line"));
    otra.documento().transportista = "Hapag";
    QVERIFY(otra.guardar());
    // The second save raises the version to 1 and logs a general MODIFICAR row followed by one
    // MODIFICO row for the changed field.
    QCOMPARE(Valor(m_bd.documentos(), "SELECT CONCAT_WS('|', transportista, version) FROM bl"),
             QString("Hapag|1"));
    QCOMPARE(Valor(m_bd.documentos(),
                   "SELECT GROUP_CONCAT(descripcion ORDER BY id_registro SEPARATOR ';') FROM bl_historico "
                   "WHERE accion IN ('MODIFICAR', 'MODIFICO')"),
             QString("Se modifico BL.;Se modificó Transportista"));
}

void TstEdicionDocumento::enSilencioUnaPreguntaFallaSinEscribir_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("motivo");
    // Each row names a case and a text the refusal message must contain: an unaccepted warning,
    // the question about invoices of another importer, and a duplicate number with series.
    QTest::newRow("warnings to accept") << "advertencias"
                                        << "Debe ingresar la cantidad de bultos";
    QTest::newRow("invoices of another importer") << "importador"
                                                  << "Una o varias facturas relacionadas";
    QTest::newRow("blocking duplicate") << "duplicado"
                                        << "Nº de documento y serie ya existe";
}

void TstEdicionDocumento::enSilencioUnaPreguntaFallaSinEscribir()
{
    QFETCH(QString, caso);
    QFETCH(QString, motivo);
    const qint64 id = guardado("MAEU-001");
    QVERIFY(id > 0);
    // The invoice belongs to importer 2, while completar saves importer 1, so saving this document
    // again raises the importer question.
    QVERIFY(prueba::Ejecutar(
        m_bd.documentos(), "INSERT INTO facturas (numero, id_bl, id_importador) VALUES ('F1', ?, 2)", {id}));
    EdicionDocumento e(Interlocutor::silencioso());
    // The duplicate case starts a new document with the number already saved; the other cases
    // reopen the saved document.
    if (caso == "duplicado") {
        QVERIFY(e.iniciar(true, 0));
        completar(e, "MAEU-001");
    } else {
        QVERIFY(e.iniciar(false, id));
        e.establecerPaises("US", "GT");
        if (caso == "advertencias")
            e.documento().bultos = 0;
    }
    const QString antes = prueba::Volcado(m_bd.documentos(), kTablas);
    const Resultado r = e.guardar();
    QVERIFY(!r);
    QVERIFY2(r.mensaje.contains(motivo), qPrintable(r.mensaje));
    // An identical dump after the refused save shows that no table was touched.
    QCOMPARE(prueba::Volcado(m_bd.documentos(), kTablas), antes);
    QVERIFY(m_guion->vacio()); // nothing was shown
}

void TstEdicionDocumento::dosEstacionesElSegundoSeEnteraDelCambio()
{
    const qint64 id = guardado("MAEU-001");
    QVERIFY(id > 0);
    // Both stations open the document; the first saves a container change only.
    EdicionDocumento primera(Interlocutor::silencioso());
    // Interlocutor{} is not silent, so the second station's questions go to m_guion, and it works
    // on its own connection.
    EdicionDocumento segunda(Interlocutor{}, otraEstacion());
    QVERIFY(primera.iniciar(false, id));
    QVERIFY(segunda.iniciar(false, id));
    primera.establecerPaises("US", "GT");
    segunda.establecerPaises("US", "GT");
    primera.modeloDua()->agregarFila({"CONTENEDOR 40 PIES", "TGHU7654321", "SAT", "S2", {}, {}, {}});
    QVERIFY(primera.guardar());

    segunda.documento().transportista = "Hapag";
    // Answering No to the changed-document question cancels the save without writing.
    m_guion->responderBoton(BotonNo);
    const QString antes = prueba::Volcado(m_bd.documentos(), kTablas);
    Resultado r = segunda.guardar();
    QCOMPARE(r.desenlace, Desenlace::Cancelado);
    QCOMPARE(m_guion->ultimo().titulo, QString("Comprobación"));
    QVERIFY(m_guion->ultimo().texto.startsWith(kMensajeCambiado));
    QCOMPARE(prueba::Volcado(m_bd.documentos(), kTablas), antes);

    // Saved over on purpose: the second station's rows win, whole.
    m_guion->responderBoton(BotonSi);
    r = segunda.guardar();
    QVERIFY2(r, qPrintable(r.mensaje));
    // Version 2 follows the first station's version 1. The second station's rows replace the
    // stored ones whole, so the container the first station added is gone.
    QCOMPARE(Valor(m_bd.documentos(), "SELECT CONCAT_WS('|', transportista, version) FROM bl"),
             QString("Hapag|2"));
    QCOMPARE(Valor(m_bd.documentos(), "SELECT GROUP_CONCAT(numero) FROM bl_contenedores"),
             QString("MSCU1234565"));

    // The first station, silent, is told and writes nothing.
    primera.documento().marcas = "otra";
    const QString despues = prueba::Volcado(m_bd.documentos(), kTablas);
    r = primera.guardar();
    // The first station's copy is now out of date. Being silent, it cannot ask, so it cancels and
    // returns the changed-document message.
    QCOMPARE(r.desenlace, Desenlace::Cancelado);
    QVERIFY(r.mensaje.startsWith(kMensajeCambiado));
    QCOMPARE(prueba::Volcado(m_bd.documentos(), kTablas), despues);
}

void TstEdicionDocumento::ningunBloqueoMientrasSeMuestraElFallo()
{
    const qint64 id = guardado("MAEU-001");
    QVERIFY(id > 0);
    QVERIFY(m_bd.ejecutarAdministrador(
        m_bd.baseDocumentos(), "CREATE TRIGGER falla_prueba BEFORE INSERT ON bl_contenedores FOR EACH ROW "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'fallo provocado'"));
    // Default interlocutor, so the Error message goes through m_guion, and alPedir runs while that
    // message is shown.
    EdicionDocumento e;
    QVERIFY(e.iniciar(false, id));
    e.establecerPaises("US", "GT");
    e.documento().transportista = "Hapag";
    // While the error box waits for the user, another station takes the rows the save touched.
    QSqlDatabase otra = otraEstacion();
    bool tomadas = false;
    QString error;
    m_guion->alPedir = [&](const prueba::Pedido &p) {
        if (p.titulo != "Error")
            return;
        QSqlQuery q(otra);
        // A one-second lock wait makes each FOR UPDATE fail quickly if the failed save still holds
        // locks on the document, container or history rows. tomadas is true only if all three
        // selects succeed.
        tomadas = q.exec("SET SESSION innodb_lock_wait_timeout = 1") &&
                  q.exec(QString("SELECT id_bl FROM bl WHERE id_bl = %1 FOR UPDATE").arg(id)) &&
                  q.exec(QString("SELECT id_bl FROM bl_contenedores WHERE id_bl = %1 FOR UPDATE").arg(id)) &&
                  q.exec(QString("SELECT id_registro FROM bl_historico WHERE sid = %1 FOR UPDATE").arg(id));
        // Kept so that a failed lock shows its database message in the assertion below.
        error = TextoError(q);
    };
    const Resultado r = e.guardar();
    QCOMPARE(r.desenlace, Desenlace::Fallo);
    QVERIFY(m_guion->huboMensaje("Error", "fallo provocado"));
    QVERIFY2(tomadas, qPrintable(error));
}

QTEST_MAIN(TstEdicionDocumento)
#include "tst_edicion_documento.moc"

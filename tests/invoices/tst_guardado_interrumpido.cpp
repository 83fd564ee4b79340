// A save killed with SIGKILL in the middle: a separate process (this program started again in its
// child role) opens a stored 1,000-line invoice through the edit object, changes every line and
// its item rows and saves; once its transaction has written the lines and waits on the last step,
// the process is killed. The stored invoice stays as it was, every row of it.

#include "app/datos.h"
#include "app/sesion.h"
#include "datos_prueba_factura.h"
#include "invoices/edicion_factura.h"
#include "invoices/modelo_detalle_factura.h"
#include "support/ayudantes.h"
#include "support/base_datos_prueba.h"
#include "support/prompts_guion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>

#include <chrono>
#include <thread>

using namespace nbx;
using prueba::Valor;

namespace {

constexpr int kLineas = 1000;
const QStringList kTablas{"facturas",
                          "facturas_detalle",
                          "facturas_determinacion",
                          "factura_bitacora_detalles",
                          "facturas_historico",
                          "facturas_vehiculos",
                          "facturas_item_nombre_comercial",
                          "facturas_item_caracteristicas",
                          "bl_facturas"};

// Lines and item rows of a big invoice, as the grid and the item windows would leave them.
void Llenar(EdicionFactura &e, const QString &marca)
{
    QList<LineaFactura> lineas;
    for (int f = 0; f < kLineas; ++f) {
        LineaFactura l = e.lineaNueva();
        l.id = f + 1;
        l.descripcion = QString("%1 línea %2").arg(marca).arg(f + 1);
        l.partida = "8703230000";
        l.unitario = 1000 + f;
        l.total = l.unitario;
        lineas.append(l);
    }
    e.modelo().establecerLineas(lineas);
    e.detalle()->reiniciar();
    const QString sql =
        "INSERT INTO %1 (id_factura, id_linea, vin, orden) SELECT 0, seq, CONCAT(?, seq), 1 FROM "
        "seq_1_to_1000";
    QSqlQuery q(e.conexion());
    EjecutarConsulta(q,
                     QString("DELETE FROM %1").arg(CitarNombreCalificado(e.tablaItem("facturas_vehiculos"))));
    EjecutarConsulta(q, QString(sql).arg(CitarNombreCalificado(e.tablaItem("facturas_vehiculos"))), {marca});
    e.refrescarConteo("facturas_vehiculos");
}

// The child: the save that gets killed.
int Hijo()
{
    DatosConexion d;
    d.servidor = "localhost";
    // The program's account of the test, as the parent's fixture made it.
    d.usuario = qEnvironmentVariable("NBX_HIJO_USUARIO");
    d.clave = qEnvironmentVariable("NBX_HIJO_CLAVE");
    d.socket = qEnvironmentVariable("NBX_DB_SOCKET");
    d.base = qEnvironmentVariable("NBX_HIJO_DOCUMENTOS");
    QString error;
    if (!AbrirConexion(QLatin1String(kConexionDocumentos), d, &error))
        return 2;
    Sistema().BaseCat = qEnvironmentVariable("NBX_HIJO_CATALOGOS");
    Sistema().UsuarioSesion = "hijo";
    sesion().BaseTemporal = qEnvironmentVariable("NBX_HIJO_TEMPORAL");
    sesion().CodigoEstacion = "hijo1";
    prueba::EdicionSinComprobaciones e(Interlocutor::silencioso());
    if (!e.iniciar(false, qEnvironmentVariable("NBX_HIJO_FACTURA").toLongLong()))
        return 3;
    Llenar(e, "NUEVA");
    e.datos().idImportadorFinal = 2;
    e.datos().idBl = 10;
    std::fprintf(stdout, "guardando\n");
    std::fflush(stdout);
    const Resultado r = e.guardar();
    if (!r)
        std::fprintf(stdout, "%s\n", qPrintable(r.mensaje + " / " + r.proceso));
    return r ? 0 : 4;
}

} // namespace

class TstGuardadoInterrumpido : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void guardadoMatadoDejaLaFacturaAnterior();

private:
    prueba::BaseDatosPrueba m_bd;
};

void TstGuardadoInterrumpido::initTestCase()
{
    QString error;
    QVERIFY2(m_bd.preparar(&error), qPrintable(error));
    m_bd.limpiar();
    QVERIFY2(prueba::CargarDatosFactura(m_bd, &error), qPrintable(error));
}

void TstGuardadoInterrumpido::guardadoMatadoDejaLaFacturaAnterior()
{
    prueba::PromptsGuion guion;
    const QSqlDatabase db = m_bd.documentos();
    qint64 id = 0;
    {
        prueba::EdicionSinComprobaciones e(Interlocutor::silencioso());
        QVERIFY(e.iniciar(true, 0));
        e.datos().numero = "GRANDE-1";
        e.datos().fecha = QDate::currentDate();
        e.datos().idIncoterm = "FOB";
        e.establecerImportador(1);
        Llenar(e, "ANTERIOR");
        QVERIFY(e.guardar());
        id = e.id();
    }
    QCOMPARE(Valor(db, "SELECT COUNT(*) FROM facturas_detalle"), QString::number(kLineas));
    qInfo("stored invoice ready");
    const QString antes = prueba::Volcado(db, kTablas);

    // Another session holds the link the save writes last, so the child stops there with
    // everything else written inside its transaction.
    QString error;
    QVERIFY2(AbrirConexion("bloqueo", m_bd.conexion(m_bd.baseDocumentos()), &error), qPrintable(error));
    {
        QSqlDatabase bloqueo = QSqlDatabase::database("bloqueo");
        QSqlQuery b(bloqueo);
        QVERIFY(b.exec("START TRANSACTION"));
        QVERIFY(b.exec(QString("INSERT INTO bl_facturas (id_bl, factura) VALUES (0, %1)").arg(id)));
        // A failed check must not leave the lock behind: dropping the databases would wait on it.
        auto soltar = qScopeGuard([&] { b.exec("ROLLBACK"); });
        const DatosConexion programa = m_bd.conexion(m_bd.baseDocumentos());

        QProcess hijo;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert("NBX_HIJO_GUARDADO", "1");
        entorno.insert("NBX_HIJO_DOCUMENTOS", m_bd.baseDocumentos());
        entorno.insert("NBX_HIJO_CATALOGOS", m_bd.baseCatalogos());
        entorno.insert("NBX_HIJO_TEMPORAL", m_bd.baseTemporal());
        entorno.insert("NBX_HIJO_FACTURA", QString::number(id));
        entorno.insert("NBX_HIJO_USUARIO", programa.usuario);
        entorno.insert("NBX_HIJO_CLAVE", programa.clave);
        hijo.setProcessEnvironment(entorno);
        hijo.setProcessChannelMode(QProcess::MergedChannels);
        hijo.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(hijo.waitForStarted());

        // Wait until the child's transaction has written its rows and waits on the link.
        QString conexion;
        QElapsedTimer reloj;
        reloj.start();
        while (reloj.elapsed() < 120000 && !hijo.waitForFinished(0)) {
            // Other sessions are in the process list of the administrator only. The link is the
            // save's last write: a child waiting there has written everything else.
            const QString espera = m_bd.valorAdministrador(
                m_bd.baseDocumentos(), "SELECT ID FROM information_schema.PROCESSLIST WHERE INFO LIKE "
                                       "'DELETE FROM `bl_facturas`%' AND USER = '" +
                                           programa.usuario + "'");
            if (espera != "<none>" && !espera.startsWith("<error")) {
                conexion = espera;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (conexion.isEmpty()) {
            hijo.kill();
            hijo.waitForFinished();
        }
        QVERIFY2(!conexion.isEmpty(),
                 qPrintable(QString("the child never reached the last step of its save (%1 ms, "
                                    "exit %2): %3")
                                .arg(reloj.elapsed())
                                .arg(hijo.exitCode())
                                .arg(QString::fromUtf8(hijo.readAll()))));
        // A dirty read sees what the child's open transaction wrote before it gets killed.
        QVERIFY(m_bd.ejecutarAdministrador(m_bd.baseDocumentos(),
                                           "SET SESSION TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"));
        const QString escritas = m_bd.valorAdministrador(
            m_bd.baseDocumentos(), "SELECT COUNT(*) FROM facturas_detalle WHERE descripcion LIKE 'NUEVA%'");
        QVERIFY(m_bd.ejecutarAdministrador(m_bd.baseDocumentos(),
                                           "SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
        QCOMPARE(escritas, QString::number(kLineas));
        qInfo("child killed waiting on its last write after %lld ms", reloj.elapsed());
        hijo.kill(); // SIGKILL
        QVERIFY(hijo.waitForFinished());
        QCOMPARE(hijo.exitStatus(), QProcess::CrashExit);
        soltar.dismiss();
        QVERIFY(b.exec("ROLLBACK"));

        // The server ends the dead connection and rolls its transaction back.
        reloj.restart();
        const QString sigue = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + conexion;
        while (reloj.elapsed() < 60000 && m_bd.valorAdministrador(m_bd.baseDocumentos(), sigue) != "0")
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        QCOMPARE(m_bd.valorAdministrador(m_bd.baseDocumentos(), sigue), QString("0"));
        qInfo("its connection gone after %lld ms", reloj.elapsed());
        bloqueo.close();
    }
    QSqlDatabase::removeDatabase("bloqueo");
    QCOMPARE(prueba::Volcado(db, kTablas), antes);
    QCOMPARE(Valor(db, "SELECT COUNT(*) FROM facturas_detalle WHERE descripcion LIKE 'NUEVA%'"),
             QString("0"));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("NBX_HIJO_GUARDADO"))
        return Hijo();
    TstGuardadoInterrumpido prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_guardado_interrumpido.moc"

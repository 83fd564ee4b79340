// One copy of the program per user, checked with real processes of the program.
#include "app/instancia_unica.h"
#include "app/sesion.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace nbx;

class TstInstanciaUnica : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void segundaCopiaTraeLaPrimeraAlFrente();
    void segundaCopiaEsperaAQueLaPrimeraEscuche();
    void dosCopiasDelPrograma();
    void copiaMuertaNoBloquea();
    void elBloqueoNoPasaALosProgramasQueAbre();

private:
    void iniciar(QProcess &p);
    QString titulo() const { return QString::fromLatin1(kTituloAplicacion); }

    QTemporaryDir m_runtime;
    QTemporaryDir m_config;
};

void TstInstanciaUnica::initTestCase()
{
    // A runtime folder of this test only, so no other test or running copy is found.
    QVERIFY(m_runtime.isValid());
    QVERIFY(m_config.isValid());
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    QVERIFY(InstanciaUnica(titulo()).nombre().startsWith(m_runtime.path()));
}

void TstInstanciaUnica::iniciar(QProcess &p)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(NBX_PROGRAMA), {});
    QVERIFY(p.waitForStarted());
}

void TstInstanciaUnica::segundaCopiaTraeLaPrimeraAlFrente()
{
    InstanciaUnica primera(titulo());
    QVERIFY(primera.tomar());
    QSignalSpy pedidos(&primera, &InstanciaUnica::activacionPedida);

    QProcess segunda;
    iniciar(segunda);
    QTRY_COMPARE_WITH_TIMEOUT(segunda.state(), QProcess::NotRunning, 60000);
    QCOMPARE(segunda.exitStatus(), QProcess::NormalExit);
    QCOMPARE(segunda.exitCode(), 0);
    QTRY_COMPARE(pedidos.size(), 1);
}

// The program takes the lock first and opens its socket only after its login window is painted: a
// copy started meanwhile keeps calling until the first one listens, and still brings it forward.
void TstInstanciaUnica::segundaCopiaEsperaAQueLaPrimeraEscuche()
{
    InstanciaUnica primera(titulo());
    QVERIFY(primera.reservar());
    QSignalSpy pedidos(&primera, &InstanciaUnica::activacionPedida);
    QProcess segunda;
    iniciar(segunda);
    QVERIFY(!QFileInfo::exists(primera.nombre()));
    primera.escuchar();
    QTRY_COMPARE_WITH_TIMEOUT(segunda.state(), QProcess::NotRunning, 60000);
    QCOMPARE(segunda.exitStatus(), QProcess::NormalExit);
    QCOMPARE(segunda.exitCode(), 0);
    QTRY_COMPARE(pedidos.size(), 1);
}

void TstInstanciaUnica::dosCopiasDelPrograma()
{
    QProcess primera;
    iniciar(primera);
    const QString socket = InstanciaUnica(titulo()).nombre();
    // The first copy is at its login window once it listens.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 60000);

    QProcess segunda;
    iniciar(segunda);
    QVERIFY(segunda.waitForFinished(60000));
    QCOMPARE(segunda.exitStatus(), QProcess::NormalExit);
    QCOMPARE(segunda.exitCode(), 0);
    // The first copy goes on.
    QCOMPARE(primera.state(), QProcess::Running);
    primera.kill();
    QVERIFY(primera.waitForFinished(30000));
}

void TstInstanciaUnica::copiaMuertaNoBloquea()
{
    QProcess muerta;
    iniciar(muerta);
    const QString socket = InstanciaUnica(titulo()).nombre();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 60000);
    muerta.kill();
    QVERIFY(muerta.waitForFinished(30000));
    // Its lock file and socket stay behind; the next copy takes over.
    QVERIFY(QFileInfo::exists(socket + QStringLiteral(".lock")));
    InstanciaUnica nueva(titulo());
    QVERIFY(nueva.tomar());
    QSignalSpy pedidos(&nueva, &InstanciaUnica::activacionPedida);
    QLocalSocket s;
    s.connectToServer(socket);
    QVERIFY(s.waitForConnected(5000));
    s.write("activar\n");
    QVERIFY(s.waitForBytesWritten(5000));
    QTRY_COMPARE(pedidos.size(), 1);
}

// A program it opened (a browser, a viewer) that outlives the copy must not keep the next one out.
void TstInstanciaUnica::elBloqueoNoPasaALosProgramasQueAbre()
{
    QProcess hijo;
    {
        InstanciaUnica primera(titulo());
        QVERIFY(primera.reservar());
        hijo.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(hijo.waitForStarted());
        QVERIFY(!InstanciaUnica(titulo()).reservar(0));
    }
    InstanciaUnica siguiente(titulo());
    QVERIFY(siguiente.reservar(0));
    hijo.kill();
    hijo.waitForFinished();
}

QTEST_GUILESS_MAIN(TstInstanciaUnica)
#include "tst_instancia_unica.moc"

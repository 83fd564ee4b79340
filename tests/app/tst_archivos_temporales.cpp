// Files handed to other programs: private folder, exclusive names, removal at the end of the run
// and, after a run that died, at the next start.
#include "app/archivos_temporales.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace nbx;

namespace {

int modo(const QString &ruta)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

// The pid of a process that has ended.
qint64 pidTerminado()
{
    QProcess p;
    p.start(QStringLiteral("true"), {});
    p.waitForFinished();
    return p.processId() > 0 ? p.processId() : 999999;
}

} // namespace

class TstArchivosTemporales : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void privadosYExclusivos();
    void restosDeCorridasMuertas();
    void carpetaAjenaRechazada();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_base;
};

void TstArchivosTemporales::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_base = m_dir->filePath(QStringLiteral("nbx"));
    EstablecerCarpetaArchivosTemporales(m_base);
}

void TstArchivosTemporales::cleanup()
{
    EstablecerCarpetaArchivosTemporales({});
    m_dir.reset();
}

void TstArchivosTemporales::privadosYExclusivos()
{
    QString error;
    std::unique_ptr<QTemporaryFile> a =
        CrearArchivoTemporal(QStringLiteral("~GA"), QStringLiteral("rpv"), &error);
    std::unique_ptr<QTemporaryFile> b =
        CrearArchivoTemporal(QStringLiteral("~GA"), QStringLiteral(".rpv"), &error);
    QVERIFY2(a && b, qPrintable(error));
    QVERIFY(a->write("uno") == 3);
    const QString ra = a->fileName(), rb = b->fileName();
    a.reset();
    b.reset();
    QVERIFY(ra != rb);
    for (const QString &r : {ra, rb}) {
        const QFileInfo i(r);
        QVERIFY(i.fileName().startsWith(QStringLiteral("~GA")));
        QCOMPARE(i.suffix(), QStringLiteral("rpv"));
        QVERIFY(r.startsWith(m_base + u'/'));
        QCOMPARE(modo(r), 0600);
        QCOMPARE(modo(i.absolutePath()), 0700); // the run's folder
    }
    QCOMPARE(modo(m_base), 0700);
    // Kept after the file object is gone, until the run ends.
    QVERIFY(QFile::exists(ra));
    QCOMPARE(QFile(ra).size(), 3);
    const QString corrida = QFileInfo(ra).absolutePath();
    EliminarArchivosTemporales();
    QVERIFY(!QFile::exists(ra));
    QVERIFY(!QFile::exists(rb));
    QVERIFY(!QDir(corrida).exists());
    QVERIFY(!QFile::exists(corrida + QStringLiteral(".lock")));
}

void TstArchivosTemporales::restosDeCorridasMuertas()
{
    QVERIFY(QDir().mkpath(m_base));
    const QDir base(m_base);
    // A run that died: its lock names a process that is gone.
    QVERIFY(base.mkpath(QStringLiteral("muerta/sub")));
    QFile(base.filePath(QStringLiteral("muerta/sub/~GA1.rpv"))).open(QIODevice::WriteOnly);
    {
        QFile lock(base.filePath(QStringLiteral("muerta.lock")));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(pidTerminado()) + '\n' + QCoreApplication::applicationName().toUtf8() +
                   '\n' + QSysInfo::machineHostName().toUtf8() + '\n');
    }
    // A folder that never got its lock.
    QVERIFY(base.mkpath(QStringLiteral("sinbloqueo")));
    // A run that is alive: its lock is held.
    QVERIFY(base.mkpath(QStringLiteral("viva")));
    QFile(base.filePath(QStringLiteral("viva/~GA2.rpv"))).open(QIODevice::WriteOnly);
    QLockFile viva(base.filePath(QStringLiteral("viva.lock")));
    QVERIFY(viva.tryLock(0));
    // This run's own folder.
    std::unique_ptr<QTemporaryFile> propio =
        CrearArchivoTemporal(QStringLiteral("~GA"), QStringLiteral("rpv"));
    QVERIFY(propio);
    const QString rutaPropia = propio->fileName();
    propio.reset();

    QCOMPARE(EliminarArchivosTemporalesPrevios(), 2);
    QVERIFY(!base.exists(QStringLiteral("muerta")));
    QVERIFY(!base.exists(QStringLiteral("muerta.lock")));
    QVERIFY(!base.exists(QStringLiteral("sinbloqueo")));
    QVERIFY(base.exists(QStringLiteral("viva/~GA2.rpv")));
    QVERIFY(QFile::exists(rutaPropia));
}

void TstArchivosTemporales::carpetaAjenaRechazada()
{
    // A link planted where the private folder goes is not followed.
    const QString destino = m_dir->filePath(QStringLiteral("otro"));
    QVERIFY(QDir().mkpath(destino));
    QVERIFY(QFile::link(destino, m_base));
    QString error;
    QVERIFY(!CrearArchivoTemporal(QStringLiteral("~GA"), QStringLiteral("rpv"), &error));
    QVERIFY2(error.contains(QStringLiteral("no es una carpeta propia del usuario")), qPrintable(error));
    QVERIFY(QDir(destino).isEmpty());

    // A folder of ours that others may enter is closed before use.
    QVERIFY(QFile::remove(m_base));
    QVERIFY(QDir().mkpath(m_base));
    QVERIFY(QFile::setPermissions(m_base, QFile::Permissions(0x7777)));
    QVERIFY(CrearArchivoTemporal(QStringLiteral("~GA"), QStringLiteral("rpv"), &error));
    QCOMPARE(modo(m_base), 0700);
}

QTEST_MAIN(TstArchivosTemporales)
#include "tst_archivos_temporales.moc"

/*
 * Keeps one process-wide state, a static made on first use, holding the base-folder override, this
 * run's folder and that folder's lock. The first CrearArchivoTemporal makes the private base
 * folder and locks "<name>.lock" beside it before making the run folder "<pid>-<random hex>".
 * Later calls reuse that folder while it still exists. At exit the state's destructor deletes the
 * folder and then releases the lock. A later start's EliminarArchivosTemporalesPrevios deletes
 * each other folder whose lock it can take, which only succeeds once no live run holds it.
 */
#include "app/archivos_temporales.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace nbx {

namespace {

struct EstadoTemporales
{
    QString carpeta; // set by tests; empty: the default
    QString corrida; // this run's folder, made on first use
    std::unique_ptr<QLockFile> bloqueo;

    // Runs when the function-local static is destroyed at normal program exit.
    ~EstadoTemporales() { eliminar(); }

    void eliminar()
    {
        if (!corrida.isEmpty())
            QDir(corrida).removeRecursively();
        corrida.clear();
        // The lock goes last: while it is held, no other start takes the folder for a leftover.
        bloqueo.reset();
    }
};

EstadoTemporales &estado()
{
    static EstadoTemporales e;
    return e;
}

// Makes the folder when missing and accepts it only when it is a real folder of this user that
// nobody else may enter (a link or another user's folder planted under that name is refused).
bool carpetaPrivada(const QString &ruta, QString *error)
{
    const QByteArray r = QFile::encodeName(ruta);
    const auto falla = [&](const QString &motivo) {
        if (error)
            *error = QStringLiteral("No se pudo preparar la carpeta temporal ") + ruta +
                     QStringLiteral(": ") + motivo;
        return false;
    };
    // EEXIST is accepted because an existing path is then checked below, like a new one.
    if (::mkdir(r.constData(), 0700) != 0 && errno != EEXIST)
        return falla(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st
    {
    };
    // lstat reports a symbolic link itself rather than its target, so a planted link fails the
    // S_ISDIR test.
    if (::lstat(r.constData(), &st) != 0)
        return falla(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return falla(QStringLiteral("no es una carpeta propia del usuario"));
    // Any group or other permission bits are cleared: a folder found with 0755 is changed to 0700.
    if ((st.st_mode & 077) != 0 && ::chmod(r.constData(), 0700) != 0)
        return falla(QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

QString prepararCorrida(QString *error)
{
    EstadoTemporales &e = estado();
    // If the folder vanished since it was made, the old lock is released and a new folder with a
    // new name is prepared.
    if (!e.corrida.isEmpty() && QFileInfo(e.corrida).isDir())
        return e.corrida;
    e.eliminar();
    const QString base = CarpetaArchivosTemporales();
    if (!carpetaPrivada(base, error))
        return {};
    const QString nombre = QString::number(QCoreApplication::applicationPid()) + u'-' +
                           QString::number(QRandomGenerator::global()->generate64(), 16);
    auto bloqueo = std::make_unique<QLockFile>(base + u'/' + nombre + QStringLiteral(".lock"));
    // With a stale time of 0, a lock is never taken over for its age, so a long run keeps its
    // folder. tryLock(0) returns at once instead of waiting.
    bloqueo->setStaleLockTime(0);
    if (!bloqueo->tryLock(0)) {
        if (error)
            *error = QStringLiteral("No se pudo bloquear la carpeta temporal en ") + base;
        return {};
    }
    // The folder is made only after its lock is held, so a cleanup at another start, which needs
    // that lock, cannot delete it in between.
    const QString corrida = base + u'/' + nombre;
    // On failure the local lock is released as it goes out of scope; corrida stays empty, so the
    // next call tries again.
    if (!carpetaPrivada(corrida, error))
        return {};
    e.bloqueo = std::move(bloqueo);
    e.corrida = corrida;
    return corrida;
}

} // namespace

QString CarpetaArchivosTemporales()
{
    const QString &c = estado().carpeta;
    if (!c.isEmpty())
        return c;
    // The effective user id in the name gives each user a separate folder.
    return QDir::tempPath() + QStringLiteral("/nbxquivander-") + QString::number(::geteuid());
}

void EstablecerCarpetaArchivosTemporales(const QString &carpeta)
{
    // The current run's folder under the old base is removed before switching, so no folder is
    // left behind there.
    EliminarArchivosTemporales();
    estado().carpeta = carpeta;
}

std::unique_ptr<QTemporaryFile> CrearArchivoTemporal(const QString &prefijo, const QString &extension,
                                                     QString *error)
{
    const QString carpeta = prepararCorrida(error);
    if (carpeta.isEmpty())
        return nullptr;
    QString ext = extension;
    // ".pdf" and "pdf" both give the suffix ".pdf"; slashes in the prefix become "_", so the file
    // stays directly in the run folder.
    while (ext.startsWith(u'.'))
        ext.remove(0, 1);
    QString base = prefijo;
    base.replace(u'/', u'_');
    auto archivo = std::make_unique<QTemporaryFile>(carpeta + u'/' + base + QStringLiteral("XXXXXX") +
                                                    (ext.isEmpty() ? QString() : u'.' + ext));
    // The file must outlive this object, for example while a viewer still reads it; it goes with
    // the run folder.
    archivo->setAutoRemove(false);
    if (!archivo->open()) {
        if (error)
            *error = QStringLiteral("No se pudo crear un archivo temporal en ") + carpeta +
                     QStringLiteral(": ") + archivo->errorString();
        return nullptr;
    }
    return archivo;
}

void EliminarArchivosTemporales()
{
    estado().eliminar();
}

int EliminarArchivosTemporalesPrevios()
{
    const QDir base(CarpetaArchivosTemporales());
    if (!base.exists())
        return 0;
    const QString propia = QFileInfo(estado().corrida).fileName();
    int eliminadas = 0;
    // A folder whose lock nobody holds (its run died) or that never got one is a leftover.
    const QStringList carpetas = base.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &nombre : carpetas) {
        if (nombre == propia)
            continue;
        QLockFile bloqueo(base.filePath(nombre + QStringLiteral(".lock")));
        bloqueo.setStaleLockTime(0);
        // Taking the lock means no live run owns this folder; a folder that never had a lock file
        // is locked here and taken as well.
        if (!bloqueo.tryLock(0))
            continue;
        if (QDir(base.filePath(nombre)).removeRecursively())
            ++eliminadas;
        // Unlocking also deletes the lock file, so a removed folder leaves no lock behind.
        bloqueo.unlock();
    }
    // Locks left without their folder.
    const QStringList bloqueos = base.entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden);
    for (const QString &nombre : bloqueos) {
        // chopped(5) strips ".lock" to get the folder's name.
        if (base.exists(nombre.chopped(5)))
            continue;
        QLockFile bloqueo(base.filePath(nombre));
        bloqueo.setStaleLockTime(0);
        // Taking and then releasing a lock nobody holds deletes its file.
        if (bloqueo.tryLock(0))
            bloqueo.unlock();
    }
    return eliminadas;
}

} // namespace nbx

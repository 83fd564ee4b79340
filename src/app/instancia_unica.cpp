#include "app/instancia_unica.h"

#include "app/rutinas.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace nbx {

namespace {
constexpr QByteArrayView kPedido = "activar\n";
} // namespace

InstanciaUnica::InstanciaUnica(const QString &titulo, QObject *parent) : QObject(parent)
{
    // The runtime folder belongs to the user alone (mode 0700), so no other user can take the
    // name first or answer in place of the running copy.
    QString usuario = UsuarioWindows();
    for (QChar &c : usuario) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'.' && c != u'-')
            c = u'_';
    }
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (carpeta.isEmpty())
        carpeta = QDir::tempPath();
    m_nombre = QDir(carpeta).filePath(titulo + u'-' + usuario);
}

InstanciaUnica::~InstanciaUnica()
{
    if (m_bloqueo >= 0)
        ::close(m_bloqueo);
}

bool InstanciaUnica::tomar(int espera)
{
    if (!reservar(espera))
        return false;
    escuchar();
    return true;
}

void InstanciaUnica::escuchar()
{
    if (m_servidor || m_bloqueo < 0)
        return;
    QLocalServer::removeServer(m_nombre);
    m_servidor = new QLocalServer(this);
    m_servidor->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_servidor, &QLocalServer::newConnection, this, &InstanciaUnica::atenderConexion);
    // Without the socket this copy still runs; later copies then only end.
    m_servidor->listen(m_nombre);
}

bool InstanciaUnica::reservar(int espera)
{
    if (m_bloqueo >= 0)
        return true;
    // flock(): nothing to write or sync, and a copy that dies leaves no lock behind.
    const QByteArray archivo = QFile::encodeName(m_nombre + QStringLiteral(".lock"));
    const int fd = ::open(archivo.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_bloqueo = fd;
        return true;
    }
    if (fd >= 0)
        ::close(fd);

    // The first copy may be starting and not listen yet: try until the time is up.
    const QDeadlineTimer plazo(espera);
    while (!plazo.hasExpired()) {
        QLocalSocket s;
        s.connectToServer(m_nombre);
        if (s.waitForConnected(int(qMax<qint64>(1, plazo.remainingTime())))) {
            s.write(kPedido.data(), kPedido.size());
            s.waitForBytesWritten(int(qMax<qint64>(1, plazo.remainingTime())));
            s.disconnectFromServer();
            if (s.state() != QLocalSocket::UnconnectedState)
                s.waitForDisconnected(100);
            break;
        }
        QThread::msleep(50);
    }
    return false;
}

void InstanciaUnica::atenderConexion()
{
    while (QLocalSocket *s = m_servidor->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        auto leer = [this, s] {
            if (!s->canReadLine())
                return;
            if (s->readLine(64) == kPedido)
                emit activacionPedida();
            s->disconnectFromServer();
        };
        connect(s, &QLocalSocket::readyRead, this, leer);
        // The request may have arrived with the connection.
        leer();
    }
}

} // namespace nbx

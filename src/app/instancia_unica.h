#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace nbx {

// One running copy of the program per user. The first copy holds a lock on a file (released by the
// system when the copy ends, however it ends) and listens on a local socket, both in the user's
// private runtime folder; a later copy finds the lock taken,
// asks the first copy through the socket to come to the front, and ends.
class InstanciaUnica : public QObject
{
    Q_OBJECT
public:
    // titulo: the application title; the user's login name is added to it.
    explicit InstanciaUnica(const QString &titulo, QObject *parent = nullptr);
    ~InstanciaUnica() override;

    // True when this is the only copy: it then listens for the later ones. False when another
    // copy runs; it has been asked to come to the front (as far as it answered in espera ms).
    bool tomar(int espera = 3000);
    // tomar() in two steps, so the start-up can show its first window before it listens: reservar()
    // takes the lock (or asks the running copy to come forward, false then), escuchar() opens the
    // socket (once; later calls do nothing). A later copy that finds the lock taken but no socket yet
    // keeps trying for its espera.
    bool reservar(int espera = 3000);
    void escuchar();

    // Path of the socket and of the lock file (without ".lock").
    QString nombre() const { return m_nombre; }

signals:
    // A later copy asked this one to come to the front.
    void activacionPedida();

private:
    void atenderConexion();

    QString m_nombre;
    int m_bloqueo = -1;
    QLocalServer *m_servidor = nullptr;
};

} // namespace nbx

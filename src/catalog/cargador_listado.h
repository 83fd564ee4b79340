#pragma once

#include "catalog/consulta_listado.h"
#include "catalog/modelo_listado.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

class QThread;

namespace nbx {

// Reads the rows of a list statement as the server sends them and hands them to the window in
// batches, so rows show while they arrive and a stop is heard.
//
// The statement runs on a thread of its own, over a connection of its own (a clone of the given
// one, opened on first use and closed with the loader). An unbuffered result must be read without
// pause: a reader that stops to wait (a dialog opened in the window meanwhile) is cut off by the
// server after its write timeout. So the reading thread never waits for the window; the window
// takes the batches between its other events, and nothing of the window touches the reading
// connection. Only the rows not yet taken by the window are held here.
class CargadorListado
{
public:
    struct Resultado
    {
        bool ok = false;
        bool detenido = false;
        qint64 filas = 0; // rows handed to the window
        QString error;    // the server's message
    };
    using AlRecibirCampos = std::function<void(const QList<CampoListado> &)>;
    // Receives a batch; it may take the rows (the list is cleared afterwards).
    using AlRecibirFilas = std::function<void(QList<FilaListado> &)>;

    explicit CargadorListado(const QSqlDatabase &base);
    ~CargadorListado();
    CargadorListado(const CargadorListado &) = delete;
    CargadorListado &operator=(const CargadorListado &) = delete;

    // Sets the values of the statement's variables, runs it and hands over its fields once and
    // its rows in batches, on the caller's thread; returns when the statement is done, handling
    // the caller's events meanwhile. Values formatted for the grid: dates "dd/mm/yyyy",
    // fixed-point numbers without zeros beyond their second decimal, NULL as empty. A second call
    // while loading fails.
    Resultado cargar(const QString &sql, const QList<ValorListado> &valores, const AlRecibirCampos &campos,
                     const AlRecibirFilas &filas);
    bool cargando() const { return m_cargando; }
    // Ends the running load: the batches not yet handed over are dropped and the server stops the
    // statement (KILL QUERY); when it cannot, the reading connection is cut so the read ends all
    // the same.
    void detener();

    // Largest batch (rows); a batch also ends after a few tens of milliseconds.
    void establecerLote(int filas);

    struct Compartido;

private:
    QSqlDatabase m_base;
    std::shared_ptr<Compartido> m_compartido;
    std::unique_ptr<QThread> m_hilo;
    QObject *m_lector = nullptr;         // lives on m_hilo
    std::unique_ptr<QObject> m_receptor; // lives on the caller's thread: the batches are posted to it
    void *m_actual = nullptr;            // the running load's side on this thread
    int m_lote = 5000;
    bool m_cargando = false;
};

} // namespace nbx

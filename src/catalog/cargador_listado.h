#pragma once

#include "catalog/consulta_listado.h"
#include "catalog/modelo_listado.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace nbx {

// Reads the rows of a list statement as the server sends them, in batches, and lets the window
// handle its events between batches, so rows show while they arrive and a stop is heard.
//
// The statement runs on a connection of its own (a clone of the given one, opened on first use
// and closed with the loader): an unbuffered result keeps its connection busy until it is read
// to the end, and the window's other statements (summary panel, deletes) must not wait for that.
// Only the rows of the current batch are held here; the whole result is never stored.
class CargadorListado
{
public:
    struct Resultado
    {
        bool ok = false;
        bool detenido = false;
        qint64 filas = 0;
        QString error; // the server's message
    };
    using AlRecibirCampos = std::function<void(const QList<CampoListado> &)>;
    // Receives a batch; it may take the rows (the list is cleared afterwards).
    using AlRecibirFilas = std::function<void(QList<FilaListado> &)>;

    explicit CargadorListado(const QSqlDatabase &base);
    ~CargadorListado();
    CargadorListado(const CargadorListado &) = delete;
    CargadorListado &operator=(const CargadorListado &) = delete;

    // Sets the values of the statement's variables, runs it and hands over its fields once and
    // its rows in batches. Values formatted for the grid: dates "dd/mm/yyyy", fixed-point numbers
    // without zeros beyond their second decimal, NULL as empty. A second call while loading fails.
    Resultado cargar(const QString &sql, const QList<ValorListado> &valores, const AlRecibirCampos &campos,
                     const AlRecibirFilas &filas);
    bool cargando() const { return m_cargando; }
    // Asks the running load to stop after the current batch; the server stops the statement.
    void detener() { m_detener = m_cargando; }

    // Largest batch (rows); a batch also ends after a few tens of milliseconds.
    void establecerLote(int filas) { m_lote = qMax(1, filas); }
    // The connection the statements run on (open after the first load).
    QSqlDatabase conexion() const { return m_lectura; }

private:
    bool abrir(QString *error);
    void interrumpir();

    QSqlDatabase m_base;
    QSqlDatabase m_lectura;
    QString m_nombre;
    void *m_mysql = nullptr;
    unsigned long m_hilo = 0;
    int m_lote = 5000;
    bool m_cargando = false;
    bool m_detener = false;
};

} // namespace nbx

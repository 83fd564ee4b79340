#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QTimer>

#include <functional>
#include <limits>

namespace nbx {

// Only a code of this length is a tariff line that can be chosen; shorter ones are chapters and
// headings.
inline constexpr int kLargoPartida = 10;
inline bool EsPartidaCompleta(const QString &codigo)
{
    return codigo.trimmed().size() >= kLargoPartida;
}

// One row of the tariff as the browser lists it.
struct LineaArancel
{
    QString codigo;
    QString descripcion;
};

// The text as the searches compare it: case folded, so "CAFÉ" finds "café".
QString PlegarTexto(const QString &texto);

// Where a search found its text: the row and the first column (0 code, 1 description) that
// contains it; fila -1 when nothing matched.
struct Coincidencia
{
    int fila = -1;
    int columna = -1;
    bool encontrada() const { return fila >= 0; }
    bool operator==(const Coincidencia &) const = default;
};

// The whole tariff in memory with a folded copy of every cell, so a search as the user types
// compares plain strings and never asks the server.
class IndiceArancel
{
public:
    void limpiar();
    void agregar(const LineaArancel &linea);
    int filas() const { return int(m_lineas.size()); }
    const LineaArancel &linea(int fila) const { return m_lineas.at(fila); }
    // The row of a code, -1 when it is not listed.
    int filaDe(const QString &codigo) const;

    // First row in [desde, hasta) with a cell that contains the folded text.
    Coincidencia buscar(const QString &plegado, int desde, int hasta) const;

private:
    QList<LineaArancel> m_lineas;
    QList<QString> m_codigos;       // folded
    QList<QString> m_descripciones; // folded
};

// How a search over the tariff starts.
enum class ModoBusqueda {
    Desde,     // from the first row ("&Buscar", a changed text)
    Siguiente, // from the row after the given one, then once more from the top ("Siguie&nte...")
};

// A search over an IndiceArancel that runs in slices on the event loop: each slice stops after a
// few milliseconds (or a number of rows), so the window keeps answering while it runs; a new
// search replaces the one running. terminada() reports the outcome of the last search only.
class BusquedaArancel : public QObject
{
    Q_OBJECT

public:
    explicit BusquedaArancel(const IndiceArancel &indice, QObject *parent = nullptr);

    // texto as typed; actual: the focused row (Siguiente starts after it).
    void iniciar(const QString &texto, ModoBusqueda modo, int actual);
    void cancelar();
    bool activa() const { return m_activa; }
    // Largest slice in rows and in milliseconds (tests force small slices).
    void establecerTramo(int filas, int milisegundos);

signals:
    void terminada(const QString &texto, nbx::Coincidencia coincidencia);

private:
    void tramo();

    const IndiceArancel &m_indice;
    QTimer m_temporizador;
    QString m_texto;
    QString m_plegado;
    int m_siguiente = 0; // next row to look at
    int m_hasta = 0;     // end of the current pass
    bool m_segundaVuelta = false;
    int m_finSegunda = 0; // end of the pass from the top
    bool m_activa = false;
    // A slice ends after m_msTramo milliseconds: the whole office tariff takes a few, so a search
    // usually ends in its first slice, before the window repaints.
    int m_filasTramo = std::numeric_limits<int>::max();
    int m_msTramo = 8;
};

// The tariff grid of the browser: "Código", "Descripción". The rows live in an index: its own, or
// one the caller shares with a search (and keeps alive as long as the model).
class ModeloArancel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ModeloArancel(QObject *parent = nullptr);
    explicit ModeloArancel(IndiceArancel &indice, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Rows are added at the end of the index as they are read.
    void agregar(const QList<LineaArancel> &lineas);
    void limpiar();

private:
    IndiceArancel m_propio;
    IndiceArancel &m_indice;
};

// Reads every sac row (codigo, descripcion) ordered by code into the model, calling avance with
// the count every 25 rows (the window shows it and handles its events). False with the server's
// message when the statement failed; the rows read until then stay.
bool CargarArancel(const QSqlDatabase &db, ModeloArancel &modelo, const std::function<void(int)> &avance,
                   QString *error = nullptr);

} // namespace nbx

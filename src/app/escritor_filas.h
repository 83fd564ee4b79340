#pragma once

#include "app/resultado.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace nbx {

// The columns of one row with their values, in order. Every store writes its rows through this
// and the functions below, so a column and its value are always named together.
// A null QString is written as '' (the text columns are NOT NULL and mean "none" by ''); write
// NULL with Nulo().
class Fila
{
public:
    Fila() = default;
    Fila(std::initializer_list<std::pair<QString, QVariant>> valores);

    Fila &con(const QString &columna, const QVariant &valor);
    const QStringList &columnas() const { return m_columnas; }
    const QList<QVariant> &valores() const { return m_valores; }
    bool vacia() const { return m_columnas.isEmpty(); }

private:
    QStringList m_columnas;
    QList<QVariant> m_valores;
};

// An explicit SQL NULL.
QVariant Nulo();
// A date, or NULL when it is not valid.
QVariant FechaONulo(const QDate &fecha);
// The value as it is bound: a null QString becomes ''.
QVariant ValorEscrito(const QVariant &valor);
// A forward-only read whose values are bound as the row writer binds them, so a null text matches
// the '' that stands for "none"; a failure names proceso and the statement.
Resultado ConsultarComoEscritas(QSqlQuery &q, const QString &sql, const QList<QVariant> &valores,
                                const QString &proceso);

// INSERT of one row; id gets LAST_INSERT_ID() of this insert when asked for. The table is a name
// the program made ("tabla" or "base.tabla"): it is quoted here.
Resultado InsertarFila(const QSqlDatabase &db, const QString &tabla, const Fila &fila, qint64 *id = nullptr);
// UPDATE of the rows that match every column of clave; filas gets the rows matched.
Resultado ActualizarFila(const QSqlDatabase &db, const QString &tabla, const Fila &fila, const Fila &clave,
                         int *filas = nullptr);
// DELETE of the rows that match every column of clave.
Resultado BorrarFilas(const QSqlDatabase &db, const QString &tabla, const Fila &clave, int *filas = nullptr);

// Rows with the same columns, written with multi-row INSERTs (as many rows per statement as fit).
// The statement of a full batch is prepared once and run again for every full batch, binding
// only the values that changed.
class InsercionMultiple
{
public:
    InsercionMultiple(const QSqlDatabase &db, const QString &tabla, const QStringList &columnas);
    // Adds a row: its values in the order of the columns. The statement runs when it is full.
    Resultado agregar(const QList<QVariant> &valores);
    Resultado agregar(const Fila &fila);
    // A row whose unique key is already there updates these columns to the new row's values
    // instead of failing (insert-or-update). Set before the first row.
    void alDuplicar(const QStringList &columnas) { m_alDuplicar = columnas; }
    // Writes what is left. Call it once at the end.
    Resultado terminar();
    qsizetype escritas() const { return m_escritas; }

private:
    Resultado escribir();
    Resultado ejecutarCompleta();
    QString sentencia(int filas) const;

    QSqlDatabase m_db;
    QString m_tabla;
    QStringList m_columnas;
    QStringList m_alDuplicar;
    int m_porSentencia = 1;
    QList<QVariant> m_pendientes;
    int m_filasPendientes = 0;
    qsizetype m_escritas = 0;
    std::optional<QSqlQuery> m_completa;
    QList<QVariant> m_enviados; // the values m_completa holds
};

} // namespace nbx

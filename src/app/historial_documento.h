#pragma once

#include "app/resultado.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

namespace nbx {

class Fila;

// One column whose changes the field history lists.
struct CampoHistorial
{
    QString columna;
    QString descripcion;
    // An id column: 0 counts as empty.
    bool entero = false;
};

// How one document table keeps its history: the table and its key, the history table, the
// columns the field history compares (in the order of its rows) and the words of its rows.
struct DefinicionHistorial
{
    QString tabla;          // "bl", "facturas"
    QString columnaClave;   // "id_bl", "id_factura"
    QString tablaHistorial; // "bl_historico", "facturas_historico"
    QList<CampoHistorial> campos;
    QString accionAgregado;    // a field that was empty: "AGREGO" / "AGREGAR"
    QString accionModificado;  // a field that had a value: "MODIFICO" / "MODIFICAR"
    QString textoCreacion;     // "Se agregó BL." / "Se agregó factura."
    QString textoModificacion; // "Se modifico BL." / "Se modifico factura."
};

// One history row of a changed field: "Se agregó <descripción>" with the added action when the
// old value was empty, "Se modificó <descripción>" with the modified action otherwise.
struct CambioCampo
{
    QString descripcion;
    QString accion;
    bool operator==(const CambioCampo &) const = default;
};

// The rows of a changed column of a list (the containers of a document, say) use the same words.
void AgregarCambio(const QString &antes, const QString &despues, const QString &descripcion,
                   const QString &accionAgregado, const QString &accionModificado,
                   QList<CambioCampo> &cambios);

// The value of a column as the field history compares it: NULL and "" are empty, an id of 0 too;
// dates as "yyyy-MM-dd", date-times as "yyyy-MM-dd hh:mm:ss".
QString ValorComparable(const QVariant &valor, bool entero);

// Differences between two rows of the table (column name -> value), in the order of the
// definition's columns. A missing old row counts as all empty.
QList<CambioCampo> DiferenciasCampos(const DefinicionHistorial &definicion, const QVariantMap &antes,
                                     const QVariantMap &despues);

// A copy of rows of a table as they were stored when an editor loaded them, and after each of
// its saves: a temporary table of the editor's connection in the scratch schema (no other window
// or station sees it; it goes with the connection even after a crash). Its name starts with the
// opening moment ("ddMMyyyyhhmmss") and the given base, plus a token that keeps two windows of
// one connection apart.
class InstantaneaTabla
{
public:
    InstantaneaTabla(const QSqlDatabase &db, const QString &tabla, const QString &columnaClave,
                     const QString &base);
    ~InstantaneaTabla();
    InstantaneaTabla(const InstantaneaTabla &) = delete;
    InstantaneaTabla &operator=(const InstantaneaTabla &) = delete;

    // Creates the copy empty and, for a stored document (id > 0), fills it with its rows.
    Resultado crear(qint64 id);
    // Replaces the copy by the document's current rows. Call it after the commit of a save: the
    // server does not reliably undo changes of temporary tables on a rollback.
    Resultado reemplazar(qint64 id);
    void eliminar();
    bool creada() const { return m_creada; }

    const QString &nombre() const { return m_nombre; }
    // The quoted name in the scratch schema.
    QString tabla() const;
    // The first row of the copy; empty for a new document.
    Resultado leerFila(QVariantMap &fila) const;

private:
    QSqlDatabase m_db;
    QString m_tablaOrigen;
    QString m_columnaClave;
    QString m_base;
    QString m_nombre;
    bool m_creada = false;
};

// The history of one document table, written inside its caller's save transaction: the row of
// each save with its counter, the repair of the creation row, the field rows against a snapshot,
// and the check that nobody else changed the document since it was loaded.
class HistorialDocumento
{
public:
    HistorialDocumento(DefinicionHistorial definicion, const QSqlDatabase &db);

    const DefinicionHistorial &definicion() const { return m_def; }

    // Locks the stored row until the transaction ends and reads it into guardada; Rechazo with
    // mensajeBorrado when it is gone. Unless forzar, the row must equal the snapshot row:
    // otherwise Conflicto with mensajeConflicto (another station saved the document since).
    Resultado bloquearSinCambios(qint64 id, const InstantaneaTabla &instantanea, bool forzar,
                                 const QString &mensajeConflicto, const QString &mensajeBorrado,
                                 QVariantMap &guardada);

    // One history row; idRegistro gets the id its insert returned.
    Resultado registrar(qint64 sid, const QString &numero, const QString &serie, const QString &descripcion,
                        const QString &accion, qint64 *idRegistro = nullptr);

    // The row of a save ("AGREGAR" with the creation text for a new document, "MODIFICAR" with the
    // modification text otherwise); for a stored document whose number or series changed, its
    // creation row takes the new ones (keeping its date). contador gets the save counter written
    // into the row's id_dato: one more than the highest of this action, user, station and document.
    Resultado registrarGuardado(qint64 id, bool nuevo, const QString &numero, const QString &serie,
                                const QString &numeroCargado, const QString &serieCargada, int *contador);

    // One row per changed field between the snapshot and the stored row.
    Resultado registrarCampos(qint64 id, const QString &numero, const QString &serie,
                              const InstantaneaTabla &instantanea);

    // Reads the stored row of the document.
    Resultado leerFila(qint64 id, QVariantMap &fila, bool bloquear = false) const;

private:
    DefinicionHistorial m_def;
    QSqlDatabase m_db;
};

// Declarations of a document already signed (estado 3 or more), through its link tables to the
// declarations ("dua_bl" and "duca_bl" by "id_bl", say). Inside a save the read is shared-locking:
// no station signs a declaration until the save ends, and a signature committed just before is seen.
Resultado ContarDeclaracionesFirmadas(const QSqlDatabase &db, const QString &enlaceDua,
                                      const QString &enlaceDuca, const QString &columna, qint64 id,
                                      bool bloquear, const QString &proceso, int &firmadas);

// A history row ("..._historico"): the moment, the document, the action, the session's user and the
// station.
Fila FilaHistorial(qint64 sid, const QString &numero, const QString &serie, const QString &descripcion,
                   const QString &accion);

} // namespace nbx

#pragma once

#include <QString>

class QSqlQuery;

namespace nbx {

// How an operation of a store or an edit object ended.
enum class Desenlace {
    Exito,
    Rechazo,   // a check refused it; mensaje says why, for the user
    Cancelado, // the user declined a question, or silent mode met one (mensaje: the question)
    Conflicto, // another station changed the document since it was loaded
    Bloqueado, // the document is locked (a signed declaration)
    Fallo,     // a statement failed; nothing was written
};

// The outcome of an operation: stores and edit objects return it and never show anything. The
// caller shows it (MostrarResultado) or, without a user, logs it.
struct Resultado
{
    Desenlace desenlace = Desenlace::Exito;
    QString mensaje;   // for the user
    QString proceso;   // for the log: the step, e.g. "Guardar(INSERT INTO bl ...)"
    QString sentencia; // the failing statement, when one failed
    // The server's error number of a failed statement (1213 deadlock, 1205 lock wait, 2006/2013
    // connection lost): callers may retry a save that a deadlock or certification ended.
    int codigo = 0;

    bool ok() const { return desenlace == Desenlace::Exito; }
    explicit operator bool() const { return ok(); }

    static Resultado exito() { return {}; }
    static Resultado rechazo(const QString &mensaje, const QString &proceso = {});
    static Resultado cancelado(const QString &mensaje = {});
    static Resultado conflicto(const QString &mensaje);
    static Resultado bloqueado(const QString &mensaje);
    static Resultado fallo(const QString &mensaje, const QString &proceso, const QString &sentencia = {});
    // The failure of a query: the server's message, the statement and its error number.
    static Resultado fallo(const QSqlQuery &q, const QString &proceso);
};

// Whether the error number means the server ended the transaction (deadlock, lost connection):
// nothing of it survives and the whole save may be tried again.
bool EsTransaccionPerdida(int codigo);

// The server's error number for a row whose unique key is already taken.
inline constexpr int kErrorClaveDuplicada = 1062;

} // namespace nbx

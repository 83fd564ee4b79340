#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace nbx {

// A value of a list statement. The statement names it as the user variable "@" + nombre; the
// reading connection sets it with a bound parameter before running the statement, so no value
// ever becomes part of the SQL text.
struct ValorListado
{
    QString nombre;
    QVariant valor;
};

// The query of a list window: program-made SQL with one "|" where the window inserts a row
// condition (the one row reloaded after a save). Before the mark lies SELECT ... FROM ... WHERE,
// after it GROUP BY / ORDER BY.
class ConsultaListado
{
public:
    ConsultaListado() = default;
    // The parts: the SELECT with its FROM and joins, the conditions (joined with AND under one
    // WHERE) and the tail after the mark.
    ConsultaListado(const QString &seleccion, const QStringList &condiciones, const QString &resto);
    // A text with its "|" mark (one is added at the end when missing). Whether a WHERE already
    // stands before the mark is read from the text, outside parentheses and quotes.
    static ConsultaListado DesdeTexto(const QString &texto);

    bool vacia() const { return m_seleccion.isEmpty(); }
    // The query as the window keeps it, with its mark.
    QString texto() const;
    // The statement to run: the mark replaced by the condition ("AND ..." when a WHERE stands
    // before it, else "WHERE ..."); no condition removes the mark.
    QString sql(const QString &condicionFila = {}) const;
    bool tieneCondiciones() const { return m_conWhere; }

    const QList<ValorListado> &valores() const { return m_valores; }
    // Adds a value and returns the variable to write in the SQL ("@nbx_v3").
    QString agregarValor(const QVariant &valor);
    void agregarValores(const QList<ValorListado> &valores) { m_valores += valores; }

    // The SET statement that gives the variables their values, with one "?" per value in order
    // (texts take the collation of the tables, so they compare with columns without a clash);
    // empty without values.
    static QString SentenciaValores(const QList<ValorListado> &valores);

private:
    QString m_seleccion;
    QString m_resto;
    bool m_conWhere = false;
    QList<ValorListado> m_valores;
};

// The condition that reloads one row: "columna = @variable", its value added to valores.
QString CondicionClave(const QString &columna, const QVariant &clave, QList<ValorListado> &valores);

} // namespace nbx

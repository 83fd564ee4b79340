/*
 * Builds list statements around a "|" mark, where a one-row condition can be inserted, and keeps
 * track of whether a WHERE already precedes the mark. Values never enter the SQL text.
 * agregarValor and CondicionClave name them as user variables, and SentenciaValores writes the SET
 * statement that binds them in order. That SET must run on the same connection before the text
 * returned by sql().
 */
#include "catalog/consulta_listado.h"

#include "app/datos.h"

#include <QMetaType>

namespace nbx {

namespace {
// Whether the word WHERE stands in the text outside parentheses, quotes and back-quotes.
bool whereAlNivelSuperior(const QString &texto)
{
    // nivel is the parenthesis depth; comilla holds the quote character currently open, or is null
    // outside quotes.
    int nivel = 0;
    QChar comilla;
    const auto n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto.at(i);
        if (!comilla.isNull()) {
            // Inside quotes and double quotes, a backslash skips the next character, so 'it\'s'
            // stays one literal; inside back-quotes it does not.
            if (c == u'\\' && comilla != u'`')
                ++i;
            else if (c == comilla)
                comilla = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') {
            comilla = c;
        } else if (c == u'(') {
            ++nivel;
        } else if (c == u')') {
            --nivel;
        } else if (nivel == 0 && (c == u'W' || c == u'w') && i + 5 <= n &&
                   texto.mid(i, 5).compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0) {
            // The word must stand alone. "WHERE a = 1" counts, but "NOWHERE", "WHERE_x" and a
            // WHERE inside "(SELECT … WHERE …)" do not.
            const bool antes = i == 0 || !(texto.at(i - 1).isLetterOrNumber() || texto.at(i - 1) == u'_');
            const bool despues =
                i + 5 == n || !(texto.at(i + 5).isLetterOrNumber() || texto.at(i + 5) == u'_');
            if (antes && despues)
                return true;
        }
    }
    return false;
}
} // namespace

ConsultaListado::ConsultaListado(const QString &seleccion, const QStringList &condiciones,
                                 const QString &resto)
    : m_seleccion(seleccion.trimmed()), m_resto(resto.trimmed()), m_conWhere(!condiciones.isEmpty())
{
    if (m_conWhere)
        m_seleccion += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
}

ConsultaListado ConsultaListado::DesdeTexto(const QString &texto)
{
    ConsultaListado c;
    // The split happens at the first "|": "SELECT * FROM t | ORDER BY a" gives the selection
    // "SELECT * FROM t" and the tail "ORDER BY a". Without a mark, the whole text is the
    // selection.
    const auto marca = texto.indexOf(u'|');
    c.m_seleccion = (marca < 0 ? texto : texto.left(marca)).trimmed();
    c.m_resto = marca < 0 ? QString() : texto.mid(marca + 1).trimmed();
    // Later marks in the tail are removed, so only one insertion point remains.
    c.m_resto.remove(u'|');
    c.m_conWhere = whereAlNivelSuperior(c.m_seleccion);
    return c;
}

QString ConsultaListado::texto() const
{
    // The mark is always written back, so DesdeTexto(texto()) gives the same parts again.
    QString t = m_seleccion + QStringLiteral(" |");
    if (!m_resto.isEmpty())
        t += u' ' + m_resto;
    return t;
}

QString ConsultaListado::sql(const QString &condicionFila) const
{
    QString t = m_seleccion;
    if (!condicionFila.isEmpty())
        t += (m_conWhere ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + condicionFila;
    if (!m_resto.isEmpty())
        t += u' ' + m_resto;
    return t;
}

QString ConsultaListado::agregarValor(const QVariant &valor)
{
    // Names are numbered by position, starting at nbx_v1. Row conditions use the separate nbx_fila
    // prefix, so values added through agregarValores keep distinct names.
    const QString nombre = QStringLiteral("nbx_v%1").arg(m_valores.size() + 1);
    m_valores.append({nombre, valor});
    return u'@' + nombre;
}

QString ConsultaListado::SentenciaValores(const QList<ValorListado> &valores)
{
    if (valores.isEmpty())
        return {};
    QStringList partes;
    for (const ValorListado &v : valores) {
        // Strings and invalid (null) values get the cast and collation, while other types bind
        // plainly. Example: a string then an int give "SET @nbx_v1 = CAST(? AS CHAR CHARACTER SET
        // utf8mb4) COLLATE utf8mb4_unicode_ci, @nbx_v2 = ?". The values must be bound in that same
        // order.
        const bool texto = v.valor.metaType().id() == QMetaType::QString || !v.valor.isValid();
        partes.append(
            u'@' + v.nombre +
            (texto ? QStringLiteral(" = CAST(? AS CHAR CHARACTER SET utf8mb4) COLLATE utf8mb4_unicode_ci")
                   : QStringLiteral(" = ?")));
    }
    return QStringLiteral("SET ") + partes.join(QStringLiteral(", "));
}

QString CondicionClave(const QString &columna, const QVariant &clave, QList<ValorListado> &valores)
{
    // Numbered from the list's current size: when valores already holds two entries, the variable
    // is @nbx_fila3.
    const QString nombre = QStringLiteral("nbx_fila%1").arg(valores.size() + 1);
    valores.append({nombre, clave});
    return columna + QStringLiteral(" = @") + nombre;
}

} // namespace nbx

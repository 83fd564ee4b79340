/*
 * Checks a field's lookup, given either as structured attributes or as a legacy SELECT, against a
 * fixed list of catalogue tables and columns, and turns it into a BusquedaCatalogo that carries
 * only the list's own spellings. ConsultorCatalogo then registers each distinct lookup once,
 * builds its parameterised statement, and answers texts from a memory kept per lookup. That memory
 * is filled first from the whole catalogue list and then one text at a time. The expected order is
 * BusquedaDeCampo, then registrar, then buscar with the number it returned; m_fallo and
 * m_consultas are shared by every lookup of one consultor.
 */
#include "catalog/busqueda_catalogo.h"

#include "app/datos.h"
#include "catalog/formatos_importacion.h"

#include <QSqlQuery>

namespace nbx {

namespace {

// One allowed catalogue: its table and the only columns a lookup may name in it, all string
// literals that outlive every use.
struct Catalogo
{
    const char *tabla;
    std::initializer_list<const char *> columnas;
};

// The catalogues an import may translate codes with.
const Catalogo kCatalogos[] = {
    {"descripciones", {"id_tabla", "codigo", "descripcion"}},
    {"paises", {"id_pais", "descripcion"}},
    {"monedas", {"id_moneda", "descripcion"}},
    {"unidades", {"id_unidad", "descripcion"}},
    {"tipo_bulto", {"id_tipo", "descripcion"}},
    {"estado_mercaderia", {"id_estado", "descripcion"}},
    {"marcas", {"id_marca", "descripcion"}},
    {"cat_marcas_aeronaves", {"codigo", "descripcion"}},
    {"cat_tipo_aeronaves", {"codigo", "descripcion"}},
    {"cat_marca_maquinaria", {"codigo", "descripcion"}},
    {"cat_tipo_maquinaria", {"codigo", "descripcion"}},
    {"cat_traccion_maquinaria", {"codigo", "descripcion"}},
    {"cat_marcas_embarcaciones", {"codigo", "descripcion"}},
    {"cat_tipo_embarcaciones", {"codigo", "descripcion"}},
};

// Linear, case-insensitive scan; the returned pointer is into kCatalogos, so it stays valid, and
// an unknown or empty name gives nullptr.
const Catalogo *catalogo(const QString &tabla)
{
    for (const Catalogo &c : kCatalogos) {
        if (tabla.compare(QLatin1String(c.tabla), Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

// The names as the program spells them, so the statement never carries a name from a setting.
QString nombreTabla(const QString &tabla)
{
    const Catalogo *c = catalogo(tabla);
    // For example "PAISES" becomes "paises"; an unknown table gives an empty string, which every
    // caller treats as a refusal.
    return c ? QLatin1String(c->tabla) : QString();
}

// Empty both when the table is unknown and when the column is not in its list; "Descripcion" on
// "monedas" gives "descripcion".
QString nombreColumna(const QString &tabla, const QString &columna)
{
    const Catalogo *c = catalogo(tabla);
    if (!c)
        return {};
    for (const char *col : c->columnas) {
        if (columna.compare(QLatin1String(col), Qt::CaseInsensitive) == 0)
            return QLatin1String(col);
    }
    return {};
}

// The markers of the stored queries and the codes they stand for.
QString sustituirMarcadores(QString texto)
{
    // Replacement ignores case and must come before any split on ';' or tokenizing, since each
    // marker ends in ';' and starts with '@', which the tokenizer refuses.
    texto.replace(QLatin1String("@id_marca;"), QLatin1String("80"), Qt::CaseInsensitive);
    texto.replace(QLatin1String("@id_tipo;"), QLatin1String("79"), Qt::CaseInsensitive);
    texto.replace(QLatin1String("@id_combustible;"), QLatin1String("85"), Qt::CaseInsensitive);
    return texto;
}

enum class Clase { Nombre, Numero, Cadena, Parametro, Igual, Punto, Fin };

struct Token
{
    Clase clase = Clase::Fin;
    QString texto;
};

// Splits a legacy query into the few tokens a plain SELECT needs; false at anything else
// (parentheses, comments, operators, a second statement, escapes inside a text).
bool tokenizar(const QString &sql, QList<Token> &tokens, QString &motivo)
{
    // Builds Nombre, Numero, Cadena, Parametro, Igual and Punto tokens; any other character, such
    // as '(', ',', '*' or ';', ends the whole parse with a reason.
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c.isLetter() || c == u'_') {
            const qsizetype ini = i;
            // Names may go on with digits, '_' and '$' but must start with a letter or '_'.
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == u'_' || sql.at(i) == u'$'))
                ++i;
            tokens.append({Clase::Nombre, sql.mid(ini, i - ini)});
        } else if (c == u'`') {
            const qsizetype fin = sql.indexOf(u'`', i + 1);
            if (fin < 0) {
                motivo = QStringLiteral("nombre sin cerrar");
                return false;
            }
            // A backquoted name is taken verbatim, so `paises` gives the name paises.
            tokens.append({Clase::Nombre, sql.mid(i + 1, fin - i - 1)});
            i = fin + 1;
        } else if (c.isDigit()) {
            const qsizetype ini = i;
            // Digits and dots form one token, so "12.5" is a single number and so is "1.2.3".
            while (i < n && (sql.at(i).isDigit() || sql.at(i) == u'.'))
                ++i;
            tokens.append({Clase::Numero, sql.mid(ini, i - ini)});
        } else if (c == u'\'' || c == u'"') {
            QString valor;
            ++i;
            bool cerrada = false;
            while (i < n) {
                if (sql.at(i) == u'\\') {
                    motivo = QStringLiteral("texto con caracteres de escape");
                    return false;
                }
                if (sql.at(i) == c) {
                    // A doubled quote inside the text stands for one quote: 'a''b' gives a'b.
                    if (i + 1 < n && sql.at(i + 1) == c) {
                        valor += c;
                        i += 2;
                        continue;
                    }
                    cerrada = true;
                    ++i;
                    break;
                }
                valor += sql.at(i++);
            }
            if (!cerrada) {
                motivo = QStringLiteral("texto sin cerrar");
                return false;
            }
            tokens.append({Clase::Cadena, valor});
        } else if (c == u'?') {
            tokens.append({Clase::Parametro, {}});
            ++i;
        } else if (c == u'=') {
            tokens.append({Clase::Igual, {}});
            ++i;
        } else if (c == u'.') {
            tokens.append({Clase::Punto, {}});
            ++i;
        } else {
            motivo = QStringLiteral("el carácter \"") + c + QStringLiteral("\" no se admite");
            return false;
        }
    }
    // Fin is always appended last, so the parser always finds an end token.
    tokens.append({Clase::Fin, {}});
    return true;
}

bool esPalabra(const Token &t, const char *palabra)
{
    return t.clase == Clase::Nombre && t.texto.compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
}

bool esValor(const Token &t)
{
    return t.clase == Clase::Numero || t.clase == Clase::Cadena || t.clase == Clase::Parametro;
}

// SELECT col [AS alias] FROM tabla WHERE cond [AND cond]...; cond: col = valor, or valor = col.
bool analizarConsulta(const QString &consulta, BusquedaCatalogo &b, QString &motivo)
{
    QString sql = sustituirMarcadores(consulta.trimmed());
    // The catalogue prefix is added later by PrefijoCatalogos, so its marker is dropped.
    // "@codigo;" becomes the single '?' token that marks the key column.
    sql.replace(QLatin1String("@catalogos;"), QString(), Qt::CaseInsensitive);
    sql.replace(QLatin1String("@codigo;"), QLatin1String("?"), Qt::CaseInsensitive);
    // Only one trailing ';' is removed; any other ';' reaches the tokenizer and is refused.
    if (sql.endsWith(u';'))
        sql.chop(1);
    QList<Token> t;
    if (!tokenizar(sql, t, motivo))
        return false;
    qsizetype i = 0;
    // A default Token is of class Fin, so tok() can be read past the end and i++ never goes out of
    // range.
    const Token fin;
    // Past the end every token reads as the end.
    const auto tok = [&t, &fin](qsizetype k) -> const Token & { return k < t.size() ? t.at(k) : fin; };
    const auto falla = [&motivo](const QString &m) {
        motivo = m;
        return false;
    };
    if (!esPalabra(tok(i++), "SELECT") || tok(i).clase != Clase::Nombre)
        return falla(QStringLiteral("no es una consulta SELECT de una columna"));
    const QString dato = tok(i++).texto;
    // The alias is only checked for form; it is not kept.
    if (esPalabra(tok(i), "AS")) {
        if (tok(++i).clase != Clase::Nombre)
            return falla(QStringLiteral("alias incorrecto"));
        ++i;
    }
    if (!esPalabra(tok(i++), "FROM") || tok(i).clase != Clase::Nombre)
        return falla(QStringLiteral("falta la tabla"));
    const QString tabla = tok(i++).texto;
    // A dot after the table means a database-qualified name, which is refused.
    if (tok(i).clase == Clase::Punto)
        return falla(QStringLiteral("la tabla debe ser un catálogo sin nombre de base de datos"));
    b.tabla = nombreTabla(tabla);
    if (b.tabla.isEmpty())
        return falla(QStringLiteral("la tabla \"") + tabla + QStringLiteral("\" no es un catálogo conocido"));
    b.columnaDato = nombreColumna(b.tabla, dato);
    if (b.columnaDato.isEmpty())
        return falla(QStringLiteral("la columna \"") + dato + QStringLiteral("\" no es del catálogo"));
    if (!esPalabra(tok(i++), "WHERE"))
        return falla(QStringLiteral("falta la condición"));
    // Each condition is three tokens. For "WHERE id_tabla = 5 AND codigo = @codigo;" this gives
    // filtros {("id_tabla","5")} and columnaClave "codigo".
    while (true) {
        Token columna = tok(i++);
        if (tok(i++).clase != Clase::Igual)
            return falla(QStringLiteral("solo se admiten comparaciones de igualdad"));
        Token valor = tok(i++);
        // The swap accepts "? = codigo". "1 = 1" stays unswapped and "a = b" has no value, so both
        // fail the next check.
        if (esValor(columna) && valor.clase == Clase::Nombre)
            std::swap(columna, valor);
        if (columna.clase != Clase::Nombre || !esValor(valor))
            return falla(QStringLiteral("condición incorrecta"));
        const QString col = nombreColumna(b.tabla, columna.texto);
        if (col.isEmpty())
            return falla(QStringLiteral("la columna \"") + columna.texto +
                         QStringLiteral("\" no es del catálogo"));
        // The parameter marks the key column; a second one is refused because buscar binds exactly
        // one text.
        if (valor.clase == Clase::Parametro) {
            if (!b.columnaClave.isEmpty())
                return falla(QStringLiteral("el código del archivo se compara más de una vez"));
            b.columnaClave = col;
        } else {
            b.filtros.append({col, valor.texto});
        }
        if (tok(i).clase == Clase::Fin)
            break;
        if (!esPalabra(tok(i++), "AND"))
            return falla(QStringLiteral("solo se admiten condiciones unidas con AND"));
    }
    // Without a compared code there is nothing to look up, so the query is refused.
    if (b.columnaClave.isEmpty())
        return falla(QStringLiteral("la consulta no compara el código del archivo (@codigo;)"));
    return true;
}

// Table, key and data are trimmed and mapped to the list's spelling.
bool analizarAtributos(const CampoEstructura &c, BusquedaCatalogo &b, QString &motivo)
{
    b.tabla = nombreTabla(c.tabla.trimmed());
    if (b.tabla.isEmpty()) {
        motivo = QStringLiteral("la tabla \"") + c.tabla.trimmed() +
                 QStringLiteral("\" no es un catálogo conocido");
        return false;
    }
    b.columnaClave = nombreColumna(b.tabla, c.clave.trimmed());
    b.columnaDato = nombreColumna(b.tabla, c.dato.trimmed());
    if (b.columnaClave.isEmpty() || b.columnaDato.isEmpty()) {
        motivo = QStringLiteral("las columnas clave y dato deben ser del catálogo");
        return false;
    }
    // The filter is split on ';' with empty parts skipped, so "a=1;;b=2;" gives two filters.
    const QStringList partes = sustituirMarcadores(c.filtro).split(u';', Qt::SkipEmptyParts);
    for (const QString &parte : partes) {
        const qsizetype igual = parte.indexOf(u'=');
        // igual > 0 refuses both a part without '=' (-1) and one starting with it ("=5"). Only the
        // first '=' splits, so "codigo=a=b" gives the value "a=b".
        const QString col = igual > 0 ? nombreColumna(b.tabla, parte.left(igual).trimmed()) : QString();
        if (col.isEmpty()) {
            motivo = QStringLiteral("el filtro \"") + parte.trimmed() + QStringLiteral("\" no es válido");
            return false;
        }
        QString valor = parte.mid(igual + 1).trimmed();
        // A matching pair of outer quotes is stripped: "'AB'" gives AB, while "'AB" stays as
        // written.
        if (valor.size() >= 2 && (valor.startsWith(u'\'') || valor.startsWith(u'"')) &&
            valor.endsWith(valor.at(0)))
            valor = valor.mid(1, valor.size() - 2);
        b.filtros.append({col, valor});
    }
    return true;
}

} // namespace

bool EsCatalogoConocido(const QString &tabla)
{
    return catalogo(tabla) != nullptr;
}

bool EsColumnaDeCatalogo(const QString &tabla, const QString &columna)
{
    return !nombreColumna(tabla, columna).isEmpty();
}

Resultado BusquedaDeCampo(const CampoEstructura &campo, const QString &formato,
                          std::optional<BusquedaCatalogo> &busqueda)
{
    // Reset first, so a field without a lookup or a refused one leaves nullopt.
    busqueda.reset();
    if (!campo.tieneBusqueda())
        return Resultado::exito();
    BusquedaCatalogo b;
    QString motivo;
    // A blank tabla attribute means the field uses the legacy query instead of the structured
    // attributes.
    const bool ok = campo.tabla.trimmed().isEmpty() ? analizarConsulta(campo.consulta, b, motivo)
                                                    : analizarAtributos(campo, b, motivo);
    if (!ok)
        return Resultado::rechazo(
            QStringLiteral("La búsqueda del campo \"") + campo.nombre +
                QStringLiteral("\" no se admite (formato \"") + formato + QStringLiteral("\"): ") + motivo +
                QStringLiteral(
                    ".\r\rSolo se admite una búsqueda en un catálogo conocido: una columna clave que se "
                    "compara con el dato del archivo, una columna de resultado y filtros de igualdad."),
            QStringLiteral("BusquedaDeCampo"));
    // Assigned only on success, since the analysers may have filled part of b before failing.
    busqueda = b;
    return Resultado::exito();
}

size_t ConsultorCatalogo::HashTexto::operator()(QStringView texto) const noexcept
{
    // Both the hash and the equality declare is_transparent, so memoria.find accepts the
    // QStringView directly without building a QString.
    size_t h = 1469598103934665603ULL;
    for (const QChar c : texto) {
        h ^= c.unicode();
        h *= 1099511628211ULL;
    }
    return h;
}

// Equality compares all four fields, filter order included, so an identical lookup gets the same
// number and shares its memory. Numbers are indexes into m_busquedas, which only grows.
int ConsultorCatalogo::registrar(const BusquedaCatalogo &b)
{
    for (qsizetype i = 0; i < m_busquedas.size(); ++i) {
        if (m_busquedas.at(i).busqueda == b)
            return int(i);
    }
    // Key first, then one '?' per filter. buscar binds its values in that same order, and LIMIT 1
    // takes one row when several match.
    QString sql = QStringLiteral("SELECT ") + CitarIdentificador(b.columnaDato) + QStringLiteral(" FROM ") +
                  PrefijoCatalogos() + CitarIdentificador(b.tabla) + QStringLiteral(" WHERE ") +
                  CitarIdentificador(b.columnaClave) + QStringLiteral(" = ?");
    for (const auto &filtro : b.filtros)
        sql += QStringLiteral(" AND ") + CitarIdentificador(filtro.first) + QStringLiteral(" = ?");
    sql += QStringLiteral(" LIMIT 1");
    m_busquedas.append({b, sql, {}});
    return int(m_busquedas.size() - 1);
}

void ConsultorCatalogo::leerLista(Registrada &r)
{
    // Catalogues of a few thousand rows at most come whole; a larger one is asked code by code.
    constexpr int kFilasLista = 5000;
    // Marked read before running, so a failed or oversized read is never repeated.
    r.leida = true;
    const BusquedaCatalogo &b = r.busqueda;
    QString sql = QStringLiteral("SELECT ") + CitarIdentificador(b.columnaClave) + QStringLiteral(", ") +
                  CitarIdentificador(b.columnaDato) + QStringLiteral(" FROM ") + PrefijoCatalogos() +
                  CitarIdentificador(b.tabla) + QStringLiteral(" WHERE 1 = 1");
    Parametros p;
    for (const auto &filtro : b.filtros) {
        sql += QStringLiteral(" AND ") + CitarIdentificador(filtro.first) + QStringLiteral(" = ?");
        p.append(filtro.second);
    }
    // One row over the limit is asked for. With 5001 rows the check below sees 5000 and returns
    // without merging, so every text then goes to the server.
    sql += QStringLiteral(" LIMIT ") + QString::number(kFilasLista + 1);
    ++m_consultas;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, sql, p)) {
        m_fallo = TextoError(q);
        return;
    }
    std::unordered_map<QString, QString, HashTexto, IgualTexto> lista;
    while (q.next()) {
        if (lista.size() >= size_t(kFilasLista))
            return;
        // try_emplace keeps the first value of a repeated key; keys stay as stored, values are
        // trimmed.
        lista.try_emplace(q.value(0).toString(), q.value(1).toString().trimmed());
    }
    // merge leaves in place any key memoria already holds.
    r.memoria.merge(lista);
}

QString ConsultorCatalogo::buscar(int busqueda, QStringView texto)
{
    // An unknown number answers empty without a statement.
    if (busqueda < 0 || busqueda >= m_busquedas.size())
        return {};
    Registrada &r = m_busquedas[busqueda];
    if (!r.leida)
        leerLista(r);
    // Exact match only, so a text differing in case or accents misses here and is asked of the
    // server.
    if (const auto it = r.memoria.find(texto); it != r.memoria.end())
        return it->second;
    // The text binds the key '?', then the filter values in the order registrar wrote them.
    Parametros p{texto.toString()};
    for (const auto &filtro : r.busqueda.filtros)
        p.append(filtro.second);
    ++m_consultas;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    QString valor;
    if (!EjecutarConsulta(q, r.sql, p))
        m_fallo = TextoError(q);
    else if (q.next())
        valor = q.value(0).toString().trimmed();
    // Stored even when empty or failed, so the same text is never asked twice.
    r.memoria.emplace(texto.toString(), valor);
    return valor;
}

} // namespace nbx

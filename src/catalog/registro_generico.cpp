/*
 * Describes and edits the rows of any table by reading its column layout from information_schema.
 * ClaseDe and FormatoDeTexto turn a column's SQL type into an edit-box format: a length limit, an
 * alignment and an initial text. DefinicionDeColumna and EntradasDeLista parse the definitions
 * that turn a column into a choice list, taken either from a fixed set of entries or from another
 * table. RegistroGenerico reads one row by its key column and writes it back with INSERT or
 * UPDATE. leerColumnas must run first, because guardar pairs the values with m_columnas by
 * position. Saving a supplier also carries a changed address into open declaration rows, inside
 * the same transaction.
 */
#include "catalog/registro_generico.h"

#include "app/datos.h"
#include "app/errores.h"

#include <QSqlError>
#include <QSqlQuery>

namespace nbx {

namespace {
// Cap on the limit of a text column, so a very large declared length still fits in an int.
constexpr int kLimiteLibre = 32767;

// conSigno and sinSigno are the digit counts of the signed and unsigned variants of the type named
// by tipo.
struct DigitosEntero
{
    const char *tipo;
    int conSigno;
    int sinSigno;
};
// Digits of the widest value of each integer type; a signed one also takes its "-".
constexpr DigitosEntero kDigitos[] = {
    {"tinyint", 3, 3}, {"smallint", 5, 5},  {"mediumint", 7, 8},
    {"int", 10, 10},   {"integer", 10, 10}, {"bigint", 19, 20},
};

// Only supplier and importer tables are checked for forbidden name characters. The schema prefix
// and backquotes do not affect the match.
bool esTablaDeNombres(const QString &tabla)
{
    const QString t = NombreSimpleTabla(tabla);
    return t == QLatin1String("proveedores") || t == QLatin1String("importadores");
}

// With bloquear set, the row is read FOR UPDATE. Inside guardar's transaction, the address read
// before the write then stays locked until the commit.
QString direccionProveedor(const QSqlDatabase &db, const QString &tabla, const QString &id, bool bloquear)
{
    return ZValue(db,
                  QStringLiteral("SELECT direccion FROM ") + CitarNombreCalificado(tabla) +
                      QStringLiteral(" WHERE id_proveedor = ?") +
                      (bloquear ? QStringLiteral(" FOR UPDATE") : QString()),
                  QStringLiteral("direccion"), {id});
}
} // namespace

// Only lowercase type names match, which is how leerColumnas reads DATA_TYPE. Any other type,
// including year, char and blob types, falls back to Texto.
ClaseColumna ClaseDe(const ColumnaRegistro &c)
{
    const QString &t = c.tipoDato;
    if (t == QLatin1String("date"))
        return ClaseColumna::Fecha;
    if (t == QLatin1String("datetime") || t == QLatin1String("timestamp"))
        return ClaseColumna::FechaHora;
    if (t == QLatin1String("time"))
        return ClaseColumna::Hora;
    for (const auto &d : kDigitos) {
        if (t == QLatin1String(d.tipo))
            return ClaseColumna::Entero;
    }
    if (t == QLatin1String("decimal") || t == QLatin1String("numeric") || t == QLatin1String("float") ||
        t == QLatin1String("double") || t == QLatin1String("real"))
        return ClaseColumna::Decimal;
    return ClaseColumna::Texto;
}

FormatoTexto FormatoDeTexto(const ColumnaRegistro &c, const QString &tabla)
{
    FormatoTexto f;
    const QString &t = c.tipoDato;
    switch (ClaseDe(c)) {
    case ClaseColumna::Entero:
        // The limit is the digit count of the widest value, plus one for the sign on signed types:
        // a signed int gets 11 and an unsigned bigint gets 20.
        for (const auto &d : kDigitos) {
            if (t == QLatin1String(d.tipo))
                f.limite = c.sinSigno ? d.sinSigno : d.conSigno + 1;
        }
        f.derecha = true;
        f.inicial = QStringLiteral("0");
        break;
    case ClaseColumna::Decimal:
        // decimal(p, s) takes p digits, one more for the point when s > 0, and one more for a sign
        // unless the column is unsigned. So a signed decimal(10,2) gives 10 + 1 + 1 = 12, and a
        // precision of 0 still counts as 1. Floating types get a fixed 15.
        if (t == QLatin1String("decimal") || t == QLatin1String("numeric"))
            f.limite = qMax(1, c.precision) + (c.escala > 0 ? 1 : 0) + (c.sinSigno ? 0 : 1);
        else
            f.limite = 15;
        f.derecha = true;
        f.inicial = QStringLiteral("0.00");
        break;
    default:
        // year is a Texto column for ClaseDe, but it edits like a number: four digits,
        // right-aligned. Other text takes its declared length, capped at kLimiteLibre.
        if (t == QLatin1String("year")) {
            f.limite = 4;
            f.derecha = true;
        } else if (c.largo > 0) {
            f.limite = int(qMin<qint64>(c.largo, kLimiteLibre));
        }
        break;
    }
    // A supplier's address is capped at 150 characters whatever its column allows, so a
    // varchar(255) column gets 150.
    if (NombreSimpleTabla(tabla) == QLatin1String("proveedores") &&
        c.nombre.compare(QLatin1String("direccion"), Qt::CaseInsensitive) == 0)
        f.limite = qMin(f.limite, 150);
    return f;
}

int AnchoCajaTexto(int limite)
{
    // Nine units per character, kept between 36 and 350: a limit of 2 gives 36, 20 gives 180 and
    // 100 gives 350.
    return qBound(4 * 9, limite * 9, 350);
}

bool EnListaColumnas(const QString &lista, const QString &columna)
{
    // Names are separated by ';' and compared trimmed and without regard to case. Empty items
    // never match, so "a; B ;" contains "b".
    const QStringList nombres = lista.split(u';');
    for (const QString &n : nombres) {
        if (!n.trimmed().isEmpty() && n.trimmed().compare(columna, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString NombreSimpleTabla(const QString &tabla)
{
    // Backquotes are dropped and only the part after the last dot is kept, in lowercase:
    // "`Base`.`Proveedores`" gives "proveedores".
    QString t = tabla;
    t.remove(u'`');
    const auto punto = t.lastIndexOf(u'.');
    return (punto >= 0 ? t.mid(punto + 1) : t).trimmed().toLower();
}

std::optional<DefinicionLista> DefinicionDeColumna(const QStringList &definiciones, const QString &columna,
                                                   bool *valida)
{
    if (valida)
        *valida = true;
    // A definition belongs to the column when it starts with the column name and a comma, in any
    // case. When several definitions match, the last one wins. With no match the function returns
    // nullopt and *valida stays true.
    const QString prefijo = columna + u',';
    std::optional<QString> texto;
    for (const QString &d : definiciones) {
        if (d.startsWith(prefijo, Qt::CaseInsensitive))
            texto = d;
    }
    if (!texto)
        return std::nullopt;
    const QStringList partes = texto->split(u',');
    DefinicionLista r;
    r.columna = partes.at(0).trimmed();
    // Fixed-list form: column,%listado%,type,entry,... Every item after the type is kept as an
    // entry. An unknown type still returns the definition but sets *valida to false.
    if (partes.size() >= 3 && partes.at(1).trimmed() == QLatin1String("%listado%")) {
        r.listado = true;
        r.tipoListado = partes.at(2).trimmed();
        r.entradas = partes.mid(3);
        const bool conocido = r.tipoListado == QLatin1String("%texto%") ||
                              r.tipoListado == QLatin1String("%indice%") ||
                              r.tipoListado == QLatin1String("%valor%");
        if (valida)
            *valida = conocido;
        return r;
    }
    // Table form: column,table,key,shown[,condition]. The condition keeps its own commas because
    // the rest is joined back, so "p,proveedores,id,nombre,a = 1" gives the condition "a = 1". A
    // short or blank form returns a definition with only the column set and sets *valida to false.
    if (partes.size() < 4 || partes.at(1).trimmed().isEmpty() || partes.at(2).trimmed().isEmpty() ||
        partes.at(3).trimmed().isEmpty()) {
        if (valida)
            *valida = false;
        return r;
    }
    r.tabla = partes.at(1).trimmed();
    r.clave = partes.at(2).trimmed();
    r.mostrar = partes.at(3).trimmed();
    r.condicion = partes.mid(4).join(u',').trimmed();
    return r;
}

bool EntradasDeLista(const QSqlDatabase &db, const DefinicionLista &d, QList<EntradaLista> &entradas,
                     QString *error)
{
    entradas.clear();
    // Fixed entries follow the query branch's member order, shown text first and stored value
    // second. %indice% stores the position (0, 1, ...). %valor% splits "value;text" at the first
    // ';', and an entry without ';' uses itself for both. Any other type stores the text itself.
    if (d.listado) {
        for (int i = 0; i < d.entradas.size(); ++i) {
            const QString &e = d.entradas.at(i);
            if (d.tipoListado == QLatin1String("%indice%")) {
                entradas.append({e, QString::number(i)});
            } else if (d.tipoListado == QLatin1String("%valor%")) {
                const auto pc = e.indexOf(u';');
                entradas.append({pc < 0 ? e : e.mid(pc + 1), pc < 0 ? e : e.left(pc)});
            } else {
                entradas.append({e, e});
            }
        }
        return true;
    }
    QString sql = QStringLiteral("SELECT ") + CitarIdentificador(d.clave) + QStringLiteral(", ") +
                  CitarIdentificador(d.mostrar) + QStringLiteral(" FROM ") + CitarNombreCalificado(d.tabla);
    if (!d.condicion.isEmpty())
        sql += QStringLiteral(" WHERE ") + d.condicion;
    // The key breaks ties, so entries with the same text keep one order.
    sql += QStringLiteral(" ORDER BY ") + CitarIdentificador(d.mostrar) + QStringLiteral(", ") +
           CitarIdentificador(d.clave);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, sql)) {
        if (error)
            *error = TextoError(q);
        return false;
    }
    // Each row gives the shown column and the key, both as strings.
    while (q.next())
        entradas.append({q.value(1).toString(), q.value(0).toString()});
    return true;
}

bool NombreConCaracteresInvalidos(const QSqlDatabase &db, const QString &tabla, const QString &nombre)
{
    if (!esTablaDeNombres(tabla))
        return false;
    // The check runs only when the setting validacion/impocaracter is exactly "1". Then any
    // character of impotextcaracter that appears in the name makes the name invalid.
    if (LeerConfiguracion(db, QStringLiteral("validacion"), QStringLiteral("impocaracter")) !=
        QLatin1String("1"))
        return false;
    const QString prohibidos =
        LeerConfiguracion(db, QStringLiteral("validacion"), QStringLiteral("impotextcaracter"));
    for (const QChar c : nombre) {
        if (prohibidos.contains(c))
            return true;
    }
    return false;
}

RegistroGenerico::RegistroGenerico(const QSqlDatabase &db, const QString &tabla, const QString &campoClave)
    : m_db(db), m_tabla(tabla), m_campoClave(campoClave)
{
}

bool RegistroGenerico::leerColumnas(QString *error)
{
    m_columnas.clear();
    // "db.tabla" is split at its first dot into schema and name. Without a dot the schema is
    // empty, and NULLIF makes the query use the current database.
    QString t = m_tabla;
    t.remove(u'`');
    const auto punto = t.indexOf(u'.');
    const QString base = punto >= 0 ? t.left(punto) : QString();
    const QString nombre = punto >= 0 ? t.mid(punto + 1) : t;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(
            q,
            QStringLiteral("SELECT COLUMN_NAME, LOWER(DATA_TYPE), CHARACTER_MAXIMUM_LENGTH, "
                           "NUMERIC_PRECISION, NUMERIC_SCALE, COLUMN_TYPE, EXTRA, IS_NULLABLE "
                           "FROM information_schema.COLUMNS "
                           "WHERE TABLE_SCHEMA = COALESCE(NULLIF(?, ''), DATABASE()) AND TABLE_NAME = ? "
                           "ORDER BY ORDINAL_POSITION"),
            {base, nombre})) {
        if (error)
            *error = TextoError(q);
        return false;
    }
    while (q.next()) {
        ColumnaRegistro c;
        c.nombre = q.value(0).toString();
        c.tipoDato = q.value(1).toString();
        // A NULL maximum length, as numeric columns have, becomes 0, and FormatoDeTexto then keeps
        // its default limit.
        c.largo = q.value(2).isNull() ? 0 : q.value(2).toLongLong();
        c.precision = q.value(3).toInt();
        c.escala = q.value(4).toInt();
        // Signedness and auto-increment are read from the text of COLUMN_TYPE and EXTRA, for
        // example "int(10) unsigned" and "auto_increment".
        c.sinSigno = q.value(5).toString().contains(QLatin1String("unsigned"), Qt::CaseInsensitive);
        c.autoIncremento =
            q.value(6).toString().contains(QLatin1String("auto_increment"), Qt::CaseInsensitive);
        c.nulable = q.value(7).toString() == QLatin1String("YES");
        m_columnas.append(c);
    }
    // An empty column list counts as a failure, so a missing table is reported even though the
    // query itself succeeded.
    if (m_columnas.isEmpty()) {
        if (error)
            *error = QStringLiteral("La tabla %1 no existe o no tiene columnas").arg(m_tabla);
        return false;
    }
    return true;
}

bool RegistroGenerico::tieneAutoIncremento() const
{
    for (const ColumnaRegistro &c : m_columnas) {
        if (c.autoIncremento)
            return true;
    }
    return false;
}

bool RegistroGenerico::esClave(const QString &columna) const
{
    return columna.compare(m_campoClave, Qt::CaseInsensitive) == 0;
}

bool RegistroGenerico::leerFila(const QString &valorClave, QSqlRecord &fila, bool &encontrada, QString *error)
{
    // Only the first matching row is read. When none matches, encontrada stays false and the
    // function still returns true; only a query error returns false.
    encontrada = false;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // Decimals as the server writes them: through a double they could come back changed.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!EjecutarConsulta(q,
                          QStringLiteral("SELECT * FROM ") + CitarNombreCalificado(m_tabla) +
                              QStringLiteral(" WHERE ") + CitarIdentificador(m_campoClave) +
                              QStringLiteral(" = ? LIMIT 1"),
                          {valorClave})) {
        if (error)
            *error = TextoError(q);
        return false;
    }
    if (q.next()) {
        encontrada = true;
        fila = q.record();
    }
    return true;
}

RegistroGenerico::Resultado RegistroGenerico::guardar(bool agregando, const QString &valorClave,
                                                      const QVariantList &valores, const QString &proceso)
{
    Resultado r;
    const bool autoIncremento = tieneAutoIncremento();
    QStringList columnas;
    Parametros parametros;
    QString claveRegistro;
    // Values are paired with m_columnas by position, and surplus items on either side are ignored.
    // With an auto-increment column, the key is left out and the server assigns it; otherwise the
    // key is written like any other column. For an update, valorClave selects the row, so a
    // different key value in valores changes the stored key.
    for (int i = 0; i < m_columnas.size() && i < valores.size(); ++i) {
        const ColumnaRegistro &c = m_columnas.at(i);
        const QVariant &v = valores.at(i);
        if (esClave(c.nombre))
            claveRegistro = v.isNull() ? QString() : v.toString();
        if (autoIncremento && esClave(c.nombre))
            continue;
        columnas.append(CitarIdentificador(c.nombre));
        parametros.append(v);
    }

    // Only an update of a supplier reads the address, locked, before the write, so it can be
    // compared with the address afterwards.
    const bool esProveedor = !agregando && NombreSimpleTabla(m_tabla) == QLatin1String("proveedores");
    Transaccion transaccion(m_db);
    if (!transaccion.activa()) {
        r.fallo = nbx::Resultado::fallo(m_db.lastError().text(), proceso);
        return r;
    }
    const QString direccionAntes =
        esProveedor ? direccionProveedor(m_db, m_tabla, valorClave, true) : QString();

    QString sql;
    if (agregando) {
        QStringList marcas;
        for (int i = 0; i < columnas.size(); ++i)
            marcas.append(QStringLiteral("?"));
        sql = QStringLiteral("INSERT INTO ") + CitarNombreCalificado(m_tabla) + QStringLiteral(" (") +
              columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
              marcas.join(QStringLiteral(", ")) + u')';
    } else {
        QStringList asignaciones;
        for (const QString &c : columnas)
            asignaciones.append(c + QStringLiteral(" = ?"));
        sql = QStringLiteral("UPDATE ") + CitarNombreCalificado(m_tabla) + QStringLiteral(" SET ") +
              asignaciones.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
              CitarIdentificador(m_campoClave) + QStringLiteral(" = ?");
        parametros.append(valorClave);
    }
    QSqlQuery escritura(m_db);
    if (!EjecutarConsulta(escritura, sql, parametros)) {
        r.fallo = nbx::Resultado::fallo(escritura, QStringLiteral("MyExecute(") + sql + u')');
        return r;
    }
    const int filas = escritura.numRowsAffected();
    // An update that affected no row is reported as noEncontrado, and the transaction is never
    // committed.
    if (!agregando && filas == 0) {
        r.noEncontrado = true;
        return r;
    }

    // LAST_INSERT_ID() is read on the same connection right after the insert. If that read fails,
    // the key is reported as "0".
    if (agregando && autoIncremento) {
        QSqlQuery q(m_db);
        r.clave = (q.exec(QStringLiteral("SELECT LAST_INSERT_ID()")) && q.next())
                      ? QString::number(q.value(0).toLongLong())
                      : QStringLiteral("0");
    } else {
        // A typed key (also one the user could not change): the value that was stored. Without an
        // auto-increment column LAST_INSERT_ID() would give some earlier insert's key.
        r.clave = claveRegistro.trimmed();
    }

    // When the supplier's address changed, declarations below state 3 that still carry the old
    // address get the new one. For example, a change from "Calle 1" to "Calle 2" updates only the
    // duca_proveedores rows that read "Calle 1".
    if (esProveedor) {
        const QString direccionDespues = direccionProveedor(m_db, m_tabla, valorClave, false);
        if (direccionDespues != direccionAntes) {
            QSqlQuery q(m_db);
            if (!EjecutarConsulta(
                    q,
                    QStringLiteral(
                        "UPDATE duca_proveedores AS dp INNER JOIN duca_encabezado AS de "
                        "ON dp.id_duca = de.id_duca SET dp.domicilio_proveedor = ? "
                        "WHERE dp.id_proveedor = ? AND dp.domicilio_proveedor = ? AND de.estado < 3"),
                    {direccionDespues, valorClave, direccionAntes})) {
                r.fallo = nbx::Resultado::fallo(q, proceso);
                return r;
            }
            r.direccionActualizada = true;
        }
    }
    if (!transaccion.commit()) {
        r.fallo = nbx::Resultado::fallo(transaccion.error(), proceso);
        // The flag is cleared because the update of the declarations belonged to the transaction
        // whose commit failed.
        r.direccionActualizada = false;
        return r;
    }
    r.guardado = true;
    return r;
}

} // namespace nbx

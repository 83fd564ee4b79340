/*
 * Reads the declaration-message configuration of a regime and class, and the regime and class
 * catalogs, from the catalogs connection. It also turns a configured node kind into the mark an
 * editor shows. LeerNodosRegimen builds a parameterized query, narrowed by parent node when one is
 * given. Its trimmed rows feed MarcarCampos in the header, which uses MarcaDeTipo and EsNodo to
 * map them onto fields.
 */
#include "catalog/configuracion_duca.h"

#include "app/datos.h"
#include "app/sesion.h"

#include <QSqlQuery>

namespace nbx {

QString MarcaDeTipo(const QString &tipo)
{
    // Trimmed and upper-cased first, so " Mandatoria " also gives "*"; any other text, including
    // empty, gives no mark.
    const QString t = tipo.trimmed().toUpper();
    if (t == QLatin1String("MANDATORIA"))
        return QStringLiteral("*");
    if (t == QLatin1String("CONDICIONAL"))
        return QStringLiteral("#");
    return {};
}

bool LeerNodosRegimen(const QString &regimen, const QString &clase, const QString &nodoPadre,
                      QList<NodoRegimen> &nodos, QString *error)
{
    nodos.clear();
    // Only when both are blank is nothing read (success, empty list); with just one of them blank
    // the query still runs with that blank value.
    if (regimen.trimmed().isEmpty() && clase.trimmed().isEmpty())
        return true;
    QString sql = QStringLiteral("SELECT n.nodo_padre, n.nombre_nodo, c.tipo FROM duca_configuracion_xml c "
                                 "JOIN cat_duca_xml_nodo n ON n.id = c.id_nodo_xml "
                                 "WHERE c.id_regimen = ? AND c.id_clase = ?");
    // The values follow the order of the "?" placeholders; the parent node goes last because its
    // condition is appended after them.
    Parametros p{regimen, clase};
    if (!nodoPadre.isEmpty()) {
        sql += QStringLiteral(" AND n.nodo_padre = ?");
        p.append(nodoPadre);
    }
    // Node order matters downstream: when two rows mark the same field, the later assignment in
    // MarcarCampos wins.
    sql += QStringLiteral(" ORDER BY n.id, c.id");
    QSqlQuery q(ConexionCatalogos());
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, sql, p)) {
        if (error)
            *error = TextoError(q);
        return false;
    }
    // Trimming here is what lets EsNodo compare the stored names with the table's literals.
    while (q.next())
        nodos.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                      q.value(2).toString().trimmed()});
    return true;
}

bool EsNodo(const NodoRegimen &nodo, const char *padre, const char *nombre)
{
    // The literals are read as Latin-1, so the table's node names must be plain ASCII or Latin-1
    // text.
    return nodo.padre.compare(QLatin1String(padre), Qt::CaseInsensitive) == 0 &&
           nodo.nombre.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

bool LeerRegimenes(QList<FilaRegimen> &filas, QString *error)
{
    filas.clear();
    QSqlQuery q(ConexionCatalogos());
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, QStringLiteral("SELECT id_regimen, id_grupo, descripcion FROM regimenes "
                                            "ORDER BY id_regimen"))) {
        if (error)
            *error = TextoError(q);
        return false;
    }
    // The columns fill FilaRegimen by position: id_regimen goes to modalidad, id_grupo to regimen.
    // Unlike the nodes, the values are not trimmed.
    while (q.next())
        filas.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return true;
}

bool LeerClases(Listado &clases, QString *error)
{
    // No parameters; classes come ordered by description, not by id.
    return LeerListado(QStringLiteral("SELECT id_clase, descripcion FROM clase_dua ORDER BY descripcion"), {},
                       clases, error, ConexionCatalogos());
}

} // namespace nbx

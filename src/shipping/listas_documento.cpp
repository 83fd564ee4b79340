/*
 * Reads the option lists, single texts and master documents that the shipping-document editor
 * shows. Catalogue tables are named with PrefijoCatalogos() in front of them, while importadores
 * and bl are named without it. The lists come from LeerListado as id and text pairs. The single
 * texts come from ZValue on the documents connection, and each returns empty for a non-positive id
 * without running a query.
 */
#include "shipping/listas_documento.h"

#include "app/sesion.h"
#include "app/usuarios.h"
#include "shipping/documento_embarque.h"

#include <QSqlQuery>

namespace nbx {

namespace {
bool fallo(const QSqlQuery &q, QString *error)
{
    // Callers can write return fallo(q, error): the query's error text is copied when error is
    // given, and the result is always false.
    if (error)
        *error = TextoError(q);
    return false;
}
} // namespace

bool LeerLista(ListaDocumento cual, Listado &lista, QString *error)
{
    const QString cat = PrefijoCatalogos();
    switch (cual) {
    case ListaDocumento::Importadores:
        // This list comes from FiltraImpoUsu rather than a query, so this case always returns
        // true.
        lista.clear();
        for (const ElementoLista &o : FiltraImpoUsu())
            lista.append(o);
        return true;
    case ListaDocumento::ImportadoresActivos:
        return LeerListado(QStringLiteral("SELECT id_importador, nombre FROM importadores WHERE activo = 1 "
                                          "ORDER BY nombre"),
                           {}, lista, error);
    case ListaDocumento::TiposDocumento:
        return LeerListado(
            QStringLiteral("SELECT id_tipo, descripcion FROM %1tipo_documento WHERE sub_tipo = 1 "
                           "ORDER BY descripcion")
                .arg(cat),
            {}, lista, error);
    case ListaDocumento::Emisores:
        return LeerListado(
            QStringLiteral(
                "SELECT id_emisor, descripcion FROM %1emisores_doc WHERE bl = 1 ORDER BY descripcion")
                .arg(cat),
            {}, lista, error);
    case ListaDocumento::TiposMarca:
        return LeerListado(
            QStringLiteral("SELECT id_tipo, descripcion FROM %1tipo_marcas ORDER BY descripcion").arg(cat),
            {}, lista, error);
    case ListaDocumento::Paises:
        // The text joins description and id, and the list is ordered by that joined text;
        // DescripcionPais takes it apart again.
        return LeerListado(QStringLiteral("SELECT id_pais, CONCAT(descripcion, ' - ', id_pais) AS texto "
                                          "FROM %1paises ORDER BY texto")
                               .arg(cat),
                           {}, lista, error);
    case ListaDocumento::TiposEquipo:
        return LeerListado(
            QStringLiteral("SELECT id_tipo, descripcion FROM %1tipo_equipo ORDER BY descripcion").arg(cat),
            {}, lista, error);
    case ListaDocumento::ColocaMarchamo:
        return LeerListado(
            QStringLiteral("SELECT id_coloca, descripcion FROM %1coloca_marchamo ORDER BY descripcion")
                .arg(cat),
            {}, lista, error);
    case ListaDocumento::TiposEquipamiento:
        return LeerListado(
            QStringLiteral("SELECT id_tipo, descripcion FROM %1cat_tipo_equipamiento ORDER BY descripcion")
                .arg(cat),
            {}, lista, error);
    case ListaDocumento::Tamanios:
        return LeerListado(
            QStringLiteral("SELECT codigo, descripcion FROM %1cat_tamanio_equipamiento ORDER BY descripcion")
                .arg(cat),
            {}, lista, error);
    case ListaDocumento::TiposCarga:
        return LeerListado(
            QStringLiteral("SELECT id_tipo, descripcion FROM %1tipo_carga ORDER BY descripcion").arg(cat), {},
            lista, error);
    }
    // Reached only with a value outside the enum; the result is false and error is left untouched.
    return false;
}

bool LeerPuertos(const QString &idPais, bool soloActivos, Listado &lista, QString *error)
{
    QString sql = QStringLiteral("SELECT id_ubicacion, descripcion FROM %1ubicaciones WHERE id_pais = ?")
                      .arg(PrefijoCatalogos());
    // The activo filter is added before ORDER BY, which has to come last.
    if (soloActivos)
        sql += QStringLiteral(" AND activo = 1");
    sql += QStringLiteral(" ORDER BY descripcion");
    return LeerListado(sql, {idPais}, lista, error);
}

QString DescripcionPais(const QString &textoPais)
{
    // The last separator is the one used, so "A - B - XY" gives "A - B". Text without a separator
    // is returned whole, trimmed.
    const qsizetype i = textoPais.lastIndexOf(QLatin1String(" - "));
    return (i < 0 ? textoPais : textoPais.left(i)).trimmed();
}

QString TextoImportador(qint64 idImportador)
{
    if (idImportador <= 0)
        return {};
    return ZValue(ConexionDocumentos(),
                  QStringLiteral("SELECT nombre FROM importadores WHERE id_importador = ?"),
                  QStringLiteral("nombre"), {idImportador});
}

QString TextoPuerto(qint64 idUbicacion)
{
    if (idUbicacion <= 0)
        return {};
    return ZValue(ConexionDocumentos(),
                  QStringLiteral("SELECT descripcion FROM %1ubicaciones WHERE id_ubicacion = ?")
                      .arg(PrefijoCatalogos()),
                  QStringLiteral("descripcion"), {idUbicacion});
}

QString DireccionImportador(qint64 idImportador)
{
    if (idImportador <= 0)
        return {};
    return ZValue(ConexionDocumentos(),
                  QStringLiteral("SELECT direccion FROM importadores WHERE id_importador = ?"),
                  QStringLiteral("direccion"), {idImportador});
}

QString PaisDeUbicacion(qint64 idUbicacion)
{
    if (idUbicacion <= 0)
        return {};
    // Returns the country id of the location; EdicionDocumento uses it as the country for its
    // checks.
    return ZValue(
        ConexionDocumentos(),
        QStringLiteral("SELECT id_pais FROM %1ubicaciones WHERE id_ubicacion = ?").arg(PrefijoCatalogos()),
        QStringLiteral("id_pais"), {idUbicacion});
}

bool LeerMasters(qint64 idImportador, QList<FilaMaster> &filas, QString *error)
{
    // filas is cleared first, so a failed query leaves it empty.
    filas.clear();
    QString sql = QStringLiteral("SELECT b.id_bl, b.numero, b.serie, b.fecha, b.embarque, e.descripcion "
                                 "FROM bl b LEFT JOIN %1emisores_doc e ON e.id_emisor = b.id_emisor "
                                 "WHERE b.id_tipo = ?")
                      .arg(PrefijoCatalogos());
    // The first parameter is the master type code. The importer parameter is added only together
    // with its placeholder, which keeps the two in step.
    Parametros p{QString::fromLatin1(kTipoMaster)};
    if (idImportador > 0) {
        sql += QStringLiteral(" AND b.id_importador = ?");
        p << idImportador;
    }
    // Masters with the same date are ordered newest id first.
    sql += QStringLiteral(" ORDER BY b.fecha DESC, b.id_bl DESC");
    QSqlQuery q(ConexionDocumentos());
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, sql, p))
        return fallo(q, error);
    while (q.next())
        filas.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                      q.value(3).toDate(), q.value(4).toString(), q.value(5).toString()});
    return true;
}

} // namespace nbx

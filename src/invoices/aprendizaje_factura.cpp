/*
 * Learns catalogues from an invoice being saved, on the connection it is given.
 * AprendizajeCatalogos::aprender first reads the tariff codes and descriptions of the invoice's
 * stored lines and inserts the missing ones into partidas and, when there is an importer, into
 * partida_importador with today's date. It then creates or updates one productos row per line with
 * a factory code, keyed by code, supplier and importer. For new products it copies the line's
 * minimum descriptions and characteristics from the item scratch tables. Any failing step stops
 * the work and returns its Resultado.
 */
#include "invoices/aprendizaje_factura.h"

#include "app/datos.h"
#include "app/escritor_filas.h"
#include "app/sesion.h"
#include "invoices/almacen_facturas.h"
#include "invoices/tablas_item_factura.h"

#include <QSqlQuery>

#include <tuple>

namespace nbx {

namespace {

// Widths of the learned columns: a longer text is cut, as the grid already cuts what it shows.
constexpr int kLargoDescripcionPartidas = 200;

// The step name is wrapped in the save's label: paso "partidas" reports as "Guardar(partidas)".
Resultado fallo(const QSqlQuery &q, const QString &paso)
{
    return Resultado::fallo(q, QStringLiteral("Guardar(") + paso + u')');
}

// Holds references into the request, so a Producto must not outlive the PeticionGuardadoFactura it
// was built from; clave is the line's key from p.ids, matched against the scratch tables' orden
// column.
struct Producto
{
    const LineaFactura &linea;
    const CodigosLinea &codigos;
    int clave;
};

// Each scratch table is handled on its own. A line with no rows in it leaves that destination
// untouched; otherwise the product's rows there are deleted and replaced by a copy of the line's
// rows.
Resultado copiarMinimas(const QSqlDatabase &db, const QString &codigo, qint64 idProveedor,
                        qint64 idImportador, int clave, const TablasItemFactura &tablas)
{
    const Fila producto{{QStringLiteral("codigo"), codigo},
                        {QStringLiteral("id_proveedor"), idProveedor},
                        {QStringLiteral("id_importador"), idImportador}};
    // Each entry is scratch item, destination table and column list; the same list is used on both
    // sides of INSERT ... SELECT, so those column names must exist in both tables.
    const QList<std::tuple<QString, QString, QString>> copias{
        {QString::fromLatin1(kTablaNombreComercial), QStringLiteral("productos_descripciones_minimas"),
         QStringLiteral("nombre_catalogo, valor_catalogo, descripcion_catalogo, texto")},
        {QString::fromLatin1(kTablaCaracteristicas), QStringLiteral("productos_caracteristicas"),
         QStringLiteral("id_caracteristicas, nombre_catalogo, valor_catalogo, descripcion_catalogo, texto")},
    };
    for (const auto &[item, destino, columnas] : copias) {
        // The scratch table name is quoted because it is concatenated into the SQL; the line key
        // and product key are bound.
        const QString tabla = CitarNombreCalificado(tablas.tabla(item));
        QSqlQuery q(db);
        if (!EjecutarConsulta(
                q, QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE orden = ?"),
                {clave}))
            return fallo(q, destino);
        // Zero matching rows means the stored minimums of an existing entry are kept rather than
        // emptied.
        if (!q.next() || q.value(0).toInt() == 0)
            continue;
        Resultado r = BorrarFilas(db, destino, producto);
        if (!r)
            return r;
        // The minimum description is one row per product: the line's first one.
        const bool unaFila = destino == QLatin1String("productos_descripciones_minimas");
        const QString sql =
            QStringLiteral("INSERT INTO ") + CitarIdentificador(destino) +
            QStringLiteral(" (codigo, id_proveedor, id_importador, ") + columnas +
            QStringLiteral(") SELECT ?, ?, ?, ") + columnas + QStringLiteral(" FROM ") + tabla +
            QStringLiteral(" WHERE orden = ? ORDER BY ") +
            (unaFila ? QStringLiteral("orden LIMIT 1") : QStringLiteral("id_caracteristicas"));
        QSqlQuery i(db);
        if (!EjecutarConsulta(i, sql, {codigo, idProveedor, idImportador, clave}))
            return fallo(i, destino);
    }
    return Resultado::exito();
}

// Only new products get their minimum descriptions copied. An existing product is updated (without
// id_medida) when actualizar is set, and left alone otherwise.
Resultado aprenderProducto(const QSqlDatabase &db, const PeticionGuardadoFactura &p, const Producto &prod,
                           bool actualizar, const TablasItemFactura &tablas)
{
    const LineaFactura &l = prod.linea;
    const QString codigo = l.codFabrica.trimmed();
    const qint64 proveedor = p.datos.idProveedor, importador = p.datos.idImportador;
    QSqlQuery q(db);
    if (!EjecutarConsulta(q,
                          QStringLiteral("SELECT 1 FROM productos WHERE codigo = ? AND id_proveedor = ? AND "
                                         "id_importador = ?"),
                          {codigo, proveedor, importador}))
        return fallo(q, QStringLiteral("productos"));
    const bool existe = q.next();
    // The same 200-character text fills both identificacion and descripcion_factura; the other
    // columns are cut to their widths, for example origen to 2 characters.
    const QString descripcion = l.descripcion.left(200);
    Fila datos{{QStringLiteral("identificacion"), descripcion},
               {QStringLiteral("descripcion_factura"), descripcion},
               {QStringLiteral("caracteristica"), l.caracteristicas.left(750)},
               {QStringLiteral("marca"), l.marca.left(25)},
               {QStringLiteral("modelo"), l.modelo.left(25)},
               {QStringLiteral("estado"), prod.codigos.estado.left(10)},
               {QStringLiteral("origen"), prod.codigos.origen.left(2)},
               {QStringLiteral("partida"), l.partida.left(10)}};
    const Fila clave{{QStringLiteral("codigo"), codigo},
                     {QStringLiteral("id_proveedor"), proveedor},
                     {QStringLiteral("id_importador"), importador}};
    if (existe)
        return actualizar ? ActualizarFila(db, QStringLiteral("productos"), datos, clave)
                          : Resultado::exito();
    // The insert row is the key columns, then id_medida, then the data columns in their order;
    // only inserts set the unit of measure.
    Fila nueva = clave;
    nueva.con(QStringLiteral("id_medida"), prod.codigos.medida.left(3));
    for (qsizetype i = 0; i < datos.columnas().size(); ++i)
        nueva.con(datos.columnas().at(i), datos.valores().at(i));
    // Another station may create the same product meanwhile: its row stays as it is.
    InsercionMultiple insercion(db, QStringLiteral("productos"), nueva.columnas());
    insercion.alDuplicar({QStringLiteral("codigo")});
    Resultado r = insercion.agregar(nueva);
    // A failure in agregar skips terminar, and any insert failure skips the copy of minimums.
    if (r)
        r = insercion.terminar();
    if (r)
        r = copiarMinimas(db, codigo, proveedor, importador, prod.clave, tablas);
    return r;
}

} // namespace

Resultado AprendizajeCatalogos::aprender(const QSqlDatabase &db, const PeticionGuardadoFactura &p,
                                         qint64 idFactura, const TablasItemFactura &tablas)
{
    // The tariff lines come from the lines just written. One plain read (it locks nothing) tells
    // which keys are not there yet (or, for the importer, not used today); only those are written,
    // so a save of known lines writes nothing here. The insert-or-update still settles a row
    // another station adds meanwhile; the keys go in sorted, so two stations lock the same rows in
    // the same order. The detail's description holds at most 200 characters, within both widths.
    const bool deImportador = p.datos.idImportador > 0;
    // One date serves both the "used today" test and the rows written, so they agree.
    const QDate hoy = Ahora().date();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(
            q,
            QStringLiteral("SELECT n.cod, n.des, NOT EXISTS (SELECT 1 FROM partidas k WHERE k.codigo = n.cod "
                           "AND k.descripcion = n.des), ") +
                (deImportador ? QStringLiteral("NOT EXISTS (SELECT 1 FROM partida_importador k WHERE "
                                               "k.id_importador = ? AND k.codigo = n.cod AND k.descripcion = "
                                               "n.des AND k.fecha_utilizada = ?)")
                              : QStringLiteral("0")) +
                QStringLiteral(" FROM (SELECT DISTINCT TRIM(partida) AS cod, LEFT(descripcion, %1) AS des "
                               "FROM facturas_detalle WHERE id_factura = ? AND TRIM(partida) <> '') n "
                               "ORDER BY n.cod, n.des")
                    .arg(kLargoDescripcionPartidas),
            deImportador ? Parametros{p.datos.idImportador, hoy, idFactura} : Parametros{idFactura}))
        return fallo(q, QStringLiteral("partidas"));
    InsercionMultiple partidas(db, QStringLiteral("partidas"),
                               {QStringLiteral("codigo"), QStringLiteral("descripcion")});
    partidas.alDuplicar({QStringLiteral("codigo")});
    InsercionMultiple usadas(db, QStringLiteral("partida_importador"),
                             {QStringLiteral("id_importador"), QStringLiteral("codigo"),
                              QStringLiteral("descripcion"), QStringLiteral("fecha_utilizada")});
    usadas.alDuplicar({QStringLiteral("fecha_utilizada")});
    // All result rows are read into claves before any row is added to the inserts.
    QList<std::tuple<QVariant, QVariant, bool, bool>> claves;
    while (q.next())
        claves.append({q.value(0), q.value(1), q.value(2).toInt() != 0, q.value(3).toInt() != 0});
    Resultado r;
    for (qsizetype i = 0; r && i < claves.size(); ++i) {
        const auto &[codigo, descripcion, falta, sinUsoHoy] = claves.at(i);
        if (falta)
            r = partidas.agregar(QList<QVariant>{codigo, descripcion});
        // A key can be new to partidas, unused today by the importer, both, or neither; each flag
        // is tested on its own.
        if (r && sinUsoHoy)
            r = usadas.agregar(QList<QVariant>{p.datos.idImportador, codigo, descripcion, hoy});
    }
    // partidas is finished before partida_importador; a failure in either returns before any
    // product is written.
    if (r)
        r = partidas.terminar();
    if (r)
        r = usadas.terminar();
    if (!r)
        return r;

    QList<Producto> productos;
    for (qsizetype i = 0; i < p.lineas.size(); ++i) {
        const LineaFactura &l = p.lineas.at(i);
        // Lines whose trimmed factory code is one character or empty are skipped, e.g. "A" is
        // ignored and "AB" learned; lines with no matching codes or ids entry are skipped too.
        if (l.codFabrica.trimmed().size() > 1 && i < p.codigos.size() && i < p.ids.size())
            productos.append({l, p.codigos.at(i), p.ids.at(i)});
    }
    // Only the value "1" turns updates of existing products off; the default "0", a missing key or
    // any other text keeps them on.
    const bool actualizar =
        Ini()
            .leer(QStringLiteral("Opciones"), QStringLiteral("actualizarProductos"), QStringLiteral("0"))
            .trimmed() != QLatin1String("1");
    // Products are handled in grid order and the first failure stops the rest.
    for (qsizetype i = 0; r && i < productos.size(); ++i)
        r = aprenderProducto(db, p, productos.at(i), actualizar, tablas);
    return r;
}

// The default learning for invoice saves is the catalogue learning above.
std::unique_ptr<AprendizajeFactura> AprendizajeFacturaPredeterminado()
{
    return std::make_unique<AprendizajeCatalogos>();
}

} // namespace nbx

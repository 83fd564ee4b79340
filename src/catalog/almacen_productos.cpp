/*
 * Stores products keyed by code, supplier and importer, together with their minimal-description
 * and characteristics child rows. A window makes its own pair of temporary work tables with
 * TablasTrabajoProducto::crear, fills them from a product's stored children with cargar, and reads
 * them back for display. AlmacenProductos::guardar then writes the product row and copies the work
 * tables into the child tables under the product's key, all in one transaction. Values are bound
 * through EjecutarConsulta or the row writers. A duplicate key, whether found by the pre-count or
 * by the database, becomes a rejection carrying MensajeCodigoRepetido.
 */
#include "catalog/almacen_productos.h"

#include "app/datos.h"
#include "app/escritor_filas.h"
#include "app/rutinas.h"

#include <QRandomGenerator>
#include <QSqlQuery>

namespace nbx {

namespace {
// These columns are copied between the child tables and their work copies, besides the key columns
// and id_caracteristicas.
const QString kColumnasDetalle =
    QStringLiteral("nombre_catalogo, valor_catalogo, descripcion_catalogo, texto");

// Builds the key as a column/value row, used as the values of an insert or the match of an update
// or delete.
Fila filaClave(const ClaveProducto &c)
{
    return Fila{{QStringLiteral("codigo"), c.codigo},
                {QStringLiteral("id_proveedor"), c.idProveedor},
                {QStringLiteral("id_importador"), c.idImportador}};
}

// The placeholders follow the order of valoresClave. cargar binds the key twice: once for the
// selected key columns and once for this condition.
const QString kCondicionClave = QStringLiteral("codigo = ? AND id_proveedor = ? AND id_importador = ?");

Parametros valoresClave(const ClaveProducto &c)
{
    return {c.codigo, c.idProveedor, c.idImportador};
}

// The failure carries the process name with the SQL in parentheses, such as Cargar(DELETE FROM …).
Resultado ejecutar(QSqlQuery &q, const QString &sql, const Parametros &p, const QString &proceso)
{
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, sql, p))
        return Resultado::fallo(q, proceso + u'(' + sql + u')');
    return Resultado::exito();
}

Resultado ejecutar(const QSqlDatabase &db, const QString &sql, const Parametros &p, const QString &proceso)
{
    QSqlQuery q(db);
    return ejecutar(q, sql, p, proceso);
}

// A name for one window's work table: the station, the digest of its base name and a token, so
// two windows of one connection never share it.
QString nombreTrabajo(const QString &base)
{
    // The token is six lowercase hex digits, zero-padded, so a draw of 0x3f gives 00003f.
    const QString token =
        QString::number(QRandomGenerator::global()->bounded(0x1000000u), 16).rightJustified(6, u'0');
    // A station code that EsIdentificadorValido rejects is replaced with 00000, so the name stays
    // an identifier.
    QString estacion = sesion().CodigoEstacion;
    if (!EsIdentificadorValido(estacion))
        estacion = QStringLiteral("00000");
    return estacion + DigestoMD5(base).left(5) + u'_' + token;
}
} // namespace

QString MensajeCodigoRepetido(const QString &codigo)
{
    return QStringLiteral("Por favor verificar el código ") + codigo +
           QStringLiteral(", ya fue ingresado para el Importador y Proveedor seleccionados.");
}

// ---- Work tables ----

TablasTrabajoProducto::TablasTrabajoProducto(const QSqlDatabase &db) : m_db(db) {}

// Drops the pair of tables if this object created them.
TablasTrabajoProducto::~TablasTrabajoProducto()
{
    eliminar();
}

// This is the name qualified by sesion().BaseTemporal; the SQL in this file uses the tabla… forms
// instead.
QString TablasTrabajoProducto::nombreDescripcion() const
{
    return sesion().BaseTemporal + u'.' + m_descripcion;
}

QString TablasTrabajoProducto::nombreCaracteristicas() const
{
    return sesion().BaseTemporal + u'.' + m_caracteristicas;
}

QString TablasTrabajoProducto::tablaDescripcion() const
{
    return TablaTemporal(m_descripcion);
}

QString TablasTrabajoProducto::tablaCaracteristicas() const
{
    return TablaTemporal(m_caracteristicas);
}

// Drops any previous pair and draws new names, so each call gives fresh tables. Each table is
// dropped if it exists, created LIKE its permanent table, and emptied. m_creadas is set after the
// first successful statement, so a later failure still lets eliminar drop what was made.
Resultado TablasTrabajoProducto::crear()
{
    eliminar();
    m_descripcion = nombreTrabajo(QStringLiteral("tb_itemsCatalogoDVAP"));
    m_caracteristicas = nombreTrabajo(QStringLiteral("tb_itemsCaracteristicasDVAP"));
    const struct
    {
        QString tabla;
        const char *origen;
    } tablas[] = {{tablaDescripcion(), "productos_descripciones_minimas"},
                  {tablaCaracteristicas(), "productos_caracteristicas"}};
    for (const auto &t : tablas) {
        for (const QString &sql : {QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + t.tabla,
                                   QStringLiteral("CREATE TEMPORARY TABLE ") + t.tabla +
                                       QStringLiteral(" LIKE ") + QLatin1String(t.origen),
                                   QStringLiteral("DELETE FROM ") + t.tabla}) {
            const Resultado r = ejecutar(m_db, sql, {}, QStringLiteral("TablasTrabajo"));
            if (!r) {
                eliminar();
                return r;
            }
            m_creadas = true;
        }
    }
    return Resultado::exito();
}

// Clearing m_creadas first makes a second call do nothing. On a closed connection nothing is
// dropped. The results of the drops are not checked.
void TablasTrabajoProducto::eliminar()
{
    if (!m_creadas)
        return;
    m_creadas = false;
    if (!m_db.isOpen())
        return;
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + tablaDescripcion());
    q.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + tablaCaracteristicas());
}

// Replaces the contents of both work tables with the stored rows of clave: at most one description
// row (LIMIT 1) and every characteristic in id order. A key with no stored rows leaves both tables
// empty.
Resultado TablasTrabajoProducto::cargar(const ClaveProducto &clave)
{
    const QString proceso = QStringLiteral("Cargar");
    Resultado r = ejecutar(m_db, QStringLiteral("DELETE FROM ") + tablaDescripcion(), {}, proceso);
    if (r)
        r = ejecutar(m_db,
                     QStringLiteral("INSERT INTO ") + tablaDescripcion() +
                         QStringLiteral(" (codigo, id_proveedor, id_importador, ") + kColumnasDetalle +
                         QStringLiteral(") SELECT ?, ?, ?, ") + kColumnasDetalle +
                         QStringLiteral(" FROM productos_descripciones_minimas WHERE ") + kCondicionClave +
                         QStringLiteral(" LIMIT 1"),
                     valoresClave(clave) + valoresClave(clave), proceso);
    if (r)
        r = ejecutar(m_db, QStringLiteral("DELETE FROM ") + tablaCaracteristicas(), {}, proceso);
    if (r)
        r = ejecutar(m_db,
                     QStringLiteral("INSERT INTO ") + tablaCaracteristicas() +
                         QStringLiteral(" (codigo, id_proveedor, id_importador, id_caracteristicas, ") +
                         kColumnasDetalle + QStringLiteral(") SELECT ?, ?, ?, id_caracteristicas, ") +
                         kColumnasDetalle + QStringLiteral(" FROM productos_caracteristicas WHERE ") +
                         kCondicionClave + QStringLiteral(" ORDER BY id_caracteristicas"),
                     valoresClave(clave) + valoresClave(clave), proceso);
    return r;
}

// Reads the first description row in the work table. descripcion is empty when there is no row and
// when the query fails.
Resultado TablasTrabajoProducto::descripcionMinima(QString &descripcion) const
{
    descripcion.clear();
    QSqlQuery q(m_db);
    const Resultado r = ejecutar(q,
                                 QStringLiteral("SELECT descripcion_catalogo FROM ") + tablaDescripcion() +
                                     QStringLiteral(" LIMIT 1"),
                                 {}, QStringLiteral("DescripcionMinima"));
    if (r && q.next())
        descripcion = q.value(0).toString();
    return r;
}

// filas is 0 when the query fails or returns no row.
Resultado TablasTrabajoProducto::contarCaracteristicas(int &filas) const
{
    filas = 0;
    QSqlQuery q(m_db);
    const Resultado r = ejecutar(q, QStringLiteral("SELECT COUNT(*) FROM ") + tablaCaracteristicas(), {},
                                 QStringLiteral("Caracteristicas"));
    if (r && q.next())
        filas = q.value(0).toInt();
    return r;
}

// Builds one part per characteristic, in id order. A part starts with the label name (empty when
// no catalogue label matches nombre_catalogo), then adds the description and the text, each after
// a blank, when not empty. Parts are joined by '|', so label L with description D and empty text
// gives "L D".
Resultado TablasTrabajoProducto::resumenCaracteristicas(QString &texto) const
{
    texto.clear();
    QSqlQuery q(m_db);
    const Resultado r = ejecutar(
        q,
        QStringLiteral("SELECT IFNULL(t.nombre_etiqueta, ''), s.descripcion_catalogo, s.texto FROM ") +
            tablaCaracteristicas() + QStringLiteral(" s LEFT JOIN ") + PrefijoCatalogos() +
            QStringLiteral("cat_descripciones_minimas_tablas t ON t.codigo_etiqueta = s.nombre_catalogo "
                           "ORDER BY s.id_caracteristicas"),
        {}, QStringLiteral("Caracteristicas"));
    if (!r)
        return r;
    QStringList partes;
    while (q.next()) {
        QString parte = q.value(0).toString();
        if (!q.value(1).toString().isEmpty())
            parte += u' ' + q.value(1).toString();
        if (!q.value(2).toString().isEmpty())
            parte += u' ' + q.value(2).toString();
        partes.append(parte);
    }
    texto = partes.join(u'|');
    return r;
}

// ---- Store ----

AlmacenProductos::AlmacenProductos(const QSqlDatabase &db) : m_db(db) {}

// existe is false both when the query fails and when no row matches, so check the result first. p
// is written only when a row is found.
Resultado AlmacenProductos::leer(const ClaveProducto &clave, Producto &p, bool &existe) const
{
    existe = false;
    QSqlQuery q(m_db);
    const Resultado r = ejecutar(
        q,
        QStringLiteral("SELECT codigo, id_proveedor, id_importador, id_medida, identificacion, "
                       "caracteristica, marca, modelo, estado, origen, partida, descripcion_factura, "
                       "tipo_imagen FROM productos WHERE ") +
            kCondicionClave,
        valoresClave(clave), QStringLiteral("Cargar"));
    if (!r || !q.next())
        return r;
    existe = true;
    p.clave = {q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toLongLong()};
    p.idMedida = q.value(3).toString();
    p.identificacion = q.value(4).toString();
    p.caracteristica = q.value(5).toString();
    p.marca = q.value(6).toString();
    p.modelo = q.value(7).toString();
    p.estado = q.value(8).toString();
    p.origen = q.value(9).toString();
    p.partida = q.value(10).toString();
    p.descripcionFactura = q.value(11).toString();
    p.tipoImagen = q.value(12).toString();
    return r;
}

// existe becomes true for a count above 0; it stays false on failure.
Resultado AlmacenProductos::existe(const ClaveProducto &clave, bool &existe) const
{
    existe = false;
    QSqlQuery q(m_db);
    const Resultado r = ejecutar(q, QStringLiteral("SELECT COUNT(*) FROM productos WHERE ") + kCondicionClave,
                                 valoresClave(clave), QStringLiteral("Existe"));
    if (r && q.next())
        existe = q.value(0).toLongLong() > 0;
    return r;
}

// A null anterior means a new product. Otherwise anterior is the key the product was loaded with,
// which may differ from p.clave. Every step runs in t, and any return before the commit leaves it
// uncommitted.
Resultado AlmacenProductos::guardar(const Producto &p, const ClaveProducto *anterior,
                                    const TablasTrabajoProducto &trabajo)
{
    const QString proceso = QStringLiteral("Guardar");
    Transaccion t(m_db);
    if (!t.activa())
        return Resultado::fallo(QStringLiteral("No se pudo iniciar la transacción."), proceso);

    // cantidad and valor are always written as 0.
    Fila fila = filaClave(p.clave);
    fila.con(QStringLiteral("cantidad"), 0)
        .con(QStringLiteral("id_medida"), p.idMedida)
        .con(QStringLiteral("identificacion"), p.identificacion)
        .con(QStringLiteral("caracteristica"), p.caracteristica)
        .con(QStringLiteral("marca"), p.marca)
        .con(QStringLiteral("modelo"), p.modelo)
        .con(QStringLiteral("estado"), p.estado)
        .con(QStringLiteral("origen"), p.origen)
        .con(QStringLiteral("partida"), p.partida)
        .con(QStringLiteral("valor"), 0)
        .con(QStringLiteral("descripcion_factura"), p.descripcionFactura)
        .con(QStringLiteral("tipo_imagen"), p.tipoImagen);

    if (!anterior) {
        QSqlQuery q(m_db);
        // The count reads matching rows in share mode, which holds them until the transaction
        // ends, and refuses a taken key before any write.
        Resultado r = ejecutar(q,
                               QStringLiteral("SELECT COUNT(*) FROM productos WHERE ") + kCondicionClave +
                                   QStringLiteral(" LOCK IN SHARE MODE"),
                               valoresClave(p.clave), proceso);
        if (!r)
            return r;
        if (q.next() && q.value(0).toLongLong() > 0)
            return Resultado::rechazo(MensajeCodigoRepetido(p.clave.codigo), proceso);
        r = InsertarFila(m_db, QStringLiteral("productos"), fila);
        if (!r) {
            // Another station saved the same key between the count and the insert.
            if (r.codigo == kErrorClaveDuplicada)
                return Resultado::rechazo(MensajeCodigoRepetido(p.clave.codigo), proceso);
            return r;
        }
    } else {
        int filas = 0;
        // Updates the row at the old key, which can change its key. If the new key belongs to
        // another product, the database reports a duplicate and the save is refused.
        const Resultado r =
            ActualizarFila(m_db, QStringLiteral("productos"), fila, filaClave(*anterior), &filas);
        if (!r)
            return r.codigo == kErrorClaveDuplicada
                       ? Resultado::rechazo(MensajeCodigoRepetido(p.clave.codigo), proceso)
                       : r;
        // If no row matched the old key, the product was removed elsewhere and the save is
        // reported as a conflict.
        if (filas == 0)
            return Resultado::conflicto(QStringLiteral("El producto ") + anterior->codigo +
                                        QStringLiteral(" ya no existe: otra estación lo eliminó."));
        // On a key change, the children under the old key are deleted; the rows under the new key
        // are written below from the work tables.
        if (!(*anterior == p.clave)) {
            for (const char *hija : {"productos_descripciones_minimas", "productos_caracteristicas"}) {
                const Resultado b = BorrarFilas(m_db, QLatin1String(hija), filaClave(*anterior));
                if (!b)
                    return b;
            }
        }
    }

    // Child rows from the work copies, with the product's key (not the copies' own columns).
    QSqlQuery q(m_db);
    Resultado r =
        ejecutar(q, QStringLiteral("SELECT COUNT(*) FROM ") + trabajo.tablaDescripcion(), {}, proceso);
    if (!r)
        return r;
    // The stored description is replaced only when the work table holds a row, so an empty work
    // table leaves it as it was. Characteristics are always deleted and re-inserted, so an empty
    // work table removes them all.
    if (q.next() && q.value(0).toLongLong() > 0) {
        r = BorrarFilas(m_db, QStringLiteral("productos_descripciones_minimas"), filaClave(p.clave));
        if (r)
            r = ejecutar(q,
                         QStringLiteral("INSERT INTO productos_descripciones_minimas (codigo, id_proveedor, "
                                        "id_importador, ") +
                             kColumnasDetalle + QStringLiteral(") SELECT ?, ?, ?, ") + kColumnasDetalle +
                             QStringLiteral(" FROM ") + trabajo.tablaDescripcion() +
                             QStringLiteral(" LIMIT 1"),
                         valoresClave(p.clave), proceso);
        if (!r)
            return r;
    }
    r = BorrarFilas(m_db, QStringLiteral("productos_caracteristicas"), filaClave(p.clave));
    if (r)
        r = ejecutar(
            m_db,
            QStringLiteral("INSERT INTO productos_caracteristicas (codigo, id_proveedor, id_importador, "
                           "id_caracteristicas, ") +
                kColumnasDetalle + QStringLiteral(") SELECT ?, ?, ?, id_caracteristicas, ") +
                kColumnasDetalle + QStringLiteral(" FROM ") + trabajo.tablaCaracteristicas() +
                QStringLiteral(" ORDER BY id_caracteristicas"),
            valoresClave(p.clave), proceso);
    if (!r)
        return r;

    // The commit's own error text is appended to the failure.
    if (!t.commit())
        return Resultado::fallo(QStringLiteral("No se pudo confirmar el guardado: ") + t.error(), proceso);
    return Resultado::exito();
}

// Deletes the product and both child sets in one transaction. n counts only the product rows, and
// *filas is written only after a successful commit. A missing product still succeeds with n = 0.
Resultado AlmacenProductos::eliminar(const ClaveProducto &clave, int *filas)
{
    Transaccion t(m_db);
    if (!t.activa())
        return Resultado::fallo(QStringLiteral("No se pudo iniciar la transacción."),
                                QStringLiteral("Eliminar"));
    int n = 0;
    Resultado r = BorrarFilas(m_db, QStringLiteral("productos"), filaClave(clave), &n);
    if (r)
        r = BorrarFilas(m_db, QStringLiteral("productos_descripciones_minimas"), filaClave(clave));
    if (r)
        r = BorrarFilas(m_db, QStringLiteral("productos_caracteristicas"), filaClave(clave));
    if (!r)
        return r;
    if (!t.commit())
        return Resultado::fallo(QStringLiteral("No se pudo confirmar la eliminación: ") + t.error(),
                                QStringLiteral("Eliminar"));
    if (filas)
        *filas = n;
    return r;
}

// compartida is true when a product with this code and this tipo_imagen exists under a different
// supplier or importer. It is false on failure.
Resultado AlmacenProductos::imagenCompartida(const ClaveProducto &clave, const QString &extension,
                                             bool &compartida) const
{
    compartida = false;
    QSqlQuery q(m_db);
    // Codes compare as the key does (the collation ignores letter case): when in doubt the file stays.
    const Resultado r =
        ejecutar(q,
                 QStringLiteral("SELECT COUNT(*) FROM productos WHERE codigo = ? AND tipo_imagen = ? "
                                "AND NOT (id_proveedor = ? AND id_importador = ?)"),
                 {clave.codigo, extension, clave.idProveedor, clave.idImportador}, QStringLiteral("Imagen"));
    if (r && q.next())
        compartida = q.value(0).toLongLong() > 0;
    return r;
}

// Writes only tipo_imagen on the row at clave. Since no row count is asked for, a key that matches
// nothing is not reported.
Resultado AlmacenProductos::escribirTipoImagen(const ClaveProducto &clave, const QString &extension)
{
    return ActualizarFila(m_db, QStringLiteral("productos"), Fila{{QStringLiteral("tipo_imagen"), extension}},
                          filaClave(clave));
}

} // namespace nbx

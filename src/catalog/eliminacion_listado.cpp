#include "catalog/eliminacion_listado.h"

#include "app/datos.h"
#include "app/errores.h"
#include "app/prompts.h"
#include "app/sesion.h"
#include "catalog/almacen_productos.h"
#include "catalog/listados_catalogos.h"

#include <QSqlError>
#include <QSqlQuery>

namespace nbx {

namespace {
const QString kNoEsPosible = QStringLiteral("No es posible eliminar el registro seleccionado.");

// COUNT(*) of a guard statement; -1 when it failed (shown): a guard that cannot look never lets a
// row go.
qint64 contar(const QSqlDatabase &db, const QString &sql, const QString &clave, bool bloquear)
{
    const QString texto = bloquear ? sql + QStringLiteral(" LOCK IN SHARE MODE") : sql;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q, texto, {clave}) || !q.next()) {
        MostrarError(TextoError(q), QStringLiteral("devCatalogo"), QStringLiteral("Eliminar"), true);
        return -1;
    }
    return q.value(0).toLongLong();
}

qint64 sumar(const QSqlDatabase &db, const QStringList &sentencias, const QString &clave, bool bloquear)
{
    qint64 total = 0;
    for (const QString &s : sentencias) {
        const qint64 n = contar(db, s, clave, bloquear);
        if (n < 0)
            return -1;
        total += n;
    }
    return total;
}

bool borrar(const QSqlDatabase &db, const QString &tabla, const QString &condicion, const Parametros &valores,
            int *filas = nullptr)
{
    return Ejecutar(db,
                    QStringLiteral("DELETE FROM ") + CitarNombreCalificado(tabla) +
                        QStringLiteral(" WHERE ") + condicion,
                    valores, true, nullptr, filas);
}
} // namespace

QString MotivoNoEliminar(const QSqlDatabase &db, const QString &tabla, const QString &clave, bool bloquear)
{
    if (tabla == QLatin1String("bl")) {
        const qint64 n = sumar(
            db,
            {QStringLiteral("SELECT COUNT(*) AS total FROM facturas WHERE id_bl = ?"),
             QStringLiteral("SELECT COUNT(*) AS total FROM dua_bl r JOIN dua d ON d.id_declaracion = "
                            "r.id_declaracion WHERE r.id_bl = ? AND d.estado >= 3"),
             QStringLiteral("SELECT COUNT(*) AS total FROM duca_bl r JOIN duca_encabezado e ON e.id_duca = "
                            "r.id_declaracion WHERE r.id_bl = ? AND e.estado >= 3")},
            clave, bloquear);
        if (n == 0)
            return {};
        if (n < 0)
            return kNoEsPosible;
        return kNoEsPosible + QStringLiteral("\n\nMOTIVO:\n\nDatos relacionados: Facturas\n"
                                             "Declaración asociada tiene firma electrónica");
    }
    if (tabla == QLatin1String("facturas")) {
        const qint64 n = sumar(
            db,
            {QStringLiteral("SELECT COUNT(*) AS total FROM dua_facturas r JOIN dua d ON d.id_declaracion = "
                            "r.id_declaracion WHERE r.id_factura = ? AND d.estado >= 3"),
             QStringLiteral("SELECT COUNT(*) AS total FROM duca_facturas r JOIN duca_encabezado e ON "
                            "e.id_duca = r.id_declaracion WHERE r.id_factura = ? AND e.estado >= 3")},
            clave, bloquear);
        if (n == 0)
            return {};
        if (n < 0)
            return kNoEsPosible;
        return kNoEsPosible + QStringLiteral("\n\nMOTIVO:\n\nDeclaración asociada tiene firma electrónica");
    }
    return {};
}

Eliminacion EliminarFilaListado(const ConfiguracionListado &c, const QString &clave, const QStringList &fila)
{
    const QSqlDatabase db = c.conexion.isValid() ? c.conexion : ConexionDocumentos();
    const QString titulo = c.tituloVentana();
    Transaccion t(db);
    if (!t.activa()) {
        MostrarError(QStringLiteral("No se pudo iniciar la transacción: ") + db.lastError().text(),
                     QStringLiteral("devCatalogo"), QStringLiteral("Eliminar"), true);
        return Eliminacion::Fallida;
    }

    const QString motivo = MotivoNoEliminar(db, c.tabla, clave, true);
    if (!motivo.isEmpty()) {
        t.rollback();
        prompts().avisar(titulo, motivo);
        return Eliminacion::Rechazada;
    }

    const bool documento = c.esDocumento();
    QString numero, serie;
    if (documento) {
        QSqlQuery q(db);
        if (!EjecutarConsulta(q,
                              QStringLiteral("SELECT numero, serie FROM ") + CitarIdentificador(c.tabla) +
                                  QStringLiteral(" WHERE ") + CitarIdentificador(c.campoClave) +
                                  QStringLiteral(" = ? LIMIT 1"),
                              {clave})) {
            MostrarError(TextoError(q), QStringLiteral("devCatalogo"), QStringLiteral("Eliminar"), true);
            return Eliminacion::Fallida;
        }
        if (q.next()) {
            numero = q.value(0).toString();
            serie = q.value(1).toString();
        }
    }

    int filas = 0;
    if (c.tabla == QLatin1String("productos")) {
        // A product is its code for one supplier and one importer: the row carries both ids.
        bool okProveedor = false, okImportador = false;
        const ClaveProducto producto{clave, fila.value(kColumnaIdProveedorProducto).toLongLong(&okProveedor),
                                     fila.value(kColumnaIdImportadorProducto).toLongLong(&okImportador)};
        if (!okProveedor || !okImportador) {
            MostrarError(QStringLiteral("El listado no trae la clave completa del producto."),
                         QStringLiteral("devCatalogo"), QStringLiteral("Eliminar"), true);
            return Eliminacion::Fallida;
        }
        const Resultado r = AlmacenProductos(db).eliminar(producto, &filas);
        if (!r) {
            MostrarError(r.mensaje, QStringLiteral("devCatalogo"), r.proceso, true);
            return Eliminacion::Fallida;
        }
        if (filas == 0)
            return Eliminacion::NoExiste;
    } else if (c.tabla == QLatin1String("partida_importador") ||
               c.tabla == QLatin1String("partida_proveedor")) {
        // One row of a tariff line of one importer (supplier): its id, from the hidden column.
        bool ok = false;
        const qint64 id = fila.value(kColumnaIdPartida).toLongLong(&ok);
        if (!ok) {
            MostrarError(QStringLiteral("El listado no trae el registro de la partida."),
                         QStringLiteral("devCatalogo"), QStringLiteral("Eliminar"), true);
            return Eliminacion::Fallida;
        }
        if (!borrar(db, c.tabla, QStringLiteral("id = ? AND codigo = ?"), {id, clave}, &filas))
            return Eliminacion::Fallida;
        if (filas == 0)
            return Eliminacion::NoExiste;
    } else {
        if (!borrar(db, c.tabla, CitarIdentificador(c.campoClave) + QStringLiteral(" = ?"), {clave}, &filas))
            return Eliminacion::Fallida;
        if (filas == 0)
            return Eliminacion::NoExiste;
        for (const TablaHija &h : c.hijas) {
            if (!borrar(db, h.tabla, CitarIdentificador(h.columna) + QStringLiteral(" = ?"), {clave}))
                return Eliminacion::Fallida;
        }
    }

    if (documento && !RegistrarHistorial(c.tabla + QStringLiteral("_historico"), numero, serie, QString(),
                                         clave.toLongLong(), QStringLiteral("ELIMINAR"), db))
        return Eliminacion::Fallida;

    if (!t.commit()) {
        MostrarError(QStringLiteral("No se pudo confirmar la eliminación: ") + db.lastError().text(),
                     QStringLiteral("devCatalogo"), QStringLiteral("Eliminar"), true);
        return Eliminacion::Fallida;
    }
    return Eliminacion::Eliminada;
}

} // namespace nbx

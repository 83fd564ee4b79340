/*
 * Builds the list-window configurations of four catalogues: products, tariff lines per importer or
 * supplier, data-import formats and digital records. Each function fills a ConfiguracionListado
 * with its table, key and title, a SELECT whose column captions come from alias, and any child
 * tables. Three of them also set a condicionFila, which turns a list row back into a WHERE clause.
 * The hidden-column constants in the header must stay equal to the positions of the matching
 * SELECT columns, or rows would be matched on the wrong values.
 */
#include "catalog/listados_catalogos.h"

#include "app/datos.h"

namespace nbx {

namespace {
// The caption is quoted as an identifier, so blanks and accents, as in "Código Producto", survive
// as the result column's name and title.
QString alias(const QString &titulo)
{
    return QStringLiteral(" AS ") + CitarIdentificador(titulo);
}
} // namespace

ConfiguracionListado ConfiguracionProductos()
{
    ConfiguracionListado c;
    c.tabla = QStringLiteral("productos");
    c.campoClave = QStringLiteral("codigo");
    c.tituloClave = QStringLiteral("Código Producto");
    c.titulo = QStringLiteral("Productos");
    // Column order matters here. pr.id_proveedor is the seventh column (index 6) and
    // pr.id_importador the eighth (index 7), matching the two hidden-column constants. The LEFT
    // JOINs keep a product whose supplier or importer row is missing, with an empty name.
    c.consulta = ConsultaListado(
        QStringLiteral("SELECT pr.codigo") + alias(QStringLiteral("Código Producto")) +
            QStringLiteral(", pv.nombre") + alias(QStringLiteral("Proveedor")) +
            QStringLiteral(", im.nombre") + alias(QStringLiteral("Importador")) +
            QStringLiteral(", pr.identificacion") + alias(QStringLiteral("Descripcion")) +
            QStringLiteral(", pr.partida") + alias(QStringLiteral("Partida")) +
            QStringLiteral(", pr.origen") + alias(QStringLiteral("País Origen")) +
            QStringLiteral(", pr.id_proveedor") + alias(QStringLiteral("Id Proveedor")) +
            QStringLiteral(", pr.id_importador") + alias(QStringLiteral("Id Importador")) +
            QStringLiteral(
                " FROM productos AS pr LEFT JOIN proveedores AS pv ON (pr.id_proveedor = pv.id_proveedor)"
                " LEFT JOIN importadores AS im ON (pr.id_importador = im.id_importador)"),
        {}, QStringLiteral("ORDER BY pr.codigo"));
    // Each entry is a comma-separated text read by LeerTablasHijas; both child tables here are
    // tied to the product through its codigo column.
    c.hijas = LeerTablasHijas({QStringLiteral("productos_caracteristicas,codigo,0"),
                               QStringLiteral("productos_descripciones_minimas,codigo,0")});
    // The three assignments from here on apply only to the products list.
    c.ventanaEspecial = true;
    // The record window refreshes this list itself.
    c.recargaNuevo = c.recargaEditado = RecargaRegistro::Ninguna;
    // The fourth extra-button slot carries "Cargar CSV".
    c.adicionales[3] = BotonAdicional{QStringLiteral("Cargar CSV"), 7};
    // A code is one product per supplier and importer: the ids travel in hidden columns, so a row
    // is found (and deleted) by its full key, never by names looked up again.
    c.columnasOcultas = {kColumnaIdProveedorProducto, kColumnaIdImportadorProducto};
    // For products the key alone is ambiguous. With code A1, supplier 3 and importer 5, three
    // conditions are joined by AND, and CondicionClave appends each value to valores. fila.value
    // gives an empty string when the row is shorter than the index.
    c.condicionFila = [](const QString &clave, const QStringList &fila, QList<ValorListado> &valores) {
        return CondicionClave(QStringLiteral("pr.codigo"), clave, valores) + QStringLiteral(" AND ") +
               CondicionClave(QStringLiteral("pr.id_proveedor"), fila.value(kColumnaIdProveedorProducto),
                              valores) +
               QStringLiteral(" AND ") +
               CondicionClave(QStringLiteral("pr.id_importador"), fila.value(kColumnaIdImportadorProducto),
                              valores);
    };
    return c;
}

ConfiguracionListado ConfiguracionPartidas(bool porImportador)
{
    // These four names switch together: a true porImportador reads partida_importador, whose
    // id_importador column is joined to importadores.
    const QString tabla =
        porImportador ? QStringLiteral("partida_importador") : QStringLiteral("partida_proveedor");
    const QString duenio = porImportador ? QStringLiteral("id_importador") : QStringLiteral("id_proveedor");
    const QString tablaDuenio =
        porImportador ? QStringLiteral("importadores") : QStringLiteral("proveedores");
    const QString titulo = porImportador ? QStringLiteral("Importador") : QStringLiteral("Proveedor");
    ConfiguracionListado c;
    c.tabla = tabla;
    c.campoClave = QStringLiteral("codigo");
    c.tituloClave = QStringLiteral("Código");
    c.titulo = porImportador ? QStringLiteral("Partidas utilizadas por importador")
                             : QStringLiteral("Partidas utilizadas por proveedor");
    // The columns come out as code (0), owner id (1), owner name (2), description (3) and row id
    // (4). Index 4 is kColumnaIdPartida.
    c.consulta = ConsultaListado(
        QStringLiteral("SELECT t.codigo") + alias(QStringLiteral("Código")) + QStringLiteral(", t.") +
            duenio + alias(QStringLiteral("Código ") + titulo) + QStringLiteral(", d.nombre") +
            alias(titulo) + QStringLiteral(", t.descripcion") + alias(QStringLiteral("Descripción")) +
            QStringLiteral(", t.id") + alias(QStringLiteral("Id")) + QStringLiteral(" FROM ") + tabla +
            QStringLiteral(" AS t LEFT JOIN ") + tablaDuenio + QStringLiteral(" AS d ON (t.") + duenio +
            QStringLiteral(" = d.") + duenio + u')',
        {}, QStringLiteral("ORDER BY t.codigo, d.nombre"));
    c.ventanaEspecial = true;
    // The record window refreshes this list itself.
    c.recargaNuevo = c.recargaEditado = RecargaRegistro::Ninguna;
    // Column 1, the owner id, is hidden together with the row id; column 2 shows the owner's name
    // instead.
    c.columnasOcultas = {1, kColumnaIdPartida};
    // One tariff line may be listed several times for an importer (supplier), once per
    // description: the hidden id tells the rows apart.
    c.condicionFila = [](const QString &clave, const QStringList &fila, QList<ValorListado> &valores) {
        // The code and the hidden row id together pick one row; the caption text of the owner is
        // never used to find it.
        return CondicionClave(QStringLiteral("t.codigo"), clave, valores) + QStringLiteral(" AND ") +
               CondicionClave(QStringLiteral("t.id"), fila.value(kColumnaIdPartida), valores);
    };
    return c;
}

ConfiguracionListado ConfiguracionImportacionDatos()
{
    ConfiguracionListado c;
    // Keyed by id_archivo. Unlike the other three lists, no condicionFila is set here.
    c.tabla = QStringLiteral("aforo_archivos");
    c.campoClave = QStringLiteral("id_archivo");
    c.tituloClave = QStringLiteral("Codigo");
    c.titulo = QStringLiteral("Importacion de datos");
    // The SQL IF shows tipo 0 as "Detalle de factura" and every other value as "Vehiculos".
    c.consulta = ConsultaListado(QStringLiteral("SELECT id_archivo") + alias(QStringLiteral("Codigo")) +
                                     QStringLiteral(", descripcion") + alias(QStringLiteral("Descripcion")) +
                                     QStringLiteral(", IF(tipo = 0, 'Detalle de factura', 'Vehiculos')") +
                                     alias(QStringLiteral("Tipo")) + QStringLiteral(" FROM aforo_archivos"),
                                 {}, QStringLiteral("ORDER BY descripcion"));
    // The vehicle positions of a format go with it as well.
    c.hijas = LeerTablasHijas({QStringLiteral("aforo_archivo_detalle,id_archivo,0"),
                               QStringLiteral("aforo_archivos_vehiculos,id_archivo,0")});
    c.ventanaEspecial = true;
    return c;
}

ConfiguracionListado ConfiguracionExpedientes()
{
    ConfiguracionListado c;
    c.tabla = QStringLiteral("nbxhn_bitacora");
    c.campoClave = QStringLiteral("id_operacion");
    c.tituloClave = QStringLiteral("Registro");
    c.titulo = QStringLiteral("Catálogo Expediente Digital");
    // The importer and the record type come through LEFT JOINs on id_cliente and codigo, so a
    // record keeps its row when either lookup misses.
    c.consulta = ConsultaListado(
        QStringLiteral("SELECT n.id_operacion") + alias(QStringLiteral("Registro")) +
            QStringLiteral(", i.nombre") + alias(QStringLiteral("Importador")) +
            QStringLiteral(", n.numero_declaracion") + alias(QStringLiteral("Expediente")) +
            QStringLiteral(", n.nombre_archivo") + alias(QStringLiteral("Identificador")) +
            QStringLiteral(", t.descripcion") + alias(QStringLiteral("Tipo")) + QStringLiteral(", n.estado") +
            alias(QStringLiteral("Estado")) + QStringLiteral(", n.fecha_registro") +
            alias(QStringLiteral("Fecha Registro")) + QStringLiteral(", n.usuario_registro") +
            alias(QStringLiteral("Usuario Registro")) + QStringLiteral(", n.fecha_inactiva") +
            alias(QStringLiteral("Fecha Inactiva")) + QStringLiteral(", n.usuario_inactiva") +
            alias(QStringLiteral("Usuario Inactiva")) + QStringLiteral(", n.respuesta") +
            alias(QStringLiteral("Respuesta")) +
            QStringLiteral(
                " FROM nbxhn_bitacora AS n LEFT JOIN importadores AS i ON (n.id_cliente = i.id_importador)"
                " LEFT JOIN tipo_expediente AS t ON (n.codigo = t.id_tipo_expediente)"),
        {}, QStringLiteral("ORDER BY n.id_operacion"));
    c.ventanaEspecial = true;
    // Here a new record reloads the whole list; recargaEditado is left at its default value.
    c.recargaNuevo = RecargaRegistro::Listado;
    c.textoNuevo = QStringLiteral("&Nueva");
    // Only this configuration turns on the information panel.
    c.panelInformacion = true;
    // The operation id alone identifies a row, so the row's other cells are ignored.
    c.condicionFila = [](const QString &clave, const QStringList &, QList<ValorListado> &valores) {
        return CondicionClave(QStringLiteral("n.id_operacion"), clave, valores);
    };
    return c;
}

} // namespace nbx

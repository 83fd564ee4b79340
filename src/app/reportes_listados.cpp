/*
 * Builds the product and ECOMEX line listings and the saved-warnings page, all on the documents
 * connection. ReporteProductos and ReporteLineasEcomex each run one bound query through consultar;
 * on failure the error is shown and nothing is returned. On success, every cell is escaped into a
 * table placed between the shared page head and footer. ReporteAdvertencias reads a single text
 * through ZValue, always returns a page, and turns each line of that text into a numbered row.
 */
#include "app/reportes.h"

#include "app/datos.h"
#include "app/errores.h"
#include "app/rutinas.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace nbx {

namespace {

// Captions are program literals decoded as UTF-8 and inserted without escaping.
QString th(const char *texto)
{
    return QStringLiteral("<th>") + QString::fromUtf8(texto) + QStringLiteral("</th>");
}

// On failure, the statement's error is shown under the "Reportes" module with the given process
// name, and the function returns false; callers then return nothing.
bool consultar(QSqlQuery &q, const QString &sql, const Parametros &parametros, const QString &proceso)
{
    q.setForwardOnly(true);
    if (EjecutarConsulta(q, sql, parametros))
        return true;
    MostrarError(TextoError(q), QStringLiteral("Reportes"), proceso);
    return false;
}

} // namespace

std::optional<Reporte> ReporteProductos(qint64 idProveedor)
{
    QSqlQuery q(ConexionDocumentos());
    // The countries table is reached through the catalogue prefix. The LEFT JOINs keep products
    // whose supplier or origin country has no row, leaving those cells empty.
    const QString sql =
        QStringLiteral("SELECT pr.nombre, p.codigo, p.id_medida, p.identificacion, p.descripcion_factura, "
                       "p.caracteristica, p.modelo, pa.descripcion AS pais, p.partida, p.valor "
                       "FROM productos AS p "
                       "LEFT JOIN proveedores AS pr ON pr.id_proveedor = p.id_proveedor "
                       "LEFT JOIN %1paises AS pa ON pa.id_pais = p.origen "
                       "WHERE p.id_proveedor = ? ORDER BY p.codigo, p.id_importador")
            .arg(PrefijoCatalogos());
    if (!consultar(q, sql, {idProveedor}, QStringLiteral("ReporteProductos")))
        return std::nullopt;
    QString filas;
    while (q.next()) {
        filas += QStringLiteral("<tr>");
        // The first nine columns go in as escaped text; the tenth, the value, is converted by
        // RealDe and formatted as an amount in a right-aligned cell.
        for (int c = 0; c < 9; ++c)
            filas += QStringLiteral("<td>") + EscaparHtml(q.value(c).toString()) + QStringLiteral("</td>");
        filas += QStringLiteral("<td align=right>") + FormatoImporte(RealDe(q.value(9))) +
                 QStringLiteral("</td></tr>");
    }

    // No title is set here, so the viewer caption of this report stays empty.
    Reporte r;
    QString &h = r.html;
    h = EncabezadoReporte();
    h += QStringLiteral("<div class=\"encabezado\" style=\"background-color: #ffffff\"><font color=#000000>"
                        "&nbsp;Reporte de Productos</font></div><br><br>");
    h += QStringLiteral("<table border=0></table><br>");
    if (filas.isEmpty()) {
        h += QStringLiteral("<span>No hay datos disponibles para este proveedor</span><br>");
    } else {
        h += QStringLiteral("<table border=0><tr>") + th("Proveedor") + th("Codigo") + th("Unidad Medida") +
             th("Descripción según DUA") + th("Descripción según Factura") + th("Caracteristicas") +
             th("Modelo") + th("Pais Origen") + th("Partida") + th("Valor") + QStringLiteral("</tr>") +
             filas + QStringLiteral("</table><br>");
    }
    h += PieReporte();
    return r;
}

std::optional<Reporte> ReporteLineasEcomex(qint64 idRegistroCons)
{
    QSqlQuery q(ConexionDocumentos());
    // Lines without articles still show, with empty article cells.
    const QString sql = QStringLiteral(
        "SELECT l.id_linea_documento, l.id_linha, l.factura_documento, a.codigo_articulo_factura, "
        "a.descripcion_generica_material, a.pos_arancelaria_articulo, l.cantidades_linea "
        "FROM cavoec_lineas_documento AS l "
        "LEFT JOIN cavoec_articulos AS a ON a.id_registrocons = l.id_registrocons "
        "AND a.id_linea_documento = l.id_linea_documento "
        "WHERE l.id_registrocons = ? ORDER BY l.id_linea_documento, a.id_codigo, a.id");
    if (!consultar(q, sql, {idRegistroCons}, QStringLiteral("ReporteLineasEcomex")))
        return std::nullopt;
    QString filas;
    while (q.next()) {
        filas += QStringLiteral("<tr>\r\n");
        for (int c = 0; c < 7; ++c)
            filas += QStringLiteral("<td>\r\n") + EscaparHtml(q.value(c).toString()) +
                     QStringLiteral("\r\n</td>\r\n");
        filas += QStringLiteral("</tr>\r\n");
    }

    Reporte r;
    r.titulo = QStringLiteral("Datos obtenidos de las lineas de documentos de ECOMEX");
    QString &h = r.html;
    h = EncabezadoReporte();
    h += QStringLiteral("<span class=\"encabezado\">") + r.titulo + QStringLiteral("</span><br><br>");
    h += QStringLiteral("<table border=0></table><br>");
    if (filas.isEmpty()) {
        h += QStringLiteral("<span>No hay datos disponibles para este documento</span><br>");
    } else {
        const QString cabecera = QStringLiteral("<tr>") + th("Linea del Documento") + th("IdLinha") +
                                 th("Factura") + th("Codigo") + th("Descripción") +
                                 th("Posicion Arancelaria") + th("Cantidad") + QStringLiteral("</tr>\r\n");
        // The caption row is written both before and after the rows, so a long table shows its
        // captions at both ends.
        h +=
            QStringLiteral("<table border=1>") + cabecera + filas + cabecera + QStringLiteral("</table><br>");
    }
    h += PieReporte();
    return r;
}

Reporte ReporteAdvertencias(DocumentoAdvertencias documento, qint64 id)
{
    const bool conocimiento = documento == DocumentoAdvertencias::Conocimiento;
    const QString sql = conocimiento
                            ? QStringLiteral("SELECT alertas FROM bl_advertencias WHERE id_bl = ? "
                                             "ORDER BY id DESC")
                            : QStringLiteral("SELECT alertas FROM factura_advertencias WHERE id_factura = ? "
                                             "ORDER BY id DESC");
    // The statement sorts the newest saved row first by id; whatever text ZValue returns is used
    // as is, and an empty result leads to the no-data text.
    const QString alertas = ZValue(ConexionDocumentos(), sql, QStringLiteral("alertas"), {id});
    const QString encabezado =
        conocimiento ? QStringLiteral("Advertencias con las que se guardo el conocimiento de embarque")
                     : QStringLiteral("Advertencias con las que se guardo la factura ");

    Reporte r;
    // The viewer caption is padded with blanks, while the page heading uses encabezado without the
    // leading blank.
    r.titulo = conocimiento
                   ? QStringLiteral(" Advertencias con las que se guardo el conocimiento de embarque ")
                   : QStringLiteral(" Advertencias con las que se guardo la factura ");
    QString &h = r.html;
    h = EncabezadoReporte();
    h += QStringLiteral("<span class=\"encabezado\">") + encabezado +
         QStringLiteral("</span><br><br></table><br><P></P>");
    if (alertas.isEmpty()) {
        h += QStringLiteral(" NO EXISTEN DATOS PARA LA CONSULTA ");
    } else {
        h += QStringLiteral("<Table cellspacing=\"0\" width=\"95%\" class=\"Texto\" Border=\"1\" "
                            "style=\"border:1px Solid\">");
        h += QStringLiteral(
            "<tr><td bgcolor=\"#cccccc\"><b>No.</b></td><td bgcolor=\"#cccccc\"><b>Alerta</b></td>"
            "</tr>");
        // Any of CR LF, CR or LF ends a line, so "a\r\nb\nc" gives rows numbered 1 to 3; a
        // trailing line break adds an empty last row.
        static const QRegularExpression saltos(QStringLiteral("\r\n|\r|\n"));
        const QStringList lineas = alertas.split(saltos);
        for (qsizetype i = 0; i < lineas.size(); ++i) {
            h += QStringLiteral("<tr><td>%1</td><td>").arg(i + 1) + EscaparHtml(lineas.at(i)) +
                 QStringLiteral("</td></tr>");
        }
        h += QStringLiteral("</Table></br>");
    }
    h += PieReporte();
    return r;
}

} // namespace nbx

/*
 * Reads the text snapshots stored per save of an invoice or a shipping document, and writes one of
 * them to a file. tablaDe picks the snapshot table and key column for the document kind.
 * FechasDetalleAlmacenado lists the snapshot times in kFormatoFecha's format.
 * ExportarDetalleAlmacenado takes one of those texts back as fecha and compares it with the same
 * formatted expression, so a time from the list finds its row. The export checks the choices,
 * reads the chosen column and its user, asks for a file and writes TextoExportacion's text,
 * telling the user each outcome through prompts().
 */
#include "app/detalles_almacenados.h"

#include "app/datos.h"
#include "app/errores.h"
#include "app/prompts.h"
#include "app/sesion.h"
#include "app/texto_archivo.h"

#include <QSqlQuery>

namespace nbx {

namespace {

// Table and key column names, later quoted by CitarIdentificador.
struct TablaBitacora
{
    const char *tabla;
    const char *clave;
};

TablaBitacora tablaDe(DocumentoBitacora documento)
{
    // There are only two kinds: anything other than Factura uses the shipping-document table.
    return documento == DocumentoBitacora::Factura ? TablaBitacora{"factura_bitacora_detalles", "id_factura"}
                                                   : TablaBitacora{"bl_bitacora_detalles", "id_bl"};
}

// Snapshot times as the windows list them and as they are looked up again.
constexpr auto kFormatoFecha = "DATE_FORMAT(fecha, '%d/%m/%Y %H:%i:%s')";

} // namespace

QString TituloDetallesAlmacenados()
{
    return QStringLiteral("Consultar datos de detalles almacenados y cargados");
}

QList<TipoDetalleAlmacenado> TiposDetalleAlmacenado(DocumentoBitacora documento)
{
    if (documento == DocumentoBitacora::Factura) {
        // The list order is the index that ExportarDetalleAlmacenado receives as tipo; each column
        // name is quoted when it is put into the query.
        return {
            {QStringLiteral("1 Datos Almacenados Detalle Factura"), QStringLiteral("detalle_almacenado"),
             QStringLiteral(" No existen datos de : Detalle Factura ")},
            {QStringLiteral("2 Datos Almacenados de Determinacion"),
             QStringLiteral("determinacion_almacenado"),
             QStringLiteral(" No existen datos de : Determinacion")},
            {QStringLiteral("3 Datos Almacenados de los totales"),
             QStringLiteral("detalle_totales_almacenado"), QStringLiteral(" No existen datos de : TOTALES ")},
        };
    }
    // The shipping-document list has two entries, so only tipo 0 and 1 are accepted for it.
    return {
        {QStringLiteral("1 Datos Almacenados de Detalle DUA"), QStringLiteral("detalle_almacenado1"),
         QStringLiteral(" No existen datos de : Detalle Documento de Embarque DUAS ")},
        {QStringLiteral("2 Datos Almacenados de Detalle DUCA"), QStringLiteral("detalle_almacenado2"),
         QStringLiteral(" No existen datos de : Detalle Documento de Embarque DUCAS")},
    };
}

QString MensajeSinDetallesAlmacenados(DocumentoBitacora documento)
{
    return documento == DocumentoBitacora::Factura
               ? QStringLiteral("No se encontraron registros para la Factura consultada")
               : QStringLiteral("No se encontraron registros para El Conocimiento consultado");
}

bool FechasDetalleAlmacenado(DocumentoBitacora documento, qint64 id, QStringList &fechas, QString *error)
{
    const TablaBitacora t = tablaDe(documento);
    QSqlQuery q(ConexionDocumentos());
    q.setForwardOnly(true);
    // The three values are substituted in one pass, so the "%d", "%m" and similar parts of the
    // date format are not taken as markers. GROUP BY fecha gives one entry per stored time.
    const QString sql = QStringLiteral("SELECT %3 AS momento FROM %1 WHERE %2 = ? AND fecha IS NOT NULL "
                                       "GROUP BY fecha ORDER BY fecha")
                            .arg(CitarIdentificador(QLatin1String(t.tabla)),
                                 CitarIdentificador(QLatin1String(t.clave)), QLatin1String(kFormatoFecha));
    // Cleared first, so a failed query leaves an empty list.
    fechas.clear();
    if (!EjecutarConsulta(q, sql, {id})) {
        if (error)
            *error = TextoError(q);
        return false;
    }
    while (q.next())
        fechas.append(q.value(0).toString());
    return true;
}

QString TextoExportacion(const QString &almacenado, const QString &usuario, const QString &fecha)
{
    QString texto = almacenado;
    // A line break is added only when the text lacks one: "abc" becomes "abc\r\n
    // \r\nInformación...", while text already ending in a break is not given a second one.
    if (!texto.isEmpty() && !texto.endsWith(u'\n') && !texto.endsWith(u'\r'))
        texto += QStringLiteral("\r\n");
    texto += QStringLiteral(" \r\n");
    texto += QStringLiteral(
                 "Información: Los datos presentados son una evidencia de lo realizado por el usuario: ") +
             usuario + QStringLiteral(", en fecha: ") + fecha + QStringLiteral("\r\n");
    return texto;
}

QString NombreArchivoExportacion(const QString &nombre)
{
    if (nombre.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return nombre;
    return nombre + QStringLiteral(".xls");
}

bool ExportarDetalleAlmacenado(DocumentoBitacora documento, qint64 id, const QString &fecha, int tipo)
{
    const QString titulo = TituloDetallesAlmacenados();
    const QList<TipoDetalleAlmacenado> tipos = TiposDetalleAlmacenado(documento);
    // The time is checked before the type, so with both missing only the time is reported.
    if (fecha.isEmpty()) {
        prompts().avisar(titulo, QStringLiteral(" No selecciono ninguna fecha para la consulta "));
        return false;
    }
    // -1 or any index past the list means no type was chosen.
    if (tipo < 0 || tipo >= tipos.size()) {
        prompts().avisar(titulo, QStringLiteral(" No selecciono ningun tipo de datos a consultar "));
        return false;
    }
    const TipoDetalleAlmacenado &elegido = tipos.at(tipo);
    const TablaBitacora t = tablaDe(documento);
    QSqlQuery q(ConexionDocumentos());
    q.setForwardOnly(true);
    // Finds the row by comparing the formatted time with the chosen text; ORDER BY id LIMIT 1
    // takes the lowest id when several rows fall on the same second.
    const QString sql =
        QStringLiteral("SELECT %1, usuario FROM %2 WHERE %3 = ? AND %4 = ? ORDER BY id LIMIT 1")
            .arg(CitarIdentificador(elegido.columna), CitarIdentificador(QLatin1String(t.tabla)),
                 CitarIdentificador(QLatin1String(t.clave)), QLatin1String(kFormatoFecha));
    if (!EjecutarConsulta(q, sql, {id, fecha})) {
        MostrarError(TextoError(q), QStringLiteral("Bitacora"), QStringLiteral("Generar"));
        return false;
    }
    QString almacenado, usuario;
    if (q.next()) {
        almacenado = q.value(0).toString();
        usuario = q.value(1).toString();
    }
    // A missing row and a blank column both give the type's own "no data" message.
    if (almacenado.trimmed().isEmpty()) {
        prompts().avisar(titulo, elegido.sinDatos);
        return false;
    }

    const QString elegidoArchivo =
        prompts().guardarArchivo(QStringLiteral("Exportar Archivo"), QStringLiteral("Archivo xls|*.xls"));
    // An empty name means the user cancelled the dialog, and nothing is said.
    if (elegidoArchivo.isEmpty())
        return false;
    const QString archivo = NombreArchivoExportacion(elegidoArchivo);
    QString error;
    // The file gets the adjusted name, and the failure message names that same file.
    if (!EscribirArchivoTexto(archivo, TextoExportacion(almacenado, usuario, fecha), &error)) {
        MostrarError(QStringLiteral("No fue posible escribir el archivo \"%1\": %2").arg(archivo, error),
                     QStringLiteral("Bitacora"), QStringLiteral("Generar"));
        return false;
    }
    prompts().informar(titulo, QStringLiteral("Exportado exitosamente al archivo \"%1\"").arg(archivo));
    return true;
}

} // namespace nbx

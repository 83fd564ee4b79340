/*
 * Builds the change-history reports of the "bl" and "facturas" tables from their "_historico"
 * companions. ReporteHistorialDocumento validates the table and key names, resolves which
 * documents to show through documentosDelHistorial, and then runs one bound query per document for
 * its rows. ReporteHistorialRango validates the names, puts the dates in order and runs a single
 * query over the range. Names are spliced into SQL only after EsIdentificadorValido accepts them,
 * and they are quoted by CitarIdentificador; values are always bound. A failed statement shows its
 * error, and the report then returns nothing.
 */
#include "app/reportes.h"

#include "app/datos.h"
#include "app/errores.h"
#include "app/rutinas.h"

#include <QSqlQuery>

#include <utility>

namespace nbx {

namespace {

constexpr auto kModulo = "Reportes";

// Any table other than "bl" is captioned as an invoice.
QString tituloHistorial(const QString &tabla)
{
    return QStringLiteral("Historial de %1")
        .arg(tabla == QLatin1String("bl") ? QStringLiteral("conocimiento de embarque")
                                          : QStringLiteral("factura"));
}

// The history table is the document table's name with "_historico" appended, quoted as one
// identifier; for example "bl" gives bl_historico.
QString tablaHistorico(const QString &tabla)
{
    return CitarIdentificador(tabla + QStringLiteral("_historico"));
}

QString sinDatos()
{
    return QStringLiteral("<span>No hay datos disponibles para este documento</span><br>");
}

QString celda(const QVariant &valor)
{
    return QStringLiteral("<td>") + EscaparHtml(valor.toString()) + QStringLiteral("</td>");
}

// Always returns false, so a caller can return its result right after the error is shown.
bool fallo(const QSqlQuery &q, const QString &proceso)
{
    MostrarError(TextoError(q), QLatin1String(kModulo), proceso);
    return false;
}

// Number, series and id of the documents the history is about.
struct Documento
{
    qint64 id = 0;
    QString numero;
    QString serie;
};

// Fills documentos with a single entry when an id is given, otherwise with every live document
// matching the number and series. Returns false only when a reported statement fails.
bool documentosDelHistorial(const QSqlDatabase &db, const QString &tabla, const QString &campoClave,
                            qint64 id, const QString &numero, const QString &serie,
                            QList<Documento> &documentos)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString clave = CitarIdentificador(campoClave);
    // With an id, number and series come from the live table; the values passed in remain only
    // when neither table has a row for that id.
    if (id != 0) {
        Documento d{id, numero, serie};
        const QString sql =
            QStringLiteral("SELECT numero, serie FROM %1 WHERE %2 = ?").arg(CitarIdentificador(tabla), clave);
        if (!EjecutarConsulta(q, sql, {id}))
            return fallo(q, QStringLiteral("HistorialDocumento"));
        if (q.next()) {
            d.numero = q.value(0).toString();
            d.serie = q.value(1).toString();
        } else {
            // A deleted document keeps its history: its number comes from its newest row.
            QSqlQuery h(db);
            h.setForwardOnly(true);
            // A failure of this fallback lookup is not reported; the number and series passed in
            // are kept instead.
            if (EjecutarConsulta(h,
                                 QStringLiteral("SELECT numero, serie FROM %1 WHERE sid = ? "
                                                "ORDER BY id_registro DESC LIMIT 1")
                                     .arg(tablaHistorico(tabla)),
                                 {id}) &&
                h.next()) {
                d.numero = h.value(0).toString();
                d.serie = h.value(1).toString();
            }
        }
        documentos.append(d);
        return true;
    }
    const QString sql =
        QStringLiteral("SELECT %2, numero, serie FROM %1 WHERE numero = ? AND serie = ? ORDER BY %2")
            .arg(CitarIdentificador(tabla), clave);
    if (!EjecutarConsulta(q, sql, {numero, serie}))
        return fallo(q, QStringLiteral("HistorialDocumento"));
    while (q.next())
        documentos.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    // When no live document matches, a placeholder with id 0 keeps the document's heading in the
    // page, followed by the no-data line.
    if (documentos.isEmpty())
        documentos.append({0, numero, serie});
    return true;
}

bool nombresValidos(const QString &tabla, const QString &campoClave)
{
    if (EsIdentificadorValido(tabla) && EsIdentificadorValido(campoClave))
        return true;
    MostrarError(QStringLiteral("Tabla no válida para el historial: %1").arg(tabla), QLatin1String(kModulo),
                 QStringLiteral("Historial"));
    return false;
}

} // namespace

std::optional<Reporte> ReporteHistorialDocumento(const QString &tabla, const QString &campoClave, qint64 id,
                                                 const QString &numero, const QString &serie)
{
    // The names are checked before any SQL is built, because they are inserted into statements as
    // text.
    if (!nombresValidos(tabla, campoClave))
        return std::nullopt;
    const QSqlDatabase db = ConexionDocumentos();
    QList<Documento> documentos;
    if (!documentosDelHistorial(db, tabla, campoClave, id, numero, serie, documentos))
        return std::nullopt;

    Reporte r;
    r.titulo = tituloHistorial(tabla);
    QString &h = r.html;
    h = EncabezadoReporte();
    h += QStringLiteral("<span class=\"encabezado\">") + r.titulo + QStringLiteral("</span><br><br>");
    const QString sql =
        QStringLiteral("SELECT CAST(fecha AS CHAR) AS fecha, accion, usuario, estacion, descripcion "
                       "FROM %1 WHERE sid = ? ORDER BY fecha, id_registro")
            .arg(tablaHistorico(tabla));
    // The statement text is shared by every document; only the bound sid changes from one pass to
    // the next.
    for (const Documento &d : std::as_const(documentos)) {
        h += QStringLiteral("<table border=0>") + FilaEtiqueta(QStringLiteral("Nº de Documento"), d.numero) +
             FilaEtiqueta(QStringLiteral("Serie"), d.serie);
        // Documents that share number and series are told apart by their record number.
        if (documentos.size() > 1)
            h += FilaEtiqueta(QStringLiteral("Registro"), QString::number(d.id));
        h += QStringLiteral("</table><br>");
        QString filas;
        // The id-0 placeholder runs no query, so it falls through to the no-data message.
        if (d.id != 0) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            // A failure partway through discards the whole page, including the sections already
            // built for earlier documents.
            if (!EjecutarConsulta(q, sql, {d.id})) {
                fallo(q, QStringLiteral("HistorialDocumento"));
                return std::nullopt;
            }
            while (q.next()) {
                filas += QStringLiteral("<tr>");
                for (int c = 0; c < 5; ++c)
                    filas += celda(q.value(c));
                filas += QStringLiteral("</tr>");
            }
        }
        if (filas.isEmpty()) {
            h += sinDatos();
            continue;
        }
        h += QStringLiteral(
                 "<table border=0><tr><th>Fecha</th><th>Acción</th><th>Usuario</th><th>Estación</th>"
                 "<th>Descripción</th></tr>") +
             filas + QStringLiteral("</table><br>");
    }
    h += PieReporte();
    return r;
}

std::optional<Reporte> ReporteHistorialRango(const QString &tabla, const ParametrosReporte &parametros)
{
    // The range report has no key column of its own; "sid" is passed only so that the table name
    // goes through the same check.
    if (!nombresValidos(tabla, QStringLiteral("sid")))
        return std::nullopt;
    // An invalid connection in the parameters falls back to the documents connection.
    const QSqlDatabase db = parametros.conexion.isValid() ? parametros.conexion : ConexionDocumentos();
    QDate desde = parametros.desde.date();
    // Without a range, or with an invalid end date, the report covers only the start day.
    QDate hasta = parametros.rango ? parametros.hasta.date() : desde;
    if (!hasta.isValid())
        hasta = desde;
    // Days picked in the wrong order still mean the days between them.
    if (hasta < desde)
        std::swap(desde, hasta);

    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT numero, serie, CAST(fecha AS CHAR) AS fecha, accion, usuario, "
                                       "estacion, descripcion FROM %1 WHERE fecha >= ? AND fecha < ? "
                                       "ORDER BY fecha, id_registro")
                            .arg(tablaHistorico(tabla));
    const QString formato = QStringLiteral("yyyy-MM-dd 00:00:00");
    // Half-open bounds take in the whole last day: days D1 to D3 give fecha >= "D1 00:00:00" and
    // fecha < "D4 00:00:00", so a time late on D3 is still included.
    if (!EjecutarConsulta(q, sql, {desde.toString(formato), hasta.addDays(1).toString(formato)})) {
        fallo(q, QStringLiteral("HistorialRango"));
        return std::nullopt;
    }
    QString filas;
    while (q.next()) {
        filas += QStringLiteral("<tr>");
        for (int c = 0; c < 7; ++c)
            filas += celda(q.value(c));
        filas += QStringLiteral("</tr>");
    }

    Reporte r;
    r.titulo = tituloHistorial(tabla);
    QString &h = r.html;
    h = EncabezadoReporte();
    h += QStringLiteral("<span class=\"encabezado\">") + r.titulo + QStringLiteral("</span><br><br>");
    const QString fecha = QStringLiteral("dd/MM/yyyy");
    h += QStringLiteral("<table border=0>");
    // A single day gets one "Fecha" row; otherwise both ends are shown, in their swapped order if
    // the swap above applied.
    if (desde != hasta) {
        h += FilaEtiqueta(QStringLiteral("Fecha inicial"), desde.toString(fecha)) +
             FilaEtiqueta(QStringLiteral("Fecha final"), hasta.toString(fecha));
    } else {
        h += FilaEtiqueta(QStringLiteral("Fecha"), desde.toString(fecha));
    }
    h += QStringLiteral("</table><br>");
    if (filas.isEmpty()) {
        h += sinDatos();
    } else {
        h +=
            QStringLiteral("<table border=0><tr><th>Documento</th><th>Serie</th><th>Fecha</th><th>Acción</th>"
                           "<th>Usuario</th><th>Estación</th><th>Descripción</th></tr>") +
            filas + QStringLiteral("</table><br>");
    }
    h += PieReporte();
    return r;
}

} // namespace nbx

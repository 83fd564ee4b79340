/*
 * Builds the text of the summary panel for a row of a listing. TextoResumen picks a builder by
 * table name ("bl", "facturas", "cavoec_request") on the documents connection. Each builder runs
 * its own bound queries and passes every database value through e() before joining it into markup,
 * and the shipping-document and invoice builders append their history through LineasAccion. A
 * failed query is reported with MostrarError and the builder goes on with its defaults, so some
 * text is always returned. ResumenComoHtml is a separate last step that turns that text into what
 * the panel renders.
 */
#include "catalog/resumen_listado.h"

#include "app/datos.h"
#include "app/errores.h"
#include "app/rutinas.h"
#include "app/sesion.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>

namespace nbx {

namespace {
// HTML-escapes a value so text from the database cannot add tags to the summary.
QString e(const QString &texto)
{
    return texto.toHtmlEscaped();
}

// A fixed-point number as text without the zeros after its last significant decimal.
QString sinCeros(const QString &texto)
{
    // Zeros are only cut when there is a decimal point, so "100" keeps its zeros while "12.5000"
    // becomes "12.5" and "3.000" becomes "3". Exponent forms such as "1.5e10" are left alone
    // because their trailing zeros belong to the exponent. Blank input gives "0".
    QString t = texto.trimmed();
    if (t.isEmpty())
        return QStringLiteral("0");
    if (t.contains(u'.') && !t.contains(u'e', Qt::CaseInsensitive)) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t;
}

QString sumaRedondeada(const QVariant &v)
{
    // SUM over no detail rows returns NULL, which counts as 0 here before rounding with round2.
    return FormatoDecimales(round2(v.isNull() ? 0.0 : v.toDouble()), 0, 2);
}

void informar(const QSqlQuery &q, const QString &proceso)
{
    MostrarError(TextoError(q), QStringLiteral("Funciones"), proceso, true);
}

QString resumenBL(const QSqlDatabase &db, const QString &id)
{
    // The session's selected document is set before any query runs, so it changes even when the
    // queries below fail.
    sesion().IdBLSeleccionado = id;
    QStringList facturas;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (EjecutarConsulta(
            q, QStringLiteral("SELECT numero, serie FROM facturas WHERE id_bl = ? ORDER BY id_factura"),
            {id})) {
        while (q.next()) {
            const QString serie = q.value(1).toString();
            // Each invoice is shown as its number with the series in parentheses when there is
            // one, e.g. "F-12 (A)", or as the bare number when the series is empty.
            facturas.append(serie.isEmpty()
                                ? e(q.value(0).toString())
                                : e(q.value(0).toString()) + QStringLiteral(" (") + e(serie) + u')');
        }
    } else {
        informar(q, QStringLiteral("Resumen(bl)"));
    }
    return QStringLiteral("<b>Facturas:</b> ") +
           (facturas.isEmpty() ? QStringLiteral("(ninguna)") : facturas.join(QStringLiteral(", "))) +
           QStringLiteral("\n<b>acción realizada a este documento:</b>\n") +
           LineasAccion(db, QStringLiteral("bl_historico"), id);
}

QString resumenFactura(const QSqlDatabase &db, const QString &id)
{
    sesion().IdFacturaSeleccionada = id;
    // Every value starts as "0", so a missing invoice row or a failed query still gives a complete
    // summary of zeros.
    QString vt = QStringLiteral("0"), fob = vt, flete = vt, seguro = vt, otros = vt, cif = vt, cambio = vt;
    int modo = 0;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!EjecutarConsulta(
                q,
                QStringLiteral("SELECT valor_transaccion, fob, flete, seguro, otros, cif, cambio, modo "
                               "FROM facturas WHERE id_factura = ?"),
                {id}))
            informar(q, QStringLiteral("Resumen(facturas)"));
        else if (q.next()) {
            vt = sinCeros(q.value(0).toString());
            fob = sinCeros(q.value(1).toString());
            flete = sinCeros(q.value(2).toString());
            seguro = sinCeros(q.value(3).toString());
            otros = sinCeros(q.value(4).toString());
            cif = sinCeros(q.value(5).toString());
            cambio = sinCeros(q.value(6).toString());
            // Only modo 0 is shown as FOB; every other value is shown as CIF.
            modo = q.value(7).toInt();
        }
    }
    QString bruto = QStringLiteral("0"), neto = bruto, bultos = bruto, lineas = bruto;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!EjecutarConsulta(
                q,
                QStringLiteral("SELECT SUM(bruto), SUM(neto), SUM(bultos), COUNT(*) FROM facturas_detalle "
                               "WHERE id_factura = ?"),
                {id}))
            informar(q, QStringLiteral("Resumen(facturas)"));
        else if (q.next()) {
            // These three come from numeric formatting rather than raw column text, which is why
            // the markup below joins them without e().
            bruto = sumaRedondeada(q.value(0));
            neto = sumaRedondeada(q.value(1));
            bultos = sumaRedondeada(q.value(2));
            // COUNT(*) always returns one row, so an invoice without detail lines shows "0" here.
            lineas = QString::number(q.value(3).toLongLong());
        }
    }
    QString primera;
    bool hayDetalle = false;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!EjecutarConsulta(q,
                              QStringLiteral("SELECT descripcion FROM facturas_detalle WHERE id_factura = ? "
                                             "ORDER BY id_linea LIMIT 1"),
                              {id}))
            informar(q, QStringLiteral("Resumen(facturas)"));
        else if (q.next()) {
            // The flag separates "no detail rows" from a first line whose description is empty.
            hayDetalle = true;
            primera = q.value(0).toString();
        }
    }
    const QString declaraciones = DeclaracionesRelacionadas(db, id);

    // The colour is written as a decimal number; ResumenComoHtml turns it into a "#rrggbb"
    // attribute before display.
    return QStringLiteral("<b>Valor de Transaccion: </b>") + e(vt) + QStringLiteral("<b>    FOB: </b>") +
           e(fob) + QStringLiteral("<b>    Flete : </b>") + e(flete) +
           QStringLiteral("<b>    Seguro :  </b>") + e(seguro) + QStringLiteral("<b>    Otros: </b>") +
           e(otros) + QStringLiteral("<b>    Cif: </b>") + e(cif) +
           QStringLiteral("<b>    Peso Bruto: </b>") + bruto + QStringLiteral("<b>    Peso Neto: </b>") +
           neto + QStringLiteral("<b>    Bultos: </b>") + bultos +
           QStringLiteral("<b>    Tipo Cambio: </b>") + e(cambio) +
           QStringLiteral("<b>    Modo de ingreso: </b>") +
           (modo == 0 ? QStringLiteral("FOB") : QStringLiteral("CIF")) +
           QStringLiteral("<br><b>Primera línea del detalle:</b> ") +
           (hayDetalle ? e(primera) : QStringLiteral("(sin detalle)")) +
           QStringLiteral("<br><b>Cantidad de líneas:</b> ") + lineas +
           QStringLiteral("<br><font color=\"16711680\"><b>Declaracion(es) relacionada(s):</b></font> ") +
           (declaraciones.isEmpty() ? QStringLiteral("(Ninguna)") : e(declaraciones)) +
           QStringLiteral("\n<b>Acción realizada a esta Factura:</b>\n") +
           LineasAccion(db, QStringLiteral("facturas_historico"), id);
}

// Unlike the other builders, this one does not change the session's selection.
QString resumenSolicitud(const QSqlDatabase &db, const QString &id)
{
    QString documento, guia;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!EjecutarConsulta(q,
                              QStringLiteral("SELECT doc_transporte, embarque FROM cavoec_encabezado "
                                             "WHERE id_registrocons = ? LIMIT 1"),
                              {id}))
            informar(q, QStringLiteral("Resumen(cavoec_request)"));
        else if (q.next()) {
            documento = q.value(0).toString();
            guia = q.value(1).toString();
        }
    }
    // Without a header row, number and guide stay empty and the labels are still shown.
    QString texto = QStringLiteral("<b>Conocimiento de Embarque: </b><br><b>Numero: </b>") + e(documento) +
                    QStringLiteral("     <b>Guia: </b>") + e(guia) + QStringLiteral("</br>") +
                    QStringLiteral("<br><b>Facturas: </b></br>");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!EjecutarConsulta(q,
                          QStringLiteral("SELECT DISTINCT factura_documento FROM cavoec_lineas_documento "
                                         "WHERE id_registrocons = ? ORDER BY factura_documento"),
                          {id})) {
        // On failure the header part built so far is returned without the invoice list.
        informar(q, QStringLiteral("Resumen(cavoec_request)"));
        return texto;
    }
    // DISTINCT in the query lists each transport invoice once, in sorted order, one per line.
    while (q.next())
        texto += QStringLiteral("<br>") + e(q.value(0).toString()) + QStringLiteral("</br>");
    return texto;
}

// Reads a row in the column order of the query in LineasAccion: fecha, usuario, estacion, accion.
QString lineaAccion(const QSqlQuery &q)
{
    const QDateTime fecha = q.value(0).toDateTime();
    QString cuando = fecha.date().toString(QStringLiteral("dd/MM/yyyy"));
    // A time of exactly midnight is taken as "no time" and only the date is shown.
    if (fecha.time() != QTime(0, 0))
        cuando += u' ' + fecha.time().toString(QStringLiteral("HH:mm:ss"));
    QString estacion = q.value(2).toString();
    const auto por = estacion.indexOf(QLatin1String(" por "));
    // Whatever follows " por " in the station is dropped, keeping the space: "PC01 por red"
    // becomes "PC01 ".
    if (por >= 0)
        estacion.truncate(por + 1);
    return e(q.value(3).toString()) + QStringLiteral(" realizado por ") + e(q.value(1).toString()) +
           QStringLiteral(" en estación ") + e(estacion) + QStringLiteral(" en fecha ") + cuando + u'\n';
}
} // namespace

QString ResumenSinSeleccion()
{
    return QStringLiteral("(No hay selección activa)");
}

QString LineasAccion(const QSqlDatabase &db, const QString &tablaHistorico, const QString &id)
{
    // Only the table name is spliced into the SQL, quoted by CitarIdentificador; the document id
    // is bound.
    const QString base = QStringLiteral("SELECT fecha, usuario, estacion, accion, id_registro FROM ") +
                         CitarIdentificador(tablaHistorico) +
                         QStringLiteral(" WHERE sid = ? ORDER BY id_registro");
    QSqlQuery primera(db);
    primera.setForwardOnly(true);
    if (!EjecutarConsulta(primera, base + QStringLiteral(" LIMIT 1"), {id})) {
        informar(primera, QStringLiteral("LineasAccion"));
        // A failed first query gives an empty string, unlike the message returned when there are
        // no rows.
        return {};
    }
    if (!primera.next())
        return QStringLiteral("(No existe Informacion de Usuarios)");
    QString texto = lineaAccion(primera);
    QSqlQuery ultima(db);
    ultima.setForwardOnly(true);
    // Appending " DESC LIMIT 1" turns the ordering into "ORDER BY id_registro DESC", so this query
    // fetches the last action.
    if (!EjecutarConsulta(ultima, base + QStringLiteral(" DESC LIMIT 1"), {id})) {
        informar(ultima, QStringLiteral("LineasAccion"));
        return texto;
    }
    // With a single history row both queries return the same row; comparing id_registro keeps it
    // from being listed twice.
    if (ultima.next() && ultima.value(4).toLongLong() != primera.value(4).toLongLong())
        texto += lineaAccion(ultima);
    return texto;
}

QString DeclaracionesRelacionadas(const QSqlDatabase &db, const QString &idFactura)
{
    QStringList r;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Declarations come from two sources: DUA rows through dua_facturas and DUCA headers through
    // duca_facturas. A failure in the first source still lets the second one run.
    if (EjecutarConsulta(q,
                         QStringLiteral("SELECT d.id_agente, d.correlativo FROM dua_facturas f JOIN dua d "
                                        "ON d.id_declaracion = f.id_declaracion WHERE f.id_factura = ? "
                                        "ORDER BY d.id_declaracion"),
                         {idFactura})) {
        while (q.next()) {
            const QString t =
                q.value(0).toString() + u'-' + RellenarIzquierda(q.value(1).toString(), 7, u'0');
            // Only the DUA entries are de-duplicated; each DUCA row is appended as is.
            if (!r.contains(t))
                r.append(t);
        }
    } else {
        informar(q, QStringLiteral("DeclaracionesRelacionadas"));
    }
    QSqlQuery c(db);
    c.setForwardOnly(true);
    if (EjecutarConsulta(
            c,
            QStringLiteral("SELECT e.id_declarante, e.anio, e.correlativo FROM duca_encabezado e "
                           "WHERE e.id_duca IN (SELECT f.id_declaracion FROM duca_facturas f "
                           "WHERE f.id_factura = ?) ORDER BY e.id_duca"),
            {idFactura})) {
        while (c.next()) {
            const QString anio = c.value(1).toString();
            const QString correlativo = c.value(2).toString();
            // A DUCA without a year is formatted like a DUA, padded to 7 digits. With a year, the
            // padding grows to 8: declarante 15, anio 24, correlativo 123 gives "15-2400000123".
            r.append(anio.isEmpty()
                         ? c.value(0).toString() + u'-' + RellenarIzquierda(correlativo, 7, u'0')
                         : c.value(0).toString() + u'-' + anio + RellenarIzquierda(correlativo, 8, u'0'));
        }
    } else {
        informar(c, QStringLiteral("DeclaracionesRelacionadas"));
    }
    return r.join(QStringLiteral(", "));
}

QString TextoResumen(const QString &tabla, const QString &id)
{
    const QSqlDatabase db = ConexionDocumentos();
    if (tabla == QLatin1String("bl"))
        return resumenBL(db, id);
    if (tabla == QLatin1String("facturas"))
        return resumenFactura(db, id);
    if (tabla == QLatin1String("cavoec_request"))
        return resumenSolicitud(db, id);
    // An unknown table gives a message that shows the table and id, both escaped.
    return QStringLiteral("No es posible recuperar la información para [") + e(tabla) +
           QStringLiteral("].[") + e(id) + u']';
}

QString ResumenComoHtml(const QString &texto)
{
    static const QRegularExpression color(QStringLiteral("color=\"(\\d+)\""));
    QString html = texto;
    // Line breaks are converted first, so the colour rewriting below works on the final markup.
    html.replace(u'\n', QLatin1String("<br>"));
    QRegularExpressionMatch m;
    qsizetype desde = 0;
    // Scanning resumes after the text just inserted, so the loop moves forward and never rescans a
    // rewritten attribute. Each match is replaced in place.
    while ((m = color.match(html, desde)).hasMatch()) {
        const quint32 valor = m.captured(1).toUInt();
        // The low byte becomes the red pair. For 16711680, valor & 0xFF is 0 ("00"), the middle
        // byte is 0 ("00") and the high byte is 255 ("ff"), giving "#0000ff". A number too large
        // for toUInt reads as 0, giving "#000000".
        const QString rgb = QStringLiteral("color=\"#%1%2%3\"")
                                .arg(valor & 0xFF, 2, 16, QLatin1Char('0'))
                                .arg((valor >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                                .arg((valor >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
        html.replace(m.capturedStart(), m.capturedLength(), rgb);
        desde = m.capturedStart() + rgb.size();
    }
    return html;
}

} // namespace nbx

/*
 * Builds the markup of a tariff line's two information panes, and of an owner's pane, from the
 * catalog tables. LeerInformacionPartida runs three statements in turn on one query object: rates
 * from sac, agreement rates from tlc joined to paises, then permits from doc_partida joined to
 * permisos. It returns false at the first failure. The local consultar helper runs each statement
 * forward-only and copies the server's message into error when a pointer is given. Every database
 * value passes through EscaparHtml before it enters the markup.
 */
#include "catalog/informacion_partida.h"

#include "app/datos.h"
#include "app/reporte_html.h"
#include "catalog/arancel.h"

#include <QSqlQuery>

namespace nbx {

namespace {
// Shown in place of a pane with nothing to show, and as the default of the owner pane.
const QString kSinInformacion = QStringLiteral("(Sin información)");

// Forward-only because each result is read once from start to end. A null error pointer simply
// drops the message.
bool consultar(QSqlQuery &q, const QString &sql, const Parametros &p, QString *error)
{
    q.setForwardOnly(true);
    if (EjecutarConsulta(q, sql, p))
        return true;
    if (error)
        *error = TextoError(q);
    return false;
}
} // namespace

QString InformacionPartida::unida() const
{
    // Both panes empty give an empty result, so a code shorter than a line produces no bare
    // separator.
    if (tarifas.isEmpty() && informacion.isEmpty())
        return {};
    return tarifas + QStringLiteral("<br><br>") + informacion;
}

bool LeerInformacionPartida(const QSqlDatabase &db, const QString &prefijo, const QString &codigo,
                            InformacionPartida &info, QString *error)
{
    // Cleared first, so a short code never leaves the panes of a previous code behind.
    info = {};
    const QString c = codigo.trimmed();
    // A short code is not an error: the function returns true with both panes empty and runs no
    // statement.
    if (!EsPartidaCompleta(c))
        return true;

    QSqlQuery q(db);
    if (!consultar(q,
                   QStringLiteral("SELECT iva, tarifa, observacion FROM ") + prefijo +
                       QStringLiteral("sac WHERE codigo = ? LIMIT 1"),
                   {c}, error))
        return false;
    QString observacion;
    QString tarifas;
    // Only one row is read (LIMIT 1). A code missing from sac still gets a "(Sin información)"
    // rates pane, and the later statements still run.
    if (q.next()) {
        tarifas =
            QStringLiteral("<b>IVA</b>: %1<br><b>DAI</b>: %2<br><br>")
                .arg(EscaparHtml(q.value(0).toString() + u'%'), EscaparHtml(q.value(1).toString() + u'%'));
        observacion = q.value(2).toString().trimmed();
    } else {
        tarifas = kSinInformacion + QStringLiteral("<br><br>");
    }

    // When paises has no row, the country name falls back to its id. ORDER BY 1 sorts by that
    // shown name.
    if (!consultar(q,
                   QStringLiteral("SELECT IFNULL(p.descripcion, t.id_pais), t.tarifa FROM ") + prefijo +
                       QStringLiteral("tlc t LEFT JOIN ") + prefijo +
                       QStringLiteral("paises p ON p.id_pais = t.id_pais WHERE t.codigo = ? "
                                      "ORDER BY 1"),
                   {c}, error))
        return false;
    QString tratados;
    while (q.next())
        tratados += QStringLiteral("<b>%1</b>: %2<br>")
                        .arg(EscaparHtml(q.value(0).toString()), EscaparHtml(q.value(1).toString() + u'%'));
    if (!tratados.isEmpty())
        tarifas += QStringLiteral("<b>Tratados de Libre Comercio</b>:<br><br>") + tratados;
    info.tarifas = tarifas;

    // A permit is stored for a line or for the heading (chapter) the line belongs to.
    if (!consultar(q,
                   QStringLiteral("SELECT DISTINCT p.codigo, p.descripcion FROM ") + prefijo +
                       QStringLiteral("doc_partida d JOIN ") + prefijo +
                       QStringLiteral("permisos p ON p.codigo = d.id_documento "
                                      "WHERE d.partida <> '' AND LEFT(?, CHAR_LENGTH(d.partida)) = d.partida "
                                      "ORDER BY p.descripcion, p.codigo"),
                   {c}, error))
        return false;
    // Filled from the statement above. Its LEFT(?, CHAR_LENGTH(d.partida)) = d.partida keeps each
    // stored code that is a prefix of c. For c = 0101210000, rows with partida 01 or 0101 match,
    // and DISTINCT drops a permit listed under both.
    QString permisos;
    int n = 0;
    while (q.next())
        permisos += QStringLiteral("<b>%1)</b> %2<br>").arg(++n).arg(EscaparHtml(q.value(1).toString()));

    QString informacion;
    if (!observacion.isEmpty())
        informacion = QStringLiteral("<b>Observación</b>: %1<br><br>").arg(EscaparHtml(observacion));
    if (!permisos.isEmpty())
        informacion += QStringLiteral("<b>Documentos Requeridos</b>:<br><br>") + permisos;
    // For a full code the informacion pane is never empty: with no observation and no permits it
    // holds the placeholder.
    info.informacion = informacion.isEmpty() ? kSinInformacion : informacion;
    return true;
}

bool LeerInformacionDuenio(const QSqlDatabase &db, const QString &tabla, const QString &columnaId, qint64 id,
                           QString &html, QString *error)
{
    // Set before any check, so an id of zero or less, or an id with no row, yields the placeholder
    // and true.
    html = kSinInformacion;
    if (id <= 0)
        return true;
    QSqlQuery q(db);
    // The table and column names come from the caller, so they are quoted with CitarIdentificador.
    // The id is bound as a parameter.
    if (!consultar(q,
                   QStringLiteral("SELECT nombre, direccion, email FROM ") + CitarIdentificador(tabla) +
                       QStringLiteral(" WHERE ") + CitarIdentificador(columnaId) +
                       QStringLiteral(" = ? LIMIT 1"),
                   {id}, error))
        return false;
    if (q.next())
        html = QStringLiteral("<b>Nombre</b>: %1<br><b>Dirección</b>: %2<br><b>Email</b>: %3<br>")
                   .arg(EscaparHtml(q.value(0).toString()), EscaparHtml(q.value(1).toString()),
                        EscaparHtml(q.value(2).toString()));
    return true;
}

} // namespace nbx

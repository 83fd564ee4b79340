/*
 * Helpers for the minimum descriptions of invoice lines held in the two scratch tables named by
 * TablasMinimas, where each row's orden equals the line key. One lists the lines that have rows in
 * either table. One deletes both tables' rows for a set of keys in a single transaction. One
 * builds an HTML detail page from both tables, and the last writes a page to a temporary file that
 * is kept for viewing. The functions share no state; each takes the connection and table names it
 * uses.
 */
#include "items/lineas_minimas.h"

#include "app/datos.h"
#include "app/escritor_filas.h"
#include "app/reporte_html.h"
#include "app/rutinas.h"
#include "app/sesion.h"

#include <QSqlQuery>
#include <QStringConverter>
#include <QTemporaryFile>
#include <QVariant>

namespace nbx {

Resultado LineasConDescripciones(const QSqlDatabase &db, const TablasMinimas &tablas,
                                 const QString &tablaLineas, QList<LineaDescripcion> &lineas)
{
    lineas.clear();
    QSqlQuery q(db);
    // A line appears once even when it has rows in both tables, because EXISTS tests for rows
    // without joining them; lines come in l.posicion order.
    const QString sql = QStringLiteral("SELECT l.linea, l.partida, l.descripcion, l.caracteristicas FROM ") +
                        CitarNombreCalificado(tablaLineas) +
                        QStringLiteral(" l WHERE EXISTS (SELECT 1 FROM ") +
                        CitarNombreCalificado(tablas.caracteristicas) +
                        QStringLiteral(" c WHERE c.orden = l.linea) OR EXISTS (SELECT 1 FROM ") +
                        CitarNombreCalificado(tablas.nombreComercial) +
                        QStringLiteral(" n WHERE n.orden = l.linea) ORDER BY l.posicion");
    if (!EjecutarConsulta(q, sql))
        return Resultado::fallo(q, QStringLiteral("LineasConDescripciones"));
    while (q.next())
        lineas.append(
            {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return Resultado::exito();
}

Resultado EliminarDescripcionesLineas(const QSqlDatabase &db, const TablasMinimas &tablas,
                                      const QList<qint64> &claves)
{
    Transaccion t(db);
    if (!t.activa())
        return Resultado::fallo(QStringLiteral("No se pudo iniciar la transacción."),
                                QStringLiteral("EliminarDescripciones"));
    // Both tables are cleared for each key inside the same transaction, and any failure returns
    // before the commit.
    for (const qint64 clave : claves) {
        const Fila orden{{QStringLiteral("orden"), clave}};
        if (Resultado r = BorrarFilas(db, tablas.caracteristicas, orden); !r)
            return r;
        if (Resultado r = BorrarFilas(db, tablas.nombreComercial, orden); !r)
            return r;
    }
    if (!t.commit())
        return Resultado::fallo(t.error(), QStringLiteral("EliminarDescripciones(COMMIT)"));
    return Resultado::exito();
}

namespace {

Resultado Bloque(const QSqlDatabase &db, const QString &tabla, bool caracteristicas, qint64 clave,
                 QStringList &p)
{
    QSqlQuery q(db);
    if (!EjecutarConsulta(q,
                          QStringLiteral("SELECT nombre_catalogo, descripcion_catalogo, texto FROM ") +
                              CitarNombreCalificado(tabla) + QStringLiteral(" WHERE orden = ?") +
                              (caracteristicas ? QStringLiteral(" ORDER BY id_caracteristicas") : QString()),
                          {clave}))
        return Resultado::fallo(q, QStringLiteral("VerDetalle"));
    // Rows are collected first so that an empty result can print a notice instead of an empty
    // table.
    QStringList filas;
    while (q.next()) {
        // Every stored value goes through EscaparHtml before it is placed in a cell.
        filas << QStringLiteral("<tr>")
              << QStringLiteral("<td align=\"left\">") + EscaparHtml(q.value(0).toString()) +
                     QStringLiteral("</td>")
              << QStringLiteral("<td align=\"Left\">") + EscaparHtml(q.value(1).toString()) +
                     QStringLiteral("</td>")
              << QStringLiteral("<td align=\"Left\">") + EscaparHtml(q.value(2).toString()) +
                     QStringLiteral("</td>")
              << QStringLiteral("</tr>");
    }
    if (filas.isEmpty()) {
        p << QStringLiteral("<span>No hay datos para descripciones minimas</span><br>");
        return Resultado::exito();
    }
    // The header captions sit over the query's columns in order: nombre_catalogo,
    // descripcion_catalogo, then texto.
    p << QStringLiteral("<table border=1>") << QStringLiteral("<tr>") << QStringLiteral("<th>Catalogo</th>")
      << QStringLiteral("<th>Descripcion</th>") << QStringLiteral("<th>Valor</th>") << QStringLiteral("</tr>")
      << filas << QStringLiteral("</table>");
    return Resultado::exito();
}

} // namespace

Resultado PaginaDetalleLinea(const QSqlDatabase &db, const TablasMinimas &tablas, qint64 clave, QString &html)
{
    html.clear();
    QStringList p;
    p << QStringLiteral("<br><span><h3>Descripciones minimas:</h3></span></br>");
    // Commercial names come first, then characteristics; a failure in either leaves html empty,
    // since it was cleared and is set only at the end.
    if (Resultado r = Bloque(db, tablas.nombreComercial, false, clave, p); !r)
        return r;
    p << QStringLiteral("<br><span><h3>Caracterististicas:</h3></span></br>");
    if (Resultado r = Bloque(db, tablas.caracteristicas, true, clave, p); !r)
        return r;
    // The pieces are joined by kFinLinea, with one more kFinLinea after the last piece.
    html = p.join(QLatin1String(kFinLinea)) + QLatin1String(kFinLinea);
    return Resultado::exito();
}

QString EscribirPaginaTemporal(const QString &html, QString *error)
{
    // QTemporaryFile replaces the XXXXXX part with a unique suffix after the timestamp prefix.
    QTemporaryFile f(CarpetaTemporal() + Ahora().toString(QStringLiteral("yyyyMMddHHmmss")) +
                     QStringLiteral("_XXXXXX.html"));
    if (!f.open()) {
        if (error)
            *error = f.errorString();
        return {};
    }
    // A byte-order mark, so the viewer reads the page as UTF-8.
    const QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF") + html.toUtf8();
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        if (error)
            *error = f.errorString();
        return {};
    }
    // Turning off auto-removal keeps the file after f closes so a viewer can open it; on the
    // failure paths auto-removal stays on and QTemporaryFile deletes the file.
    f.setAutoRemove(false);
    return f.fileName();
}

} // namespace nbx

#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QTime>

namespace nbx {

// A page built in memory for the report viewer, with the viewer's caption.
struct Reporte
{
    QString titulo;
    QString html;
};

// What one report run works on: the connection, and the date range when the report has one
// (first and last day; the same day twice for a single day).
struct ParametrosReporte
{
    QSqlDatabase conexion;
    bool rango = false;
    QDateTime desde;
    QDateTime hasta;
};

// Line end of the generated pages.
inline constexpr auto kFinLinea = "\r\n";

// The head every report page starts with: title "Reporte" and the style block.
QString EncabezadoReporte();
// "Generado el <date> a las <time> por el usuario <UsuarioSesion>" and the end of the page, at
// the program clock. The invoice printout writes it without the leading "<br>".
QString PieReporte(bool saltoInicial = true);

// A value from the database or the user as text of a page: markup characters escaped, so it
// shows as typed and cannot add markup.
QString EscaparHtml(const QString &texto);

// The short date and long time of the user's locale as the footer shows them (the long time
// without its time-zone name).
QString FechaCortaLocal(const QDate &fecha);
QString HoraLargaLocal(const QTime &hora);

// Number formats of the reports: amounts "#,##0.00", quantities "#,##0.000", rates "0.00####".
QString FormatoImporte(double valor);
QString FormatoCantidad(double valor);
QString FormatoTasa(double valor);

// A label/value row of the header tables: label cell, CR LF, value cell, CR LF, "</tr>".
// The value is escaped here; the label is the program's own.
QString FilaEtiqueta(const QString &etiqueta, const QString &valor);

} // namespace nbx

/*
 * Turns a TablaExportacion into an Excel workbook or an HTML page. The table supplies captions,
 * optional column kinds and a celda callback, which is asked for each cell by row and column. Both
 * exporters write the captions first, then rows 0..filas-1 across every caption column.
 * ExportarXlsx loads the spreadsheet library on demand through BibliotecaDiferida and builds the
 * workbook in a hidden temporary file from archivoNuevoJunto; it renames that file over the target
 * only after the workbook closed without error. ExportarHtml builds the page with HtmlListado and
 * writes it through QSaveFile, which likewise replaces the target only on commit.
 */
#include "catalog/exportacion_listado.h"

#include "app/biblioteca_diferida.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTime>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

namespace nbx {

namespace {
// The spreadsheet library, opened on the first export rather than at start-up.
#define NBX_FUNCIONES_XLSX(X)                                                                                \
    X(workbook_new)                                                                                          \
    X(workbook_add_worksheet)                                                                                \
    X(workbook_add_format)                                                                                   \
    X(format_set_bold)                                                                                       \
    X(format_set_num_format)                                                                                 \
    X(worksheet_write_string)                                                                                \
    X(worksheet_set_column)                                                                                  \
    X(worksheet_write_number)                                                                                \
    X(worksheet_write_datetime)                                                                              \
    X(workbook_close)                                                                                        \
    X(lxw_strerror)

// Builds FuncionesXlsx from the list above. ExportarXlsx calls each listed function through its
// members (x->workbook_new and so on), so any function used there must appear in the list.
NBX_FUNCIONES_BIBLIOTECA(FuncionesXlsx, NBX_FUNCIONES_XLSX)

bool fechaDe(const QString &texto, bool conHora, lxw_datetime &d)
{
    // The first ten characters must be a day/month/year date. For example, "17/05/2024 13:45:10"
    // gives the date, and with conHora characters 12-19 give 13:45:10. On false, d is untouched
    // and the cell is written as text.
    const QDate fecha = QDate::fromString(texto.left(10), QStringLiteral("dd/MM/yyyy"));
    if (!fecha.isValid())
        return false;
    QTime hora(0, 0);
    // A date-time text shorter than 19 characters keeps midnight instead of failing. A time that
    // is present but malformed fails the whole value.
    if (conHora && texto.size() >= 19) {
        hora = QTime::fromString(texto.mid(11, 8), QStringLiteral("HH:mm:ss"));
        if (!hora.isValid())
            return false;
    }
    d = {fecha.year(), fecha.month(), fecha.day(), hora.hour(), hora.minute(), double(hora.second())};
    return true;
}
} // namespace

namespace {
// A new empty file beside the target, made with the permissions a new file of this user gets.
QString archivoNuevoJunto(const QString &ruta, QString *error)
{
    const QFileInfo info(ruta);
    for (int intento = 0; intento < 100; ++intento) {
        const QString nombre =
            info.absolutePath() + QStringLiteral("/.") + info.fileName() +
            QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        // O_EXCL makes the open fail if the name exists, so a returned path is always a file this
        // call created. Mode 0666 is reduced by the process umask, as for any new file.
        const int fd =
            ::open(QFile::encodeName(nombre).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // The descriptor is closed at once; the spreadsheet library reopens the file by its path.
        if (fd >= 0) {
            ::close(fd);
            return nombre;
        }
        // Only a name clash is retried, up to 100 times. Any other error stops at once, and errno
        // still holds its cause for the message below.
        if (errno != EEXIST)
            break;
    }
    if (error)
        *error = QStringLiteral("No se pudo crear el archivo ") + ruta + QStringLiteral(": ") +
                 QString::fromLocal8Bit(std::strerror(errno));
    // An empty path is the failure signal that ExportarXlsx checks.
    return {};
}
} // namespace

bool ExportarXlsx(const QString &ruta, const TablaExportacion &tabla, QString *error)
{
    // A null table means the library could not be loaded. Nothing has been created yet, so there
    // is nothing to clean up.
    const FuncionesXlsx *x = BibliotecaDiferida<FuncionesXlsx>::abrir(NBX_BIBLIOTECA_XLSX, error);
    if (!x)
        return false;
    // From here on, every failure path removes the temporary file so no stray hidden file stays
    // beside the target.
    const QString temporal = archivoNuevoJunto(ruta, error);
    if (temporal.isEmpty())
        return false;
    const QByteArray archivo = QFile::encodeName(temporal);
    lxw_workbook *libro = x->workbook_new(archivo.constData());
    if (!libro) {
        QFile::remove(temporal);
        if (error)
            *error = QStringLiteral("No se pudo crear el archivo ") + ruta;
        return false;
    }
    lxw_worksheet *hoja = x->workbook_add_worksheet(libro, "Listado");
    lxw_format *negrita = x->workbook_add_format(libro);
    x->format_set_bold(negrita);
    lxw_format *fecha = x->workbook_add_format(libro);
    // Formats are created once and shared by every cell of their kind. Date cells need a number
    // format, or they would show as bare serial numbers.
    x->format_set_num_format(fecha, "dd/mm/yyyy");
    lxw_format *fechaHora = x->workbook_add_format(libro);
    x->format_set_num_format(fechaHora, "dd/mm/yyyy hh:mm:ss");

    // Row 0 holds the bold captions. Each column is as wide as its caption plus 4, bounded to
    // 8..50: "Código" (6) gives 10, and a 2-letter caption gives 8.
    for (int c = 0; c < tabla.titulos.size(); ++c) {
        const QByteArray t = tabla.titulos.at(c).toUtf8();
        x->worksheet_write_string(hoja, 0, lxw_col_t(c), t.constData(), negrita);
        x->worksheet_set_column(hoja, lxw_col_t(c), lxw_col_t(c),
                                qBound(8, int(tabla.titulos.at(c).size()) + 4, 50), nullptr);
    }
    // Data starts one row below the captions, so table row f lands in sheet row f + 1.
    for (int f = 0; f < tabla.filas; ++f) {
        const auto fila = lxw_row_t(f + 1);
        for (int c = 0; c < tabla.titulos.size(); ++c) {
            const QString texto = tabla.celda(f, c);
            // Empty cells are not written, so they stay blank instead of holding an empty string.
            if (texto.isEmpty())
                continue;
            const auto col = lxw_col_t(c);
            // Columns beyond the kinds list are treated as text.
            const TipoCampo tipo = c < tabla.tipos.size() ? tabla.tipos.at(c) : TipoCampo::Texto;
            bool escrito = false;
            if (tipo == TipoCampo::Entero || tipo == TipoCampo::Decimal) {
                bool ok = false;
                const double v = texto.toDouble(&ok);
                if (ok)
                    escrito = x->worksheet_write_number(hoja, fila, col, v, nullptr) == LXW_NO_ERROR;
            } else if (tipo == TipoCampo::Fecha || tipo == TipoCampo::FechaHora) {
                lxw_datetime d;
                if (fechaDe(texto, tipo == TipoCampo::FechaHora, d))
                    escrito = x->worksheet_write_datetime(hoja, fila, col, &d,
                                                          tipo == TipoCampo::Fecha ? fecha : fechaHora) ==
                              LXW_NO_ERROR;
            }
            // Any value that could not be written with its kind falls back to its text, so no cell
            // of the table is lost. This covers both unparsable text and writes the library
            // refused.
            if (!escrito) {
                const QByteArray t = texto.toUtf8();
                x->worksheet_write_string(hoja, fila, col, t.constData(), nullptr);
            }
        }
    }
    // The workbook reaches the disk only at close; until this succeeds, the temporary file may be
    // empty or partial.
    const lxw_error r = x->workbook_close(libro);
    if (r != LXW_NO_ERROR) {
        QFile::remove(temporal);
        if (error)
            *error = QString::fromUtf8(x->lxw_strerror(r)) + QStringLiteral(": ") + ruta;
        return false;
    }
    // The temporary file got fresh permissions, so an existing target's permissions are copied
    // onto it before the rename.
    if (QFile::exists(ruta))
        QFile::setPermissions(temporal, QFile::permissions(ruta));
    // rename() replaces the target in one step.
    if (::rename(archivo.constData(), QFile::encodeName(ruta).constData()) != 0) {
        // errno is saved before QFile::remove, which may change it.
        const int causa = errno;
        QFile::remove(temporal);
        if (error)
            *error = QStringLiteral("No se pudo reemplazar el archivo ") + ruta + QStringLiteral(": ") +
                     QString::fromLocal8Bit(std::strerror(causa));
        return false;
    }
    return true;
}

QString HtmlListado(const QString &titulo, const TablaExportacion &tabla)
{
    QString h;
    // The title is escaped both in the title element and in the heading, so markup characters in
    // it show as text.
    h += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") +
         titulo.toHtmlEscaped() +
         QStringLiteral(
             "</title>\n<style>body{font-family:sans-serif;font-size:10pt}table{border-collapse:collapse}"
             "th,td{border:1px solid #999;padding:2px 4px}th{background:#ddd}td.n{text-align:right}</style>"
             "</head>\n<body>\n<h3>") +
         titulo.toHtmlEscaped() + QStringLiteral("</h3>\n<table>\n<tr>");
    for (const QString &t : tabla.titulos)
        h += QStringLiteral("<th>") + t.toHtmlEscaped() + QStringLiteral("</th>");
    h += QStringLiteral("</tr>\n");
    // Unlike the workbook, every cell gets a td, empty ones included, so the columns stay aligned.
    for (int f = 0; f < tabla.filas; ++f) {
        h += QStringLiteral("<tr>");
        for (int c = 0; c < tabla.titulos.size(); ++c) {
            const TipoCampo tipo = c < tabla.tipos.size() ? tabla.tipos.at(c) : TipoCampo::Texto;
            const bool numero = tipo == TipoCampo::Entero || tipo == TipoCampo::Decimal;
            // Number columns carry both the CSS class and the align attribute. They are
            // right-aligned whether the reader applies the style sheet or only plain attributes.
            h += (numero ? QStringLiteral("<td class=\"n\" align=\"right\">") : QStringLiteral("<td>")) +
                 tabla.celda(f, c).toHtmlEscaped() + QStringLiteral("</td>");
        }
        h += QStringLiteral("</tr>\n");
    }
    h += QStringLiteral("</table>\n</body></html>\n");
    return h;
}

bool ExportarHtml(const QString &ruta, const QString &titulo, const TablaExportacion &tabla, QString *error)
{
    // QSaveFile writes to a temporary file and replaces ruta only on commit. A failed open or
    // commit leaves an existing file untouched, and a failed write makes commit fail.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    f.write(HtmlListado(titulo, tabla).toUtf8());
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace nbx

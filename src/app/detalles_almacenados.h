#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace nbx {

// The text snapshots of an invoice's or a shipping document's grids taken at every save, and
// their export to a file the user chooses.
enum class DocumentoBitacora { Factura, Conocimiento };

// One kind of stored data a snapshot holds: the caption offered, its column and what is said
// when that column is empty.
struct TipoDetalleAlmacenado
{
    QString titulo;
    QString columna;
    QString sinDatos;
};

// Caption of the windows and of their boxes.
QString TituloDetallesAlmacenados();
QList<TipoDetalleAlmacenado> TiposDetalleAlmacenado(DocumentoBitacora documento);
// What is said when the document has no snapshot.
QString MensajeSinDetallesAlmacenados(DocumentoBitacora documento);

// Distinct snapshot times of the document as "dd/mm/yyyy hh:mm:ss", oldest first. False with
// the server's message when the query failed.
bool FechasDetalleAlmacenado(DocumentoBitacora documento, qint64 id, QStringList &fechas,
                             QString *error = nullptr);

// The stored text, a line with one blank and the line that says who saved it and when; every
// line ends in CR LF. The stored text itself is kept as it is.
QString TextoExportacion(const QString &almacenado, const QString &usuario, const QString &fecha);
// The chosen file name with ".xls" added unless it already ends in it (any letter case).
QString NombreArchivoExportacion(const QString &nombre);

// "Generar": fecha is the chosen snapshot time (empty: none chosen), tipo the index in
// TiposDetalleAlmacenado (-1: none). Says what is missing, asks for the file and writes it.
// True when a file was written.
bool ExportarDetalleAlmacenado(DocumentoBitacora documento, qint64 id, const QString &fecha, int tipo);

} // namespace nbx

#pragma once

#include "catalog/modelo_listado.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace nbx {

// The visible part of a list as it is exported or printed: captions, kinds and cell texts.
struct TablaExportacion
{
    QStringList titulos;
    QList<TipoCampo> tipos;
    int filas = 0;
    std::function<QString(int fila, int columna)> celda;
};

// An Excel workbook (.xlsx) with one sheet: bold captions, numbers as numbers, dates as dates. It is
// written to a new file beside the target and renamed over it: a file already there is replaced only
// by a complete workbook, and keeps its permissions.
bool ExportarXlsx(const QString &ruta, const TablaExportacion &tabla, QString *error);
// An HTML page with the title and one table; every value escaped.
bool ExportarHtml(const QString &ruta, const QString &titulo, const TablaExportacion &tabla, QString *error);
QString HtmlListado(const QString &titulo, const TablaExportacion &tabla);

} // namespace nbx

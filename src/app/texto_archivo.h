#pragma once

#include <QByteArray>
#include <QString>

namespace nbx {

// Files from suppliers and other offices come in UTF-8 or Windows-1252: UTF-8 when the bytes
// are valid UTF-8 (a BOM is skipped), else Windows-1252.
QString DecodificarTexto(const QByteArray &bytes);
QString DecodificarWindows1252(const QByteArray &bytes);
QByteArray CodificarWindows1252(const QString &texto);

// Reads a whole file with the rule above; false when it cannot be read.
bool LeerArchivoTexto(const QString &ruta, QString &texto, QString *error = nullptr);

// Writes a whole file as UTF-8 with a byte-order mark, so browsers and spreadsheets read any
// character as written. The file is replaced only when all of it was written.
bool EscribirArchivoTexto(const QString &ruta, const QString &texto, QString *error = nullptr);

} // namespace nbx

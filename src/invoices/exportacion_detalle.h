#pragma once

#include <QList>
#include <QString>

namespace nbx {

class ModeloDetalleFactura;
class ModeloFactura;

// The detail grid as the comma-separated file of "&Exportar": a first line with the captions of
// the given columns (in that order), then one line per grid line that has a description and a
// tariff line. Numbers as the grid shows them ("." decimals, no thousands separator); every
// other cell through CampoCSV (quoted when it holds a quote or a comma); a line break inside a
// cell becomes a blank, so each grid line stays one line of the file. Lines end in CR LF.
QString TextoCSVDetalle(const ModeloDetalleFactura &detalle, const ModeloFactura &modelo,
                        const QList<int> &columnas);

// The chosen name with ".csv" added when it does not end in it (any letter case).
QString NombreArchivoCSV(const QString &nombre);

// Writes the text, replacing an existing file (deleted first). False with the message to show
// when the file could not be deleted ("El archivo ... está bloqueado por otra aplicación o el
// sistema operativo") or written.
bool EscribirCSVDetalle(const QString &archivo, const QString &texto, QString *error = nullptr);

} // namespace nbx

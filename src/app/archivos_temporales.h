#pragma once

#include <QString>
#include <QTemporaryFile>

#include <memory>

namespace nbx {

// Files this run hands to other programs (a filled printout for its viewer, for example). They
// live in a folder of the user that only the user can enter, one sub-folder per run guarded by a
// lock file: made exclusively (no other process can take or replace the name), removed with
// their folder when the program ends, and, when a run ended without that (a crash), removed by
// the next start.

// A new empty file "<prefix>XXXXXX.<extension>" of this run, open for writing; nothing (with the
// reason) when the private folder cannot be made safely. The caller writes and closes it; the
// file stays until the run ends.
std::unique_ptr<QTemporaryFile> CrearArchivoTemporal(const QString &prefijo, const QString &extension,
                                                     QString *error = nullptr);

// Removes this run's files and its folder; later files go to a new folder.
void EliminarArchivosTemporales();

// Removes what runs that are no longer alive left behind. The program entry calls it at start.
// Returns the number of folders removed.
int EliminarArchivosTemporalesPrevios();

// The user's private folder for these files (default: "nbxquivander-<uid>" in the system
// temporary folder). Tests point it elsewhere; an empty path restores the default.
QString CarpetaArchivosTemporales();
void EstablecerCarpetaArchivosTemporales(const QString &carpeta);

} // namespace nbx

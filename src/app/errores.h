#pragma once

#include <QString>

namespace nbx {

// Box captioned "Error" (or "Aviso" when esError is false) with the message, the module and the
// process, and a log entry in the short window of the log file.
void MostrarError(const QString &mensaje, const QString &modulo, const QString &proceso, bool esError = true);

// The log entry of MostrarError alone, for work without a user.
void AnotarError(const QString &mensaje, const QString &modulo, const QString &proceso);

// Log entry in the long window of the log file, then an always-on-top "Error" box with the
// procedure, module, terminal and user.
void ReportarError(const QString &mensaje, const QString &modulo, const QString &procedimiento);

} // namespace nbx

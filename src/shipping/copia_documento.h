#pragma once

#include <QString>

namespace nbx {

// The series a copy of a shipping document may take, asked until it is valid: at most 10
// characters and not taken by another document of the same number. nullopt-like: false when
// the user cancelled.
bool PedirSerieCopia(const QString &numero, QString &serie);

// Copies a shipping document: a new bl row with every column of the source but the id and the
// series, copies of its containers in their order, and a "COPIAR" and an "AGREGAR" history row
// for the copy, all in one transaction. Asks for the series first (PedirSerieCopia). Returns the
// new id, also left in the chosen-id global; 0 when cancelled or failed (a failure is shown
// with module "Documentos de embarque", process "Copiar").
qint64 CopiarDocumentoEmbarque(qint64 idOrigen);

} // namespace nbx

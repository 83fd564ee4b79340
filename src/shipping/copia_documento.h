#pragma once

#include "app/resultado.h"

#include <QSqlDatabase>
#include <QString>

namespace nbx {

// The series a copy of a shipping document may take, asked until it is valid: at most 10
// characters and not taken by another document of the same number. nullopt-like: false when
// the user cancelled.
bool PedirSerieCopia(const QString &numero, QString &serie);

// The copy itself, for callers with or without a user: a new bl row with every column of the
// source but the id and the series, copies of its containers in their order, and a "COPIAR" and
// an "AGREGAR" history row, in one transaction that re-checks that the series is still free
// (Rechazo otherwise). nuevo gets the new id.
Resultado CopiarDocumento(const QSqlDatabase &db, qint64 idOrigen, const QString &serie, qint64 *nuevo);

// Copies a shipping document: a new bl row with every column of the source but the id and the
// series, copies of its containers in their order, and a "COPIAR" and an "AGREGAR" history row
// for the copy, all in one transaction. Asks for the series first (PedirSerieCopia). Returns the
// new id, also left in the chosen-id global; 0 when cancelled or failed (a failure is shown
// with module "Documentos de embarque", process "Copiar").
qint64 CopiarDocumentoEmbarque(qint64 idOrigen);

} // namespace nbx

#pragma once

#include "catalog/selector_listado.h"
#include "catalog/ui/frm_arancel.h"
#include "catalog/ui/frm_partidas.h"

#include <QString>

#include <optional>

class QWidget;

namespace nbx {

// The pickers the invoice editor opens. Each runs its window modally and returns the choice;
// nullopt when the user closed it without one (or the window could not open, already told).

// Any configuration of the list picker.
std::optional<FilaElegida> ElegirDeListado(QWidget *padre, const ConfiguracionSelector &configuracion);

// "Partidas de uso frecuente" (F3): a tariff line and its description from partidas; only those
// of a code or of a description when given.
std::optional<PartidaElegida> ElegirPartidaFrecuente(QWidget *padre, const QString &codigo = {},
                                                     const QString &descripcion = {});
// "Partidas de uso del Cliente": the importer's tariff lines (the window also edits them).
std::optional<PartidaElegida> ElegirPartidaImportador(QWidget *padre, qint64 idImportador);
// "Búsqueda en el arancel": any tariff line of 10 characters.
std::optional<PartidaElegida> ElegirPartidaArancel(QWidget *padre);
// "Productos por proveedor" (Ctrl+F3): the code of a product of the supplier and importer (either
// may be 0: then the other one restricts the list alone).
std::optional<QString> ElegirProducto(QWidget *padre, qint64 idProveedor, qint64 idImportador);
// "Documentos de embarque": the id of a shipping document of the range, shown first for the
// importer of that name.
std::optional<qint64> ElegirDocumentoEmbarque(QWidget *padre, const QString &nombreImportador,
                                              const RangoSelector &rango);

} // namespace nbx

#pragma once

#include "invoices/comprobaciones_factura.h"

namespace nbx {

// What every save learns from its lines, inside the save's transaction (after the lines, before
// the item scratch tables are renumbered, so a line's scratch rows are still under its key):
// - partidas: each (tariff line, description) of the lines the save wrote (facturas_detalle of
//   idFactura) once;
// - partida_importador: each (importer, tariff line, description) of those lines once, its last
//   use today;
// - productos of the header's supplier and importer for every line with a factory code of more
//   than one character: an existing product takes the line's texts (unless the settings file's
//   [Opciones] actualizarProductos is "1"); a new one is created and takes the line's minimum
//   description and characteristics from the scratch tables.
// The catalogues are written with insert-or-update on their unique keys, so two stations saving
// the same line at once never make two rows. A failure ends the whole save.
class AprendizajeCatalogos : public AprendizajeFactura
{
public:
    Resultado aprender(const QSqlDatabase &db, const PeticionGuardadoFactura &peticion, qint64 idFactura,
                       const TablasItemFactura &tablas) override;
};

} // namespace nbx

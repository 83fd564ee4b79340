#pragma once

#include "app/detalles_almacenados.h"
#include "app/reportes.h"

#include <QString>

namespace nbx {

class TfrmReporte;

// Wires the "Reportes" commands of the main window and the list commands that open reports.
void RegistrarComandosReportes();

// Reports opened from other windows; each shows its page in a new viewer and returns it (null
// when nothing was shown).
// History of a document of "bl" / "facturas" by id, or by number and series when the id is 0.
TfrmReporte *MostrarHistorialDocumento(const QString &tabla, const QString &campoClave, qint64 id,
                                       const QString &numero = {}, const QString &serie = {});
// The lines of an ECOMEX shipment request.
TfrmReporte *ImprimirLineasEcomex(qint64 idRegistroCons);

// Commands of the "Reportes" menu.
// Date-range dialog captioned "Historial", then the history of "bl" / "facturas" for the range.
TfrmReporte *HistorialPorFechas(const QString &tabla);
// Supplier chosen in the selection dialog, then its products.
TfrmReporte *ReporteProductosProveedor();
// The stored-details window of the invoice or shipping document last shown in its list.
void ConsultarBitacoraDetalle(DocumentoBitacora documento);
// The warnings the selected document was saved with.
TfrmReporte *VerAdvertencias(DocumentoAdvertencias documento);

} // namespace nbx

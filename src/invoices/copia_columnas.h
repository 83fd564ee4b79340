#pragma once

#include <QSqlDatabase>

namespace nbx {

class ModeloFactura;

// Copy commands of the detail ("Aplicar" and "Herramientas" menus). They write cell values as
// they are, like a paste: derived cells are not recomputed, only the totals row.

// "Copiar a todas la líneas": the focused cell's value into the same column of every other line.
void CopiarATodasLasLineas(ModeloFactura &modelo, int fila, int columna);
// "Copiar a las siguientes líneas": into the lines after the focused one.
void CopiarALasSiguientesLineas(ModeloFactura &modelo, int fila, int columna);
// "Copiar a las siguientes n líneas": asks "Cantidad" ("Líneas a aplicar"); the copy stops at the
// last line. False when cancelled or not a whole number greater than 0.
bool CopiarALasSiguientesNLineas(ModeloFactura &modelo, int fila, int columna);
// "Llenar en Secuencia": asks "Cantidad (0 para todas)" ("Líneas a llenar") and "Valor" ("Valor
// inicial", default "1"), then writes consecutive integers into the column of the lines from
// the focused one on that have a tariff line.
bool LlenarEnSecuencia(ModeloFactura &modelo, int fila, int columna);

enum class CopiaColumna {
    UnidadesABultos,               // "Copiar: Unidades --> Bultos"
    UnidadesAPesoNeto,             // "Copiar Unidades --> Peso Neto"
    DescripcionesACaracteristicas, // "Copiar: Descripciones --> Características"
    ModeloACodigoFabrica,          // "Copiar: Modelo --> Codigo Fabrica"
    TotalAValorTransaccion,        // "Copiar total --> Valor Transacción" (and Total US$ into its twin)
};
// One column into another on every line.
void CopiarColumna(ModeloFactura &modelo, CopiaColumna copia);

// "Actualizar cantidad ": each line's "Cantidad" into `cantidades_linea` of the supplier-line
// staging rows linked to it (`nofacturalocal` = invoice id, `nolineafacturalocal` = line ID),
// in one transaction; then "Realizado.". False (reported) when a statement failed.
bool ActualizarCantidad(const ModeloFactura &modelo, qint64 idFactura, const QSqlDatabase &db);

} // namespace nbx

#pragma once

#include "catalog/ui/ventanas_item.h"
#include "items/filas_minimas.h"

class QComboBox;
class QLineEdit;

namespace nbx {

struct ValorCatalogo;

// Registers the characteristics, commercial-name, copy and line-list windows as item windows.
void RegistrarVentanasDescripciones();

// The rows a characteristics or commercial-name window edits, from what its opener gave.
DestinoMinimas DestinoDeContexto(const ContextoItem &contexto, bool caracteristicas);

// The value box of the characteristics and commercial-name windows filled with a label's values,
// none chosen and without signals while filling.
void LlenarCajaValores(QComboBox *caja, const QList<ValorCatalogo> &valores);
// The free text goes with values that are not coded: a coded value ("C") clears and locks it.
void AjustarTextoLibre(const QComboBox *caja, const QList<ValorCatalogo> &valores, QLineEdit *texto,
                       bool soloLectura);

} // namespace nbx

#pragma once

#include "invoices/requerimiento_partidas.h"

#include <QString>

#include <optional>

class QWidget;

namespace nbx {

class TfrmReporte;

// Wires "requerimiento de partidas" of the shipping-document list.
void RegistrarComandosRequerimiento();

// The comment editor of the printout, captioned "Comentarios / Observaciones", with the proposed
// text ("&nbsp;" shown as blanks); the accepted text with blanks as "&nbsp;", nothing when cancelled.
std::optional<QString> PedirComentariosRequerimiento(const QString &propuesta, QWidget *parent = nullptr);

// What the windows give the printout: the comment editor, widths measured with the active
// window's font, and the desktop's program for the filled file.
EntornoRequerimiento EntornoVentanas();

// The printout of a document of the list (its master's when it has one, after checking that it
// has invoices); the HTML page opens in the report viewer, which is returned (null otherwise).
TfrmReporte *ImprimirRequerimiento(const QString &idBl,
                                   const EntornoRequerimiento &entorno = EntornoVentanas());

} // namespace nbx

#pragma once

#include "app/datos.h"

#include <QString>

class QComboBox;
class QLabel;

namespace nbx {

// Drop-down lists of the catalogue windows: the text shown and the id kept beside it.
// An empty first item stands for "none".
void LlenarLista(QComboBox *lista, const Listado &elementos);
// Selects the item of the id (none when it is not listed).
void ElegirId(QComboBox *lista, const QString &id);
QString IdElegido(const QComboBox *lista);

// Shows a picture file scaled into the label; an unreadable or missing file leaves it empty.
void MostrarImagen(QLabel *etiqueta, const QString &ruta);

} // namespace nbx

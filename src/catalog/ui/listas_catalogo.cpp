/*
 * Helpers for combo boxes that show a text and keep its id as item data, always with an empty
 * first item whose id is empty and stands for none, plus a helper that shows a picture file in a
 * label.
 */
#include "catalog/ui/listas_catalogo.h"

#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace nbx {

void LlenarLista(QComboBox *lista, const Listado &elementos)
{
    // Signals are blocked so that clearing and refilling the list do not fire the window's
    // index-change handlers.
    const QSignalBlocker bloqueo(lista);
    lista->clear();
    lista->addItem(QString(), QString());
    for (const ElementoLista &e : elementos)
        lista->addItem(e.texto, e.id);
}

void ElegirId(QComboBox *lista, const QString &id)
{
    // An empty id, or one that findData does not find (it returns -1), selects item 0, the empty
    // none item.
    const int i = id.isEmpty() ? 0 : lista->findData(id);
    lista->setCurrentIndex(i < 0 ? 0 : i);
}

QString IdElegido(const QComboBox *lista)
{
    return lista->currentData().toString();
}

void MostrarImagen(QLabel *etiqueta, const QString &ruta)
{
    etiqueta->clear();
    if (ruta.isEmpty())
        return;
    QImageReader lector(ruta);
    lector.setAutoTransform(true);
    const QImage imagen = lector.read();
    if (imagen.isNull())
        return;
    // The picture is scaled to the label's current size, keeping its proportions.
    etiqueta->setPixmap(
        QPixmap::fromImage(imagen).scaled(etiqueta->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace nbx

#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace nbx {

class TfrmCatalogo;

// What a list asks of a table's own record window.
struct PeticionRegistro
{
    TfrmCatalogo *lista = nullptr; // the list window, parent of the record window
    bool nuevo = false;
    QString clave;    // the focused row's key (empty when new)
    QStringList fila; // the focused row's texts as listed (empty when new)
};

// Opens a table's record window modally and returns the key of the row it saved (nullopt when
// nothing was saved); the list then reloads that row, or the list, as its configuration says.
using AbrirVentanaRegistro = std::function<std::optional<QString>(const PeticionRegistro &)>;

// Record windows by table ("bl", "facturas", "productos", ...). A table without one opens
// nothing from its list's "Nuevo" and "Editar".
void RegistrarVentanaRegistro(const QString &tabla, AbrirVentanaRegistro abrir);
void QuitarVentanaRegistro(const QString &tabla);
bool TieneVentanaRegistro(const QString &tabla);
// The key saved by the table's record window; nullopt when it saved nothing or the table has none.
std::optional<QString> AbrirRegistro(const QString &tabla, const PeticionRegistro &peticion);

// A command of a list: the list's extra buttons ("Copiar", "Historial", ...) and its optional
// toolbar commands ("Procesar registro ingresado", "Cargar CSV", "Importar", ...). It gets the
// window and the focused row's key (empty when the command needs no row and none is focused);
// true asks the list to refresh.
using AccionListado = std::function<bool(TfrmCatalogo &lista, const QString &clave)>;

// Commands by the list's help keyword ("#bl") and the button's caption in lower case
// ("copiar"). With requiereFila the dispatcher refuses to run without a focused row.
void RegistrarComandoListado(const QString &palabraAyuda, const QString &titulo, AccionListado accion,
                             bool requiereFila = true);
void QuitarComandoListado(const QString &palabraAyuda, const QString &titulo);
bool ComandoListadoRegistrado(const QString &palabraAyuda, const QString &titulo);

// The dispatcher of the list commands: the caption is compared in lower case. Without a
// focused row (when the command needs one) the box "No se ha seleccionado ningún elemento del
// listado" captioned "Listado" is shown and nothing else happens. False when nothing ran.
bool EjecutarComandoListado(TfrmCatalogo &lista, const QString &titulo);

} // namespace nbx

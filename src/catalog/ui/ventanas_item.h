#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class QWidget;

namespace nbx {

// What an item window works on: the rows of one invoice line (or one product) in a scratch table
// that its opener (the invoice editor, the product window) created and owns. The window reads
// and writes only that table, replacing the line's rows as one unit when the user accepts; the
// opener commits the scratch rows with its own save.
struct ContextoItem
{
    QWidget *padre = nullptr;
    // The connection that owns the scratch tables (they are temporary tables of it).
    QSqlDatabase db;
    // The scratch table of the window's rows as the opener made it ("base.tabla"); quote it with
    // CitarNombreCalificado.
    QString tabla;
    // The line key that the rows carry (id_linea, or orden for the minimum descriptions).
    qint64 idLinea = 0;
    QString numeroFactura; // invoice number, "0" for none
    QString partida;       // the line's tariff line
    bool soloLectura = false;
    // Whatever else one window needs (documented by the window that reads it).
    QVariantMap extra;
};

// Opens the window modally; true when the user accepted and the scratch rows may have changed.
using AbridorVentanaItem = std::function<bool(const ContextoItem &)>;

// Item windows by key. The rooms that build them register them; editors open them by key, so an
// editor never includes the room of the windows it opens.
namespace ventana_item {
inline constexpr auto Vehiculos = "vehiculos";
inline constexpr auto Maquinaria = "maquinaria";
inline constexpr auto Aeronaves = "aeronaves";
inline constexpr auto Embarcaciones = "embarcaciones";
inline constexpr auto SeriesAdicionales = "series_adicionales";
inline constexpr auto Composicion = "composicion";
inline constexpr auto NombreComercial = "nombre_comercial";
inline constexpr auto Caracteristicas = "caracteristicas";
inline constexpr auto DocumentosSoporte = "documentos_soporte";
inline constexpr auto ProrrateoOtros = "prorrateo_otros";
} // namespace ventana_item

void RegistrarVentanaItem(const QString &clave, AbridorVentanaItem abrir);
void QuitarVentanaItem(const QString &clave);
bool VentanaItemDisponible(const QString &clave);
// nullopt when no window is registered under the key (the caller says it is not available).
std::optional<bool> AbrirVentanaItem(const QString &clave, const ContextoItem &contexto);

// The minimum-description windows of the invoice editor's "Herramientas", over the editor's lines
// table (PrepararLineasDescripciones, catalog/descripciones_minimas.h) as ContextoItem::tabla.
namespace ventana_item {
// Copy of the focused line's minimum description to other lines. idLinea: the focused line's key
// (0 when none); partida: its tariff line; extra: TablaNombreComercial, TablaCaracteristicas,
// Descripcion, Caracteristicas. True when it copied: the editor reads the lines table back
// (LeerLineasDescripciones) and writes "Partida", "Descripción" and "Características" into the
// line of each key.
inline constexpr auto CopiaDescripciones = "copia_descripciones";
// The lines that carry minimum descriptions. extra: TablaNombreComercial, TablaCaracteristicas.
// True when it deleted rows: the editor refreshes the item cells of its lines.
inline constexpr auto LineasDescripciones = "lineas_descripciones";
} // namespace ventana_item

// Keys of ContextoItem::extra read by the minimum-description windows.
namespace extra_item {
// NombreComercial and Caracteristicas: OrigenFactura (the rows of the line idLinea, by orden; the
// default) or OrigenProducto (every row of the table, written with Codigo, IdProveedor and
// IdImportador).
inline constexpr auto Origen = "origen";
inline constexpr auto OrigenFactura = "factura";
inline constexpr auto OrigenProducto = "producto";
inline constexpr auto Codigo = "codigo";              // QString
inline constexpr auto IdProveedor = "id_proveedor";   // qint64
inline constexpr auto IdImportador = "id_importador"; // qint64
// CopiaDescripciones and LineasDescripciones: the editor's scratch tables ("base.tabla") of
// commercial names and characteristics, and the focused line's texts.
inline constexpr auto TablaNombreComercial = "tabla_nombre_comercial";
inline constexpr auto TablaCaracteristicas = "tabla_caracteristicas";
inline constexpr auto Descripcion = "descripcion";
inline constexpr auto Caracteristicas = "caracteristicas";
} // namespace extra_item

} // namespace nbx

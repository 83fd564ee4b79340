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

// Keys of ContextoItem::extra read by the item windows.
namespace extra_item {
// ProrrateoOtros (tabla: the work table of the spreading, "base.tabla"): the base value, double,
// the header FOB or CIF; and its kind, int, 0 = FOB, 1 = CIF.
inline constexpr auto Base = "base";
inline constexpr auto TipoBase = "tipo_base";
} // namespace extra_item

void RegistrarVentanaItem(const QString &clave, AbridorVentanaItem abrir);
void QuitarVentanaItem(const QString &clave);
bool VentanaItemDisponible(const QString &clave);
// nullopt when no window is registered under the key (the caller says it is not available).
std::optional<bool> AbrirVentanaItem(const QString &clave, const ContextoItem &contexto);

} // namespace nbx

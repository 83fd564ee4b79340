/*
 * Registers the catalogue commands and record windows of the main window. Each command builds a
 * list configuration and opens it through AbrirListado, with the table name in the failure
 * message. Each record-window registration maps a table name to a function that opens the product
 * or tariff-line record, new or existing. That function also passes a callback that refreshes the
 * list window the request came from.
 */
#include "catalog/ui/comandos_catalogo.h"

#include "app/ui/comandos.h"
#include "app/ui/ventanas.h"
#include "catalog/listados_catalogos.h"
#include "catalog/ui/abrir_listado.h"
#include "catalog/ui/frm_catalogo.h"
#include "catalog/ui/frm_partida_importador.h"
#include "catalog/ui/frm_producto.h"
#include "catalog/ui/registro_listados.h"

#include <QPointer>

namespace nbx {

namespace {
void abrirCatalogo(const ConfiguracionListado &c)
{
    AbrirListado(c, MensajeFalloListado(c.tabla));
}

// These record windows refresh their list themselves after every save.
std::function<void()> refrescar(TfrmCatalogo *lista)
{
    // The record window may outlive the list, so the callback does nothing once the list window
    // has been destroyed.
    QPointer<TfrmCatalogo> guardia(lista);
    return [guardia] {
        if (guardia)
            guardia->Actualizar();
    };
}

std::optional<QString> abrirProducto(const PeticionRegistro &p)
{
    ClaveProducto clave;
    // A new product keeps a default key. An existing one takes the row's key plus the supplier and
    // importer ids read from their columns as integers.
    if (!p.nuevo)
        clave = {p.clave, p.fila.value(kColumnaIdProveedorProducto).toLongLong(),
                 p.fila.value(kColumnaIdImportadorProducto).toLongLong()};
    return AbrirProducto(p.lista, clave, p.nuevo, refrescar(p.lista));
}

std::optional<QString> abrirPartida(DuenioPartida duenio, const PeticionRegistro &p)
{
    if (p.nuevo)
        return AbrirPartidaUtilizada(p.lista, duenio, true, QString(), 0, 0, refrescar(p.lista));
    // For an existing row, the row's second column and the partida id column are passed as
    // integers along with the key.
    return AbrirPartidaUtilizada(p.lista, duenio, false, p.clave, p.fila.value(1).toLongLong(),
                                 p.fila.value(kColumnaIdPartida).toLongLong(), refrescar(p.lista));
}
} // namespace

void RegistrarComandosCatalogo()
{
    RegistrarVentanaRegistro(QStringLiteral("productos"), abrirProducto);
    // The importer and supplier tables share abrirPartida and differ only in the DuenioPartida
    // they pass.
    RegistrarVentanaRegistro(QStringLiteral("partida_importador"), [](const PeticionRegistro &p) {
        return abrirPartida(DuenioPartida::Importador, p);
    });
    RegistrarVentanaRegistro(QStringLiteral("partida_proveedor"), [](const PeticionRegistro &p) {
        return abrirPartida(DuenioPartida::Proveedor, p);
    });
    RegistrarComando(QStringLiteral("catalogo_productos"), [] { abrirCatalogo(ConfiguracionProductos()); });
    RegistrarComando(QStringLiteral("partida_importador"),
                     [] { abrirCatalogo(ConfiguracionPartidas(true)); });
    RegistrarComando(QStringLiteral("partida_proveedor"),
                     [] { abrirCatalogo(ConfiguracionPartidas(false)); });
    RegistrarComando(QStringLiteral("importacion_datos"),
                     [] { abrirCatalogo(ConfiguracionImportacionDatos()); });
    RegistrarComando(QStringLiteral("expediente_creacion"), [] {
        // This register is checked by window caption rather than help keyword, and nothing new is
        // opened when a window with that caption is already open.
        if (VentanaAbierta(QStringLiteral("Catálogo Expediente Digital"), BuscarPor::Titulo, true))
            return;
        AbrirListado(
            ConfiguracionExpedientes(),
            QStringLiteral("No fue posible cargar la ventana para el listado de Expedientes Digitales"));
    });
}

} // namespace nbx

#include "catalog/ui/comandos_catalogo.h"

#include "app/ui/comandos.h"
#include "app/ui/ventanas.h"
#include "catalog/listados_catalogos.h"
#include "catalog/ui/abrir_listado.h"

namespace nbx {

namespace {
void abrirCatalogo(const ConfiguracionListado &c)
{
    AbrirListado(c, MensajeFalloListado(c.tabla));
}
} // namespace

void RegistrarComandosCatalogo()
{
    RegistrarComando(QStringLiteral("catalogo_productos"), [] { abrirCatalogo(ConfiguracionProductos()); });
    RegistrarComando(QStringLiteral("partida_importador"),
                     [] { abrirCatalogo(ConfiguracionPartidas(true)); });
    RegistrarComando(QStringLiteral("partida_proveedor"),
                     [] { abrirCatalogo(ConfiguracionPartidas(false)); });
    RegistrarComando(QStringLiteral("importacion_datos"),
                     [] { abrirCatalogo(ConfiguracionImportacionDatos()); });
    RegistrarComando(QStringLiteral("expediente_creacion"), [] {
        if (VentanaAbierta(QStringLiteral("Catálogo Expediente Digital"), BuscarPor::Titulo, true))
            return;
        AbrirListado(
            ConfiguracionExpedientes(),
            QStringLiteral("No fue posible cargar la ventana para el listado de Expedientes Digitales"));
    });
}

} // namespace nbx

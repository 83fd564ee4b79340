/*
 * Opens the four document lists that the main window's commands name. Each opener first looks for
 * an open window by its title and stops if one is found. Three of them then show the date-only
 * load filter and stop unless it was accepted. Each then builds its list configuration, checks
 * again for an open window by that configuration's help word, and passes the configuration to
 * AbrirListado with the message for a failed load. RegistrarComandosListas binds the command names
 * to these four functions.
 */
#include "lists/ui/comandos_listas.h"

#include "app/sesion.h"
#include "app/ui/comandos.h"
#include "app/ui/ventanas.h"
#include "catalog/ui/abrir_listado.h"
#include "lists/listados_documentos.h"
#include "lists/ui/frm_filtro_carga.h"

#include <QMainWindow>

namespace nbx {

namespace {
// The load filter with its dates only; false unless accepted.
bool filtrarCarga(const QString &titulo)
{
    // The dialog is modal. The result is read from Aceptado, not from the return code of exec.
    TfrmFiltrodeCarga d(VentanaPrincipal());
    d.setWindowTitle(titulo);
    d.Preparar(true);
    d.exec();
    return d.Aceptado();
}
} // namespace

void AbrirListadoDocumentos()
{
    if (VentanaAbierta(QStringLiteral("Conocimientos de embarque"), BuscarPor::Titulo, true))
        return;
    // The shipping-document WHERE text is emptied before the dialog is shown. A cancelled dialog
    // therefore also leaves none of it in the session.
    Sistema().CondicionBL.clear();
    if (!filtrarCarga(QStringLiteral("Filtro de Carga Documentos de Embarque")))
        return;
    // The configuration is built only once the filter has been accepted.
    const ConfiguracionListado c = ConfiguracionListadoBL();
    // The list window's title can differ from the text checked above, so a second check uses the
    // configuration's help word.
    if (VentanaAbierta(c.palabraAyuda(), BuscarPor::PalabraAyuda, true))
        return;
    AbrirListado(c, MensajeFalloListado(c.tabla));
}

void AbrirListadoFacturas()
{
    if (VentanaAbierta(QStringLiteral("Facturas"), BuscarPor::Titulo, true))
        return;
    if (!filtrarCarga(QStringLiteral("Filtro de Facturas")))
        return;
    const ConfiguracionListado c = ConfiguracionListadoFacturas();
    if (VentanaAbierta(c.palabraAyuda(), BuscarPor::PalabraAyuda, true))
        return;
    AbrirListado(c, QStringLiteral("No fue posible cargar la ventana para el listado de facturas"));
}

void AbrirProcesosConsumo()
{
    if (VentanaAbierta(QStringLiteral("Control de Procesos de Consumo"), BuscarPor::Titulo, true))
        return;
    if (!filtrarCarga(QStringLiteral("Filtro de Procesos para Consumo")))
        return;
    const ConfiguracionListado c = ConfiguracionProcesosConsumo();
    if (VentanaAbierta(c.palabraAyuda(), BuscarPor::PalabraAyuda, true))
        return;
    AbrirListado(c, QStringLiteral("No fue posible cargar la ventana para el listado"));
}

// This list has no load filter. It only empties the invoice WHERE text and opens.
void AbrirPartidasHomologadas()
{
    if (VentanaAbierta(QStringLiteral("Registro de Partidas Homologado"), BuscarPor::Titulo, true))
        return;
    Sistema().CondicionFacturas.clear();
    const ConfiguracionListado c = ConfiguracionPartidasHomologadas();
    if (VentanaAbierta(c.palabraAyuda(), BuscarPor::PalabraAyuda, true))
        return;
    AbrirListado(c, QStringLiteral("No fue posible cargar la ventana para el listado"));
}

// Each command name maps to one opener. The lists then run when the main window triggers that
// name.
void RegistrarComandosListas()
{
    RegistrarComando(QStringLiteral("listado_documentos"), AbrirListadoDocumentos);
    RegistrarComando(QStringLiteral("listado_facturas"), AbrirListadoFacturas);
    RegistrarComando(QStringLiteral("procesos_consumo"), AbrirProcesosConsumo);
    RegistrarComando(QStringLiteral("partidas_homologado"), AbrirPartidasHomologadas);
}

} // namespace nbx

/*
 * Opens reports and stored-detail windows from menu commands and from the focused row of a list.
 * Report builders give an optional report; an empty one shows nothing, and the function returns
 * null. The dialog-driven commands read the TfrmFiltro choice, and a guard object resets the
 * selection globals on every return path. The commands that act on the selected document read its
 * id from the session (IdFacturaSeleccionada or IdBLSeleccionado). RegistrarComandosReportes
 * registers the menu commands and the list commands, which are keyed by list table.
 */
#include "lists/ui/comandos_reportes.h"

#include "app/errores.h"
#include "app/prompts.h"
#include "app/sesion.h"
#include "app/ui/comandos.h"
#include "app/ui/frm_consulta_detalle_bitacora_bl.h"
#include "app/ui/frm_consulta_detalle_bitacora_factura.h"
#include "app/ui/frm_reporte.h"
#include "app/ui/ventanas.h"
#include "catalog/ui/registro_listados.h"
#include "lists/ui/frm_filtro.h"

#include <QMainWindow>

#include <memory>

namespace nbx {

namespace {

// An empty optional means the builder produced no report. Nothing is shown and null is returned.
TfrmReporte *mostrar(const std::optional<Reporte> &reporte)
{
    return reporte ? MostrarReporte(*reporte) : nullptr;
}

QString tituloPrincipal()
{
    QMainWindow *v = VentanaPrincipal();
    // With no main window, the fixed application title is used for the message boxes.
    return v ? v->windowTitle() : QString::fromLatin1(kTituloAplicacion);
}

// Resets the selection globals when the command ends, whichever way it ends.
struct SeleccionAlTerminar
{
    ~SeleccionAlTerminar() { ReiniciarSeleccion(); }
};

} // namespace

TfrmReporte *MostrarHistorialDocumento(const QString &tabla, const QString &campoClave, qint64 id,
                                       const QString &numero, const QString &serie)
{
    return mostrar(ReporteHistorialDocumento(tabla, campoClave, id, numero, serie));
}

TfrmReporte *ImprimirLineasEcomex(qint64 idRegistroCons)
{
    return mostrar(ReporteLineasEcomex(idRegistroCons));
}

TfrmReporte *HistorialPorFechas(const QString &tabla)
{
    // The guard is declared before the dialog, so it is destroyed after it. The selection is reset
    // once the dialog is gone, including on the early return.
    SeleccionAlTerminar reinicio;
    TfrmFiltro filtro(VentanaPrincipal());
    filtro.setWindowTitle(QStringLiteral("Historial"));
    filtro.PrepararFechas(true);
    filtro.AjustarAltura();
    // The command goes on only if exec reports Accepted and the choice also has Aceptado set.
    // Either one failing gives null.
    if (filtro.exec() != QDialog::Accepted || filtro.Eleccion().Aceptado == 0)
        return nullptr;
    ParametrosReporte p;
    p.conexion = ConexionDocumentos();
    p.rango = true;
    // The range is read from the session fields ReporteDesde and ReporteHasta, not from the dialog
    // object.
    p.desde = sesion().ReporteDesde;
    p.hasta = sesion().ReporteHasta;
    return mostrar(ReporteHistorialRango(tabla, p));
}

TfrmReporte *ReporteProductosProveedor()
{
    SeleccionAlTerminar reinicio;
    TfrmFiltro filtro(VentanaPrincipal());
    filtro.setWindowTitle(QStringLiteral("Historial"));
    // The selection dialog lists the proveedores table with id_proveedor as its key.
    filtro.PrepararLista(QStringLiteral("proveedores"), QStringLiteral("id_proveedor"), true,
                         QStringLiteral("Nombre"));
    filtro.AjustarAltura();
    if (filtro.exec() != QDialog::Accepted || filtro.Eleccion().Aceptado == 0)
        return nullptr;
    // The dialog returns the chosen row's id_proveedor: names of suppliers need not be unique.
    return mostrar(ReporteProductos(filtro.Eleccion().Id.trimmed().toLongLong()));
}

void ConsultarBitacoraDetalle(DocumentoBitacora documento)
{
    const bool factura = documento == DocumentoBitacora::Factura;
    // The id is taken from the session's last selected invoice or shipping document, depending on
    // the command.
    const QString seleccionado = factura ? sesion().IdFacturaSeleccionada : sesion().IdBLSeleccionado;
    bool numero = false;
    const qint64 id = seleccionado.trimmed().toLongLong(&numero);
    // Surrounding spaces are trimmed. For example, " 42 " gives 42 and goes on, while "" or "abc"
    // fails to convert, and "0" is rejected too. In each failing case the user is asked to select
    // a document.
    if (!numero || id == 0) {
        prompts().avisar(tituloPrincipal(),
                         factura ? QStringLiteral(" Por favor seleccione la factura a consultar ")
                                 : QStringLiteral(" Por favor seleccione el Documento a consultar "));
        return;
    }
    // A base pointer holds whichever detail window fits the document type. The unique_ptr deletes
    // it when the function ends.
    std::unique_ptr<TfrmConsultaDetalleBitacora> ventana;
    if (factura)
        ventana = std::make_unique<TfrmConsultaDetalleBitacoraFactura>(VentanaPrincipal());
    else
        ventana = std::make_unique<TfrmConsultaDetalleBitacoraBL>(VentanaPrincipal());
    QString error;
    // Preparar loads the stored details for the id. Lista shows the window modally. SinRegistros
    // ends here with nothing more. Fallo reports the error text that Preparar wrote into error.
    switch (ventana->Preparar(id, &error)) {
    case TfrmConsultaDetalleBitacora::Preparacion::Lista:
        ventana->exec();
        break;
    case TfrmConsultaDetalleBitacora::Preparacion::SinRegistros:
        break;
    case TfrmConsultaDetalleBitacora::Preparacion::Fallo:
        ReportarError(error, tituloPrincipal(),
                      factura ? QStringLiteral("Datos de bitacora del Detalle de factura")
                              : QStringLiteral("Datos de bitacora del Detalle de Documentos"));
        break;
    }
}

TfrmReporte *VerAdvertencias(DocumentoAdvertencias documento)
{
    const QString seleccionado = documento == DocumentoAdvertencias::Factura ? sesion().IdFacturaSeleccionada
                                                                             : sesion().IdBLSeleccionado;
    bool numero = false;
    const qint64 id = seleccionado.trimmed().toLongLong(&numero);
    // Only the conversion is checked here, so an id of 0 still goes on to the report.
    if (!numero) {
        prompts().avisar(tituloPrincipal(), QStringLiteral(" No selecciono el registro "));
        return nullptr;
    }
    return MostrarReporte(ReporteAdvertencias(documento, id));
}

void RegistrarComandosReportes()
{
    // The menu lambdas throw away the returned viewer. The viewer has already been shown.
    RegistrarComando(QStringLiteral("historial_documentos"),
                     [] { HistorialPorFechas(QStringLiteral("bl")); });
    RegistrarComando(QStringLiteral("historial_facturas"),
                     [] { HistorialPorFechas(QStringLiteral("facturas")); });
    RegistrarComando(QStringLiteral("bitacora_facturas"),
                     [] { ConsultarBitacoraDetalle(DocumentoBitacora::Factura); });
    RegistrarComando(QStringLiteral("bitacora_documentos"),
                     [] { ConsultarBitacoraDetalle(DocumentoBitacora::Conocimiento); });
    RegistrarComando(QStringLiteral("reporte_productos"), [] { ReporteProductosProveedor(); });
    RegistrarComando(QStringLiteral("advertencias_documento"),
                     [] { VerAdvertencias(DocumentoAdvertencias::Conocimiento); });
    RegistrarComando(QStringLiteral("advertencias_factura"),
                     [] { VerAdvertencias(DocumentoAdvertencias::Factura); });

    // Commands of the lists on their focused row; none of them changes the list.
    RegistrarComandoListado(QStringLiteral("#bl"), QStringLiteral("historial"),
                            [](TfrmCatalogo &, const QString &clave) {
                                // The focused row's key is trimmed and parsed as the id. Number
                                // and series are left empty.
                                MostrarHistorialDocumento(QStringLiteral("bl"), QStringLiteral("id_bl"),
                                                          clave.trimmed().toLongLong());
                                return false;
                            });
    RegistrarComandoListado(
        QStringLiteral("#facturas"), QStringLiteral("historial"), [](TfrmCatalogo &, const QString &clave) {
            MostrarHistorialDocumento(QStringLiteral("facturas"), QStringLiteral("id_factura"),
                                      clave.trimmed().toLongLong());
            return false;
        });
    RegistrarComandoListado(QStringLiteral("#cavoec_request"),
                            QStringLiteral("imprimir datos del embarque(lineas documento)"),
                            [](TfrmCatalogo &, const QString &clave) {
                                // In the request list, the row key is passed as the registro id of
                                // the ECOMEX request.
                                ImprimirLineasEcomex(clave.trimmed().toLongLong());
                                return false;
                            });
}

} // namespace nbx

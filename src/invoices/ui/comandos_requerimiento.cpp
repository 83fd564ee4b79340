/*
 * Connects the item-requirement printout of the shipping-document list to the windows.
 * PedirComentariosRequerimiento shows the comment editor modally. EntornoVentanas bundles that
 * editor, a text-width measure and the file opener into the environment the printout needs.
 * ImprimirRequerimiento resolves which document to print, runs the printout with that environment
 * and a message sink, and shows the resulting HTML in the report viewer.
 */
#include "invoices/ui/comandos_requerimiento.h"

#include "app/interlocutor.h"
#include "app/sesion.h"
#include "app/ui/frm_comentario.h"
#include "app/ui/frm_reporte.h"
#include "catalog/ui/registro_listados.h"
#include "lists/listados_documentos.h"

#include <QApplication>
#include <QFontMetrics>

namespace nbx {

std::optional<QString> PedirComentariosRequerimiento(const QString &propuesta, QWidget *parent)
{
    // Without a parent the active window is used, so the editor stays over whatever is in front.
    TfrmComentario editor(parent ? parent : QApplication::activeWindow());
    editor.setWindowTitle(QStringLiteral("Comentarios / Observaciones"));
    editor.MostrarTexto(propuesta);
    // Both the dialog's result and the editor's own choice must accept; if either refuses, nothing
    // is returned.
    if (editor.exec() != QDialog::Accepted || editor.Eleccion().Aceptado != 1)
        return std::nullopt;
    return editor.Eleccion().Id;
}

EntornoRequerimiento EntornoVentanas()
{
    EntornoRequerimiento e;
    e.pedirComentarios = [](const QString &propuesta) { return PedirComentariosRequerimiento(propuesta); };
    const QWidget *activa = QApplication::activeWindow();
    // The font is taken once, when the environment is built, so later measures keep using that
    // window's font even if another window becomes active.
    const QFontMetrics medidas(activa ? activa->font() : QApplication::font());
    // The metrics are captured by value, so the measure stays usable after this function returns.
    e.medir = [medidas](const QString &texto) { return medidas.horizontalAdvance(texto); };
    e.abrirArchivo = AbrirConProgramaAsociado;
    return e;
}

TfrmReporte *ImprimirRequerimiento(const QString &idBl, const EntornoRequerimiento &entorno)
{
    QString idDocumento;
    // When no document qualifies, nothing is shown and null is returned.
    if (!DocumentoParaRequerimiento(idBl, idDocumento))
        return nullptr;
    Interlocutor yo;
    const SalidaRequerimiento salida = ImprimirDocumento(idDocumento.toLongLong(), entorno, yo);
    // The list selection is reset whether or not the printout succeeded.
    ReiniciarSeleccion();
    if (!salida.resultado) {
        // A failed printout is reported through the same Interlocutor that collected its messages,
        // naming the module.
        yo.mostrar(salida.resultado, salida.modulo);
        return nullptr;
    }
    return salida.html ? MostrarReporte(*salida.html) : nullptr;
}

void RegistrarComandosRequerimiento()
{
    RegistrarComandoListado(QStringLiteral("#bl"), QStringLiteral("requerimiento de partidas"),
                            [](TfrmCatalogo &, const QString &clave) {
                                ImprimirRequerimiento(clave.trimmed());
                                return false;
                            });
}

} // namespace nbx

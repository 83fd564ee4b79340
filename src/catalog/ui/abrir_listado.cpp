/*
 * Finds or opens list windows. ListadoAbierto walks the open windows whose help keyword matches
 * and unwraps MDI sub-windows to reach the list window inside. AbrirListado reuses an open window
 * with the same keyword; otherwise it builds a new list window, places it in the MDI area or as a
 * top-level window, and destroys it with a warning when Abrir fails.
 */
#include "catalog/ui/abrir_listado.h"

#include "app/prompts.h"
#include "app/sesion.h"
#include "app/ui/ventanas.h"
#include "catalog/ui/frm_catalogo.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace nbx {

QString MensajeFalloListado(const QString &tabla)
{
    return QStringLiteral("No fue posible cargar la ventana para [") + tabla + u']';
}

TfrmCatalogo *ListadoAbierto(const QString &palabraAyuda)
{
    const auto ventanas = VentanasAbiertas();
    for (QWidget *w : ventanas) {
        // The keyword test ignores letter case, so "#BL" matches "#bl".
        if (PalabraAyuda(w).compare(palabraAyuda, Qt::CaseInsensitive) != 0)
            continue;
        // A match may be the MDI frame, so the list is its inner widget. A matching window that is
        // not a list window is skipped, and the search goes on.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
            w = sub->widget();
        if (auto *c = qobject_cast<TfrmCatalogo *>(w))
            return c;
    }
    return nullptr;
}

TfrmCatalogo *AbrirListado(const ConfiguracionListado &configuracion, const QString &mensajeFallo)
{
    if (VentanaAbierta(configuracion.palabraAyuda(), BuscarPor::PalabraAyuda, true))
        return ListadoAbierto(configuracion.palabraAyuda());

    auto *ventana = new TfrmCatalogo(configuracion);
    // Holds the outermost widget of the new list, either the sub-window or the list itself, so the
    // failure path deletes the right one.
    QPointer<QWidget> marco;
    if (QMdiArea *area = AreaMDI()) {
        QMdiSubWindow *sub = area->addSubWindow(ventana);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setGeometry(AreaClienteMDI());
        marco = sub;
    } else {
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        ventana->resize(1100, 650);
        marco = ventana;
    }
    // The guard becomes null if the list window is destroyed while Abrir runs, so a pointer to a
    // deleted window is never returned.
    QPointer<TfrmCatalogo> guardia(ventana);
    if (ventana->Abrir() && guardia)
        return ventana;
    // In the MDI case, deleting the frame also deletes the list window, since it is the frame's
    // child. The frame may already be gone.
    if (marco)
        delete marco.data();
    // Without a main window, the warning's caption falls back to kTituloAplicacion.
    const QMainWindow *principal = VentanaPrincipal();
    prompts().avisar(principal ? principal->windowTitle() : QString::fromLatin1(kTituloAplicacion),
                     mensajeFallo);
    return nullptr;
}

} // namespace nbx

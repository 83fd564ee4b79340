/*
 * Registers three entry points to the shipping-document editor: a main-window command that opens a
 * new document, the record window that the "bl" list uses to open or create a document, and a
 * "copiar" action on the "#bl" list that copies the document whose key is chosen.
 */
#include "shipping/ui/comandos_embarque.h"

#include "app/ui/comandos.h"
#include "app/ui/ventanas.h"
#include "catalog/ui/frm_catalogo.h"
#include "catalog/ui/registro_listados.h"
#include "shipping/copia_documento.h"
#include "shipping/ui/frm_documento.h"

#include <QMainWindow>

namespace nbx {

void RegistrarComandosEmbarque()
{
    RegistrarComando(QStringLiteral("nuevo_documento"),
                     [] { AbrirDocumentoEmbarque(VentanaPrincipal(), true, 0); });
    // The editor is the record window of the shipping-document list.
    RegistrarVentanaRegistro(QStringLiteral("bl"), [](const PeticionRegistro &p) {
        // The list passes its key as text; a new record opens with id 0.
        const std::optional<qint64> id =
            AbrirDocumentoEmbarque(p.lista, p.nuevo, p.nuevo ? 0 : p.clave.toLongLong());
        // The saved id goes back to the list as text, or nullopt when nothing was saved.
        return id ? std::optional<QString>(QString::number(*id)) : std::nullopt;
    });
    RegistrarComandoListado(
        QStringLiteral("#bl"), QStringLiteral("copiar"),
        [](TfrmCatalogo &, const QString &clave) { return CopiarDocumentoEmbarque(clave.toLongLong()) > 0; });
}

} // namespace nbx

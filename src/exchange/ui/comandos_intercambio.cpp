/*
 * Registers a handler for the "aforo_archivos" record window that opens TfrmTexto on the documents
 * connection and gives back the saved format's id as text, or nothing when the start or the dialog
 * is cancelled.
 */
#include "exchange/ui/comandos_intercambio.h"

#include "app/sesion.h"
#include "catalog/ui/frm_catalogo.h"
#include "catalog/ui/registro_listados.h"
#include "exchange/ui/frm_texto.h"

namespace nbx {

void RegistrarComandosIntercambio()
{
    RegistrarVentanaRegistro(
        QStringLiteral("aforo_archivos"), [](const PeticionRegistro &p) -> std::optional<QString> {
            TfrmTexto v(ConexionDocumentos(), p.lista);
            // An existing record takes its id from the trimmed key, and a key that is not a number
            // reads as 0.
            if (!v.Iniciar(p.nuevo, p.nuevo ? 0 : p.clave.trimmed().toInt()) || v.exec() != QDialog::Accepted)
                return std::nullopt;
            return QString::number(v.Id());
        });
}

} // namespace nbx

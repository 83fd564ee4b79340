#include "shipping/ui/comandos_embarque.h"

#include "app/ui/comandos.h"
#include "app/ui/ventanas.h"

#include "shipping/ui/frm_documento.h"
#include <QMainWindow>

namespace nbx {

void RegistrarComandosEmbarque()
{
    RegistrarComando(QStringLiteral("nuevo_documento"),
                     [] { AbrirDocumentoEmbarque(VentanaPrincipal(), true, 0); });
}

} // namespace nbx

#include "shipping/ui/comandos_embarque.h"

#include "app/ui/comandos.h"
#include "app/ui/ventanas.h"

#include <QMainWindow>
#include "shipping/ui/frm_documento.h"

namespace nbx {

void RegistrarComandosEmbarque()
{
    RegistrarComando(QStringLiteral("nuevo_documento"),
                     [] { AbrirDocumentoEmbarque(VentanaPrincipal(), true, 0); });
}

} // namespace nbx

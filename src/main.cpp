#include "app/ui/programa.h"
#include "comandos_programa.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    nbx::OpcionesPrograma opciones;
    opciones.registrarComandos = nbx::RegistrarComandosPrograma;
    return nbx::EjecutarPrograma(app, opciones);
}

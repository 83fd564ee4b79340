/*
 * Builds the startup preparation before QApplication, tells it once the application exists, runs
 * the program with its commands registered, then finishes the preparation.
 */
#include "app/ui/preparacion_arranque.h"
#include "app/ui/programa.h"
#include "comandos_programa.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    nbx::PreparacionArranque preparacion;
    QApplication app(argc, argv);
    preparacion.aplicacionCreada();
    nbx::OpcionesPrograma opciones;
    opciones.registrarComandos = nbx::RegistrarComandosPrograma;
    const int resultado = nbx::EjecutarPrograma(app, opciones);
    preparacion.terminar();
    return resultado;
}

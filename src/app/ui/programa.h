#pragma once

#include <functional>

class QApplication;
class QDialog;

namespace nbx {

struct OpcionesPrograma
{
    // Called once the login window has been painted for the first time (used to measure the start-up).
    std::function<void(QDialog &)> alMostrarInicio;
    // Registers the commands of every subsystem; run once after a successful login, before the
    // main window exists. The executable composes it (src/comandos_programa.cpp).
    std::function<void()> registrarComandos;
};

// The run of the program on an application object already created: single-instance guard,
// settings file, login window and, after a successful login, the main window and its loop.
// Returns the process exit code.
int EjecutarPrograma(QApplication &app, const OpcionesPrograma &opciones = {});

} // namespace nbx

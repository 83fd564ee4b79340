#include "app/rutinas.h"
#include "app/sesion.h"
#include "app/ui/prompts_qt.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(nbx::kTituloAplicacion));
    nbx::PromptsQt prompts;
    nbx::EstablecerPrompts(&prompts);
    return 0;
}

#include "app/ui/programa.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return nbx::EjecutarPrograma(app);
}

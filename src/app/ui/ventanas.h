#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QMainWindow;
class QMdiArea;
class QWidget;

namespace nbx {

// The main window of the run; null before the login and after it closed.
QMainWindow *VentanaPrincipal();
void EstablecerVentanaPrincipal(QMainWindow *ventana);
// Its multi-document area; null when there is no main window or it is not a multi-document frame.
QMdiArea *AreaMDI();

// The client rectangle of the main window's child area. Throws std::logic_error
// ("MDIForm is not an MDI form") when the main window is not a multi-document frame.
QRect AreaClienteMDI();

// The help keyword of a window: lists and catalogues take "#" + their table.
void EstablecerPalabraAyuda(QWidget *ventana, const QString &palabra);
QString PalabraAyuda(const QWidget *ventana);

// The open windows in the order they were opened: the children of the multi-document area,
// then the other visible top-level windows.
QList<QWidget *> VentanasAbiertas();

enum class BuscarPor { Nombre = 0, Titulo = 1, PalabraAyuda = 2 };

// First open window whose name, caption or help keyword equals the key (trimmed, any letter
// case); with traer set it is restored when minimised and brought to the front.
bool VentanaAbierta(const QString &clave, BuscarPor tipo, bool traer = true);
// Index in VentanasAbiertas() of the last window whose caption is exactly the text; -1 when none.
int BuscarVentanaPorTitulo(const QString &titulo);

// Restores a window when minimised and brings it to the front.
void TraerAlFrente(QWidget *ventana);

} // namespace nbx

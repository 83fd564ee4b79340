/*
 * Keeps the run's main window in a guarded pointer and answers questions about open windows: its
 * multi-document area, help keywords stored as a widget property, the list of open windows,
 * lookups by name, caption or keyword, and bringing a window forward. VentanasAbiertas fixes the
 * order both lookups walk: the area's children in creation order, then the visible top-level
 * windows.
 */
#include "app/ui/ventanas.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <stdexcept>

namespace nbx {

namespace {
QPointer<QMainWindow> &principal()
{
    // A QPointer becomes null by itself when its window is destroyed, so VentanaPrincipal gives
    // null afterwards without anyone clearing it.
    static QPointer<QMainWindow> p;
    return p;
}

constexpr auto kPropiedadAyuda = "palabraAyuda";
} // namespace

QMainWindow *VentanaPrincipal()
{
    return principal().data();
}

void EstablecerVentanaPrincipal(QMainWindow *ventana)
{
    principal() = ventana;
}

QMdiArea *AreaMDI()
{
    QMainWindow *v = VentanaPrincipal();
    return v ? qobject_cast<QMdiArea *>(v->centralWidget()) : nullptr;
}

QRect AreaClienteMDI()
{
    QMdiArea *area = AreaMDI();
    if (!area)
        throw std::logic_error("MDIForm is not an MDI form");
    // The viewport's own rectangle, in its own coordinates, so it starts at (0, 0).
    return area->viewport()->rect();
}

void EstablecerPalabraAyuda(QWidget *ventana, const QString &palabra)
{
    // The window must not be null; neither this nor PalabraAyuda checks it.
    ventana->setProperty(kPropiedadAyuda, palabra);
}

QString PalabraAyuda(const QWidget *ventana)
{
    const QVariant v = ventana->property(kPropiedadAyuda);
    // A keyword set on the window itself wins, even when it is empty.
    if (v.isValid())
        return v.toString();
    // A child of the multi-document area carries the keyword of the window inside it.
    if (const auto *sub = qobject_cast<const QMdiSubWindow *>(ventana); sub && sub->widget())
        return sub->widget()->property(kPropiedadAyuda).toString();
    return {};
}

QList<QWidget *> VentanasAbiertas()
{
    QList<QWidget *> r;
    if (QMdiArea *area = AreaMDI()) {
        const auto hijas = area->subWindowList(QMdiArea::CreationOrder);
        for (QMdiSubWindow *h : hijas)
            r.append(h);
    }
    const auto superiores = QApplication::topLevelWidgets();
    for (QWidget *w : superiores) {
        // Subwindows are left out here because the loop above already added them.
        if (w->isVisible() && w->isWindow() && !qobject_cast<QMdiSubWindow *>(w))
            r.append(w);
    }
    return r;
}

namespace {
// The object name, or for a subwindow without one, the object name of the widget inside it.
QString nombreDe(const QWidget *w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    if (const auto *sub = qobject_cast<const QMdiSubWindow *>(w); sub && sub->widget())
        return sub->widget()->objectName();
    return {};
}
} // namespace

bool VentanaAbierta(const QString &clave, BuscarPor tipo, bool traer)
{
    const QString buscada = clave.trimmed();
    const auto ventanas = VentanasAbiertas();
    for (QWidget *w : ventanas) {
        QString valor;
        switch (tipo) {
        case BuscarPor::Nombre:
            valor = nombreDe(w);
            break;
        case BuscarPor::Titulo:
            valor = w->windowTitle();
            break;
        case BuscarPor::PalabraAyuda:
            valor = PalabraAyuda(w);
            break;
        }
        // Only the key is trimmed, not the window's value; an empty key matches the first window
        // whose value is empty.
        if (valor.compare(buscada, Qt::CaseInsensitive) != 0)
            continue;
        if (traer)
            TraerAlFrente(w);
        return true;
    }
    return false;
}

int BuscarVentanaPorTitulo(const QString &titulo)
{
    const auto ventanas = VentanasAbiertas();
    // Walked backwards so the last match wins; the index refers to a list built now and holds only
    // until a window opens or closes.
    for (qsizetype i = ventanas.size() - 1; i >= 0; --i) {
        if (ventanas.at(i)->windowTitle() == titulo)
            return int(i);
    }
    return -1;
}

void TraerAlFrente(QWidget *ventana)
{
    if (!ventana)
        return;
    // For a subwindow: restored, made active in its area, then the frame holding the area is
    // brought forward too.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(ventana); sub && sub->mdiArea()) {
        if (sub->isMinimized())
            sub->showNormal();
        sub->mdiArea()->setActiveSubWindow(sub);
        TraerAlFrente(sub->mdiArea()->window());
        return;
    }
    // Restored to the state it had before (a maximised window stays maximised).
    if (ventana->isMinimized())
        ventana->setWindowState(ventana->windowState() & ~Qt::WindowMinimized);
    ventana->show();
    ventana->raise();
    ventana->activateWindow();
}

} // namespace nbx

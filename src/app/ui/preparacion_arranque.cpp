#include "app/ui/preparacion_arranque.h"

#include "app/ui/frm_inicio.h"
#include "app/ui/imagenes.h"

#include <QDBusConnection>
#include <QImage>

#include <fontconfig/fontconfig.h>

namespace nbx {

PreparacionArranque::PreparacionArranque()
{
    m_hilo = std::thread([aplicacion = m_aplicacion.get_future()]() mutable {
        // Qt reads the font configuration (milliseconds of XML) on the first font it resolves, and
        // then finds it read.
        FcInit();
        // The first text set on a widget asks whether accessibility is on, which connects to the
        // session bus (or fails to) and makes the window wait; the connection is made once per
        // process, from any thread.
        QDBusConnection::sessionBus();
        if (!aplicacion.get())
            return;
        DibujarLogoAdelantado();
        // The style draws group box frames from an image of Qt's; reading the first image loads
        // every image format plugin to find its reader.
        QImage(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"));
    });
}

PreparacionArranque::~PreparacionArranque()
{
    terminar();
}

void PreparacionArranque::aplicacionCreada()
{
    if (m_avisada)
        return;
    AnunciarLogoAdelantado(kLadoLogoInicio);
    m_aplicacion.set_value(true);
    m_avisada = true;
}

void PreparacionArranque::terminar()
{
    if (!m_hilo.joinable())
        return;
    if (!m_avisada) {
        m_aplicacion.set_value(false);
        m_avisada = true;
    }
    m_hilo.join();
}

} // namespace nbx

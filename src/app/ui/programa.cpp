#include "app/ui/programa.h"

#include "app/archivos_temporales.h"
#include "app/inicio_sesion.h"
#include "app/instancia_unica.h"
#include "app/prompts.h"
#include "app/sesion.h"
#include "app/ui/comandos.h"
#include "app/ui/frm_inicio.h"
#include "app/ui/frm_principal.h"
#include "app/ui/imagenes.h"
#include "app/ui/prompts_qt.h"
#include "app/ui/ventanas.h"

#include <QApplication>
#include <QEvent>
#include <QSqlDatabase>
#include <QTimer>

#include <memory>

namespace nbx {

namespace {
// Calls back once, after the watched window's first paint: what the user sees, not just a window
// the system was asked to show.
class AvisoMostrado : public QObject
{
public:
    AvisoMostrado(QDialog &ventana, std::function<void(QDialog &)> aviso)
        : m_ventana(ventana), m_aviso(std::move(aviso))
    {
        ventana.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == &m_ventana && evento->type() == QEvent::Paint && m_aviso) {
            auto aviso = std::move(m_aviso);
            m_aviso = nullptr;
            // The window and its children are painted in this same pass; the call comes after it.
            QTimer::singleShot(0, &m_ventana, [this, aviso] { aviso(m_ventana); });
        }
        return false;
    }

private:
    QDialog &m_ventana;
    std::function<void(QDialog &)> m_aviso;
};

void liberarConexiones()
{
    for (const char *n : {kConexionDocumentos, kConexionCatalogos}) {
        if (QSqlDatabase::contains(QLatin1String(n))) {
            QSqlDatabase::database(QLatin1String(n), false).close();
            QSqlDatabase::removeDatabase(QLatin1String(n));
        }
    }
}
} // namespace

int EjecutarPrograma(QApplication &app, const OpcionesPrograma &opciones)
{
    QApplication::setApplicationName(QLatin1String(kTituloAplicacion));
    QApplication::setApplicationDisplayName(QLatin1String(kTituloAplicacion));

    // A second copy asks the first one to come forward and ends before showing anything. The lock
    // is taken now; the socket the later copies call opens after the login window's first paint.
    InstanciaUnica instancia{QString::fromLatin1(kTituloAplicacion)};
    if (!instancia.reservar())
        return 0;
    // What the login window does not need for its first paint comes after it: the icon, the socket
    // later copies call, and removing the files handed to other programs by a run that did not end
    // normally (this copy holds the lock by now).
    bool completado = false;
    const auto completarArranque = [&] {
        if (completado)
            return;
        completado = true;
        QApplication::setWindowIcon(IconoAplicacion());
        instancia.escuchar();
        EliminarArchivosTemporalesPrevios();
    };

    PromptsQt prompts;
    EstablecerPrompts(&prompts);
    InterfazQt interfazInicio;
    EstablecerInterfaz(&interfazInicio);

    PrepararRutasPrograma(QApplication::applicationFilePath());

    int resultado = 0;
    {
        auto inicio = std::make_unique<TfrmInicio>();
        QObject::connect(&instancia, &InstanciaUnica::activacionPedida, inicio.get(),
                         [&inicio] { TraerAlFrente(inicio.get()); });
        AvisoMostrado despues(*inicio, [&](QDialog &) { completarArranque(); });
        std::unique_ptr<AvisoMostrado> aviso;
        if (opciones.alMostrarInicio)
            aviso = std::make_unique<AvisoMostrado>(*inicio, opciones.alMostrarInicio);
        inicio->exec();
    }
    completarArranque();

    if (Sistema().EstadoSesion == 1) {
        if (opciones.registrarComandos)
            opciones.registrarComandos();
        TfrmPrincipal principal;
        QObject::connect(&instancia, &InstanciaUnica::activacionPedida, &principal, [&principal] {
            // A modal window in front of it comes forward with it.
            TraerAlFrente(&principal);
            if (QWidget *modal = QApplication::activeModalWidget())
                TraerAlFrente(modal);
        });
        principal.show();
        resultado = app.exec();
    }

    liberarConexiones();
    EliminarArchivosTemporales();
    EstablecerInterfaz(nullptr);
    EstablecerPrompts(nullptr);
    return resultado;
}

} // namespace nbx

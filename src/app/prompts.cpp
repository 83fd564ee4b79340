/*
 * Holds the process-wide prompts and main-window hooks behind the free functions of the prompts
 * header. prompts() returns whatever EstablecerPrompts last installed, or a built-in silent
 * implementation that answers every dialog as cancelled. MostrarEstado and CursorOcupado forward
 * to the Interfaz installed by EstablecerInterfaz and do nothing while none is set. Neither
 * pointer is owned, so an installed object must outlive its use or be replaced with null first.
 */
#include "app/prompts.h"

namespace nbx {

namespace {
Prompts *g_prompts = nullptr;
Interfaz *g_interfaz = nullptr;

// Without a window system nothing can be asked: everything is cancelled.
class PromptsSilenciosos final : public Prompts
{
public:
    // Picks the most negative button the box offers, in the order Cancel, then No, then Accept: a
    // Yes/No/Cancel question answers Cancel, a Yes/No one answers No, and a plain box answers
    // Accept.
    int mensaje(const QString &, const QString &, Icono, const OpcionesMensaje &o) override
    {
        if (o.botones & BotonCancelar)
            return BotonCancelar;
        if (o.botones & BotonNo)
            return BotonNo;
        return BotonAceptar;
    }
    std::optional<QString> pedirTexto(const QString &, const QString &, const QString &, bool) override
    {
        return std::nullopt;
    }
    QString abrirArchivo(const QString &, const QString &, const QString &) override { return {}; }
    QStringList abrirArchivos(const QString &, const QString &, const QString &) override { return {}; }
    QString guardarArchivo(const QString &, const QString &, const QString &) override { return {}; }
    QString elegirCarpeta(const QString &, const QString &) override { return {}; }
    int elegirOpcion(const QString &, const QString &, int, const QString &, const QString &) override
    {
        return 0;
    }
};
} // namespace

Prompts::~Prompts() = default;
Interfaz::~Interfaz() = default;

// Base behaviour for prompts without a list dialog, which the silent prompts inherit: nothing is
// chosen.
QString Prompts::elegirDeLista(const EleccionLista &)
{
    return {};
}

// Likewise the go-on button is never reported as chosen, so callers treat the list as declined.
bool Prompts::mostrarLista(const ListaMensajes &)
{
    return false;
}

int ElegirOpcion(const QString &opciones, const QString &indicacion, int preseleccion,
                 const QString &informacion, const QString &deshabilitadas)
{
    return prompts().elegirOpcion(opciones, indicacion, preseleccion, informacion, deshabilitadas);
}

void Prompts::informar(const QString &titulo, const QString &texto)
{
    mensaje(titulo, texto, Icono::Informacion);
}

void Prompts::avisar(const QString &titulo, const QString &texto)
{
    mensaje(titulo, texto, Icono::Aviso);
}

bool Prompts::preguntar(const QString &titulo, const QString &texto, int porDefecto)
{
    // Only Yes counts as agreement; No, or any other way of closing the box, gives false.
    return mensaje(titulo, texto, Icono::Pregunta, {BotonSi | BotonNo, porDefecto, false}) == BotonSi;
}

Prompts &prompts()
{
    // Built on first use, so prompts() works before any EstablecerPrompts call and after the
    // pointer is reset to null.
    static PromptsSilenciosos silenciosos;
    return g_prompts ? *g_prompts : silenciosos;
}

void EstablecerPrompts(Prompts *p)
{
    g_prompts = p;
}

void EstablecerInterfaz(Interfaz *i)
{
    g_interfaz = i;
}

Interfaz *interfaz()
{
    return g_interfaz;
}

void MostrarEstado(const QString &texto, bool ocupado)
{
    if (g_interfaz)
        g_interfaz->mostrarEstado(texto, ocupado);
}

// The interface is looked up again at each end, so one installed or cleared in between sees only
// one of the two calls.
CursorOcupado::CursorOcupado()
{
    if (g_interfaz)
        g_interfaz->cursorOcupado(true);
}

CursorOcupado::~CursorOcupado()
{
    if (g_interfaz)
        g_interfaz->cursorOcupado(false);
}

} // namespace nbx

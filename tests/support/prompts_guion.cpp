/*
 * Scripted prompts for tests: the constructor installs this object through EstablecerPrompts and
 * the destructor passes nullptr, so it covers the program's prompts for its own lifetime. Every
 * prompt method first records a Pedido through anotar, which also runs alPedir, and then takes the
 * next answer from siguiente. One queue serves every kind of prompt, so answers must be queued in
 * the order the program asks. An empty queue gives an invalid QVariant, which each method turns
 * into its own default.
 */
#include "support/prompts_guion.h"

namespace nbx::prueba {

PromptsGuion::PromptsGuion()
{
    EstablecerPrompts(this);
}

PromptsGuion::~PromptsGuion()
{
    EstablecerPrompts(nullptr);
}

QVariant PromptsGuion::siguiente()
{
    return m_respuestas.isEmpty() ? QVariant() : m_respuestas.takeFirst();
}

void PromptsGuion::anotar(Pedido p)
{
    m_pedidos.append(p);
    // The callback runs before siguiente, so an answer it queues is consumed by this same prompt.
    if (alPedir)
        alPedir(m_pedidos.last());
}

bool PromptsGuion::huboPedido(const QString &tipo) const
{
    for (const Pedido &p : m_pedidos) {
        if (p.tipo == tipo)
            return true;
    }
    return false;
}

void PromptsGuion::limpiar()
{
    m_pedidos.clear();
    m_respuestas.clear();
}

bool PromptsGuion::huboMensaje(const QString &titulo, const QString &fragmento) const
{
    for (const Pedido &p : m_pedidos) {
        if (p.tipo == QLatin1String("mensaje") && p.titulo == titulo && p.texto.contains(fragmento))
            return true;
    }
    return false;
}

int PromptsGuion::mensaje(const QString &titulo, const QString &texto, Icono icono,
                          const OpcionesMensaje &opciones)
{
    anotar({QStringLiteral("mensaje"), titulo, texto, icono, opciones.botones, {}});
    const QVariant r = siguiente();
    if (r.isValid())
        return r.toInt();
    // With nothing queued, the first of BotonAceptar and BotonSi set in the button mask is
    // returned. A box with only BotonSi returns BotonSi; a mask with neither still returns
    // BotonAceptar.
    for (int b : {int(BotonAceptar), int(BotonSi)}) {
        if (opciones.botones & b)
            return b;
    }
    return BotonAceptar;
}

std::optional<QString> PromptsGuion::pedirTexto(const QString &titulo, const QString &etiqueta,
                                                const QString &inicial, bool)
{
    anotar({QStringLiteral("texto"), titulo, etiqueta, Icono::Ninguno, 0, inicial});
    const QVariant r = siguiente();
    // Only an empty queue means cancelled; a queued empty string returns an empty text, not
    // nullopt.
    if (!r.isValid())
        return std::nullopt;
    return r.toString();
}

QString PromptsGuion::abrirArchivo(const QString &titulo, const QString &filtro, const QString &)
{
    anotar({QStringLiteral("abrir"), titulo, filtro, Icono::Ninguno, 0, {}});
    // An invalid QVariant converts to an empty string, which stands for a cancelled dialog.
    return siguiente().toString();
}

QStringList PromptsGuion::abrirArchivos(const QString &titulo, const QString &filtro, const QString &)
{
    anotar({QStringLiteral("abrirVarios"), titulo, filtro, Icono::Ninguno, 0, {}});
    return siguiente().toStringList();
}

QString PromptsGuion::guardarArchivo(const QString &titulo, const QString &filtro, const QString &sugerido)
{
    anotar({QStringLiteral("guardar"), titulo, filtro, Icono::Ninguno, 0, sugerido});
    return siguiente().toString();
}

QString PromptsGuion::elegirCarpeta(const QString &titulo, const QString &)
{
    anotar({QStringLiteral("carpeta"), titulo, {}, Icono::Ninguno, 0, {}});
    return siguiente().toString();
}

int PromptsGuion::elegirOpcion(const QString &opciones, const QString &indicacion, int, const QString &,
                               const QString &)
{
    anotar({QStringLiteral("opcion"), indicacion, opciones, Icono::Ninguno, 0, {}});
    // With nothing queued, toInt gives 0.
    return siguiente().toInt();
}

QString PromptsGuion::elegirDeLista(const EleccionLista &eleccion)
{
    anotar({QStringLiteral("lista"), eleccion.titulo, eleccion.sql, Icono::Ninguno, 0, {}});
    return siguiente().toString();
}

bool PromptsGuion::mostrarLista(const ListaMensajes &lista)
{
    anotar({QStringLiteral("mensajes"), lista.titulo, lista.lineas.join(u'\n'),
            lista.iconos ? Icono::Aviso : Icono::Ninguno, 0, lista.continuar});
    const QVariant r = siguiente();
    if (!r.isValid())
        return !lista.continuar.isEmpty();
    // A queued bool is taken as is; any other value is read as a button number.
    if (r.metaType().id() == QMetaType::Bool)
        return r.toBool();
    return r.toInt() == BotonAceptar || r.toInt() == BotonSi;
}

} // namespace nbx::prueba

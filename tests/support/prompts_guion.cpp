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
    m_pedidos.append({QStringLiteral("mensaje"), titulo, texto, icono, opciones.botones, {}});
    const QVariant r = siguiente();
    if (r.isValid())
        return r.toInt();
    for (int b : {int(BotonAceptar), int(BotonSi)}) {
        if (opciones.botones & b)
            return b;
    }
    return BotonAceptar;
}

std::optional<QString> PromptsGuion::pedirTexto(const QString &titulo, const QString &etiqueta,
                                                const QString &inicial, bool)
{
    m_pedidos.append({QStringLiteral("texto"), titulo, etiqueta, Icono::Ninguno, 0, inicial});
    const QVariant r = siguiente();
    if (!r.isValid())
        return std::nullopt;
    return r.toString();
}

QString PromptsGuion::abrirArchivo(const QString &titulo, const QString &filtro, const QString &)
{
    m_pedidos.append({QStringLiteral("abrir"), titulo, filtro, Icono::Ninguno, 0, {}});
    return siguiente().toString();
}

QStringList PromptsGuion::abrirArchivos(const QString &titulo, const QString &filtro, const QString &)
{
    m_pedidos.append({QStringLiteral("abrirVarios"), titulo, filtro, Icono::Ninguno, 0, {}});
    return siguiente().toStringList();
}

QString PromptsGuion::guardarArchivo(const QString &titulo, const QString &filtro, const QString &sugerido)
{
    m_pedidos.append({QStringLiteral("guardar"), titulo, filtro, Icono::Ninguno, 0, sugerido});
    return siguiente().toString();
}

QString PromptsGuion::elegirCarpeta(const QString &titulo, const QString &)
{
    m_pedidos.append({QStringLiteral("carpeta"), titulo, {}, Icono::Ninguno, 0, {}});
    return siguiente().toString();
}

int PromptsGuion::elegirOpcion(const QString &opciones, const QString &indicacion, int, const QString &,
                               const QString &)
{
    m_pedidos.append({QStringLiteral("opcion"), indicacion, opciones, Icono::Ninguno, 0, {}});
    return siguiente().toInt();
}

QString PromptsGuion::elegirDeLista(const EleccionLista &eleccion)
{
    m_pedidos.append({QStringLiteral("lista"), eleccion.titulo, eleccion.sql, Icono::Ninguno, 0, {}});
    return siguiente().toString();
}

bool PromptsGuion::mostrarLista(const ListaMensajes &lista)
{
    m_pedidos.append({QStringLiteral("mensajes"), lista.titulo, lista.lineas.join(u'\n'),
                      lista.iconos ? Icono::Aviso : Icono::Ninguno, 0, lista.continuar});
    const QVariant r = siguiente();
    if (!r.isValid())
        return !lista.continuar.isEmpty();
    if (r.metaType().id() == QMetaType::Bool)
        return r.toBool();
    return r.toInt() == BotonAceptar || r.toInt() == BotonSi;
}

} // namespace nbx::prueba

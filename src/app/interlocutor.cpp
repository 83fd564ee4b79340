/*
 * Routes every user interaction of an edit operation. With a user, each call passes straight to
 * prompts(). In silent mode, each call returns the refusing answer without showing anything and
 * may store a text through recordar. recordar overwrites, so m_motivo holds only the last text
 * met, and cancelado turns it into the operation's result.
 */
#include "app/interlocutor.h"

#include "app/errores.h"

namespace nbx {

Interlocutor::Interlocutor() = default;

Interlocutor Interlocutor::silencioso()
{
    return Interlocutor(true);
}

void Interlocutor::recordar(const QString &texto)
{
    m_motivo = texto;
}

bool Interlocutor::preguntar(const QString &titulo, const QString &texto, int porDefecto)
{
    // Silent mode always answers false, whatever porDefecto says.
    if (m_silencioso) {
        recordar(texto);
        return false;
    }
    return prompts().preguntar(titulo, texto, porDefecto);
}

int Interlocutor::mensaje(const QString &titulo, const QString &texto, Icono icono, const OpcionesMensaje &o)
{
    if (!m_silencioso)
        return prompts().mensaje(titulo, texto, icono, o);
    // Silent mode picks the most cautious button offered, in the order Cancelar, No, Aceptar. For
    // example, Si|No|Cancelar returns BotonCancelar. The text is remembered only when a refusing
    // button is offered, so a box with only Aceptar leaves m_motivo untouched.
    if (o.botones & (BotonCancelar | BotonNo))
        recordar(texto);
    if (o.botones & BotonCancelar)
        return BotonCancelar;
    if (o.botones & BotonNo)
        return BotonNo;
    return BotonAceptar;
}

void Interlocutor::detener(const QString &titulo, const QString &texto, Icono icono)
{
    if (m_silencioso)
        recordar(texto);
    else
        prompts().mensaje(titulo, texto, icono);
}

void Interlocutor::informar(const QString &titulo, const QString &texto)
{
    if (!m_silencioso)
        prompts().informar(titulo, texto);
}

bool Interlocutor::lista(const ListaMensajes &l)
{
    if (m_silencioso) {
        // All lines are remembered, joined with line breaks; the title is used only when the list
        // has no lines.
        recordar(l.lineas.isEmpty() ? l.titulo : l.lineas.join(u'\n'));
        return false;
    }
    return prompts().mostrarLista(l);
}

std::optional<QString> Interlocutor::pedirTexto(const QString &titulo, const QString &etiqueta,
                                                const QString &inicial)
{
    if (m_silencioso) {
        recordar(etiqueta);
        return std::nullopt;
    }
    return prompts().pedirTexto(titulo, etiqueta, inicial);
}

int Interlocutor::elegirOpcion(const QString &opciones, const QString &indicacion, int preseleccion,
                               const QString &informacion, const QString &deshabilitadas)
{
    if (m_silencioso) {
        recordar(indicacion);
        // 0 is the cancelled answer of elegirOpcion.
        return 0;
    }
    return prompts().elegirOpcion(opciones, indicacion, preseleccion, informacion, deshabilitadas);
}

QString Interlocutor::abrirArchivo(const QString &titulo, const QString &filtro, const QString &carpeta)
{
    if (m_silencioso) {
        recordar(titulo);
        return {};
    }
    return prompts().abrirArchivo(titulo, filtro, carpeta);
}

QString Interlocutor::guardarArchivo(const QString &titulo, const QString &filtro, const QString &sugerido)
{
    if (m_silencioso) {
        recordar(titulo);
        return {};
    }
    return prompts().guardarArchivo(titulo, filtro, sugerido);
}

void Interlocutor::estado(const QString &texto)
{
    if (!m_silencioso)
        MostrarEstado(texto);
}

void Interlocutor::mostrar(const Resultado &r, const QString &modulo)
{
    // Exito and Cancelado show nothing. A silent failure is logged through AnotarError and
    // remembered instead of shown. Refusals, conflicts and locks go through detener, so in silent
    // mode they also become the reason.
    switch (r.desenlace) {
    case Desenlace::Exito:
    case Desenlace::Cancelado:
        return;
    case Desenlace::Fallo:
        if (m_silencioso) {
            AnotarError(r.mensaje, modulo, r.proceso);
            recordar(r.mensaje);
        } else {
            MostrarError(r.mensaje, modulo, r.proceso);
        }
        return;
    case Desenlace::Rechazo:
    case Desenlace::Conflicto:
    case Desenlace::Bloqueado:
        detener(QStringLiteral("Aviso"), r.mensaje, Icono::Aviso);
        return;
    }
}

Resultado Interlocutor::cancelado(const QString &texto) const
{
    // recordar runs only in silent mode, so with a user m_motivo stays empty and texto is used. In
    // silent mode, the last question or stop met wins over texto.
    return Resultado::cancelado(m_motivo.isEmpty() ? texto : m_motivo);
}

} // namespace nbx

/*
 * Keeps two process-wide registries. One holds record windows keyed by table name in lower case;
 * the other holds list commands keyed by the list's help keyword plus the button caption, both
 * trimmed and lower-cased. AbrirRegistro runs a table's record window and publishes what it saved.
 * EjecutarComandoListado checks for a focused row, runs the command, and refreshes the list when
 * the command asks for it. Both registries are function-local statics, so each one is created on
 * first use.
 */
#include "catalog/ui/registro_listados.h"

#include "app/sesion.h"

#include "app/prompts.h"
#include "catalog/ui/frm_catalogo.h"

#include <QHash>
#include <QPointer>

namespace nbx {

namespace {
QHash<QString, AbrirVentanaRegistro> &ventanas()
{
    static QHash<QString, AbrirVentanaRegistro> v;
    return v;
}

// requiereFila defaults to true, the same default that RegistrarComandoListado uses.
struct ComandoListado
{
    AccionListado accion;
    bool requiereFila = true;
};

QHash<QString, ComandoListado> &comandos()
{
    static QHash<QString, ComandoListado> c;
    return c;
}

// The newline separator keeps keyword and caption apart, so "a" with "bc" and "ab" with "c" give
// different keys.
QString claveComando(const QString &palabraAyuda, const QString &titulo)
{
    return palabraAyuda.trimmed().toLower() + u'\n' + titulo.trimmed().toLower();
}
} // namespace

void RegistrarVentanaRegistro(const QString &tabla, AbrirVentanaRegistro abrir)
{
    ventanas().insert(tabla.toLower(), std::move(abrir));
}

void QuitarVentanaRegistro(const QString &tabla)
{
    ventanas().remove(tabla.toLower());
}

bool TieneVentanaRegistro(const QString &tabla)
{
    return ventanas().contains(tabla.toLower());
}

std::optional<QString> AbrirRegistro(const QString &tabla, const PeticionRegistro &peticion)
{
    const auto it = ventanas().constFind(tabla.toLower());
    if (it == ventanas().constEnd())
        return std::nullopt;
    // A copy: the window may register or remove record windows while it runs.
    const AbrirVentanaRegistro abrir = it.value();
    const std::optional<QString> guardada = abrir(peticion);
    // PublicarGuardado receives the result even when it is nullopt.
    PublicarGuardado(guardada);
    return guardada;
}

void RegistrarComandoListado(const QString &palabraAyuda, const QString &titulo, AccionListado accion,
                             bool requiereFila)
{
    comandos().insert(claveComando(palabraAyuda, titulo), {std::move(accion), requiereFila});
}

void QuitarComandoListado(const QString &palabraAyuda, const QString &titulo)
{
    comandos().remove(claveComando(palabraAyuda, titulo));
}

bool ComandoListadoRegistrado(const QString &palabraAyuda, const QString &titulo)
{
    return comandos().contains(claveComando(palabraAyuda, titulo));
}

bool EjecutarComandoListado(TfrmCatalogo &lista, const QString &titulo)
{
    const auto it = comandos().constFind(claveComando(lista.PalabraAyudaListado(), titulo));
    // The focused key is read before the command runs, and that value is passed to the action.
    const QString clave = lista.ClaveEnfocada();
    // An unregistered caption is treated as needing a row. With no focused row the user sees the
    // warning; with one, false is returned silently.
    const bool requiere = it == comandos().constEnd() || it->requiereFila;
    if (requiere && lista.FilaEnfocada() < 0) {
        OpcionesMensaje o;
        o.siempreEncima = true;
        prompts().mensaje(QStringLiteral("Listado"),
                          QStringLiteral("No se ha seleccionado ningún elemento del listado"), Icono::Aviso,
                          o);
        return false;
    }
    if (it == comandos().constEnd())
        return false;
    // The command is copied so that the action may change the registry while it runs. The QPointer
    // becomes null if the list window is destroyed during the action, and in that case Actualizar
    // is skipped.
    const ComandoListado comando = it.value();
    QPointer<TfrmCatalogo> guardia(&lista);
    const bool refrescar = comando.accion(lista, clave);
    if (refrescar && guardia)
        guardia->Actualizar();
    return true;
}

} // namespace nbx

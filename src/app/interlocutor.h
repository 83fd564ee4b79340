#pragma once

#include "app/prompts.h"
#include "app/resultado.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace nbx {

// How an edit object talks to the user. With a user everything goes through the prompts; silent
// (batch copies, imports: no user at all) nothing is shown, every question is answered "no",
// every choice is cancelled and every stop is remembered, so the operation fails with that text
// as its reason and writes nothing.
class Interlocutor
{
public:
    // Through the program's prompts.
    Interlocutor();
    static Interlocutor silencioso();

    bool esSilencioso() const { return m_silencioso; }

    // A yes/no question; silent: no.
    bool preguntar(const QString &titulo, const QString &texto, int porDefecto = BotonSi);
    // A box with buttons; silent: BotonCancelar or BotonNo when offered, else BotonAceptar.
    int mensaje(const QString &titulo, const QString &texto, Icono icono,
                const OpcionesMensaje &opciones = {});
    // A message after which the operation stops; silent: not shown, kept as the reason.
    void detener(const QString &titulo, const QString &texto, Icono icono = Icono::Aviso);
    // Information that does not change the outcome; silent: nothing.
    void informar(const QString &titulo, const QString &texto);
    // A list of messages; true when the user went on. Silent: not shown, the first line kept as
    // the reason, false.
    bool lista(const ListaMensajes &lista);
    std::optional<QString> pedirTexto(const QString &titulo, const QString &etiqueta,
                                      const QString &inicial = {});
    // 1-based option chosen, 0 when cancelled (always 0 when silent).
    int elegirOpcion(const QString &opciones, const QString &indicacion, int preseleccion = 0,
                     const QString &informacion = {}, const QString &deshabilitadas = {});
    QString abrirArchivo(const QString &titulo, const QString &filtro, const QString &carpeta = {});
    QString guardarArchivo(const QString &titulo, const QString &filtro, const QString &sugerido = {});
    // Status text of a long step in the main window; silent: nothing.
    void estado(const QString &texto);

    // An outcome that is not a success: the error box with module and process and a log entry
    // for a failure, a warning box for a refusal, a conflict or a lock; nothing for a
    // cancellation. Silent: the log entry only.
    void mostrar(const Resultado &resultado, const QString &modulo);

    // Why silent mode refused the operation: the last question or stop it met.
    const QString &motivo() const { return m_motivo; }
    // Cancelled with the reason silent mode met, or with texto when there is none.
    Resultado cancelado(const QString &texto = {}) const;

private:
    explicit Interlocutor(bool silencioso) : m_silencioso(silencioso) {}
    void recordar(const QString &texto);

    bool m_silencioso = false;
    QString m_motivo;
};

} // namespace nbx

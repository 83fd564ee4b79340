#pragma once

#include "app/prompts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace nbx::prueba {

// One prompt as the program asked it.
struct Pedido
{
    // "mensaje", "texto", "abrir", "abrirVarios", "guardar", "carpeta", "opcion", "lista",
    // "mensajes" (a list of messages: texto holds its lines joined by "\n", inicial the go-on caption)
    QString tipo;
    QString titulo;
    QString texto;
    Icono icono = Icono::Ninguno;
    int botones = 0;
    QString inicial; // the text proposed by an input box, the name suggested by a save dialog
};

// Prompts for tests: records every prompt and answers from a queue. With an empty queue a box
// answers its first button in the order Aceptar, Si; everything else is cancelled.
class PromptsGuion final : public Prompts
{
public:
    PromptsGuion();
    ~PromptsGuion() override;

    // Answers, consumed in order by the prompts of any kind.
    void responder(const QVariant &respuesta) { m_respuestas.append(respuesta); }
    void responderBoton(int boton) { m_respuestas.append(boton); }

    const QList<Pedido> &pedidos() const { return m_pedidos; }
    // Called with each prompt as it is asked, before it is answered (e.g. to act from another
    // connection while the program waits for the user).
    std::function<void(const Pedido &)> alPedir;
    // Whether some prompt of this kind was asked.
    bool huboPedido(const QString &tipo) const;
    const Pedido &ultimo() const { return m_pedidos.last(); }
    bool vacio() const { return m_pedidos.isEmpty(); }
    // Whether some box had exactly this title and a text containing fragmento.
    bool huboMensaje(const QString &titulo, const QString &fragmento = {}) const;
    void limpiar();

    int mensaje(const QString &titulo, const QString &texto, Icono icono,
                const OpcionesMensaje &opciones) override;
    std::optional<QString> pedirTexto(const QString &titulo, const QString &etiqueta, const QString &inicial,
                                      bool oculto) override;
    QString abrirArchivo(const QString &titulo, const QString &filtro, const QString &carpeta) override;
    QStringList abrirArchivos(const QString &titulo, const QString &filtro, const QString &carpeta) override;
    QString guardarArchivo(const QString &titulo, const QString &filtro, const QString &sugerido) override;
    QString elegirCarpeta(const QString &titulo, const QString &carpeta) override;
    int elegirOpcion(const QString &opciones, const QString &indicacion, int preseleccion,
                     const QString &informacion, const QString &deshabilitadas) override;
    // Records the title as titulo and the SQL as texto; answers the queued text (empty: nothing chosen).
    QString elegirDeLista(const EleccionLista &eleccion) override;
    // Answers the queued bool (or a button: BotonAceptar/BotonSi go on); with none queued it
    // goes on when the list has a go-on button.
    bool mostrarLista(const ListaMensajes &lista) override;

private:
    QVariant siguiente();
    void anotar(Pedido p);

    QList<Pedido> m_pedidos;
    QList<QVariant> m_respuestas;
};

} // namespace nbx::prueba

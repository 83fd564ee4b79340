/*
 * Implements the commercial-name editor for one item. abrir() reads every commercial-name label,
 * the item's stored row, the column widths, the tariff line's suggested label and the labels
 * offered for it; aceptar() relies on that state. aceptar() runs a chain of checks and questions
 * on the chosen label, value and text. Only after they pass does it replace the item's rows with
 * one row and keep that row as the stored entry. Every failure goes through fallo(), which shows
 * it under this module's name and returns it.
 */
#include "items/edicion_nombre_comercial.h"

#include <QSet>

namespace nbx {

namespace {
const QString kModulo = QStringLiteral("Descripcion - Nombre comercial por Item ");
} // namespace

EdicionNombreComercial::EdicionNombreComercial(const DestinoMinimas &destino, const QString &partida,
                                               const CatalogoDescripciones &catalogo,
                                               Interlocutor &interlocutor)
    : m_destino(destino), m_partida(partida.trimmed()), m_catalogo(catalogo), m_interlocutor(interlocutor)
{
}

Resultado EdicionNombreComercial::fallo(const Resultado &r)
{
    m_interlocutor.mostrar(r, kModulo);
    return r;
}

Resultado EdicionNombreComercial::abrir()
{
    Listado todas;
    if (Resultado r = m_catalogo.etiquetas(kCatalogoNombreComercial, todas); !r)
        return fallo(r);
    QList<FilaMinima> filas;
    if (Resultado r = LeerFilasMinimas(m_destino, filas); !r)
        return fallo(r);
    // Reset first so that reopening an item without rows shows no entry; only the first stored row
    // is kept.
    m_guardada.reset();
    if (!filas.isEmpty())
        m_guardada = filas.first();
    if (Resultado r = LeerAnchosMinimas(m_destino, m_anchos); !r)
        return fallo(r);

    BusquedaInciso sugerencia;
    // The lookup with false gives the suggestion, taken from its first label. The lookup with true
    // below gives the labels that ofrecidas() keeps from todas.
    if (Resultado r = m_catalogo.buscarInciso(m_partida, kCatalogoNombreComercial, false, sugerencia); !r)
        return fallo(r);
    m_sugerida.clear();
    m_textoSugerencia.clear();
    if (sugerencia.encontrada()) {
        const EtiquetaInciso &e = sugerencia.etiquetas.first();
        m_sugerida = e.codigo;
        // Example: code "A1" with description "Marca" gives the text "A1-Marca".
        m_textoSugerencia = e.codigo + u'-' + e.descripcion;
    }

    BusquedaInciso activas;
    if (Resultado r = m_catalogo.buscarInciso(m_partida, kCatalogoNombreComercial, true, activas); !r)
        return fallo(r);
    m_etiquetas = activas.ofrecidas(todas);
    return Resultado::exito();
}

Resultado EdicionNombreComercial::valores(const QString &etiqueta, QList<ValorCatalogo> &valores) const
{
    const Resultado r = m_catalogo.valores(etiqueta, valores);
    if (!r)
        m_interlocutor.mostrar(r, kModulo);
    return r;
}

QString EdicionNombreComercial::etiquetaInicial() const
{
    if (m_guardada)
        return m_guardada->etiqueta;
    // The suggestion is chosen only when it is among the offered labels; otherwise the result is
    // empty.
    for (const ElementoLista &e : m_etiquetas) {
        if (e.id == m_sugerida)
            return m_sugerida;
    }
    return {};
}

Resultado EdicionNombreComercial::aceptar(const QString &etiqueta, const QString &valor, const QString &texto)
{
    // A missing label or value refuses without a message.
    if (etiqueta.isEmpty() || valor.isEmpty())
        return Resultado::rechazo({});
    // A label other than the suggested one must be confirmed. When there is no suggestion, nothing
    // is asked.
    if (!m_sugerida.isEmpty() && etiqueta != m_sugerida &&
        !m_interlocutor.preguntar(QStringLiteral("Confirmar"),
                                  PreguntaConfirmacion(QStringLiteral(
                                      "El codigo no esta incluido dentro de los codigos para esta partida")),
                                  BotonNo))
        return m_interlocutor.cancelado();

    std::optional<ValorCatalogo> v;
    if (Resultado r = m_catalogo.valor(etiqueta, valor, v); !r)
        return fallo(r);
    // ComprobarTexto gets the value's kind, or an empty kind when the value was not found. A
    // Rechazado result refuses silently only when the value exists; otherwise the
    // missing-description box below is shown.
    const ComprobacionTexto c = ComprobarTexto(v ? v->tipo : QString(), texto);
    if (c.estado == ComprobacionTexto::Estado::Rechazado && v)
        return Resultado::rechazo({});
    // A value that was found but has a blank description is refused in the same way.
    if (!v || v->descripcion.trimmed().isEmpty()) {
        const QString m =
            QStringLiteral(" No se encontró la descripción del valor seleccionado en el catálogo ");
        m_interlocutor.detener(QStringLiteral("Aviso"), m);
        return Resultado::rechazo(m);
    }
    if (c.estado == ComprobacionTexto::Estado::Preguntar &&
        !m_interlocutor.preguntar(QStringLiteral("Confirmar"), PreguntaConfirmacion(c.motivo), BotonNo))
        return m_interlocutor.cancelado();

    // The row has id 0 and trimmed text, and it is checked against the widths read in abrir().
    const FilaMinima fila{0, etiqueta, valor, v->descripcion, texto.trimmed()};
    if (const QString m = ExcesoAncho(fila, m_anchos); !m.isEmpty()) {
        m_interlocutor.detener(QStringLiteral("Aviso"), m);
        return Resultado::rechazo(m);
    }
    // The item's rows become this single row. m_guardada changes only after the write succeeds.
    if (Resultado r = ReemplazarFilasMinimas(m_destino, {fila}); !r)
        return fallo(r);
    m_guardada = fila;
    return Resultado::exito();
}

} // namespace nbx

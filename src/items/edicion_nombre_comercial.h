#pragma once

#include "app/datos.h"
#include "app/interlocutor.h"
#include "app/resultado.h"
#include "catalog/descripciones_minimas.h"
#include "items/filas_minimas.h"

#include <QString>

#include <optional>

namespace nbx {

// The commercial name (one coded entry) of an invoice line or a product while its window is
// open: the labels of the tariff line with the suggested one, the stored entry, and "Aceptar",
// which checks the entry and replaces the item's scratch row as one unit. Talks to the user only
// through its Interlocutor and shows its own failures.
class EdicionNombreComercial
{
public:
    EdicionNombreComercial(const DestinoMinimas &destino, const QString &partida,
                           const CatalogoDescripciones &catalogo, Interlocutor &interlocutor);

    Resultado abrir();

    // The labels offered: those of the tariff line when it has any, else every commercial-name
    // label. Ids are label codes.
    const Listado &etiquetas() const { return m_etiquetas; }
    Resultado valores(const QString &etiqueta, QList<ValorCatalogo> &valores) const;

    // The item's stored entry.
    const std::optional<FilaMinima> &guardada() const { return m_guardada; }
    // The label the tariff line suggests ("" when none) and its text, codigo_etiqueta + "-" +
    // descripcion.
    const QString &etiquetaSugerida() const { return m_sugerida; }
    const QString &textoSugerencia() const { return m_textoSugerencia; }
    // The label chosen when the window opens: the stored one, else the suggested one when offered.
    QString etiquetaInicial() const;

    // "Aceptar": Exito when the entry was stored; anything else leaves the scratch row as it was
    // (a refusal of a value without kind or without a choice says nothing, as the window stays open).
    Resultado aceptar(const QString &etiqueta, const QString &valor, const QString &texto);

private:
    Resultado fallo(const Resultado &r);

    DestinoMinimas m_destino;
    QString m_partida;
    CatalogoDescripciones m_catalogo;
    Interlocutor &m_interlocutor;
    Listado m_etiquetas;
    std::optional<FilaMinima> m_guardada;
    QString m_sugerida;
    QString m_textoSugerencia;
    AnchosMinimas m_anchos;
};

} // namespace nbx

#pragma once

#include "app/datos.h"
#include "app/interlocutor.h"
#include "app/resultado.h"
#include "catalog/descripciones_minimas.h"
#include "items/filas_minimas.h"
#include "items/modelo_caracteristicas.h"

#include <QString>

#include <memory>

namespace nbx {

// The characteristics of one invoice line or one product while their window is open: the grid
// rows, the labels of the tariff line, and the flows of the window (add or modify a row, the
// suggested labels, export and import, save). Nothing reaches the scratch table before guardar(),
// which replaces the item's rows as one unit. Talks to the user only through its Interlocutor and
// shows its own failures.
class EdicionCaracteristicas
{
public:
    EdicionCaracteristicas(const DestinoMinimas &destino, const QString &partida,
                           const CatalogoDescripciones &catalogo, Interlocutor &interlocutor);
    ~EdicionCaracteristicas();

    // Reads the labels, the item's rows and the column widths.
    Resultado abrir();
    // The item had no rows when the window opened (the window then offers the suggested labels).
    bool sinFilasGuardadas() const { return m_sinFilasGuardadas; }

    ModeloCaracteristicas *modelo() const { return m_modelo.get(); }
    // The labels offered in the entry panel: those of the tariff line when it has any, else every
    // characteristic label. Ids are label codes.
    const Listado &etiquetas() const { return m_etiquetas; }
    Resultado valores(const QString &etiqueta, QList<ValorCatalogo> &valores) const;

    // "Cargar Caracterisicas Sugeridas Partida": after the question, the grid becomes one row per
    // label of the tariff line (label only).
    Resultado cargarSugeridas();
    // "Agregar/Modificar": fila -1 adds a row, otherwise it replaces that row. Exito when the grid
    // took the row; anything else leaves the grid as it was (the reason was shown).
    Resultado agregarModificar(int fila, const QString &etiqueta, const QString &valor, const QString &texto);
    void borrar(int fila);
    // "Informacion Partida-Caracteristicas".
    Resultado informacionPartida();
    Resultado exportar();
    Resultado exportarA(const QString &ruta);
    Resultado importar();
    Resultado importarDe(const QString &ruta);
    // "Guardar": the grid replaces the item's scratch rows.
    Resultado guardar();

private:
    // Refuses (shown) a row that breaks a limit of the list: the count of its label or a repeated
    // label and value. excluir is the row being modified.
    QString motivoLimite(const QList<FilaMinima> &filas, const FilaMinima &fila, const ValorCatalogo &valor,
                         int excluir) const;
    Resultado fallo(const Resultado &r);

    DestinoMinimas m_destino;
    QString m_partida;
    CatalogoDescripciones m_catalogo;
    Interlocutor &m_interlocutor;
    std::unique_ptr<ModeloCaracteristicas> m_modelo;
    Listado m_etiquetas;
    BusquedaInciso m_inciso;
    QHash<QString, QString> m_nombres; // every characteristic label: code -> name
    AnchosMinimas m_anchos;
    bool m_sinFilasGuardadas = false;
};

} // namespace nbx

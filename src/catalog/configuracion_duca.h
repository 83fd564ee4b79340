#pragma once

#include "app/datos.h"

#include <QList>
#include <QMap>
#include <QString>

#include <span>

namespace nbx {

// One node of the declaration message configured for a regime and class
// (duca_configuracion_xml joined with cat_duca_xml_nodo).
struct NodoRegimen
{
    QString padre;
    QString nombre;
    QString tipo; // "MANDATORIA", "CONDICIONAL" or anything else
};

// "*" for a mandatory node, "#" for a conditional one, empty for any other kind.
QString MarcaDeTipo(const QString &tipo);

// The nodes configured for a regime and class, on the catalogs connection, ordered by node id;
// only those under nodoPadre when it is given. An empty regime and class read nothing.
bool LeerNodosRegimen(const QString &regimen, const QString &clase, const QString &nodoPadre,
                      QList<NodoRegimen> &nodos, QString *error = nullptr);

// One box or column of an editor and the node of the declaration message that requires it. A node
// may mark several fields (one entry each).
template <typename Campo> struct NodoCampo
{
    const char *padre;
    const char *nodo;
    Campo campo;
};

// The marks of an editor's fields for a regime and class.
template <typename Campo> struct MarcasCampos
{
    // Configuration rows found for the regime and class (whether or not they name a field).
    int filas = 0;
    // "*" mandatory, "#" conditional; fields of no row (or of another kind) are absent.
    QMap<Campo, QString> marcas;
};

// Whether a configured node is the one of an entry (names compared trimmed, case-insensitively).
bool EsNodo(const NodoRegimen &nodo, const char *padre, const char *nombre);

// The configured nodes of a regime and class mapped onto an editor's fields through its table.
// Rows of other nodes are ignored.
template <typename Campo>
void MarcarCampos(const QList<NodoRegimen> &nodos, std::span<const NodoCampo<Campo>> tabla,
                  MarcasCampos<Campo> &resultado)
{
    resultado = MarcasCampos<Campo>{};
    resultado.filas = int(nodos.size());
    for (const NodoRegimen &n : nodos) {
        const QString marca = MarcaDeTipo(n.tipo);
        if (marca.isEmpty())
            continue;
        for (const NodoCampo<Campo> &t : tabla) {
            if (EsNodo(n, t.padre, t.nodo))
                resultado.marcas[t.campo] = marca;
        }
    }
}

// The one reader of the regime marks of every editor: LeerNodosRegimen, then MarcarCampos.
template <typename Campo>
bool LeerMarcasCampos(const QString &regimen, const QString &clase, std::span<const NodoCampo<Campo>> tabla,
                      MarcasCampos<Campo> &resultado, QString *error = nullptr)
{
    resultado = MarcasCampos<Campo>{};
    QList<NodoRegimen> nodos;
    if (!LeerNodosRegimen(regimen, clase, {}, nodos, error))
        return false;
    MarcarCampos(nodos, tabla, resultado);
    return true;
}

// Regimes and classes offered by the regime/class consultation, on the catalogs connection.
struct FilaRegimen
{
    QString modalidad;
    QString regimen;
    QString descripcion;
};
bool LeerRegimenes(QList<FilaRegimen> &filas, QString *error = nullptr);
bool LeerClases(Listado &clases, QString *error = nullptr);

} // namespace nbx

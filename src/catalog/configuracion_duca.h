#pragma once

#include <QList>
#include <QString>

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

} // namespace nbx

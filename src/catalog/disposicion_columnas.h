#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace nbx {

// Where a grid column stands, how wide it is and whether it shows.
struct DisposicionColumna
{
    QString nombre; // the column's name (NombreColumnaListado)
    int posicion = -1;
    int ancho = 0;
    bool visible = true;
};

// The layout file of the lists: the program's path without extension + "CNF.ini".
QString ArchivoDisposicion();

// One section per table, one key per column: "posición,ancho,visible". Columns without an entry
// and damaged entries are left out.
QList<DisposicionColumna> LeerDisposicion(const QString &archivo, const QString &tabla,
                                          const QStringList &nombres);
bool GuardarDisposicion(const QString &archivo, const QString &tabla,
                        const QList<DisposicionColumna> &columnas);

} // namespace nbx

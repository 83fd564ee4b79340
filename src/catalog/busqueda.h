#pragma once

#include <QString>

#include <functional>

namespace nbx {

// Accented letters, ç and ñ to their plain letter, one character for one.
QString PlegarAcentos(const QString &texto);
// Upper case for a-z only; every other character stays as it is.
QString MayusculasSimples(const QString &texto);
// Both, as the search dialog compares texts.
QString TextoComparable(const QString &texto);

// The rows of a grid as the search sees them: in loaded order, some of them filtered out.
struct FuenteBusqueda
{
    int filas = 0;
    int columnas = 0;
    std::function<QString(int fila, int columna)> celda;
    std::function<bool(int fila)> visible;     // none: every row
    std::function<bool(int columna)> buscable; // none: every column, when searching them all
};

struct Coincidencia
{
    int fila = -1;
    int columna = -1;
    bool encontrada() const { return fila >= 0; }
};

// First visible row from desde on whose cell matches: in one column, or (columna -1) in any
// searchable column, the first one in column order. Partial: the cell contains the text; else
// they are equal. Cells and text are both compared folded and upper-cased.
Coincidencia BuscarTexto(const FuenteBusqueda &fuente, const QString &texto, int columna, int desde,
                         bool parcial);
// From the row after actual; when nothing is found there, once more from the first row.
Coincidencia BuscarSiguiente(const FuenteBusqueda &fuente, const QString &texto, int columna, int actual,
                             bool parcial);

} // namespace nbx

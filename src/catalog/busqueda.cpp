/*
 * Searches a grid described by FuenteBusqueda, comparing cell and text after stripping accents and
 * upper-casing ASCII letters. BuscarTexto scans rows from a start, skipping hidden rows and
 * unsearchable columns; BuscarSiguiente continues after the current row and then wraps to the top.
 */
#include "catalog/busqueda.h"

namespace nbx {

namespace {
const QString &conAcento()
{
    static const QString s = QStringLiteral("áéíóúÁÉÍÓÚàèìòùÀÈÌÒÙäëïöüÄËÏÖÜãõÃÕâêîôûÂÊÎÔÛçÇñÑ");
    return s;
}
const QString &sinAcento()
{
    static const QString s = QStringLiteral("aeiouAEIOUaeiouAEIOUaeiouAEIOUaoAOaeiouAEIOUcCnN");
    return s;
}
} // namespace

QString PlegarAcentos(const QString &texto)
{
    QString r = texto;
    for (QChar &c : r) {
        // Each accented letter becomes the letter at the same position in sinAcento, so the two
        // strings must stay the same length; é becomes e.
        const auto i = conAcento().indexOf(c);
        if (i >= 0)
            c = sinAcento().at(i);
    }
    return r;
}

QString MayusculasSimples(const QString &texto)
{
    QString r = texto;
    for (QChar &c : r) {
        // Only a to z are raised; accents are already gone when called from TextoComparable.
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return r;
}

QString TextoComparable(const QString &texto)
{
    return MayusculasSimples(PlegarAcentos(texto));
}

Coincidencia BuscarTexto(const FuenteBusqueda &fuente, const QString &texto, int columna, int desde,
                         bool parcial)
{
    // Example: "Café" and "CAFE" both become "CAFE" and so match.
    const QString buscado = TextoComparable(texto);
    const auto coincide = [&](int fila, int col) {
        const QString celda = TextoComparable(fuente.celda(fila, col));
        return parcial ? celda.contains(buscado) : celda == buscado;
    };
    for (int fila = qMax(0, desde); fila < fuente.filas; ++fila) {
        if (fuente.visible && !fuente.visible(fila))
            continue;
        // A fixed column searches only that column, ignoring buscable; a column outside the grid
        // matches nothing.
        if (columna >= 0) {
            if (columna < fuente.columnas && coincide(fila, columna))
                return {fila, columna};
            continue;
        }
        for (int col = 0; col < fuente.columnas; ++col) {
            if (fuente.buscable && !fuente.buscable(col))
                continue;
            if (coincide(fila, col))
                return {fila, col};
        }
    }
    return {};
}

Coincidencia BuscarSiguiente(const FuenteBusqueda &fuente, const QString &texto, int columna, int actual,
                             bool parcial)
{
    const Coincidencia c = BuscarTexto(fuente, texto, columna, actual + 1, parcial);
    if (c.encontrada())
        return c;
    // This pass covers the whole grid again, so a match at or before actual is still found.
    return BuscarTexto(fuente, texto, columna, 0, parcial);
}

} // namespace nbx

/*
 * Turns picker windows into plain functions. Each builds TfrmPartidas from a selector
 * configuration (or TfrmArancel for the tariff), runs it modally and converts its choice into a
 * tariff line, a product code or a shipping-document id. When the list fails to load, nullopt is
 * returned without the window being shown.
 */
#include "catalog/ui/selectores_catalogo.h"

namespace nbx {

namespace {
// A missing choice, or one with an empty key, counts as none, so callers never receive a
// PartidaElegida with an empty code.
std::optional<PartidaElegida> partida(const std::optional<FilaElegida> &f)
{
    if (!f || f->clave.isEmpty())
        return std::nullopt;
    return PartidaElegida{f->clave, f->descripcion};
}
} // namespace

std::optional<FilaElegida> ElegirDeListado(QWidget *padre, const ConfiguracionSelector &configuracion)
{
    TfrmPartidas d(configuracion, padre);
    if (!d.Cargar())
        return std::nullopt;
    // The exec result is ignored; only Elegida tells whether something was chosen.
    d.exec();
    return d.Elegida();
}

std::optional<PartidaElegida> ElegirPartidaFrecuente(QWidget *padre, const QString &codigo,
                                                     const QString &descripcion)
{
    return partida(ElegirDeListado(padre, SelectorPartidasFrecuentes(codigo, descripcion)));
}

std::optional<PartidaElegida> ElegirPartidaImportador(QWidget *padre, qint64 idImportador)
{
    return partida(ElegirDeListado(padre, SelectorPartidasImportador(idImportador)));
}

std::optional<PartidaElegida> ElegirPartidaArancel(QWidget *padre)
{
    TfrmArancel d(padre);
    if (!d.Iniciar())
        return std::nullopt;
    d.exec();
    return d.Elegida();
}

std::optional<QString> ElegirProducto(QWidget *padre, qint64 idProveedor, qint64 idImportador)
{
    const std::optional<FilaElegida> f = ElegirDeListado(padre, SelectorProductos(idProveedor, idImportador));
    if (!f || f->clave.isEmpty())
        return std::nullopt;
    return f->clave;
}

std::optional<qint64> ElegirDocumentoEmbarque(QWidget *padre, const QString &nombreImportador,
                                              const RangoSelector &rango)
{
    const std::optional<FilaElegida> f =
        ElegirDeListado(padre, SelectorDocumentosEmbarque(nombreImportador, rango));
    bool ok = false;
    // A key that is not a whole number leaves ok false, so the result is nullopt rather than 0.
    // For example, key "1234" gives 1234 and an empty key gives nullopt.
    const qint64 id = f ? f->clave.toLongLong(&ok) : 0;
    if (!ok)
        return std::nullopt;
    return id;
}

} // namespace nbx

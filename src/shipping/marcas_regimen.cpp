#include "shipping/marcas_regimen.h"

#include "catalog/configuracion_duca.h"

namespace nbx {

std::optional<CampoRegimen> CampoDeNodo(const QString &nodoPadre, const QString &nombreNodo)
{
    static const struct
    {
        const char *padre;
        const char *nodo;
        CampoRegimen campo;
    } tabla[] = {
        {"DUCA_POLIZA", "RAZON_SOCIAL_IMPOEXPO", CampoRegimen::Importador},
        {"DUCA_FRACCION", "DOCUMENTO_TRANSPORTE", CampoRegimen::NumeroDocumento},
        {"DUCA_FRACCION", "NUMERO_MANIFIESTO", CampoRegimen::Manifiesto},
        {"DUCA_FRACCION", "EMPRESA_TRANSPORTE", CampoRegimen::Transportista},
        {"DUCA_POLIZA", "TOTAL_BULTOS", CampoRegimen::Bultos},
        {"DUCA_POLIZA", "LUGAR_EMBARQUE", CampoRegimen::LugarEmbarque},
        {"DUCA_POLIZA", "LUGAR_DESEMBARQUE", CampoRegimen::LugarDestino},
        {"DUCA_EQUIPAMIENTOS", "TIPO_EQUIPAMIENTO", CampoRegimen::TipoEquipamiento},
        {"DUCA_EQUIPAMIENTOS", "NUMERO_EQUIPAMIENTO", CampoRegimen::NumeroEquipamiento},
        {"DUCA_EQUIPAMIENTOS", "TIPO_CARGA_TRANSPORTE", CampoRegimen::TipoCarga},
        {"DUCA_EQUIPAMIENTOS", "TAMANNO_EQUIPAMIENTO", CampoRegimen::TamanioEquipamiento},
        {"DUCA_EQUIPAMIENTOS", "ENTIDAD_MARCHAMO", CampoRegimen::EntidadMarchamo},
        {"DUCA_EQUIPAMIENTOS", "NUMERO_MARCHAMO", CampoRegimen::NumeroMarchamo},
    };
    const QString p = nodoPadre.trimmed();
    const QString n = nombreNodo.trimmed();
    for (const auto &t : tabla) {
        if (p.compare(QLatin1String(t.padre), Qt::CaseInsensitive) == 0 &&
            n.compare(QLatin1String(t.nodo), Qt::CaseInsensitive) == 0)
            return t.campo;
    }
    return std::nullopt;
}

bool LeerMarcasRegimen(const QString &regimen, const QString &clase, MarcasRegimen &resultado, QString *error)
{
    resultado = MarcasRegimen{};
    QList<NodoRegimen> nodos;
    if (!LeerNodosRegimen(regimen, clase, {}, nodos, error))
        return false;
    resultado.filas = int(nodos.size());
    for (const NodoRegimen &n : nodos) {
        const auto campo = CampoDeNodo(n.padre, n.nombre);
        const QString marca = MarcaDeTipo(n.tipo);
        if (campo && !marca.isEmpty())
            resultado.marcas[*campo] = marca;
    }
    return true;
}

} // namespace nbx

/*
 * Maps pairs of parent node and node name to CampoRegimen values through one table, kNodos.
 * CampoDeNodo uses the table to look up a single pair, and LeerMarcasRegimen passes the same table
 * to LeerMarcasCampos, so both paths agree on the mapping.
 */
#include "shipping/marcas_regimen.h"

namespace nbx {

namespace {
// Each entry pairs a parent name and a node name with one field. No pair repeats, so the order of
// entries does not affect a lookup.
const NodoCampo<CampoRegimen> kNodos[] = {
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
} // namespace

std::optional<CampoRegimen> CampoDeNodo(const QString &nodoPadre, const QString &nombreNodo)
{
    // Both names are trimmed before they are compared, and the first entry that EsNodo accepts
    // wins.
    const NodoRegimen n{nodoPadre.trimmed(), nombreNodo.trimmed(), {}};
    for (const auto &t : kNodos) {
        if (EsNodo(n, t.padre, t.nodo))
            return t.campo;
    }
    // A pair with no entry in the table gives nullopt.
    return std::nullopt;
}

bool LeerMarcasRegimen(const QString &regimen, const QString &clase, MarcasRegimen &resultado, QString *error)
{
    return LeerMarcasCampos<CampoRegimen>(regimen, clase, kNodos, resultado, error);
}

} // namespace nbx

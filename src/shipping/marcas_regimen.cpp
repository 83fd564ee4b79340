#include "shipping/marcas_regimen.h"

#include "app/datos.h"
#include "app/sesion.h"

#include <QSqlQuery>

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
    QSqlQuery q(ConexionCatalogos());
    q.setForwardOnly(true);
    if (!EjecutarConsulta(
            q,
            QStringLiteral("SELECT n.nodo_padre, n.nombre_nodo, c.tipo FROM duca_configuracion_xml c "
                           "JOIN cat_duca_xml_nodo n ON n.id = c.id_nodo_xml "
                           "WHERE c.id_regimen = ? AND c.id_clase = ? ORDER BY c.id"),
            {regimen, clase})) {
        if (error)
            *error = TextoError(q);
        return false;
    }
    while (q.next()) {
        ++resultado.filas;
        const auto campo = CampoDeNodo(q.value(0).toString(), q.value(1).toString());
        if (!campo)
            continue;
        const QString tipo = q.value(2).toString().trimmed().toUpper();
        if (tipo == QLatin1String("MANDATORIA"))
            resultado.marcas[*campo] = QStringLiteral("*");
        else if (tipo == QLatin1String("CONDICIONAL"))
            resultado.marcas[*campo] = QStringLiteral("#");
    }
    return true;
}

} // namespace nbx

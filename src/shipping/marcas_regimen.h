#pragma once

#include "catalog/configuracion_duca.h"

#include <QString>

#include <optional>

namespace nbx {

// Fields of the shipping-document editor that a regime and class may require.
enum class CampoRegimen {
    Importador,
    NumeroDocumento,
    Manifiesto,
    Transportista,
    Bultos,
    LugarEmbarque,
    LugarDestino,
    TipoEquipamiento,
    NumeroEquipamiento,
    TipoCarga,
    TamanioEquipamiento,
    EntidadMarchamo,
    NumeroMarchamo,
};

// The field a node of the DUCA message fills, if it is one of the editor's.
std::optional<CampoRegimen> CampoDeNodo(const QString &nodoPadre, const QString &nombreNodo);

using MarcasRegimen = MarcasCampos<CampoRegimen>;

// Reads the configuration of a regime and class on the catalogs connection.
bool LeerMarcasRegimen(const QString &regimen, const QString &clase, MarcasRegimen &resultado,
                       QString *error = nullptr);

} // namespace nbx

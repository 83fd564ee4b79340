/*
 * Decides from trimmed text whether a container grid row is worth storing, and how long a manifest
 * may be for a document type.
 */
#include "shipping/documento_embarque.h"

namespace nbx {

namespace {
bool vacioOCero(const QString &valor)
{
    const QString v = valor.trimmed();
    // " 0 " trims to "0" and counts as empty; "00" does not.
    return v.isEmpty() || v == u'0';
}
} // namespace

bool FilaDuaGuardable(const FilaContenedor &f)
{
    return !f.numero.trimmed().isEmpty();
}

bool FilaDucaGuardable(const FilaContenedor &f)
{
    // A DUCA row with type "0", an empty size and cargo " 0 ", and nothing else, is not stored.
    // Any one non-empty field makes it storable.
    return !vacioOCero(f.tipoEquipamiento) || !vacioOCero(f.tamanio) || !vacioOCero(f.tipoCarga) ||
           !f.numero.trimmed().isEmpty() || !f.entidad.trimmed().isEmpty() || !f.marchamo.trimmed().isEmpty();
}

int LimiteManifiesto(const QString &descripcionTipo)
{
    const QString d = descripcionTipo.trimmed();
    // The comparison is done after trimming and ignores case, so " carta de porte " gives 35.
    if (d.compare(QLatin1String("CARTA DE PORTE"), Qt::CaseInsensitive) == 0 ||
        d.compare(QLatin1String("CARTA DE CUPO"), Qt::CaseInsensitive) == 0)
        return 35;
    return 20;
}

} // namespace nbx

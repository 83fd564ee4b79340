/*
 * Reads and writes grid column layouts in a settings file, one section per table and one
 * "posición,ancho,visible" key per column; reading drops damaged entries and saving writes only
 * keys whose stored text differs.
 */
#include "catalog/disposicion_columnas.h"

#include "app/archivo_configuracion.h"
#include "app/inicio_sesion.h"

namespace nbx {

QString ArchivoDisposicion()
{
    return RutaBasePrograma() + QStringLiteral("CNF.ini");
}

QList<DisposicionColumna> LeerDisposicion(const QString &archivo, const QString &tabla,
                                          const QStringList &nombres)
{
    QList<DisposicionColumna> r;
    const ArchivoConfiguracion ini(archivo);
    for (const QString &n : nombres) {
        const QStringList partes = ini.leer(tabla, n).split(u',');
        // Anything but exactly three comma parts is skipped.
        if (partes.size() != 3)
            continue;
        bool ok1 = false, ok2 = false;
        DisposicionColumna d;
        d.nombre = n;
        d.posicion = partes.at(0).trimmed().toInt(&ok1);
        d.ancho = partes.at(1).trimmed().toInt(&ok2);
        // Any third part other than "0" counts as visible.
        d.visible = partes.at(2).trimmed() != QLatin1String("0");
        // "2,120,1" is kept; "2,6000,1" or "-1,80,0" is dropped.
        if (ok1 && ok2 && d.posicion >= 0 && d.ancho >= 0 && d.ancho <= 5000)
            r.append(d);
    }
    return r;
}

bool GuardarDisposicion(const QString &archivo, const QString &tabla,
                        const QList<DisposicionColumna> &columnas)
{
    ArchivoConfiguracion ini(archivo);
    if (ini.ilegible())
        return false;
    bool ok = true;
    for (const DisposicionColumna &d : columnas) {
        const QString valor = QStringLiteral("%1,%2,%3").arg(d.posicion).arg(d.ancho).arg(d.visible ? 1 : 0);
        if (ini.leer(tabla, d.nombre) != valor)
            ok = ini.escribir(tabla, d.nombre, valor) && ok;
    }
    return ok;
}

} // namespace nbx

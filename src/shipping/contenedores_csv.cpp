/*
 * Turns container CSV text into grid rows. Lines split on any line ending and the first is a
 * header, skipped; DUA lines take number and seal from ElementoN positions 1 and 2 plus the type
 * and issuer the caller gives, DUCA lines take six positions of their own, and a line missing its
 * key values is dropped.
 */
#include "shipping/contenedores_csv.h"

#include "app/rutinas.h"
#include "app/texto_archivo.h"

#include <QRegularExpression>

namespace nbx {

QList<FilaContenedor> FilasDesdeCSV(const QString &texto, ModoContenedor modo, const QString &tipo,
                                    const QString &entidad)
{
    static const QRegularExpression finLinea(QStringLiteral("\r\n|\n|\r"));
    const QStringList lineas = texto.split(finLinea);
    QList<FilaContenedor> filas;
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        const QStringList c = DividirCSV(lineas.at(i));
        FilaContenedor f;
        if (modo == ModoContenedor::Dua) {
            f.numero = ElementoN(c, 1);
            f.marchamo = ElementoN(c, 2);
            if (f.numero.isEmpty() || f.marchamo.isEmpty())
                continue;
            f.tipo = tipo;
            f.entidad = entidad;
        } else {
            f.tipoEquipamiento = ElementoN(c, 1);
            f.numero = ElementoN(c, 2);
            f.tipoCarga = ElementoN(c, 3);
            f.tamanio = ElementoN(c, 4);
            f.entidad = ElementoN(c, 5);
            f.marchamo = ElementoN(c, 6);
            if (f.tipoEquipamiento.isEmpty() || f.numero.isEmpty())
                continue;
        }
        filas.append(f);
    }
    return filas;
}

// A read failure returns false with filas untouched; otherwise the parsed rows replace whatever
// filas held.
bool LeerContenedoresCSV(const QString &ruta, ModoContenedor modo, const QString &tipo,
                         const QString &entidad, QList<FilaContenedor> &filas, QString *error)
{
    QString texto;
    if (!LeerArchivoTexto(ruta, texto, error))
        return false;
    filas = FilasDesdeCSV(texto, modo, tipo, entidad);
    return true;
}

} // namespace nbx

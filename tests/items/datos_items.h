#pragma once

// The catalogue rows and the scratch tables of the item-window tests: a small office with four
// invoice lines, the permits their tariff lines need, and the invoice editor's scratch copies
// made as the editor makes them (temporary tables of its connection, emptied).

#include "app/datos.h"
#include "app/sesion.h"
#include "items/documentos_soporte.h"
#include "support/ayudantes.h"
#include "support/base_datos_prueba.h"

#include <QVariantMap>

namespace nbx::prueba {

// Line 1 (0101210000) needs permits 123 and 124 (two permits of type 110 with one description);
// line 2 (0202000000) uses a free-trade agreement and needs permit 200 (type 120); line 3
// (0303000000) has a doc_partida row whose permit does not exist, so it needs nothing; line 4
// (0101900000) needs permit 123 like line 1; its key is 5 (keys need not be positions).
inline bool CargarCatalogosItems(BaseDatosPrueba &bd, QString *error)
{
    return bd.ejecutarScript(bd.baseCatalogos(), QStringLiteral(R"(
INSERT INTO tipo_documento (id_tipo, descripcion, sub_tipo) VALUES
  ('861', 'CERTIFICADO DE ORIGEN', 0), ('110', 'PERMISO SANITARIO', 0),
  ('120', 'PERMISO FITOSANITARIO', 0), ('130', 'LICENCIA DE IMPORTACION', 0);
INSERT INTO permiso_doc (id_permiso, id_documento, descripcion) VALUES
  ('123', '110', 'MAGA SANITARIO'), ('124', '110', 'MAGA SANITARIO'),
  ('200', '120', 'MAGA FITOSANITARIO'), ('300', '110', 'SALUD PUBLICA');
INSERT INTO doc_partida (partida, id_documento) VALUES
  ('0101', '123'), ('010121', '124'), ('02', '200'), ('0303', '777');
INSERT INTO tablas (id_tabla, descripcion) VALUES (1, 'MATERIAL'), (2, 'FIBRA');
INSERT INTO descripciones (id_tabla, codigo, descripcion) VALUES
  (1, 'A', 'ALGODON'), (1, 'P', 'POLIESTER'), (1, 'S', 'SEDA'),
  (2, 'L', CONCAT('LINEA UNO', CHAR(13), CHAR(10), 'LINEA DOS')), (2, 'N', 'NATURAL');
)"),
                             error);
}

// The lines as the invoice editor gives them in extra: line key, number, tariff line,
// description, free-trade flag.
inline QVariantMap ExtraLineasItems()
{
    auto linea = [](qint64 clave, int numero, const char *partida, const char *descripcion, bool tlc) {
        return QVariantMap{{QLatin1String(extra_documentos::Clave), clave},
                           {QLatin1String(extra_documentos::Numero), numero},
                           {QLatin1String(extra_documentos::Partida), QString::fromLatin1(partida)},
                           {QLatin1String(extra_documentos::Descripcion), QString::fromLatin1(descripcion)},
                           {QLatin1String(extra_documentos::UsaTlc), tlc}};
    };
    return {{QLatin1String(extra_documentos::Lineas),
             QVariantList{
                 linea(1, 1, "0101210000", "CABALLOS", false), linea(2, 2, "0202000000", "CARNE", true),
                 linea(3, 3, "0303000000", "PESCADO", false), linea(5, 4, "0101900000", "ASNOS", false)}}};
}

// A scratch copy of a final table, as the invoice editor makes it: "base.tabla".
inline QString CrearTablaTrabajo(const QSqlDatabase &db, const QString &nombre, const QString &final)
{
    const QString tabla = sesion().BaseTemporal + u'.' + nombre;
    Ejecutar(db, QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + CitarNombreCalificado(tabla));
    Ejecutar(db, QStringLiteral("CREATE TEMPORARY TABLE ") + CitarNombreCalificado(tabla) +
                     QStringLiteral(" LIKE ") + CitarIdentificador(final));
    return tabla;
}

// Makes every later insert of a row with this value in the column fail, so a replace fails half
// way (after its delete).
inline void FallarCon(const QSqlDatabase &db, const QString &tabla, const QString &columna,
                      const QString &valor)
{
    Ejecutar(db, QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT falla_prueba CHECK (%2 <> '%3')")
                     .arg(CitarNombreCalificado(tabla), CitarIdentificador(columna), valor));
}

} // namespace nbx::prueba

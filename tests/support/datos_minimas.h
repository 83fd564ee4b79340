#pragma once

// The minimum-description catalogues and the item scratch tables that the tests of the
// characteristics, commercial names and their checks share.

#include "app/datos.h"
#include "app/sesion.h"
#include "support/ayudantes.h"
#include "support/base_datos_prueba.h"

#include <QString>

namespace nbx::prueba {

// Labels: NCMUE (furniture, commercial name) applies to heading 9401, whose characteristics MATER
// and USO hang only on the 6-character prefix 940171; 6109 has its own labels at 4 characters
// (MEDID inactive); 8471 has only inactive rows; 9403 has rows at 4 and at 6 characters; 7318
// takes MEDID and OBSER. MATER takes two rows, MEDID three; ALT, ANC and ANCH are numeric, OTR and
// TXT free text; SINT has no kind, NOD and VAC no description.
inline bool CargarCatalogoMinimas(BaseDatosPrueba &bd, QString *error)
{
    return bd.ejecutarScript(bd.baseCatalogos(), QStringLiteral(R"(
INSERT INTO cat_descripciones_minimas_tablas (codigo_etiqueta, nombre_etiqueta, tipo_catalogo) VALUES
  ('NCMUE', 'NOMBRE COMERCIAL MUEBLES', 1), ('NCPRE', 'NOMBRE COMERCIAL PRENDAS', 1),
  ('MATER', 'MATERIAL', 2), ('USO', 'USO', 2), ('MEDID', 'MEDIDA', 2), ('OBSER', 'OBSERVACIONES', 2),
  ('COLOR', 'COLOR', 2);
INSERT INTO cat_iniciso_descripcion_caracteristicas (inciso, codigo_etiqueta, descripcion, activo,
                                                     tipo_catalogo, orden) VALUES
  ('9401', 'NCMUE', 'Nombre comercial del asiento', 1, 1, 1),
  ('940171', 'USO', 'Uso del asiento', 1, 2, 2),
  ('940171', 'MATER', 'Material de la estructura', 1, 2, 1),
  ('6109', 'NCPRE', 'Nombre comercial de la prenda', 1, 1, 1),
  ('6109', 'COLOR', 'Color', 1, 2, 1),
  ('6109', 'MEDID', 'Medidas', 0, 2, 2),
  ('8471', 'NCMUE', 'Inactivo', 0, 1, 1),
  ('8471', 'MATER', 'Inactivo', 0, 2, 1),
  ('9403', 'OBSER', 'Observaciones del mueble', 1, 2, 1),
  ('940320', 'MATER', 'Material', 1, 2, 1),
  ('7318', 'MEDID', 'Medida del tornillo', 1, 2, 1),
  ('7318', 'OBSER', 'Observaciones', 1, 2, 2);
INSERT INTO cat_descripciones_minimas_codigos (codigo_etiqueta, codigo_detalle, descripcion,
                                               cantidad_registros) VALUES
  ('NCMUE', 'SIL', 'SILLA', 1), ('NCMUE', 'MES', 'MESA', 1), ('NCMUE', 'OTR', 'OTRO MUEBLE', 1),
  ('NCMUE', 'NOD', '', 1), ('NCMUE', 'ANCH', 'ANCHO (CM)', 1), ('NCPRE', 'CAM', 'CAMISETA', 1),
  ('MATER', 'MET', 'METAL', 2), ('MATER', 'MAD', 'MADERA', 2), ('MATER', 'PLA', 'PLASTICO', 2),
  ('USO', 'DOM', 'DOMESTICO', 1), ('MEDID', 'ALT', 'ALTO (CM)', 3), ('MEDID', 'ANC', 'ANCHO (CM)', 3),
  ('OBSER', 'TXT', 'OBSERVACION', 1), ('OBSER', 'SINT', 'SIN TIPO', 1), ('OBSER', 'VAC', '', 1), ('COLOR', 'ROJ', 'ROJO', 1);
INSERT INTO cat_descripciones_minimas_valores (codigo_valor, tipo) VALUES
  ('SIL', 'C'), ('MES', 'C'), ('OTR', 'T'), ('NOD', 'C'), ('ANCH', 'N'), ('VAC', 'T'), ('CAM', 'C'), ('MET', 'C'), ('MAD', 'C'),
  ('PLA', 'C'), ('DOM', 'C'), ('ALT', 'N'), ('ANC', 'N'), ('TXT', 'T'), ('ROJ', 'C');
)"),
                             error);
}

// Scratch copies of the item tables, as the invoice editor and the product window make them:
// temporary tables of the documents connection in the scratch schema.
struct TablasItemPrueba
{
    QString nombreComercial;
    QString caracteristicas;
    QString productoNombre;
    QString productoCaracteristicas;
};

inline TablasItemPrueba CrearTablasItem(const QSqlDatabase &db)
{
    const QString base = sesion().BaseTemporal + u'.';
    const TablasItemPrueba t{base + QStringLiteral("nc_prueba"), base + QStringLiteral("car_prueba"),
                             base + QStringLiteral("pnc_prueba"), base + QStringLiteral("pcar_prueba")};
    const QList<std::pair<QString, QString>> tablas{
        {t.nombreComercial, QStringLiteral("facturas_item_nombre_comercial")},
        {t.caracteristicas, QStringLiteral("facturas_item_caracteristicas")},
        {t.productoNombre, QStringLiteral("productos_descripciones_minimas")},
        {t.productoCaracteristicas, QStringLiteral("productos_caracteristicas")}};
    for (const auto &[temporal, real] : tablas) {
        Ejecutar(db, QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + CitarNombreCalificado(temporal));
        Ejecutar(db, QStringLiteral("CREATE TEMPORARY TABLE ") + CitarNombreCalificado(temporal) +
                         QStringLiteral(" LIKE ") + real);
    }
    return t;
}

// A commercial-name row and characteristic rows of a line in the scratch tables.
inline void AgregarNombre(const QSqlDatabase &db, const TablasItemPrueba &t, qint64 orden,
                          const QString &etiqueta, const QString &valor, const QString &descripcion,
                          const QString &texto)
{
    Ejecutar(db,
             QStringLiteral("INSERT INTO ") + CitarNombreCalificado(t.nombreComercial) +
                 QStringLiteral(
                     " (id_factura, orden, nombre_catalogo, valor_catalogo, descripcion_catalogo, texto) "
                     "VALUES (7, ?, ?, ?, ?, ?)"),
             {orden, etiqueta, valor, descripcion, texto});
}

inline void AgregarCaracteristica(const QSqlDatabase &db, const TablasItemPrueba &t, qint64 orden, int numero,
                                  const QString &etiqueta, const QString &valor, const QString &descripcion,
                                  const QString &texto)
{
    Ejecutar(db,
             QStringLiteral("INSERT INTO ") + CitarNombreCalificado(t.caracteristicas) +
                 QStringLiteral(" (id_factura, orden, id_caracteristicas, nombre_catalogo, valor_catalogo, "
                                "descripcion_catalogo, texto) VALUES (7, ?, ?, ?, ?, ?, ?)"),
             {orden, numero, etiqueta, valor, descripcion, texto});
}

} // namespace nbx::prueba

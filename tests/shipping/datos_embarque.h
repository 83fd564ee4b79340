/*
 * Seeds the two test databases with the rows the shipping-document tests read. Catalogue rows go
 * to the catalogue database, and importer rows go to the documents database. The rows include some
 * deliberately inactive, unlinked or odd entries that the list and regimen tests count on.
 */
#pragma once

// Catalogue and importer rows the shipping-document tests share.

#include "support/base_datos_prueba.h"

#include <QString>

namespace nbx::prueba {

// Runs the catalogue script first. The documents script runs only if that one succeeds, because &&
// stops at the first false. error receives the failing script's message, and the result says
// whether both ran.
inline bool CargarDatosEmbarque(BaseDatosPrueba &bd, QString *error)
{
    // Several tests count on these rows. Location 9 is the only inactive one and lies in GT, so GT
    // has two active locations out of three. Type 380 alone has sub_tipo 2. IM4-00 class 1 has six
    // XML-node rows, two of them CONDICIONAL, and EX1-00 class 1 has one. Importer 3 is inactive,
    // and only importer 2 is linked to user 'prueba'.
    return bd.ejecutarScript(bd.baseCatalogos(), QStringLiteral(R"(
INSERT INTO tipo_documento (id_tipo, descripcion, sub_tipo) VALUES
  ('380', 'FACTURA COMERCIAL', 2), ('704', 'CONOCIMIENTO DE EMBARQUE MASTER', 1),
  ('705', 'CONOCIMIENTO DE EMBARQUE', 1), ('714', 'CONOCIMIENTO DE EMBARQUE HOUSE', 1),
  ('730', 'CARTA DE PORTE', 1), ('731', 'CARTA DE CUPO', 1);
INSERT INTO emisores_doc (id_emisor, descripcion, factura, bl) VALUES
  ('PROV', 'PROVEEDOR', 1, 0), ('NAVI', 'NAVIERA', 0, 1), ('CAER', 'COMPAÑÍA AÉREA', 0, 1);
INSERT INTO tipo_marcas (id_tipo, descripcion) VALUES ('1', 'MARCAS Y NÚMEROS'), ('2', 'SIN MARCAS');
INSERT INTO paises (id_pais, descripcion) VALUES ('GT', 'Guatemala'), ('US', 'Estados Unidos'), ('MX', 'México');
INSERT INTO ubicaciones (id_ubicacion, descripcion, id_pais, activo) VALUES
  (1, 'Puerto Quetzal', 'GT', 1), (2, 'Santo Tomás de Castilla', 'GT', 1), (9, 'Muelle antiguo', 'GT', 0),
  (20, 'Miami', 'US', 1), (21, 'Houston', 'US', 1), (30, 'Manzanillo', 'MX', 1);
INSERT INTO tipo_equipo (id_tipo, descripcion) VALUES
  ('20GP', 'CONTENEDOR 20 PIES'), ('40GP', 'CONTENEDOR 40 PIES');
INSERT INTO coloca_marchamo (id_coloca, descripcion) VALUES ('1', 'SAT'), ('2', 'NAVIERA');
INSERT INTO cat_tipo_equipamiento (id_tipo, descripcion) VALUES ('CN', 'CONTENEDOR'), ('TR', 'REMOLQUE');
INSERT INTO cat_tamanio_equipamiento (codigo, descripcion) VALUES ('20', '20 PIES'), ('40', '40 PIES');
INSERT INTO tipo_carga (id_tipo, descripcion) VALUES ('1', 'CONTENERIZADA'), ('10', 'CARGA SUELTA');
INSERT INTO regimenes (id_regimen, id_grupo, descripcion) VALUES
  ('IM4-00', 'IM4', 'Importación definitiva'), ('EX1-00', 'EX1', 'Exportación definitiva');
INSERT INTO clase_dua (id_clase, descripcion) VALUES ('1', 'Declaración normal'), ('2', 'Declaración anticipada');
INSERT INTO cat_duca_xml_nodo (id, nodo_padre, nombre_nodo) VALUES
  (1, 'DUCA_POLIZA', 'RAZON_SOCIAL_IMPOEXPO'), (2, 'DUCA_FRACCION', 'NUMERO_MANIFIESTO'),
  (3, 'DUCA_POLIZA', 'LUGAR_EMBARQUE'), (4, 'DUCA_EQUIPAMIENTOS', 'TIPO_EQUIPAMIENTO'),
  (5, 'DUCA_EQUIPAMIENTOS', 'NUMERO_MARCHAMO'), (6, 'DUCA_DVA', 'NOMBRE_PROVEEDOR');
INSERT INTO duca_configuracion_xml (id_nodo_xml, id_regimen, id_clase, tipo) VALUES
  (1, 'IM4-00', '1', 'MANDATORIA'), (2, 'IM4-00', '1', 'CONDICIONAL'), (3, 'IM4-00', '1', 'MANDATORIA'),
  (4, 'IM4-00', '1', 'MANDATORIA'), (5, 'IM4-00', '1', 'CONDICIONAL'), (6, 'IM4-00', '1', 'MANDATORIA'),
  (6, 'EX1-00', '1', 'MANDATORIA');
INSERT INTO identificacion (id_identificacion, descripcion) VALUES ('NIT', 'NÚMERO DE IDENTIFICACIÓN TRIBUTARIA');
INSERT INTO nivel_comercial (id_nivel, descripcion, tipo) VALUES ('IMP', 'IMPORTADOR', 1), ('PRV', 'PROVEEDOR', 2);
)"),
                             error) &&
           bd.ejecutarScript(bd.baseDocumentos(), QStringLiteral(R"(
INSERT INTO importadores (id_importador, nombre, direccion, activo) VALUES
  (1, 'Distribuidora La Ceiba, S.A.', '6a. Avenida 12-45 zona 9', 1),
  (2, 'Comercial Xelajú, S.A.', '14 Avenida 3-20 zona 1', 1),
  (3, 'Importadora Antigua, S.A.', '5a. Calle Poniente 15', 0);
INSERT INTO importadores_usuarios (id_importador, usuario) VALUES (2, 'prueba');
)"),
                             error);
}

} // namespace nbx::prueba

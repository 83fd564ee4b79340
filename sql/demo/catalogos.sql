-- Demo data of the catalogs database, written by hand. Countries, currencies and the tariff are
-- generated into catalogos_iso.sql and catalogos_sac.sql by scripts/gen-demo-iso.sh.
-- Codes marked as demonstration are plausible, not the official ones.

-- ------------------------------------------------------------------ general catalogues

-- Several countries of origin.
INSERT INTO paises (id_pais, descripcion) VALUES
  ('VP', 'VARIOS PAÍSES');

INSERT INTO unidades (id_unidad, descripcion) VALUES
  ('KGS', 'KILOGRAMO'),
  ('GRS', 'GRAMO'),
  ('TON', 'TONELADA MÉTRICA'),
  ('LTS', 'LITRO'),
  ('GLN', 'GALÓN'),
  ('MTS', 'METRO'),
  ('M2', 'METRO CUADRADO'),
  ('M3', 'METRO CÚBICO'),
  ('UNI', 'UNIDAD'),
  ('PZA', 'PIEZA'),
  ('PAR', 'PAR'),
  ('DOC', 'DOCENA'),
  ('JGO', 'JUEGO');

INSERT INTO tipo_bulto (id_tipo, descripcion) VALUES
  ('AN', 'Anillo'),
  ('BA', 'Barril'),
  ('BE', 'Fardo'),
  ('BG', 'Bolsa'),
  ('BX', 'Caja'),
  ('CR', 'Jaula'),
  ('CT', 'Cartón'),
  ('DR', 'Tambor'),
  ('NE', 'Sin embalar'),
  ('PK', 'Paquete'),
  ('PX', 'Tarima'),
  ('RO', 'Rollo'),
  ('SA', 'Saco');

INSERT INTO estado_mercaderia (id_estado, descripcion) VALUES
  ('1', 'NUEVAS'),
  ('2', 'USADAS'),
  ('3', 'REACONDICIONADAS');

-- sub_tipo 1 shipping documents, 2 invoices, 3 other supporting documents.
INSERT INTO tipo_documento (id_tipo, descripcion, sub_tipo) VALUES
  ('380', 'FACTURA COMERCIAL', 2),
  ('704', 'CONOCIMIENTO DE EMBARQUE MASTER', 1),
  ('705', 'CONOCIMIENTO DE EMBARQUE', 1),
  ('714', 'CONOCIMIENTO DE EMBARQUE HOUSE', 1),
  ('730', 'CARTA DE PORTE', 1),
  ('740', 'GUÍA AÉREA', 1),
  ('861', 'CERTIFICADO DE ORIGEN', 3),
  ('911', 'PERMISO SANITARIO', 3),
  ('912', 'PERMISO FITOZOOSANITARIO', 3),
  ('913', 'REGISTRO DE INSUMOS AGRÍCOLAS', 3);

INSERT INTO emisores_doc (id_emisor, descripcion, factura, bl) VALUES
  ('PROV', 'PROVEEDOR', 1, 0),
  ('EXPO', 'EXPORTADOR', 1, 0),
  ('NAVI', 'NAVIERA', 0, 1),
  ('CAER', 'COMPAÑÍA AÉREA', 0, 1),
  ('TRAN', 'TRANSPORTISTA TERRESTRE', 0, 1),
  ('CONS', 'CONSOLIDADOR DE CARGA', 0, 1);

INSERT INTO incoterms (id_incoterms, descripcion, observacion) VALUES
  ('EXW', 'EXW - En fábrica', 'El vendedor pone la mercancía a disposición del comprador en sus instalaciones; todos los costos y riesgos posteriores son del comprador.'),
  ('FCA', 'FCA - Franco transportista', 'El vendedor entrega la mercancía, despachada para la exportación, al transportista designado por el comprador.'),
  ('FAS', 'FAS - Franco al costado del buque', 'El vendedor entrega la mercancía al costado del buque en el puerto de embarque convenido.'),
  ('FOB', 'FOB - Franco a bordo', 'El vendedor entrega la mercancía a bordo del buque en el puerto de embarque; flete y seguro son del comprador.'),
  ('CFR', 'CFR - Costo y flete', 'El vendedor paga el flete hasta el puerto de destino; el seguro corre por cuenta del comprador.'),
  ('CIF', 'CIF - Costo, seguro y flete', 'El vendedor paga el flete y el seguro hasta el puerto de destino.'),
  ('CPT', 'CPT - Transporte pagado hasta', 'El vendedor paga el transporte hasta el lugar de destino convenido.'),
  ('CIP', 'CIP - Transporte y seguro pagados hasta', 'El vendedor paga el transporte y el seguro hasta el lugar de destino convenido.'),
  ('DAP', 'DAP - Entregada en lugar', 'El vendedor entrega la mercancía en el lugar de destino, lista para la descarga.'),
  ('DPU', 'DPU - Entregada en lugar descargada', 'El vendedor entrega la mercancía descargada en el lugar de destino.'),
  ('DDP', 'DDP - Entregada derechos pagados', 'El vendedor entrega la mercancía en destino con los derechos de importación pagados.');

-- Freight and insurance are added to the price to reach the customs value: they must be
-- declared ("M") for the E, F and C terms; under the D terms the price already covers the
-- transport to the place of destination, so none may be declared ("NA"). Other expenses: no
-- rule.
INSERT INTO conf_incoterm (incoterm, flete, seguro, otros) VALUES
  ('EXW', 'M', 'M', ''),
  ('FCA', 'M', 'M', ''),
  ('FAS', 'M', 'M', ''),
  ('FOB', 'M', 'M', ''),
  ('CFR', 'M', 'M', ''),
  ('CIF', 'M', 'M', ''),
  ('CPT', 'M', 'M', ''),
  ('CIP', 'M', 'M', ''),
  ('DAP', 'NA', 'NA', ''),
  ('DPU', 'NA', 'NA', ''),
  ('DDP', 'NA', 'NA', '');

-- ARE is the code that supplier messages map a NIT to.
INSERT INTO identificacion (id_identificacion, descripcion) VALUES
  ('ARE', 'NIT - Número de Identificación Tributaria'),
  ('DPI', 'DPI - Documento Personal de Identificación'),
  ('PAS', 'Pasaporte'),
  ('OTR', 'Otro documento');

INSERT INTO nivel_comercial (id_nivel, descripcion, tipo) VALUES
  ('IMP', 'Importador directo', 1),
  ('DIS', 'Distribuidor', 1),
  ('MAY', 'Mayorista', 1),
  ('MIN', 'Minorista', 1),
  ('CF', 'Consumidor final', 1),
  ('FAB', 'Fabricante', 2),
  ('EXP', 'Exportador', 2),
  ('COM', 'Comercializadora', 2),
  ('REP', 'Representante de fábrica', 2);

-- ------------------------------------------------------------------ tariff extras

-- Agreement notes shown when a free-trade rate must be verified.
INSERT INTO info_tlc (id_pais, informacion) VALUES
  ('US', 'Tratado de Libre Comercio República Dominicana - Centroamérica - Estados Unidos (DR-CAFTA). Verifique la categoría de desgravación de la partida y el certificado de origen.'),
  ('MX', 'Tratado de Libre Comercio entre Centroamérica y México. Las tasas marcadas con * están sujetas a cupo o a desgravación.'),
  ('TW', 'Tratado de Libre Comercio Guatemala - Taiwán. Requiere certificado de origen.'),
  ('UE', 'Acuerdo de Asociación Centroamérica - Unión Europea (AACUE). Requiere declaración de origen en factura.');

INSERT INTO cat_union_europea (id_pais) VALUES
  ('AT'), ('BE'), ('BG'), ('CY'), ('CZ'), ('DE'), ('DK'), ('EE'), ('ES'), ('FI'), ('FR'), ('GR'),
  ('HR'), ('HU'), ('IE'), ('IT'), ('LT'), ('LU'), ('LV'), ('MT'), ('NL'), ('PL'), ('PT'), ('RO'),
  ('SE'), ('SI'), ('SK');

-- European Union rates of a few demonstration tariff lines.
INSERT INTO tlc (id_pais, codigo, tarifa) VALUES
  ('UE', '3004100000', '0'),
  ('UE', '3004600000', '0'),
  ('UE', '3004700000', '0'),
  ('UE', '6109100000', '5'),
  ('UE', '8703231000', '12*'),
  ('UE', '9018300000', '0');

-- Permits by document type, and the tariff-line prefixes that require them.
INSERT INTO permiso_doc (id_permiso, id_documento, descripcion) VALUES
  ('P001', '911', 'Licencia sanitaria de importación de medicamentos'),
  ('P002', '911', 'Registro sanitario de alimentos procesados'),
  ('P003', '912', 'Permiso zoosanitario de importación'),
  ('P004', '912', 'Permiso fitosanitario de importación'),
  ('P005', '913', 'Registro de plaguicidas de uso agrícola'),
  ('P006', '911', 'Licencia sanitaria de dispositivos médicos');

INSERT INTO permisos (codigo, descripcion) VALUES
  ('P001', 'Licencia sanitaria de importación de medicamentos'),
  ('P002', 'Registro sanitario de alimentos procesados'),
  ('P003', 'Permiso zoosanitario de importación'),
  ('P004', 'Permiso fitosanitario de importación'),
  ('P005', 'Registro de plaguicidas de uso agrícola'),
  ('P006', 'Licencia sanitaria de dispositivos médicos');

INSERT INTO doc_partida (partida, id_documento) VALUES
  ('0201', 'P003'),
  ('0713', 'P004'),
  ('2106', 'P002'),
  ('3004', 'P001'),
  ('3808', 'P005'),
  ('9018', 'P006');

-- ------------------------------------------------------------------ customs offices, regimes

-- Demonstration codes.
INSERT INTO aduanas (id_aduana, descripcion) VALUES
  ('01', 'Aduana Central'),
  ('02', 'Aduana Puerto Quetzal'),
  ('03', 'Aduana Santo Tomás de Castilla'),
  ('04', 'Aduana Puerto Barrios'),
  ('05', 'Aduana Express Aéreo'),
  ('06', 'Aduana Tecún Umán'),
  ('07', 'Aduana Pedro de Alvarado'),
  ('08', 'Aduana Valle Nuevo'),
  ('09', 'Aduana El Florido'),
  ('10', 'Aduana San Cristóbal');

INSERT INTO regimenes (id_regimen, id_grupo, descripcion) VALUES
  ('IM4-00', 'IM4', 'Importación definitiva'),
  ('IM4-01', 'IM4', 'Importación definitiva con franquicia'),
  ('IM5-00', 'IM5', 'Importación temporal con reexportación en el mismo estado'),
  ('IM7-00', 'IM7', 'Importación a depósito aduanero'),
  ('EX1-00', 'EX1', 'Exportación definitiva'),
  ('TR8-00', 'TR8', 'Tránsito aduanero internacional');

INSERT INTO clase_dua (id_clase, descripcion) VALUES
  ('1', 'Declaración normal'),
  ('2', 'Declaración anticipada'),
  ('3', 'Declaración complementaria'),
  ('4', 'Declaración rectificativa');

-- Declaration nodes that the editors mark, and what the definitive import requires of them.
INSERT INTO cat_duca_xml_nodo (id, nodo_padre, nombre_nodo) VALUES
  (1, 'DUCA_DVA', 'NOMBRE_PROVEEDOR'),
  (2, 'DUCA_DVA', 'DIRECCION_PROVEEDOR'),
  (3, 'DUCA_DVA_FACTURAS', 'NUMERO_FACTURA'),
  (4, 'DUCA_DVA_FACTURAS', 'MONEDA_TRANSACCION'),
  (5, 'DUCA_DVA_FACTURAS', 'TIPO_CAMBIO'),
  (6, 'DUCA_DVA_FACTURAS', 'PAIS_EMISION'),
  (7, 'DUCA_POLIZA', 'RAZON_SOCIAL_DECLARANTE'),
  (8, 'DUCA_POLIZA', 'DOMICILIO_DECLARANTE'),
  (9, 'DUCA_POLIZA', 'PAIS_PROCE_DESTINO'),
  (10, 'DUCA_DOCUMENTOS_SOPORTE', 'ENTIDAD_EMITE'),
  (11, 'DUCA_POLIZA', 'TOTAL_VALOR_TRANSACCION_DOLARES'),
  (12, 'DUCA_POLIZA', 'TOTAL_FOB_DOLARES'),
  (13, 'DUCA_POLIZA', 'TOTAL_FLETE_DOLARES'),
  (14, 'DUCA_POLIZA', 'TOTAL_SEGURO_DOLARES'),
  (15, 'DUCA_POLIZA', 'TOTAL_OTROS_DOLARES'),
  (16, 'DUCA_POLIZA', 'INCOTERM'),
  (17, 'DUCA_FRACCION', 'CANTIDAD_UNIDADES'),
  (18, 'DUCA_FRACCION', 'TIPO_UNIDADES'),
  (19, 'DUCA_FRACCION', 'PESO_BRUTO'),
  (20, 'DUCA_FRACCION', 'PESO_NETO'),
  (21, 'DUCA_FRACCION', 'CANTIDAD_BULTOS'),
  (22, 'DUCA_FRACCION', 'CLASE_BULTOS'),
  (23, 'DUCA_FRACCION', 'DESCRIPCION_MERCANCIA'),
  (24, 'DUCA_FRACCION', 'CLASIFICACION_ARANCELARIA'),
  (25, 'DUCA_FRACCION', 'VALOR_TRANSACCION_DOLARES'),
  (26, 'DUCA_FRACCION', 'PAIS_ORIGEN'),
  (27, 'DUCA_DVA_ITEMS', 'CARACTERISTICAS'),
  (28, 'DUCA_DVA_ITEMS', 'MARCA'),
  (29, 'DUCA_DVA_ITEMS', 'MODELO_ESTILO'),
  (30, 'DUCA_DVA_ITEMS', 'ESTADO_MERCANCIA'),
  (31, 'DUCA_DVA_ITEMS', 'VALOR_UNITARIO'),
  (32, 'DUCA_POLIZA', 'RAZON_SOCIAL_IMPOEXPO'),
  (33, 'DUCA_FRACCION', 'DOCUMENTO_TRANSPORTE'),
  (34, 'DUCA_FRACCION', 'NUMERO_MANIFIESTO'),
  (35, 'DUCA_FRACCION', 'EMPRESA_TRANSPORTE'),
  (36, 'DUCA_POLIZA', 'TOTAL_BULTOS'),
  (37, 'DUCA_POLIZA', 'LUGAR_EMBARQUE'),
  (38, 'DUCA_POLIZA', 'LUGAR_DESEMBARQUE'),
  (39, 'DUCA_EQUIPAMIENTOS', 'TIPO_EQUIPAMIENTO'),
  (40, 'DUCA_EQUIPAMIENTOS', 'NUMERO_EQUIPAMIENTO'),
  (41, 'DUCA_EQUIPAMIENTOS', 'TIPO_CARGA_TRANSPORTE'),
  (42, 'DUCA_EQUIPAMIENTOS', 'TAMANNO_EQUIPAMIENTO'),
  (43, 'DUCA_EQUIPAMIENTOS', 'ENTIDAD_MARCHAMO'),
  (44, 'DUCA_EQUIPAMIENTOS', 'NUMERO_MARCHAMO'),
  (45, 'DUCA_VEHICULOS', 'NUMERO_VIN'),
  (46, 'DUCA_VEHICULOS', 'CHASIS'),
  (47, 'DUCA_VEHICULOS', 'NUMERO_MOTOR'),
  (48, 'DUCA_VEHICULOS', 'CENTIMETROS_CUBICOS'),
  (49, 'DUCA_VEHICULOS', 'CILINDRAJE'),
  (50, 'DUCA_VEHICULOS', 'CODIGO_MARCA'),
  (51, 'DUCA_VEHICULOS', 'TIPO_VEHICULO'),
  (52, 'DUCA_VEHICULOS', 'TONELAJE'),
  (53, 'DUCA_VEHICULOS', 'NUMERO_PUERTAS'),
  (54, 'DUCA_VEHICULOS', 'NUMERO_ASIENTOS'),
  (55, 'DUCA_VEHICULOS', 'NUMERO_EJES'),
  (56, 'DUCA_VEHICULOS', 'COMBUSTIBLE'),
  (57, 'DUCA_VEHICULOS', 'MODELO'),
  (58, 'DUCA_VEHICULOS', 'COLOR'),
  (59, 'DUCA_VEHICULOS', 'LINEA'),
  (60, 'DUCA_VEHICULOS', 'VALOR_FOB_DOLARES'),
  (61, 'DUCA_MAQUINARIA', 'CODIGO_MARCA'),
  (62, 'DUCA_MAQUINARIA', 'TIPO'),
  (63, 'DUCA_MAQUINARIA', 'MODELO'),
  (64, 'DUCA_MAQUINARIA', 'SERIE');

-- Definitive import, normal declaration: mandatory nodes, and a few conditional ones.
INSERT INTO duca_configuracion_xml (id_nodo_xml, id_regimen, id_clase, tipo)
SELECT id, 'IM4-00', '1',
       CASE WHEN id IN (2, 8, 15, 27, 29, 35, 42, 48, 49, 52, 64) THEN 'CONDICIONAL'
            ELSE 'MANDATORIA' END
  FROM cat_duca_xml_nodo;

-- ------------------------------------------------------------------ shipping documents

INSERT INTO tipo_marcas (id_tipo, descripcion) VALUES
  ('1', 'MARCAS Y NÚMEROS'),
  ('2', 'SIN MARCAS'),
  ('3', 'MARCAS VARIAS');

INSERT INTO ubicaciones (id_ubicacion, descripcion, id_pais, activo) VALUES
  (1, 'Puerto Quetzal', 'GT', 1),
  (2, 'Puerto Santo Tomás de Castilla', 'GT', 1),
  (3, 'Puerto Barrios', 'GT', 1),
  (4, 'Aeropuerto Internacional La Aurora', 'GT', 1),
  (5, 'Tecún Umán', 'GT', 1),
  (6, 'Pedro de Alvarado', 'GT', 1),
  (7, 'Valle Nuevo', 'GT', 1),
  (8, 'El Florido', 'GT', 1),
  (9, 'Puerto de San José (antiguo muelle)', 'GT', 0),
  (20, 'Miami', 'US', 1),
  (21, 'Houston', 'US', 1),
  (22, 'Los Ángeles', 'US', 1),
  (23, 'Nueva York', 'US', 1),
  (30, 'Manzanillo', 'MX', 1),
  (31, 'Veracruz', 'MX', 1),
  (32, 'Ciudad Hidalgo', 'MX', 1),
  (40, 'Shanghái', 'CN', 1),
  (41, 'Ningbo', 'CN', 1),
  (50, 'Colón', 'PA', 1),
  (51, 'Balboa', 'PA', 1),
  (60, 'Valencia', 'ES', 1),
  (61, 'Hamburgo', 'DE', 1),
  (62, 'Kaohsiung', 'TW', 1);

INSERT INTO tipo_equipo (id_tipo, descripcion) VALUES
  ('20GP', 'CONTENEDOR 20 PIES ESTÁNDAR'),
  ('40GP', 'CONTENEDOR 40 PIES ESTÁNDAR'),
  ('40HC', 'CONTENEDOR 40 PIES HIGH CUBE'),
  ('20RF', 'CONTENEDOR 20 PIES REFRIGERADO'),
  ('40RF', 'CONTENEDOR 40 PIES REFRIGERADO'),
  ('20OT', 'CONTENEDOR 20 PIES TECHO ABIERTO'),
  ('40FR', 'CONTENEDOR 40 PIES PLATAFORMA (FLAT RACK)');

INSERT INTO coloca_marchamo (id_coloca, descripcion) VALUES
  ('1', 'SAT'),
  ('2', 'NAVIERA'),
  ('3', 'TRANSPORTISTA'),
  ('4', 'EXPORTADOR');

INSERT INTO cat_tipo_equipamiento (id_tipo, descripcion) VALUES
  ('CN', 'CONTENEDOR'),
  ('TR', 'REMOLQUE (FURGÓN)'),
  ('CH', 'CHASIS'),
  ('PL', 'PLATAFORMA'),
  ('TQ', 'CISTERNA');

INSERT INTO cat_tamanio_equipamiento (codigo, descripcion) VALUES
  ('20', '20 PIES'),
  ('40', '40 PIES'),
  ('45', '45 PIES'),
  ('48', '48 PIES'),
  ('53', '53 PIES');

-- With cargo type 10 the equipment size is typed freely.
INSERT INTO tipo_carga (id_tipo, descripcion) VALUES
  ('1', 'CONTENERIZADA (FCL)'),
  ('2', 'CONSOLIDADA (LCL)'),
  ('3', 'GRANEL SÓLIDO'),
  ('4', 'GRANEL LÍQUIDO'),
  ('10', 'CARGA SUELTA');

-- ------------------------------------------------------------------ coded lists

-- 79 vehicle types, 80 vehicle brands, 85 fuels; 10 to 12 composition of textiles and shoes.
INSERT INTO descripciones (id_tabla, codigo, descripcion) VALUES
  (79, 'AUT', 'AUTOMÓVIL'),
  (79, 'CAM', 'CAMIONETA'),
  (79, 'PKP', 'PICK-UP'),
  (79, 'CMN', 'CAMIÓN'),
  (79, 'MIC', 'MICROBÚS'),
  (79, 'BUS', 'AUTOBÚS'),
  (79, 'PAN', 'PANEL'),
  (79, 'MOT', 'MOTOCICLETA'),
  (80, 'TOY', 'TOYOTA'),
  (80, 'NIS', 'NISSAN'),
  (80, 'HON', 'HONDA'),
  (80, 'MAZ', 'MAZDA'),
  (80, 'MIT', 'MITSUBISHI'),
  (80, 'HYU', 'HYUNDAI'),
  (80, 'KIA', 'KIA'),
  (80, 'FOR', 'FORD'),
  (80, 'CHE', 'CHEVROLET'),
  (80, 'VOL', 'VOLKSWAGEN'),
  (80, 'SUZ', 'SUZUKI'),
  (80, 'ISU', 'ISUZU'),
  (80, 'BMW', 'BMW'),
  (80, 'MBZ', 'MERCEDES BENZ'),
  (80, 'YAM', 'YAMAHA'),
  (85, 'G', 'GASOLINA'),
  (85, 'D', 'DIÉSEL'),
  (85, 'E', 'ELÉCTRICO'),
  (85, 'H', 'HÍBRIDO'),
  (85, 'L', 'GAS LICUADO DE PETRÓLEO'),
  (10, 'ALG', 'ALGODÓN'),
  (10, 'POL', 'POLIÉSTER'),
  (10, 'NAI', 'NAILON'),
  (10, 'LAN', 'LANA'),
  (10, 'SED', 'SEDA'),
  (10, 'ELA', 'ELASTANO'),
  (11, 'CAU', 'CAUCHO'),
  (11, 'PLA', 'PLÁSTICO'),
  (11, 'CUE', 'CUERO NATURAL'),
  (12, 'CUE', 'CUERO NATURAL'),
  (12, 'TEX', 'MATERIA TEXTIL'),
  (12, 'SIN', 'CUERO SINTÉTICO');

INSERT INTO tablas (id_tabla, descripcion) VALUES
  (10, 'MATERIA TEXTIL'),
  (11, 'MATERIAL DE LA SUELA'),
  (12, 'MATERIAL DE LA PARTE SUPERIOR');

INSERT INTO marcas (id_marca, descripcion) VALUES
  ('TOY', 'TOYOTA'),
  ('NIS', 'NISSAN'),
  ('HON', 'HONDA'),
  ('MAZ', 'MAZDA'),
  ('MIT', 'MITSUBISHI'),
  ('HYU', 'HYUNDAI'),
  ('KIA', 'KIA'),
  ('FOR', 'FORD'),
  ('CHE', 'CHEVROLET'),
  ('VOL', 'VOLKSWAGEN'),
  ('SUZ', 'SUZUKI'),
  ('ISU', 'ISUZU'),
  ('BMW', 'BMW'),
  ('MBZ', 'MERCEDES BENZ'),
  ('YAM', 'YAMAHA');

-- ------------------------------------------------------------------ minimum descriptions

-- Demonstration labels for T-shirts (heading 6109) and cars of 1,500 to 3,000 cm3 (870323).
INSERT INTO cat_descripciones_minimas_tablas (codigo_etiqueta, nombre_etiqueta, tipo_catalogo) VALUES
  ('NCPRE', 'NOMBRE COMERCIAL PRENDAS DE VESTIR', 1),
  ('NCVEH', 'NOMBRE COMERCIAL VEHÍCULOS', 1),
  ('COMPO', 'COMPOSICIÓN', 2),
  ('GENERO', 'GÉNERO', 2),
  ('TALLA', 'TALLA', 2),
  ('TIPTEJ', 'TIPO DE TEJIDO', 2),
  ('CILIND', 'CILINDRADA', 2),
  ('COMBUS', 'COMBUSTIBLE', 2),
  ('TRACC', 'TRACCIÓN', 2);

INSERT INTO cat_iniciso_descripcion_caracteristicas (inciso, codigo_etiqueta, descripcion, activo,
                                                     tipo_catalogo, orden) VALUES
  ('6109', 'NCPRE', 'Nombre comercial de la prenda', 1, 1, 1),
  ('6109', 'COMPO', 'Composición (porcentaje por fibra)', 1, 2, 1),
  ('6109', 'GENERO', 'Género', 1, 2, 2),
  ('6109', 'TALLA', 'Talla', 1, 2, 3),
  ('6109', 'TIPTEJ', 'Tipo de tejido', 0, 2, 4),
  ('870323', 'NCVEH', 'Nombre comercial del vehículo', 1, 1, 1),
  ('870323', 'CILIND', 'Cilindrada en cm3', 1, 2, 1),
  ('870323', 'COMBUS', 'Combustible', 1, 2, 2),
  ('870323', 'TRACC', 'Tracción', 1, 2, 3);

INSERT INTO cat_descripciones_minimas_codigos (codigo_etiqueta, codigo_detalle, descripcion,
                                               cantidad_registros) VALUES
  ('NCPRE', 'NCPRE01', 'CAMISETA', 1),
  ('NCPRE', 'NCPRE02', 'CAMISETA INTERIOR', 1),
  ('NCPRE', 'NCPRE99', 'OTRA PRENDA (ESPECIFIQUE)', 1),
  ('COMPO', 'COMPO01', 'ALGODÓN (%)', 5),
  ('COMPO', 'COMPO02', 'POLIÉSTER (%)', 5),
  ('COMPO', 'COMPO03', 'ELASTANO (%)', 5),
  ('GENERO', 'GEN01', 'HOMBRE', 1),
  ('GENERO', 'GEN02', 'MUJER', 1),
  ('GENERO', 'GEN03', 'UNISEX', 1),
  ('GENERO', 'GEN04', 'NIÑO O NIÑA', 1),
  ('TALLA', 'TAL01', 'S', 1),
  ('TALLA', 'TAL02', 'M', 1),
  ('TALLA', 'TAL03', 'L', 1),
  ('TALLA', 'TAL04', 'XL', 1),
  ('TALLA', 'TAL99', 'OTRA (ESPECIFIQUE)', 1),
  ('TIPTEJ', 'TEJ01', 'DE PUNTO', 1),
  ('NCVEH', 'NCV01', 'AUTOMÓVIL', 1),
  ('NCVEH', 'NCV02', 'CAMIONETA', 1),
  ('CILIND', 'CIL01', 'CENTÍMETROS CÚBICOS', 1),
  ('COMBUS', 'COM01', 'GASOLINA', 1),
  ('COMBUS', 'COM02', 'DIÉSEL', 1),
  ('COMBUS', 'COM03', 'HÍBRIDO', 1),
  ('TRACC', 'TRA01', '4X2', 1),
  ('TRACC', 'TRA02', '4X4', 1);

INSERT INTO cat_descripciones_minimas_valores (codigo_valor, tipo) VALUES
  ('NCPRE01', 'C'), ('NCPRE02', 'C'), ('NCPRE99', 'T'),
  ('COMPO01', 'N'), ('COMPO02', 'N'), ('COMPO03', 'N'),
  ('GEN01', 'C'), ('GEN02', 'C'), ('GEN03', 'C'), ('GEN04', 'C'),
  ('TAL01', 'C'), ('TAL02', 'C'), ('TAL03', 'C'), ('TAL04', 'C'), ('TAL99', 'T'),
  ('TEJ01', 'C'),
  ('NCV01', 'C'), ('NCV02', 'C'),
  ('CIL01', 'N'),
  ('COM01', 'C'), ('COM02', 'C'), ('COM03', 'C'),
  ('TRA01', 'C'), ('TRA02', 'C');

-- ------------------------------------------------------------------ aircraft, machinery, vessels

INSERT INTO cat_marcas_aeronaves (codigo, descripcion) VALUES
  ('CES', 'CESSNA'), ('PIP', 'PIPER'), ('BEE', 'BEECHCRAFT'), ('ROB', 'ROBINSON'), ('BEL', 'BELL');

INSERT INTO cat_tipo_aeronaves (codigo, descripcion) VALUES
  ('AVI', 'AVIÓN'), ('HEL', 'HELICÓPTERO'), ('AVL', 'AVIONETA'), ('PLA', 'PLANEADOR');

INSERT INTO cat_marca_maquinaria (codigo, descripcion) VALUES
  ('CAT', 'CATERPILLAR'), ('JDE', 'JOHN DEERE'), ('KOM', 'KOMATSU'), ('CAS', 'CASE'),
  ('VOL', 'VOLVO'), ('JCB', 'JCB');

INSERT INTO cat_tipo_maquinaria (codigo, descripcion) VALUES
  ('EXC', 'EXCAVADORA'), ('RET', 'RETROEXCAVADORA'), ('CAR', 'CARGADORA'), ('NIV', 'NIVELADORA'),
  ('COM', 'COMPACTADORA'), ('TRA', 'TRACTOR AGRÍCOLA');

INSERT INTO cat_traccion_maquinaria (codigo, descripcion) VALUES
  ('1', 'ORUGAS'), ('2', 'RUEDAS 4X2'), ('3', 'RUEDAS 4X4'), ('4', 'RUEDAS 6X4');

INSERT INTO cat_marcas_embarcaciones (codigo, descripcion) VALUES
  ('YAM', 'YAMAHA'), ('BAY', 'BAYLINER'), ('SEA', 'SEA RAY'), ('BOS', 'BOSTON WHALER');

INSERT INTO cat_tipo_embarcaciones (codigo, descripcion) VALUES
  ('LAN', 'LANCHA'), ('VEL', 'VELERO'), ('YAT', 'YATE'), ('MOT', 'MOTO ACUÁTICA'),
  ('BOT', 'BOTE DE REMOS');

-- Catalogs database (default name dae_catalogos): the official catalogues and the office's
-- reference data that go with them. The program reads them on the catalogs connection or,
-- qualified with the catalogs database name, on the documents connection.
--
-- Conventions: utf8mb4 with utf8mb4_unicode_ci (look-ups by description ignore case and
-- accents); no foreign keys; codes are the keys; texts NOT NULL DEFAULT ''. Rates that the
-- users must verify (duty, VAT, free-trade) are text, as the official tables publish them,
-- sometimes with marks such as "*".


-- ============================================================================================
-- General catalogues
-- ============================================================================================

-- Countries; "VP" (several countries) is one more row.
CREATE TABLE paises (
  id_pais CHAR(2) NOT NULL,
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (id_pais),
  KEY ix_paises_descripcion (descripcion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Currencies.
CREATE TABLE monedas (
  id_moneda CHAR(3) NOT NULL,
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (id_moneda),
  KEY ix_monedas_descripcion (descripcion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Units of measure.
CREATE TABLE unidades (
  id_unidad VARCHAR(3) NOT NULL,
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (id_unidad),
  KEY ix_unidades_descripcion (descripcion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Kinds of package.
CREATE TABLE tipo_bulto (
  id_tipo VARCHAR(4) NOT NULL,
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (id_tipo),
  KEY ix_tipo_bulto_descripcion (descripcion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Condition of the goods (new, used, ...).
CREATE TABLE estado_mercaderia (
  id_estado VARCHAR(10) NOT NULL,
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (id_estado),
  KEY ix_estado_mercaderia_descripcion (descripcion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Customs document types: sub_tipo 1 shipping documents, 2 invoices. The digital file keeps
-- its own kinds of document in a table of the same name in the documents database.
CREATE TABLE tipo_documento (
  id_tipo VARCHAR(5) NOT NULL,
  descripcion VARCHAR(150) NOT NULL DEFAULT '',
  sub_tipo INT NOT NULL DEFAULT 0,
  PRIMARY KEY (id_tipo),
  KEY ix_tipo_documento_sub_tipo (sub_tipo, descripcion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Issuers of documents; factura = 1 issues invoices, bl = 1 shipping documents.
CREATE TABLE emisores_doc (
  id_emisor VARCHAR(4) NOT NULL,
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  factura TINYINT NOT NULL DEFAULT 0,
  bl TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (id_emisor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- INCOTERMs; the description starts with the three-letter code, which the checks read back.
CREATE TABLE incoterms (
  id_incoterms CHAR(3) NOT NULL,
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  observacion VARCHAR(500) NOT NULL DEFAULT '',
  PRIMARY KEY (id_incoterms)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Rules per INCOTERM for freight, insurance and other expenses: "M" must be above 0, "NA" must
-- be 0, anything else no rule. Kept here beside incoterms, whose codes it extends, although
-- it is the office's rule set rather than an official catalogue.
CREATE TABLE conf_incoterm (
  incoterm CHAR(3) NOT NULL,
  flete VARCHAR(2) NOT NULL DEFAULT '',
  seguro VARCHAR(2) NOT NULL DEFAULT '',
  otros VARCHAR(2) NOT NULL DEFAULT '',
  PRIMARY KEY (incoterm)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Kinds of identification document of importers. Lives here with the other reference codes;
-- the add-importer dialog reads it with the catalogs database name as qualifier.
CREATE TABLE identificacion (
  id_identificacion VARCHAR(10) NOT NULL,
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (id_identificacion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Commercial levels: tipo 1 of importers, tipo 2 of suppliers. Descriptions are unique, since
-- the record dialog maps a chosen description back to its code. Read, like identificacion,
-- with the catalogs database name as qualifier.
CREATE TABLE nivel_comercial (
  id_nivel VARCHAR(5) NOT NULL,
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  tipo INT NOT NULL DEFAULT 0,
  PRIMARY KEY (id_nivel),
  KEY ix_nivel_comercial_tipo (tipo, descripcion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;


-- ============================================================================================
-- Tariff (SAC), free-trade agreements, units and permits per tariff line
-- ============================================================================================

-- National tariff: 10-character lines, shorter codes are headings; tarifa is the duty rate
-- (DAI) and iva the VAT rate, both percentages as published.
CREATE TABLE sac (
  codigo VARCHAR(10) NOT NULL,
  descripcion VARCHAR(500) NOT NULL DEFAULT '',
  tarifa VARCHAR(10) NOT NULL DEFAULT '',
  iva VARCHAR(10) NOT NULL DEFAULT '',
  observacion TEXT NOT NULL DEFAULT '',
  seccion VARCHAR(10) NOT NULL DEFAULT '',
  PRIMARY KEY (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Duty rate of a tariff line under a free-trade agreement with a country ("UE" for the
-- European Union).
CREATE TABLE tlc (
  id_pais CHAR(2) NOT NULL,
  codigo VARCHAR(10) NOT NULL,
  tarifa VARCHAR(10) NOT NULL DEFAULT '',
  PRIMARY KEY (id_pais, codigo),
  KEY ix_tlc_codigo (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Note shown when the agreement rate of a country must be verified.
CREATE TABLE info_tlc (
  id_pais CHAR(2) NOT NULL,
  informacion TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (id_pais)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Member countries of the European Union.
CREATE TABLE cat_union_europea (
  id_pais CHAR(2) NOT NULL,
  PRIMARY KEY (id_pais)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Units allowed for the tariff lines that begin with partida; predeterminado = 1 recommended.
CREATE TABLE medida_partida (
  partida VARCHAR(10) NOT NULL,
  id_unidad VARCHAR(3) NOT NULL,
  predeterminado TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (partida, id_unidad)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Permits of a document type (id_documento is the tipo_documento code).
CREATE TABLE permiso_doc (
  id_permiso VARCHAR(10) NOT NULL,
  id_documento VARCHAR(5) NOT NULL DEFAULT '',
  descripcion VARCHAR(250) NOT NULL DEFAULT '',
  PRIMARY KEY (id_permiso),
  KEY ix_permiso_doc_documento (id_documento)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Permits required by the tariff lines that begin with partida (id_documento is the permit).
CREATE TABLE doc_partida (
  partida VARCHAR(10) NOT NULL,
  id_documento VARCHAR(10) NOT NULL,
  PRIMARY KEY (partida, id_documento)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Permits by code, as the tariff browser names them.
CREATE TABLE permisos (
  codigo VARCHAR(10) NOT NULL,
  descripcion VARCHAR(250) NOT NULL DEFAULT '',
  PRIMARY KEY (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;


-- ============================================================================================
-- Customs offices, regimes and declaration requirements
-- ============================================================================================

-- Customs offices.
CREATE TABLE aduanas (
  id_aduana VARCHAR(5) NOT NULL,
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (id_aduana)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Customs regimes: id_regimen is the modality, id_grupo the regime it belongs to.
CREATE TABLE regimenes (
  id_regimen VARCHAR(10) NOT NULL,
  id_grupo VARCHAR(10) NOT NULL DEFAULT '',
  descripcion VARCHAR(200) NOT NULL DEFAULT '',
  PRIMARY KEY (id_regimen)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Classes of declaration.
CREATE TABLE clase_dua (
  id_clase VARCHAR(5) NOT NULL,
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (id_clase)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Nodes of the DUCA declaration XML (parent group and node name).
CREATE TABLE cat_duca_xml_nodo (
  id INT NOT NULL AUTO_INCREMENT,
  nodo_padre VARCHAR(50) NOT NULL DEFAULT '',
  nombre_nodo VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY ix_cat_duca_xml_nodo_padre (nodo_padre, nombre_nodo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Whether a node is "MANDATORIA" or "CONDICIONAL" for a regime and class.
CREATE TABLE duca_configuracion_xml (
  id INT NOT NULL AUTO_INCREMENT,
  id_nodo_xml INT NOT NULL DEFAULT 0,
  id_regimen VARCHAR(10) NOT NULL DEFAULT '',
  id_clase VARCHAR(5) NOT NULL DEFAULT '',
  tipo VARCHAR(20) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY ix_duca_configuracion_xml_regimen (id_regimen, id_clase, id_nodo_xml)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;


-- ============================================================================================
-- Shipping documents: marks, places, containers and equipment
-- ============================================================================================

-- Kinds of marks of a shipment.
CREATE TABLE tipo_marcas (
  id_tipo VARCHAR(5) NOT NULL,
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (id_tipo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Places of loading and destination (ports, airports, border posts) per country.
CREATE TABLE ubicaciones (
  id_ubicacion INT NOT NULL,
  descripcion VARCHAR(150) NOT NULL DEFAULT '',
  id_pais CHAR(2) NOT NULL DEFAULT '',
  activo TINYINT NOT NULL DEFAULT 1,
  PRIMARY KEY (id_ubicacion),
  KEY ix_ubicaciones_pais (id_pais, descripcion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Container types (DUA grid).
CREATE TABLE tipo_equipo (
  id_tipo VARCHAR(10) NOT NULL,
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (id_tipo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Who placed the seal.
CREATE TABLE coloca_marchamo (
  id_coloca VARCHAR(10) NOT NULL,
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (id_coloca)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Equipment types (DUCA grid).
CREATE TABLE cat_tipo_equipamiento (
  id_tipo VARCHAR(10) NOT NULL,
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (id_tipo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Equipment sizes (DUCA grid).
CREATE TABLE cat_tamanio_equipamiento (
  codigo VARCHAR(10) NOT NULL,
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Cargo types; with "10" the equipment size is free text.
CREATE TABLE tipo_carga (
  id_tipo VARCHAR(10) NOT NULL,
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (id_tipo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;


-- ============================================================================================
-- Coded lists: vehicles, composition, brands
-- ============================================================================================

-- Coded lists (79 vehicle types, 80 vehicle brands, 85 fuels, others for composition).
CREATE TABLE descripciones (
  id_tabla INT NOT NULL,
  codigo VARCHAR(20) NOT NULL,
  descripcion VARCHAR(250) NOT NULL DEFAULT '',
  PRIMARY KEY (id_tabla, codigo),
  KEY ix_descripciones_descripcion (id_tabla, descripcion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Composition tables offered for invoice lines (their entries are in descripciones).
CREATE TABLE tablas (
  id_tabla INT NOT NULL,
  descripcion VARCHAR(150) NOT NULL DEFAULT '',
  PRIMARY KEY (id_tabla)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Vehicle brands by code (the codes of list 80), for searches on vehicles.
CREATE TABLE marcas (
  id_marca VARCHAR(20) NOT NULL,
  descripcion VARCHAR(150) NOT NULL DEFAULT '',
  PRIMARY KEY (id_marca)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;


-- ============================================================================================
-- Value declaration: minimum descriptions and characteristics
-- ============================================================================================

-- Labels of the minimum-description catalogue: tipo_catalogo 1 commercial name, 2 characteristic.
CREATE TABLE cat_descripciones_minimas_tablas (
  codigo_etiqueta VARCHAR(50) NOT NULL,
  nombre_etiqueta VARCHAR(150) NOT NULL DEFAULT '',
  tipo_catalogo INT NOT NULL DEFAULT 0,
  PRIMARY KEY (codigo_etiqueta)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Labels that apply to a tariff-line prefix (inciso, 4 to 10 characters), in orden.
CREATE TABLE cat_iniciso_descripcion_caracteristicas (
  id INT NOT NULL AUTO_INCREMENT,
  inciso VARCHAR(10) NOT NULL DEFAULT '',
  codigo_etiqueta VARCHAR(50) NOT NULL DEFAULT '',
  descripcion VARCHAR(250) NOT NULL DEFAULT '',
  activo TINYINT NOT NULL DEFAULT 1,
  tipo_catalogo INT NOT NULL DEFAULT 0,
  orden INT NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  KEY ix_cat_iniciso_inciso (inciso, tipo_catalogo, activo, orden)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Values of a label; cantidad_registros = how many rows with this label one list may hold.
CREATE TABLE cat_descripciones_minimas_codigos (
  codigo_etiqueta VARCHAR(50) NOT NULL,
  codigo_detalle VARCHAR(50) NOT NULL,
  descripcion VARCHAR(250) NOT NULL DEFAULT '',
  cantidad_registros INT NOT NULL DEFAULT 1,
  PRIMARY KEY (codigo_etiqueta, codigo_detalle)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Kind of a value: "C" coded, "N" numeric free text, "T" text free text.
CREATE TABLE cat_descripciones_minimas_valores (
  codigo_valor VARCHAR(50) NOT NULL,
  tipo CHAR(1) NOT NULL DEFAULT '',
  PRIMARY KEY (codigo_valor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;


-- ============================================================================================
-- Aircraft, machinery and vessels
-- ============================================================================================

-- Aircraft brands.
CREATE TABLE cat_marcas_aeronaves (
  codigo VARCHAR(20) NOT NULL,
  descripcion VARCHAR(150) NOT NULL DEFAULT '',
  PRIMARY KEY (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Aircraft types.
CREATE TABLE cat_tipo_aeronaves (
  codigo VARCHAR(20) NOT NULL,
  descripcion VARCHAR(150) NOT NULL DEFAULT '',
  PRIMARY KEY (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Machinery brands.
CREATE TABLE cat_marca_maquinaria (
  codigo VARCHAR(20) NOT NULL,
  descripcion VARCHAR(150) NOT NULL DEFAULT '',
  PRIMARY KEY (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Machinery types.
CREATE TABLE cat_tipo_maquinaria (
  codigo VARCHAR(20) NOT NULL,
  descripcion VARCHAR(150) NOT NULL DEFAULT '',
  PRIMARY KEY (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Machinery traction kinds (listed by code).
CREATE TABLE cat_traccion_maquinaria (
  codigo VARCHAR(20) NOT NULL,
  descripcion VARCHAR(150) NOT NULL DEFAULT '',
  PRIMARY KEY (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Vessel brands.
CREATE TABLE cat_marcas_embarcaciones (
  codigo VARCHAR(20) NOT NULL,
  descripcion VARCHAR(150) NOT NULL DEFAULT '',
  PRIMARY KEY (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Vessel types.
CREATE TABLE cat_tipo_embarcaciones (
  codigo VARCHAR(20) NOT NULL,
  descripcion VARCHAR(150) NOT NULL DEFAULT '',
  PRIMARY KEY (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

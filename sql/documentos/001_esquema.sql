-- Documents database (default name dae_documentos): operations, users, settings and history,
-- and the declaration tables that the office's customs program fills.
--
-- Conventions of this schema:
-- * utf8mb4 with utf8mb4_unicode_ci everywhere. Look-ups by name and the settings keys compare
--   without regard to letter case and accents ("Opciones" and "opciones" are one section).
-- * No foreign keys: the program deletes child rows itself and other programs fill some tables.
-- * Texts are NOT NULL DEFAULT '' and numbers NOT NULL DEFAULT 0, so inserts that name only some
--   columns work under strict mode; dates are NULL when there is none (never a zero date).
-- * Money in invoices is DECIMAL(20,9): amounts in US$ are the typed amounts divided by the
--   exchange rate and the shipment prorating rescales lines, both stored unrounded, so that
--   amount x rate gives back the typed amount and line sums still match their header.
--   Unit prices use the same type (7 to 9 decimals); quantities DECIMAL(20,7) (units x factor);
--   weights and packages DECIMAL(18,3); duty rates DECIMAL(9,4); exchange rates DECIMAL(20,10).
-- * The invoice line tables are copied whole between invoices and scratch copies
--   (INSERT ... SELECT *), so they carry exactly their own columns with a natural primary key
--   and no extra surrogate column. Other tables without a natural key get an auto-increment id.


-- ============================================================================================
-- Users, settings and history
-- ============================================================================================

-- Application users; clave is the MD5 digest of the password as 32 lower-case hex digits.
CREATE TABLE usuarios (
  id_usuario INT NOT NULL AUTO_INCREMENT,
  usuario VARCHAR(50) NOT NULL,
  clave CHAR(32) NOT NULL DEFAULT '',
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  nombre VARCHAR(50) NOT NULL DEFAULT '',
  apellido1 VARCHAR(50) NOT NULL DEFAULT '',
  apellido2 VARCHAR(50) NOT NULL DEFAULT '',
  email VARCHAR(100) NOT NULL DEFAULT '',
  genero CHAR(1) NOT NULL DEFAULT '',
  id_estado VARCHAR(2) NOT NULL DEFAULT '',
  -- Nullable: a user without profile must fail the login as an error, not as a wrong password.
  id_perfil INT NULL DEFAULT NULL,
  fecha_inicio DATE NULL DEFAULT NULL,
  PRIMARY KEY (id_usuario),
  -- One row per login name; the comparison follows the collation (case-insensitive).
  UNIQUE KEY uq_usuarios_usuario (usuario),
  KEY ix_usuarios_perfil (id_perfil)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Profiles of users: 1000 administrator, 1001 clerk.
CREATE TABLE perfiles (
  id_perfil INT NOT NULL,
  descripcion VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (id_perfil)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- States of users; only 'A' may log in.
CREATE TABLE estado_usuario (
  id_estado VARCHAR(2) NOT NULL,
  descripcion VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (id_estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Importers each user may work with (by login name), when the importer filter is on.
CREATE TABLE importadores_usuarios (
  id INT NOT NULL AUTO_INCREMENT,
  id_importador INT NOT NULL DEFAULT 0,
  usuario VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY ix_importadores_usuarios_usuario (usuario, id_importador),
  KEY ix_importadores_usuarios_importador (id_importador)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Office-wide settings by section and key.
CREATE TABLE configuracion (
  id_configuracion INT NOT NULL AUTO_INCREMENT,
  seccion VARCHAR(100) NOT NULL,
  clave VARCHAR(100) NOT NULL,
  valor MEDIUMTEXT NOT NULL DEFAULT '',
  PRIMARY KEY (id_configuracion),
  -- A pair occurs once: reads take "the" row, writes update it in place.
  UNIQUE KEY uq_configuracion_seccion_clave (seccion, clave)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- History of invoices: one row per action; sid is the invoice id, id_dato numbers one save.
CREATE TABLE facturas_historico (
  id_registro INT NOT NULL AUTO_INCREMENT,
  fecha DATETIME NOT NULL,
  sid INT NOT NULL DEFAULT 0,
  numero VARCHAR(100) NOT NULL DEFAULT '',
  serie VARCHAR(10) NOT NULL DEFAULT '',
  accion VARCHAR(20) NOT NULL DEFAULT '',
  usuario VARCHAR(50) NOT NULL DEFAULT '',
  estacion VARCHAR(255) NOT NULL DEFAULT '',
  descripcion VARCHAR(500) NOT NULL DEFAULT '',
  id_dato INT NOT NULL DEFAULT 0,
  PRIMARY KEY (id_registro),
  KEY ix_facturas_historico_sid (sid, id_registro),
  KEY ix_facturas_historico_accion (accion, numero, serie),
  KEY ix_facturas_historico_fecha (fecha)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- History of shipping documents: one row per action; sid is the document id.
CREATE TABLE bl_historico (
  id_registro INT NOT NULL AUTO_INCREMENT,
  fecha DATETIME NOT NULL,
  sid INT NOT NULL DEFAULT 0,
  numero VARCHAR(100) NOT NULL DEFAULT '',
  serie VARCHAR(10) NOT NULL DEFAULT '',
  accion VARCHAR(20) NOT NULL DEFAULT '',
  usuario VARCHAR(50) NOT NULL DEFAULT '',
  estacion VARCHAR(255) NOT NULL DEFAULT '',
  descripcion VARCHAR(500) NOT NULL DEFAULT '',
  id_dato INT NOT NULL DEFAULT 0,
  PRIMARY KEY (id_registro),
  KEY ix_bl_historico_sid (sid, id_registro),
  KEY ix_bl_historico_accion (accion, numero, serie),
  KEY ix_bl_historico_fecha (fecha)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;


-- ============================================================================================
-- Importers, suppliers, products and tariff lines in use
-- ============================================================================================

-- Importers / exporters (clients). The first columns are in the order of the add-importer
-- dialog; the last ones are those that digital-file packages of other offices carry.
CREATE TABLE importadores (
  id_importador INT NOT NULL AUTO_INCREMENT,
  nombre VARCHAR(255) NOT NULL DEFAULT '',
  id_identificacion VARCHAR(10) NOT NULL DEFAULT '',
  identificacion VARCHAR(30) NOT NULL DEFAULT '',
  nit VARCHAR(30) NOT NULL DEFAULT '',
  registro VARCHAR(30) NOT NULL DEFAULT '',
  direccion VARCHAR(255) NOT NULL DEFAULT '',
  direccion_alterna VARCHAR(255) NOT NULL DEFAULT '',
  ciudad VARCHAR(100) NOT NULL DEFAULT '',
  id_pais CHAR(2) NOT NULL DEFAULT '',
  telefono VARCHAR(50) NOT NULL DEFAULT '',
  fax VARCHAR(50) NOT NULL DEFAULT '',
  email VARCHAR(100) NOT NULL DEFAULT '',
  resolucion VARCHAR(50) NOT NULL DEFAULT '',
  fecha_resolucion DATE NULL DEFAULT NULL,
  id_nivel VARCHAR(5) NOT NULL DEFAULT '',
  activo TINYINT NOT NULL DEFAULT 1,
  codigo_interno VARCHAR(50) NOT NULL DEFAULT '',
  email_monitoreo VARCHAR(255) NOT NULL DEFAULT '',
  rtn VARCHAR(30) NOT NULL DEFAULT '',
  domicilio VARCHAR(255) NOT NULL DEFAULT '',
  pais VARCHAR(100) NOT NULL DEFAULT '',
  nivel_desc VARCHAR(100) NOT NULL DEFAULT '',
  nivel_cod VARCHAR(10) NOT NULL DEFAULT '',
  declarante VARCHAR(150) NOT NULL DEFAULT '',
  cargo VARCHAR(100) NOT NULL DEFAULT '',
  otro VARCHAR(255) NOT NULL DEFAULT '',
  estado_importador VARCHAR(20) NOT NULL DEFAULT '',
  PRIMARY KEY (id_importador),
  KEY ix_importadores_nombre (nombre),
  KEY ix_importadores_identificacion (identificacion),
  KEY ix_importadores_rtn (rtn)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Suppliers / consignees, in the order of the add-supplier dialog. condicion is the commercial
-- level; it stays text because the dialog may save it empty.
CREATE TABLE proveedores (
  id_proveedor INT NOT NULL AUTO_INCREMENT,
  nombre VARCHAR(255) NOT NULL DEFAULT '',
  direccion VARCHAR(255) NOT NULL DEFAULT '',
  ciudad VARCHAR(100) NOT NULL DEFAULT '',
  id_pais CHAR(2) NOT NULL DEFAULT '',
  telefono VARCHAR(50) NOT NULL DEFAULT '',
  fax VARCHAR(50) NOT NULL DEFAULT '',
  email VARCHAR(100) NOT NULL DEFAULT '',
  web VARCHAR(150) NOT NULL DEFAULT '',
  condicion VARCHAR(5) NOT NULL DEFAULT '',
  codigo_sat VARCHAR(30) NOT NULL DEFAULT '',
  registro_fiscal VARCHAR(30) NOT NULL DEFAULT '',
  id_incoterms CHAR(3) NOT NULL DEFAULT '',
  activo TINYINT NOT NULL DEFAULT 1,
  codigo_interno VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (id_proveedor),
  KEY ix_proveedores_nombre (nombre)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Products per supplier and importer, learned from invoices or entered by hand.
-- codigo is as wide as the invoice line's factory code, which is learned into it.
CREATE TABLE productos (
  codigo VARCHAR(100) NOT NULL,
  id_proveedor INT NOT NULL DEFAULT 0,
  id_importador INT NOT NULL DEFAULT 0,
  cantidad DECIMAL(20,7) NOT NULL DEFAULT 0,
  id_medida CHAR(3) NOT NULL DEFAULT '',
  identificacion VARCHAR(200) NOT NULL DEFAULT '',
  caracteristica VARCHAR(750) NOT NULL DEFAULT '',
  marca VARCHAR(25) NOT NULL DEFAULT '',
  modelo VARCHAR(25) NOT NULL DEFAULT '',
  estado VARCHAR(10) NOT NULL DEFAULT '',
  origen CHAR(2) NOT NULL DEFAULT '',
  partida VARCHAR(10) NOT NULL DEFAULT '',
  valor DECIMAL(20,9) NOT NULL DEFAULT 0,
  descripcion_factura VARCHAR(200) NOT NULL DEFAULT '',
  tipo_imagen VARCHAR(4) NOT NULL DEFAULT '',
  PRIMARY KEY (codigo, id_proveedor, id_importador),
  KEY ix_productos_proveedor_modelo (id_proveedor, modelo),
  KEY ix_productos_importador (id_importador)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Value-declaration characteristics of a product, numbered by id_caracteristicas.
CREATE TABLE productos_caracteristicas (
  codigo VARCHAR(100) NOT NULL,
  id_proveedor INT NOT NULL DEFAULT 0,
  id_importador INT NOT NULL DEFAULT 0,
  id_caracteristicas INT NOT NULL DEFAULT 0,
  nombre_catalogo VARCHAR(50) NOT NULL DEFAULT '',
  valor_catalogo VARCHAR(50) NOT NULL DEFAULT '',
  descripcion_catalogo VARCHAR(250) NOT NULL DEFAULT '',
  texto VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (codigo, id_proveedor, id_importador, id_caracteristicas)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Minimum description (coded commercial name) of a product; at most one per product.
CREATE TABLE productos_descripciones_minimas (
  codigo VARCHAR(100) NOT NULL,
  id_proveedor INT NOT NULL DEFAULT 0,
  id_importador INT NOT NULL DEFAULT 0,
  nombre_catalogo VARCHAR(50) NOT NULL DEFAULT '',
  valor_catalogo VARCHAR(50) NOT NULL DEFAULT '',
  descripcion_catalogo VARCHAR(250) NOT NULL DEFAULT '',
  texto VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (codigo, id_proveedor, id_importador)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Frequently used pairs of tariff line and description.
CREATE TABLE partidas (
  id INT NOT NULL AUTO_INCREMENT,
  codigo VARCHAR(10) NOT NULL DEFAULT '',
  descripcion VARCHAR(200) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY ix_partidas_codigo (codigo, descripcion),
  KEY ix_partidas_descripcion (descripcion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Tariff lines used per importer, with its own description, last use and picture extension.
CREATE TABLE partida_importador (
  id INT NOT NULL AUTO_INCREMENT,
  id_importador INT NOT NULL DEFAULT 0,
  codigo VARCHAR(10) NOT NULL DEFAULT '',
  descripcion VARCHAR(255) NOT NULL DEFAULT '',
  fecha_utilizada DATE NULL DEFAULT NULL,
  tipo_imagen VARCHAR(4) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY ix_partida_importador_importador (id_importador, codigo),
  KEY ix_partida_importador_codigo (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Tariff lines used per supplier, with its own description, last use and picture extension.
CREATE TABLE partida_proveedor (
  id INT NOT NULL AUTO_INCREMENT,
  id_proveedor INT NOT NULL DEFAULT 0,
  codigo VARCHAR(10) NOT NULL DEFAULT '',
  descripcion VARCHAR(255) NOT NULL DEFAULT '',
  fecha_utilizada DATE NULL DEFAULT NULL,
  tipo_imagen VARCHAR(4) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY ix_partida_proveedor_proveedor (id_proveedor, codigo),
  KEY ix_partida_proveedor_codigo (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;


-- ============================================================================================
-- Commercial invoices
-- ============================================================================================

-- Invoice header; amounts in US$, cambio = invoice-currency units per US$.
CREATE TABLE facturas (
  id_factura INT NOT NULL AUTO_INCREMENT,
  numero VARCHAR(100) NOT NULL DEFAULT '',
  serie VARCHAR(10) NOT NULL DEFAULT '',
  chk_cancela VARCHAR(2) NOT NULL DEFAULT '0',
  id_tipo CHAR(3) NOT NULL DEFAULT '',
  fecha DATE NULL DEFAULT NULL,
  id_bl INT NOT NULL DEFAULT 0,
  id_proveedor INT NOT NULL DEFAULT 0,
  id_importador INT NOT NULL DEFAULT 0,
  -- Final importer; NULL when none.
  id_importadorf INT NULL DEFAULT NULL,
  id_pais_origen CHAR(2) NOT NULL DEFAULT '',
  id_pais_vendedor CHAR(2) NOT NULL DEFAULT '',
  id_pais_emision CHAR(2) NOT NULL DEFAULT '',
  id_emisor VARCHAR(4) NOT NULL DEFAULT '',
  id_moneda CHAR(3) NOT NULL DEFAULT '',
  modo INT NOT NULL DEFAULT 0,
  id_incoterm CHAR(3) NOT NULL DEFAULT '',
  pos_otros INT NOT NULL DEFAULT 0,
  cambio DECIMAL(20,10) NOT NULL DEFAULT 1,
  fob DECIMAL(20,9) NOT NULL DEFAULT 0,
  cif DECIMAL(20,9) NOT NULL DEFAULT 0,
  flete DECIMAL(20,9) NOT NULL DEFAULT 0,
  seguro DECIMAL(20,9) NOT NULL DEFAULT 0,
  otros DECIMAL(20,9) NOT NULL DEFAULT 0,
  valor_transaccion DECIMAL(20,9) NOT NULL DEFAULT 0,
  fecha_evento DATETIME NULL DEFAULT NULL,
  proyecto VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (id_factura),
  KEY ix_facturas_fecha (fecha),
  KEY ix_facturas_bl (id_bl),
  KEY ix_facturas_numero (numero, serie),
  KEY ix_facturas_proveedor (id_proveedor),
  KEY ix_facturas_importador (id_importador)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Item lines of an invoice; id_linea runs 1..N and keys the item-detail rows.
-- cambio is the unit price in the invoice currency, valor the line total in that currency.
CREATE TABLE facturas_detalle (
  id_factura INT NOT NULL DEFAULT 0,
  id_linea INT NOT NULL DEFAULT 0,
  linea INT NOT NULL DEFAULT 0,
  elementos DECIMAL(20,7) NOT NULL DEFAULT 0,
  factor DECIMAL(20,7) NOT NULL DEFAULT 1,
  cantidad DECIMAL(20,7) NOT NULL DEFAULT 0,
  id_medida CHAR(3) NOT NULL DEFAULT '',
  bruto DECIMAL(18,3) NOT NULL DEFAULT 0,
  neto DECIMAL(18,3) NOT NULL DEFAULT 0,
  bultos DECIMAL(18,3) NOT NULL DEFAULT 0,
  tipo_bultos VARCHAR(4) NOT NULL DEFAULT '',
  descripcion VARCHAR(200) NOT NULL DEFAULT '',
  caracteristicas VARCHAR(750) NOT NULL DEFAULT '',
  marca VARCHAR(25) NOT NULL DEFAULT '',
  modelo VARCHAR(25) NOT NULL DEFAULT '',
  estado VARCHAR(10) NOT NULL DEFAULT '',
  cod_fabrica VARCHAR(100) NOT NULL DEFAULT '',
  partida VARCHAR(10) NOT NULL DEFAULT '',
  tasa DECIMAL(9,4) NOT NULL DEFAULT 0,
  cambio DECIMAL(20,9) NOT NULL DEFAULT 0,
  valor DECIMAL(20,9) NOT NULL DEFAULT 0,
  unitario DECIMAL(20,9) NOT NULL DEFAULT 0,
  total DECIMAL(20,9) NOT NULL DEFAULT 0,
  cif DECIMAL(20,9) NOT NULL DEFAULT 0,
  total_cif DECIMAL(20,9) NOT NULL DEFAULT 0,
  id_pais_origen CHAR(2) NOT NULL DEFAULT '',
  dec_precedente VARCHAR(25) NOT NULL DEFAULT '',
  inc_precedente INT NOT NULL DEFAULT 0,
  fecha_precedente DATE NULL DEFAULT NULL,
  valor_precedente DECIMAL(20,9) NOT NULL DEFAULT 0,
  usa_tlc VARCHAR(3) NOT NULL DEFAULT '0',
  valor_transaccion DECIMAL(20,9) NOT NULL DEFAULT 0,
  valor_transaccion_dls DECIMAL(20,9) NOT NULL DEFAULT 0,
  PRIMARY KEY (id_factura, id_linea)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Value-determination boxes of an invoice: positions 0..18 (boxes 39, 40, 42.1-42.12, 44.1-44.5).
CREATE TABLE facturas_determinacion (
  id_factura INT NOT NULL DEFAULT 0,
  linea INT NOT NULL DEFAULT 0,
  valor DECIMAL(20,9) NOT NULL DEFAULT 0,
  PRIMARY KEY (id_factura, linea)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Warnings accepted at the latest save of an invoice; at most one row per invoice.
CREATE TABLE factura_advertencias (
  id INT NOT NULL AUTO_INCREMENT,
  id_factura INT NOT NULL DEFAULT 0,
  alertas MEDIUMTEXT NOT NULL DEFAULT '',
  fecha_alerta DATETIME NULL DEFAULT NULL,
  usuario VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY ix_factura_advertencias_factura (id_factura)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Every set of accepted invoice warnings; id_registro is the id_dato of that save's history.
CREATE TABLE factura_advertencias_bitacora (
  id INT NOT NULL AUTO_INCREMENT,
  id_factura INT NOT NULL DEFAULT 0,
  alertas MEDIUMTEXT NOT NULL DEFAULT '',
  fecha_alerta DATETIME NULL DEFAULT NULL,
  usuario VARCHAR(50) NOT NULL DEFAULT '',
  id_registro INT NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  KEY ix_factura_advertencias_bitacora_factura (id_factura)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Tab-separated text snapshot of an invoice's grids at every save of its detail.
CREATE TABLE factura_bitacora_detalles (
  id INT NOT NULL AUTO_INCREMENT,
  id_factura INT NOT NULL DEFAULT 0,
  detalle_almacenado MEDIUMTEXT NOT NULL DEFAULT '',
  determinacion_almacenado MEDIUMTEXT NOT NULL DEFAULT '',
  detalle_totales_almacenado MEDIUMTEXT NOT NULL DEFAULT '',
  fecha DATETIME NULL DEFAULT NULL,
  usuario VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY ix_factura_bitacora_detalles_factura (id_factura, fecha)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;


-- ============================================================================================
-- Invoice item details (rows of one invoice line)
-- ============================================================================================

-- Serial numbers of an invoice line.
CREATE TABLE facturas_serie (
  id_factura INT NOT NULL DEFAULT 0,
  id_linea INT NOT NULL DEFAULT 0,
  orden INT NOT NULL DEFAULT 0,
  serie VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (id_factura, id_linea, orden)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Vehicles of an invoice line, one row per unit; brand and type are codes of catalogue tables
-- 80 and 79, the fuel is the text chosen, the date of manufacture is kept as text.
CREATE TABLE facturas_vehiculos (
  id_factura INT NOT NULL DEFAULT 0,
  id_linea INT NOT NULL DEFAULT 0,
  vin VARCHAR(50) NOT NULL DEFAULT '',
  chasis VARCHAR(50) NOT NULL DEFAULT '',
  motor VARCHAR(50) NOT NULL DEFAULT '',
  cc VARCHAR(20) NOT NULL DEFAULT '',
  cilindros VARCHAR(20) NOT NULL DEFAULT '',
  id_marca VARCHAR(20) NOT NULL DEFAULT '',
  id_tipo VARCHAR(20) NOT NULL DEFAULT '',
  tonelaje DECIMAL(10,2) NOT NULL DEFAULT 0,
  puertas INT NOT NULL DEFAULT 0,
  asientos INT NOT NULL DEFAULT 0,
  ejes INT NOT NULL DEFAULT 0,
  id_combustible VARCHAR(100) NOT NULL DEFAULT '',
  modelo INT NOT NULL DEFAULT 0,
  color VARCHAR(50) NOT NULL DEFAULT '',
  linea VARCHAR(50) NOT NULL DEFAULT '',
  fob DECIMAL(20,9) NOT NULL DEFAULT 0,
  orden INT NOT NULL DEFAULT 0,
  tipo_unidad_medida_electrico VARCHAR(20) NOT NULL DEFAULT '',
  cantidad_medida_electrico DECIMAL(18,4) NOT NULL DEFAULT 0,
  fecha_fabricacion VARCHAR(25) NOT NULL DEFAULT '',
  PRIMARY KEY (id_factura, id_linea, orden)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Machinery of an invoice line, one row per unit.
CREATE TABLE facturas_maquinaria (
  id_factura INT NOT NULL DEFAULT 0,
  id_linea INT NOT NULL DEFAULT 0,
  orden INT NOT NULL DEFAULT 0,
  CODIGO_MARCA VARCHAR(100) NOT NULL DEFAULT '',
  TIPO VARCHAR(100) NOT NULL DEFAULT '',
  MODELO INT NOT NULL DEFAULT 0,
  SERIE VARCHAR(50) NOT NULL DEFAULT '',
  PIN VARCHAR(50) NOT NULL DEFAULT '',
  LINEA VARCHAR(50) NOT NULL DEFAULT '',
  HORAS_USO INT NOT NULL DEFAULT 0,
  TRACCION VARCHAR(100) NOT NULL DEFAULT '',
  COMBUSTIBLE VARCHAR(50) NOT NULL DEFAULT '',
  COLOR VARCHAR(50) NOT NULL DEFAULT '',
  NUMERO_MOTOR VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (id_factura, id_linea, orden)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Aircraft of an invoice line, one row per unit (flight hours go up to 10 digits).
CREATE TABLE facturas_aeronaves (
  id_factura INT NOT NULL DEFAULT 0,
  id_linea INT NOT NULL DEFAULT 0,
  orden INT NOT NULL DEFAULT 0,
  CODIGO_MARCA VARCHAR(100) NOT NULL DEFAULT '',
  TIPO VARCHAR(100) NOT NULL DEFAULT '',
  LINEA_MODELO VARCHAR(50) NOT NULL DEFAULT '',
  ANIO_PRODUCCION INT NOT NULL DEFAULT 0,
  NUMERO_MOTORES INT NOT NULL DEFAULT 0,
  NO_MOTOR1 VARCHAR(50) NOT NULL DEFAULT '',
  NO_MOTOR2 VARCHAR(50) NOT NULL DEFAULT '',
  NO_MOTOR3 VARCHAR(50) NOT NULL DEFAULT '',
  NO_MOTOR4 VARCHAR(50) NOT NULL DEFAULT '',
  NO_MOTOR5 VARCHAR(50) NOT NULL DEFAULT '',
  NO_MOTOR6 VARCHAR(50) NOT NULL DEFAULT '',
  SERIE VARCHAR(50) NOT NULL DEFAULT '',
  HORAS_VUELO BIGINT NOT NULL DEFAULT 0,
  NUMERO_ASIENTOS INT NOT NULL DEFAULT 0,
  COLOR VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (id_factura, id_linea, orden)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Vessels of an invoice line, one row per unit (length in metres kept as typed).
CREATE TABLE facturas_embarcaciones (
  id_factura INT NOT NULL DEFAULT 0,
  id_linea INT NOT NULL DEFAULT 0,
  orden INT NOT NULL DEFAULT 0,
  CODIGO_MARCA VARCHAR(100) NOT NULL DEFAULT '',
  TIPO VARCHAR(100) NOT NULL DEFAULT '',
  LINEA VARCHAR(50) NOT NULL DEFAULT '',
  ANIO_PRODUCCION INT NOT NULL DEFAULT 0,
  NUMERO_MOTORES INT NOT NULL DEFAULT 0,
  NO_MOTOR1 VARCHAR(50) NOT NULL DEFAULT '',
  NO_MOTOR2 VARCHAR(50) NOT NULL DEFAULT '',
  NO_MOTOR3 VARCHAR(50) NOT NULL DEFAULT '',
  NO_MOTOR4 VARCHAR(50) NOT NULL DEFAULT '',
  SERIE_HIN VARCHAR(50) NOT NULL DEFAULT '',
  ESLORA VARCHAR(20) NOT NULL DEFAULT '',
  MOTORES_BORDA VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (id_factura, id_linea, orden)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Additional series (free descriptions) of an invoice line, numbered by orden (gaps allowed).
CREATE TABLE facturas_datos_adicionales (
  id_factura INT NOT NULL DEFAULT 0,
  id_linea INT NOT NULL DEFAULT 0,
  orden INT NOT NULL DEFAULT 0,
  descripcion VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (id_factura, id_linea, orden)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Composition of an invoice line: pairs of catalogue table and entry code, in order.
CREATE TABLE facturas_descripcion (
  id_factura INT NOT NULL DEFAULT 0,
  id_linea INT NOT NULL DEFAULT 0,
  id_tabla INT NOT NULL DEFAULT 0,
  codigo VARCHAR(20) NOT NULL DEFAULT '',
  orden INT NOT NULL DEFAULT 0,
  PRIMARY KEY (id_factura, id_linea, orden)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Coded commercial name (minimum description) of an invoice line; orden is the line's id_linea.
CREATE TABLE facturas_item_nombre_comercial (
  id_factura INT NOT NULL DEFAULT 0,
  orden INT NOT NULL DEFAULT 0,
  nombre_catalogo VARCHAR(50) NOT NULL DEFAULT '',
  valor_catalogo VARCHAR(50) NOT NULL DEFAULT '',
  descripcion_catalogo VARCHAR(250) NOT NULL DEFAULT '',
  texto VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (id_factura, orden)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Coded characteristics of an invoice line; orden is the line's id_linea.
CREATE TABLE facturas_item_caracteristicas (
  id_factura INT NOT NULL DEFAULT 0,
  orden INT NOT NULL DEFAULT 0,
  id_caracteristicas INT NOT NULL DEFAULT 0,
  nombre_catalogo VARCHAR(50) NOT NULL DEFAULT '',
  valor_catalogo VARCHAR(50) NOT NULL DEFAULT '',
  descripcion_catalogo VARCHAR(250) NOT NULL DEFAULT '',
  texto VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (id_factura, orden, id_caracteristicas)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Supporting documents (permits, certificates) of invoice lines. Copies name their columns and
-- let id take a new value; rows copied back with id 0 also get a new one.
CREATE TABLE facturas_documentos (
  id INT NOT NULL AUTO_INCREMENT,
  id_factura INT NOT NULL DEFAULT 0,
  id_linea INT NOT NULL DEFAULT 0,
  documentospartida VARCHAR(10) NOT NULL DEFAULT '',
  documentosdescripcion VARCHAR(200) NOT NULL DEFAULT '',
  tipo VARCHAR(5) NOT NULL DEFAULT '',
  documento VARCHAR(100) NOT NULL DEFAULT '',
  permiso VARCHAR(10) NOT NULL DEFAULT '',
  fecha_exp DATE NULL DEFAULT NULL,
  fecha DATE NULL DEFAULT NULL,
  PRIMARY KEY (id),
  KEY ix_facturas_documentos_factura (id_factura, tipo, id_linea)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;


-- ============================================================================================
-- Shipping documents
-- ============================================================================================

-- Shipping documents (bill of lading, air waybill, consignment note); id_tipo 704 master,
-- 714 house; embarque and destino are location ids; bl_master 0 when none.
CREATE TABLE bl (
  id_bl INT NOT NULL AUTO_INCREMENT,
  id_importador INT NOT NULL DEFAULT 0,
  id_tipo VARCHAR(5) NOT NULL DEFAULT '',
  numero VARCHAR(100) NOT NULL DEFAULT '',
  serie VARCHAR(10) NOT NULL DEFAULT '',
  guia VARCHAR(35) NOT NULL DEFAULT '',
  fecha DATE NULL DEFAULT NULL,
  id_emisor VARCHAR(4) NOT NULL DEFAULT '',
  bultos INT NOT NULL DEFAULT 0,
  tipo_bultos VARCHAR(20) NOT NULL DEFAULT '',
  id_marca VARCHAR(5) NOT NULL DEFAULT '',
  marcas TEXT NOT NULL DEFAULT '',
  transportista VARCHAR(255) NOT NULL DEFAULT '',
  embarque INT NOT NULL DEFAULT 0,
  destino INT NOT NULL DEFAULT 0,
  fecha_manifiesto DATE NULL DEFAULT NULL,
  bl_master INT NOT NULL DEFAULT 0,
  fecha_evento DATETIME NULL DEFAULT NULL,
  PRIMARY KEY (id_bl),
  KEY ix_bl_fecha (fecha),
  KEY ix_bl_importador (id_importador),
  KEY ix_bl_numero (numero, serie),
  KEY ix_bl_master (bl_master),
  KEY ix_bl_tipo (id_tipo, id_importador)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Containers (modo 1, DUA grid) and equipment (modo 2, DUCA grid) of a shipping document.
CREATE TABLE bl_contenedores (
  id INT NOT NULL AUTO_INCREMENT,
  id_bl INT NOT NULL DEFAULT 0,
  modo INT NOT NULL DEFAULT 1,
  orden INT NOT NULL DEFAULT 0,
  numero VARCHAR(30) NOT NULL DEFAULT '',
  tipo VARCHAR(10) NOT NULL DEFAULT '',
  entidad VARCHAR(10) NOT NULL DEFAULT '',
  marchamo VARCHAR(50) NOT NULL DEFAULT '',
  tipo_equipamiento VARCHAR(10) NOT NULL DEFAULT '',
  tamanio_equipamiento VARCHAR(50) NOT NULL DEFAULT '',
  tipo_carga VARCHAR(10) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY ix_bl_contenedores_bl (id_bl, modo, orden)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Link of an invoice to its master (id_blm) and house (id_blh) shipping documents.
CREATE TABLE bl_facturas (
  identificador INT NOT NULL AUTO_INCREMENT,
  id_bl INT NOT NULL DEFAULT 0,
  id_blm INT NOT NULL DEFAULT 0,
  id_blh INT NOT NULL DEFAULT 0,
  factura INT NOT NULL DEFAULT 0,
  PRIMARY KEY (identificador),
  KEY ix_bl_facturas_bl (id_bl),
  KEY ix_bl_facturas_factura (factura)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Warnings accepted at the latest save of a shipping document; at most one row per document.
CREATE TABLE bl_advertencias (
  id INT NOT NULL AUTO_INCREMENT,
  id_bl INT NOT NULL DEFAULT 0,
  alertas MEDIUMTEXT NOT NULL DEFAULT '',
  fecha_alerta DATETIME NULL DEFAULT NULL,
  usuario VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY ix_bl_advertencias_bl (id_bl)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Every set of accepted shipping-document warnings; id_registro is that save's id_dato.
CREATE TABLE bl_advertencias_bitacora (
  id INT NOT NULL AUTO_INCREMENT,
  id_bl INT NOT NULL DEFAULT 0,
  alertas MEDIUMTEXT NOT NULL DEFAULT '',
  id_registro INT NOT NULL DEFAULT 0,
  fecha_alerta DATETIME NULL DEFAULT NULL,
  usuario VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY ix_bl_advertencias_bitacora_bl (id_bl)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Tab-separated text of a shipping document's container grids at every save.
CREATE TABLE bl_bitacora_detalles (
  id INT NOT NULL AUTO_INCREMENT,
  id_bl INT NOT NULL DEFAULT 0,
  detalle_almacenado1 MEDIUMTEXT NOT NULL DEFAULT '',
  detalle_almacenado2 MEDIUMTEXT NOT NULL DEFAULT '',
  fecha DATETIME NULL DEFAULT NULL,
  usuario VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY ix_bl_bitacora_detalles_bl (id_bl, fecha)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;


-- ============================================================================================
-- Customs declarations. The office's customs program fills these tables; this program only
-- reads them (estado >= 3 means signed) and updates unsigned supplier addresses. They live in
-- the documents database beside the invoices and shipping documents they point to.
-- ============================================================================================

-- DUA declarations.
CREATE TABLE dua (
  id_declaracion INT NOT NULL AUTO_INCREMENT,
  id_agente VARCHAR(10) NOT NULL DEFAULT '',
  correlativo INT NOT NULL DEFAULT 0,
  estado INT NOT NULL DEFAULT 0,
  PRIMARY KEY (id_declaracion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- DUCA declarations (header).
CREATE TABLE duca_encabezado (
  id_duca INT NOT NULL AUTO_INCREMENT,
  id_declarante VARCHAR(20) NOT NULL DEFAULT '',
  anio VARCHAR(4) NOT NULL DEFAULT '',
  correlativo INT NOT NULL DEFAULT 0,
  estado INT NOT NULL DEFAULT 0,
  PRIMARY KEY (id_duca)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Shipping documents included in a DUA.
CREATE TABLE dua_bl (
  id INT NOT NULL AUTO_INCREMENT,
  id_bl INT NOT NULL DEFAULT 0,
  id_declaracion INT NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  KEY ix_dua_bl_bl (id_bl),
  KEY ix_dua_bl_declaracion (id_declaracion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Shipping documents included in a DUCA (id_declaracion is the DUCA's id_duca).
CREATE TABLE duca_bl (
  id INT NOT NULL AUTO_INCREMENT,
  id_bl INT NOT NULL DEFAULT 0,
  id_declaracion INT NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  KEY ix_duca_bl_bl (id_bl),
  KEY ix_duca_bl_declaracion (id_declaracion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Invoices included in a DUA.
CREATE TABLE dua_facturas (
  id INT NOT NULL AUTO_INCREMENT,
  id_declaracion INT NOT NULL DEFAULT 0,
  id_factura INT NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  KEY ix_dua_facturas_factura (id_factura),
  KEY ix_dua_facturas_declaracion (id_declaracion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Invoices included in a DUCA (id_declaracion is the DUCA's id_duca).
CREATE TABLE duca_facturas (
  id INT NOT NULL AUTO_INCREMENT,
  id_declaracion INT NOT NULL DEFAULT 0,
  id_factura INT NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  KEY ix_duca_facturas_factura (id_factura),
  KEY ix_duca_facturas_declaracion (id_declaracion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Suppliers of a DUCA with the address declared for them.
CREATE TABLE duca_proveedores (
  id INT NOT NULL AUTO_INCREMENT,
  id_duca INT NOT NULL DEFAULT 0,
  id_proveedor INT NOT NULL DEFAULT 0,
  domicilio_proveedor VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY ix_duca_proveedores_duca (id_duca),
  KEY ix_duca_proveedores_proveedor (id_proveedor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Invoices included in a value declaration (DVA); removed with the invoice.
CREATE TABLE dva_facturas (
  id INT NOT NULL AUTO_INCREMENT,
  id_dva INT NOT NULL DEFAULT 0,
  id_factura INT NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  KEY ix_dva_facturas_factura (id_factura)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;


-- ============================================================================================
-- Import formats of text files
-- ============================================================================================

-- Import formats: tipo 0 invoice lines, 1 vehicle list; modo 0 fixed positions, 1 delimited.
CREATE TABLE aforo_archivos (
  id_archivo INT NOT NULL AUTO_INCREMENT,
  descripcion VARCHAR(50) NOT NULL DEFAULT '',
  tipo TINYINT NOT NULL DEFAULT 0,
  modo TINYINT NOT NULL DEFAULT 0,
  delimitador VARCHAR(5) NOT NULL DEFAULT '',
  pais TINYINT NOT NULL DEFAULT 0,
  fob TINYINT NOT NULL DEFAULT 0,
  flete TINYINT NOT NULL DEFAULT 0,
  seguro TINYINT NOT NULL DEFAULT 0,
  otros TINYINT NOT NULL DEFAULT 0,
  col_prov INT NOT NULL DEFAULT 0,
  col_fecfac INT NOT NULL DEFAULT 0,
  col_serie INT NOT NULL DEFAULT 0,
  PRIMARY KEY (id_archivo),
  KEY ix_aforo_archivos_tipo (tipo, descripcion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Where each field of a format lies: start and length, or the field number when delimited.
CREATE TABLE aforo_archivo_detalle (
  id INT NOT NULL AUTO_INCREMENT,
  id_archivo INT NOT NULL DEFAULT 0,
  id_campo INT NOT NULL DEFAULT 0,
  inicio INT NOT NULL DEFAULT 0,
  longitud INT NOT NULL DEFAULT 0,
  excepciones VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY ix_aforo_archivo_detalle_archivo (id_archivo, id_campo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Start positions of the 20 vehicle fields in the files of a format.
CREATE TABLE aforo_archivos_vehiculos (
  id INT NOT NULL AUTO_INCREMENT,
  id_archivo INT NOT NULL DEFAULT 0,
  id_campo INT NOT NULL DEFAULT 0,
  inicio INT NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  KEY ix_aforo_archivos_vehiculos_archivo (id_archivo, id_campo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;


-- ============================================================================================
-- Supplier shipment messages (ECOMEX): staging and mapping. Message values are kept as text,
-- each in the column named like its element.
-- ============================================================================================

-- Staged message header: the shipment values and those of its groups; the agent groups use
-- the transport-company field names with their own prefix.
CREATE TABLE cavoec_encabezado (
  id_registrocons INT NOT NULL AUTO_INCREMENT,
  embarque VARCHAR(100) NOT NULL DEFAULT '',
  data_embarque VARCHAR(100) NOT NULL DEFAULT '',
  ref_embarque VARCHAR(100) NOT NULL DEFAULT '',
  via_codigo VARCHAR(100) NOT NULL DEFAULT '',
  via_desc VARCHAR(100) NOT NULL DEFAULT '',
  tipo_doc_transporte VARCHAR(100) NOT NULL DEFAULT '',
  doc_transporte VARCHAR(100) NOT NULL DEFAULT '',
  fecha_emision VARCHAR(100) NOT NULL DEFAULT '',
  nombre_vehiculo VARCHAR(100) NOT NULL DEFAULT '',
  data_prevista_chegada VARCHAR(100) NOT NULL DEFAULT '',
  local_ingreso_codigo VARCHAR(100) NOT NULL DEFAULT '',
  local_ingreso VARCHAR(100) NOT NULL DEFAULT '',
  bandera_codigo VARCHAR(100) NOT NULL DEFAULT '',
  bandera VARCHAR(100) NOT NULL DEFAULT '',
  origen_codigo VARCHAR(100) NOT NULL DEFAULT '',
  origen VARCHAR(100) NOT NULL DEFAULT '',
  peso_bruto VARCHAR(100) NOT NULL DEFAULT '',
  peso_neto VARCHAR(100) NOT NULL DEFAULT '',
  peso_cubico VARCHAR(100) NOT NULL DEFAULT '',
  volumen VARCHAR(100) NOT NULL DEFAULT '',
  procedencia VARCHAR(100) NOT NULL DEFAULT '',
  procedencia_cod VARCHAR(100) NOT NULL DEFAULT '',
  fecha_arribo VARCHAR(100) NOT NULL DEFAULT '',
  fc_marchamo VARCHAR(100) NOT NULL DEFAULT '',
  nm_marchamo VARCHAR(100) NOT NULL DEFAULT '',
  division VARCHAR(100) NOT NULL DEFAULT '',
  cod_emp VARCHAR(100) NOT NULL DEFAULT '',
  empresa_tp_documento VARCHAR(100) NOT NULL DEFAULT '',
  empresa_nr_documento VARCHAR(100) NOT NULL DEFAULT '',
  id_cnpj_cuit_rut VARCHAR(100) NOT NULL DEFAULT '',
  razon_social VARCHAR(255) NOT NULL DEFAULT '',
  tipo_flete VARCHAR(100) NOT NULL DEFAULT '',
  moneda_flete VARCHAR(100) NOT NULL DEFAULT '',
  valor_total_flete VARCHAR(100) NOT NULL DEFAULT '',
  valor_prepaid VARCHAR(100) NOT NULL DEFAULT '',
  valor_collect VARCHAR(100) NOT NULL DEFAULT '',
  valor_terrnacional VARCHAR(100) NOT NULL DEFAULT '',
  moneda_seguro VARCHAR(100) NOT NULL DEFAULT '',
  seguro_moneda_nacional VARCHAR(100) NOT NULL DEFAULT '',
  seguro_alicuota VARCHAR(100) NOT NULL DEFAULT '',
  seguro_en_la_moneda VARCHAR(100) NOT NULL DEFAULT '',
  transportista_tp_documento VARCHAR(100) NOT NULL DEFAULT '',
  transportista_nr_documento VARCHAR(100) NOT NULL DEFAULT '',
  codigo_transportista VARCHAR(100) NOT NULL DEFAULT '',
  transportista_empresa VARCHAR(255) NOT NULL DEFAULT '',
  transportista_direccion_cod VARCHAR(100) NOT NULL DEFAULT '',
  transportista_direccion VARCHAR(255) NOT NULL DEFAULT '',
  agente_carga_tp_documento VARCHAR(100) NOT NULL DEFAULT '',
  agente_carga_nr_documento VARCHAR(100) NOT NULL DEFAULT '',
  codigo_agente_carga VARCHAR(100) NOT NULL DEFAULT '',
  agente_carga_empresa VARCHAR(255) NOT NULL DEFAULT '',
  agente_carga_direccion_cod VARCHAR(100) NOT NULL DEFAULT '',
  agente_carga_direccion VARCHAR(255) NOT NULL DEFAULT '',
  agente_resp_tp_documento VARCHAR(100) NOT NULL DEFAULT '',
  agente_resp_nr_documento VARCHAR(100) NOT NULL DEFAULT '',
  codigo_agente_resp VARCHAR(100) NOT NULL DEFAULT '',
  agente_resp_empresa VARCHAR(255) NOT NULL DEFAULT '',
  agente_resp_direccion_cod VARCHAR(100) NOT NULL DEFAULT '',
  agente_resp_direccion VARCHAR(255) NOT NULL DEFAULT '',
  agente_aduanal_tp_documento VARCHAR(100) NOT NULL DEFAULT '',
  agente_aduanal_nr_documento VARCHAR(100) NOT NULL DEFAULT '',
  codigo_agente_aduanal VARCHAR(100) NOT NULL DEFAULT '',
  agente_aduanal_empresa VARCHAR(255) NOT NULL DEFAULT '',
  agente_aduanal_direccion_cod VARCHAR(100) NOT NULL DEFAULT '',
  agente_aduanal_direccion VARCHAR(255) NOT NULL DEFAULT '',
  id_documento VARCHAR(100) NOT NULL DEFAULT '',
  documento VARCHAR(100) NOT NULL DEFAULT '',
  descripcion_documento VARCHAR(255) NOT NULL DEFAULT '',
  nr_despacho_documento VARCHAR(100) NOT NULL DEFAULT '',
  referencia_documento VARCHAR(100) NOT NULL DEFAULT '',
  nr_registro_documento VARCHAR(100) NOT NULL DEFAULT '',
  situacion VARCHAR(100) NOT NULL DEFAULT '',
  descripcion_situacion VARCHAR(255) NOT NULL DEFAULT '',
  fecha_situacion VARCHAR(100) NOT NULL DEFAULT '',
  fecha_expiracion VARCHAR(100) NOT NULL DEFAULT '',
  moneda_documento VARCHAR(100) NOT NULL DEFAULT '',
  suma_total_documento VARCHAR(100) NOT NULL DEFAULT '',
  tasa VARCHAR(100) NOT NULL DEFAULT '',
  tp_documento_origem VARCHAR(100) NOT NULL DEFAULT '',
  nr_documento_origem VARCHAR(100) NOT NULL DEFAULT '',
  tipo_emb_codigo VARCHAR(100) NOT NULL DEFAULT '',
  tipo_emb_desc VARCHAR(100) NOT NULL DEFAULT '',
  total_bultos VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (id_registrocons)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Staged invoice lines of a message, with the link to the local invoice line made later
-- (comparativa_error 0 unset, 1 differs, 2 matches).
CREATE TABLE cavoec_lineas_documento (
  id_registrocons INT NOT NULL DEFAULT 0,
  id_linea_documento INT NOT NULL DEFAULT 0,
  id_linha VARCHAR(100) NOT NULL DEFAULT '',
  factura_documento VARCHAR(100) NOT NULL DEFAULT '',
  reference_vendor VARCHAR(100) NOT NULL DEFAULT '',
  factura_data VARCHAR(100) NOT NULL DEFAULT '',
  incoterms_factura VARCHAR(100) NOT NULL DEFAULT '',
  codigo_exportador VARCHAR(100) NOT NULL DEFAULT '',
  empresa_exportador VARCHAR(255) NOT NULL DEFAULT '',
  direccion_cod_exportador VARCHAR(100) NOT NULL DEFAULT '',
  direccion_exportador VARCHAR(255) NOT NULL DEFAULT '',
  cod_pais_exportador VARCHAR(100) NOT NULL DEFAULT '',
  origem_pais_exportador VARCHAR(100) NOT NULL DEFAULT '',
  codigo_proveedor VARCHAR(100) NOT NULL DEFAULT '',
  empresa_proveedor VARCHAR(255) NOT NULL DEFAULT '',
  direccion_cod_proveedor VARCHAR(100) NOT NULL DEFAULT '',
  direccion_proveedor VARCHAR(255) NOT NULL DEFAULT '',
  linea_factura VARCHAR(100) NOT NULL DEFAULT '',
  id_linea_factura VARCHAR(100) NOT NULL DEFAULT '',
  cantidades_linea VARCHAR(100) NOT NULL DEFAULT '',
  unidad_medida_linea VARCHAR(100) NOT NULL DEFAULT '',
  precio_unitario_linea VARCHAR(100) NOT NULL DEFAULT '',
  peso_unitario_linea VARCHAR(100) NOT NULL DEFAULT '',
  peso_bruto_linea VARCHAR(100) NOT NULL DEFAULT '',
  vrt_fob_m VARCHAR(100) NOT NULL DEFAULT '',
  vrt_fr_m VARCHAR(100) NOT NULL DEFAULT '',
  vrt_sg_m VARCHAR(100) NOT NULL DEFAULT '',
  usado_linea VARCHAR(5) NOT NULL DEFAULT '',
  codigo_fabricante VARCHAR(100) NOT NULL DEFAULT '',
  empresa_fabricante VARCHAR(255) NOT NULL DEFAULT '',
  codigo_pais_fabricante VARCHAR(100) NOT NULL DEFAULT '',
  descripcion_pais_fabricante VARCHAR(100) NOT NULL DEFAULT '',
  fabricante_part_number VARCHAR(100) NOT NULL DEFAULT '',
  cod_pais_linea VARCHAR(100) NOT NULL DEFAULT '',
  valor_pais_linea VARCHAR(100) NOT NULL DEFAULT '',
  unidad_estadistica VARCHAR(100) NOT NULL DEFAULT '',
  cantidad_unid_estadistica VARCHAR(100) NOT NULL DEFAULT '',
  codigo_fabrica_comparativo VARCHAR(100) NOT NULL DEFAULT '',
  partida_comparativa VARCHAR(10) NOT NULL DEFAULT '',
  comparativa_error TINYINT NOT NULL DEFAULT 0,
  nofacturalocal INT NOT NULL DEFAULT 0,
  nolineafacturalocal INT NOT NULL DEFAULT 0,
  PRIMARY KEY (id_registrocons, id_linea_documento),
  KEY ix_cavoec_lineas_documento_factura (id_registrocons, factura_documento, linea_factura),
  KEY ix_cavoec_lineas_documento_local (nofacturalocal, nolineafacturalocal)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Staged articles of a line; id_codigo is the ordinal of its Material group, which may hold
-- several articles, hence the own id.
CREATE TABLE cavoec_articulos (
  id INT NOT NULL AUTO_INCREMENT,
  id_registrocons INT NOT NULL DEFAULT 0,
  id_linea_documento INT NOT NULL DEFAULT 0,
  id_codigo INT NOT NULL DEFAULT 0,
  codigo_articulo_factura VARCHAR(100) NOT NULL DEFAULT '',
  descripcion_generica_material VARCHAR(255) NOT NULL DEFAULT '',
  descripcion_factura VARCHAR(255) NOT NULL DEFAULT '',
  codigo_unidad_medida VARCHAR(20) NOT NULL DEFAULT '',
  descripcion_unidad_medida VARCHAR(100) NOT NULL DEFAULT '',
  pos_arancelaria_articulo VARCHAR(20) NOT NULL DEFAULT '',
  marca VARCHAR(100) NOT NULL DEFAULT '',
  modelo VARCHAR(100) NOT NULL DEFAULT '',
  pais_origen VARCHAR(100) NOT NULL DEFAULT '',
  aplica_co VARCHAR(20) NOT NULL DEFAULT '',
  descripcion_pais VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY ix_cavoec_articulos_linea (id_registrocons, id_linea_documento, id_codigo),
  KEY ix_cavoec_articulos_codigo (codigo_articulo_factura)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Staged package kinds of a message.
CREATE TABLE cavoec_embalaje (
  id_registrocons INT NOT NULL DEFAULT 0,
  id_embalaje INT NOT NULL DEFAULT 0,
  tipo_emb_codigo VARCHAR(20) NOT NULL DEFAULT '',
  tipo_emb_desc VARCHAR(100) NOT NULL DEFAULT '',
  total_bultos VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (id_registrocons, id_embalaje)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Staged containers of a message.
CREATE TABLE cavoec_contenedores (
  id_registrocons INT NOT NULL DEFAULT 0,
  id_contenedor INT NOT NULL DEFAULT 0,
  tp_contenedor VARCHAR(20) NOT NULL DEFAULT '',
  nm_contenedor VARCHAR(30) NOT NULL DEFAULT '',
  PRIMARY KEY (id_registrocons, id_contenedor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Requests: one per loaded message (estado '0' loaded, '1' converted into id_bl).
CREATE TABLE cavoec_request (
  id_request INT NOT NULL AUTO_INCREMENT,
  fecha_hora DATETIME NULL DEFAULT NULL,
  usuario VARCHAR(50) NOT NULL DEFAULT '',
  proceso VARCHAR(50) NOT NULL DEFAULT '',
  descripcion VARCHAR(500) NOT NULL DEFAULT '',
  id_registrocons INT NOT NULL DEFAULT 0,
  id_solicitud VARCHAR(100) NOT NULL DEFAULT '',
  doc_id VARCHAR(100) NOT NULL DEFAULT '',
  pc_xml MEDIUMTEXT NOT NULL DEFAULT '',
  pc_message_type VARCHAR(100) NOT NULL DEFAULT '',
  pc_request_id VARCHAR(100) NOT NULL DEFAULT '',
  pc_connection VARCHAR(255) NOT NULL DEFAULT '',
  id_bl INT NOT NULL DEFAULT 0,
  estado CHAR(1) NOT NULL DEFAULT '0',
  m_return TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (id_request),
  KEY ix_cavoec_request_registrocons (id_registrocons),
  KEY ix_cavoec_request_fecha (fecha_hora),
  KEY ix_cavoec_request_bl (id_bl)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Log of message loads and conversions.
CREATE TABLE cavoec_bitacora (
  id_registro INT NOT NULL AUTO_INCREMENT,
  fecha_hora DATETIME NULL DEFAULT NULL,
  usuario VARCHAR(50) NOT NULL DEFAULT '',
  proceso VARCHAR(50) NOT NULL DEFAULT '',
  descripcion VARCHAR(500) NOT NULL DEFAULT '',
  id_registrocons INT NOT NULL DEFAULT 0,
  id_solicitud VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (id_registro),
  KEY ix_cavoec_bitacora_registrocons (id_registrocons)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Forwarder port codes mapped to location ids (ubicaciones). Kept here beside the other
-- message tables: it is office mapping data, not an official catalogue.
CREATE TABLE cavoec_cat_puertos (
  codigo VARCHAR(20) NOT NULL,
  puerto VARCHAR(20) NOT NULL DEFAULT '',
  PRIMARY KEY (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Homologated tariff lines per article code (partida_ca holds "CA:"/"MX:" texts).
CREATE TABLE cavoec_partidas_homologadas (
  id INT NOT NULL AUTO_INCREMENT,
  codigo VARCHAR(100) NOT NULL DEFAULT '',
  numero VARCHAR(100) NOT NULL DEFAULT '',
  partida_unidad VARCHAR(100) NOT NULL DEFAULT '',
  descripcion VARCHAR(500) NOT NULL DEFAULT '',
  partida_profile VARCHAR(100) NOT NULL DEFAULT '',
  partida_mexico VARCHAR(100) NOT NULL DEFAULT '',
  partida_ca VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY ix_cavoec_partidas_homologadas_codigo (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;


-- ============================================================================================
-- Digital file
-- ============================================================================================

-- Register of operations: one row per digital file; estado 2 and 3 open, 4 closed.
CREATE TABLE nbxhn_bitacora (
  id_operacion INT NOT NULL AUTO_INCREMENT,
  id_cliente INT NOT NULL DEFAULT 0,
  numero_declaracion VARCHAR(50) NOT NULL DEFAULT '',
  nombre_archivo VARCHAR(100) NOT NULL DEFAULT '',
  codigo INT NOT NULL DEFAULT 0,
  estado INT NOT NULL DEFAULT 0,
  fecha_registro DATE NULL DEFAULT NULL,
  usuario_registro VARCHAR(50) NOT NULL DEFAULT '',
  fecha_inactiva DATE NULL DEFAULT NULL,
  usuario_inactiva VARCHAR(50) NOT NULL DEFAULT '',
  respuesta TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (id_operacion),
  KEY ix_nbxhn_bitacora_declaracion (numero_declaracion),
  KEY ix_nbxhn_bitacora_cliente (id_cliente, estado),
  KEY ix_nbxhn_bitacora_estado (estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Physical location of the paper file of an operation (three labelled places).
CREATE TABLE ubicacion_fisica (
  id_operacion INT NOT NULL,
  cont1 VARCHAR(255) NOT NULL DEFAULT '',
  cont2 VARCHAR(255) NOT NULL DEFAULT '',
  cont3 VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (id_operacion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- States of an operation.
CREATE TABLE tipo_estado (
  id_estado INT NOT NULL,
  descripcion VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (id_estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Kinds of digital file.
CREATE TABLE tipo_expediente (
  id_tipo_expediente INT NOT NULL AUTO_INCREMENT,
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  activo TINYINT NOT NULL DEFAULT 1,
  fecha_registro DATE NULL DEFAULT NULL,
  usuario_registro VARCHAR(50) NOT NULL DEFAULT '',
  fecha_inactiva DATE NULL DEFAULT NULL,
  usuario_inactiva VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (id_tipo_expediente)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Kinds of document in a digital file. Not the catalogue table of the same name in the
-- catalogs database (customs document types): this one names the folders of the pages.
CREATE TABLE tipo_documento (
  id_tipo_documento INT NOT NULL AUTO_INCREMENT,
  id_tipo_expediente INT NOT NULL DEFAULT 0,
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  nivel INT NOT NULL DEFAULT 0,
  activo TINYINT NOT NULL DEFAULT 1,
  fecha_registro DATE NULL DEFAULT NULL,
  usuario_registro VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (id_tipo_documento),
  KEY ix_tipo_documento_expediente (id_tipo_expediente),
  KEY ix_tipo_documento_descripcion (descripcion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Stored pages of digital files; id_expediente is the declaration number.
CREATE TABLE expediente (
  correlativo INT NOT NULL AUTO_INCREMENT,
  id_expediente VARCHAR(50) NOT NULL DEFAULT '',
  id_tipo_documento INT NOT NULL DEFAULT 0,
  id_estado INT NOT NULL DEFAULT 1,
  id_documento VARCHAR(150) NOT NULL DEFAULT '',
  nivel INT NOT NULL DEFAULT 0,
  pagina INT NOT NULL DEFAULT 1,
  path VARCHAR(500) NOT NULL DEFAULT '',
  activo TINYINT NOT NULL DEFAULT 1,
  fecha_registro DATE NULL DEFAULT NULL,
  usuario_registro VARCHAR(50) NOT NULL DEFAULT '',
  fecha_inactiva DATE NULL DEFAULT NULL,
  usuario_inactiva VARCHAR(50) NOT NULL DEFAULT '',
  id_cliente INT NOT NULL DEFAULT 0,
  PRIMARY KEY (correlativo),
  KEY ix_expediente_declaracion (id_expediente, id_tipo_documento, activo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;


-- ============================================================================================
-- Digital file exchange: staging of an imported package, emptied when the import ends.
-- Values are kept as the package carries them (dates as text).
-- ============================================================================================

-- Staged importer of a package: every importer column, plus the declaration it came with.
CREATE TABLE importadores_temp (
  id_importador INT NOT NULL AUTO_INCREMENT,
  nombre VARCHAR(255) NOT NULL DEFAULT '',
  id_identificacion VARCHAR(10) NOT NULL DEFAULT '',
  identificacion VARCHAR(30) NOT NULL DEFAULT '',
  nit VARCHAR(30) NOT NULL DEFAULT '',
  registro VARCHAR(30) NOT NULL DEFAULT '',
  direccion VARCHAR(255) NOT NULL DEFAULT '',
  direccion_alterna VARCHAR(255) NOT NULL DEFAULT '',
  ciudad VARCHAR(100) NOT NULL DEFAULT '',
  id_pais VARCHAR(3) NOT NULL DEFAULT '',
  telefono VARCHAR(50) NOT NULL DEFAULT '',
  fax VARCHAR(50) NOT NULL DEFAULT '',
  email VARCHAR(100) NOT NULL DEFAULT '',
  resolucion VARCHAR(50) NOT NULL DEFAULT '',
  fecha_resolucion VARCHAR(20) NOT NULL DEFAULT '',
  id_nivel VARCHAR(5) NOT NULL DEFAULT '',
  activo VARCHAR(5) NOT NULL DEFAULT '',
  codigo_interno VARCHAR(50) NOT NULL DEFAULT '',
  email_monitoreo VARCHAR(255) NOT NULL DEFAULT '',
  rtn VARCHAR(30) NOT NULL DEFAULT '',
  domicilio VARCHAR(255) NOT NULL DEFAULT '',
  pais VARCHAR(100) NOT NULL DEFAULT '',
  nivel_desc VARCHAR(100) NOT NULL DEFAULT '',
  nivel_cod VARCHAR(10) NOT NULL DEFAULT '',
  declarante VARCHAR(150) NOT NULL DEFAULT '',
  cargo VARCHAR(100) NOT NULL DEFAULT '',
  otro VARCHAR(255) NOT NULL DEFAULT '',
  estado_importador VARCHAR(20) NOT NULL DEFAULT '',
  numero_declaracion VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (id_importador),
  KEY ix_importadores_temp_declaracion (numero_declaracion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Staged register row of a package.
CREATE TABLE nbxhn_bitacora_temp (
  id INT NOT NULL AUTO_INCREMENT,
  id_cliente VARCHAR(20) NOT NULL DEFAULT '',
  numero_declaracion VARCHAR(50) NOT NULL DEFAULT '',
  nombre_archivo VARCHAR(100) NOT NULL DEFAULT '',
  codigo VARCHAR(20) NOT NULL DEFAULT '',
  estado VARCHAR(20) NOT NULL DEFAULT '',
  fecha_registro VARCHAR(20) NOT NULL DEFAULT '',
  usuario_registro VARCHAR(50) NOT NULL DEFAULT '',
  fecha_inactiva VARCHAR(20) NOT NULL DEFAULT '',
  usuario_inactiva VARCHAR(50) NOT NULL DEFAULT '',
  respuesta TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY ix_nbxhn_bitacora_temp_declaracion (numero_declaracion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Staged pages of a package.
CREATE TABLE expediente_temp (
  correlativo INT NOT NULL AUTO_INCREMENT,
  id_expediente VARCHAR(50) NOT NULL DEFAULT '',
  id_tipo_documento VARCHAR(20) NOT NULL DEFAULT '',
  id_estado VARCHAR(20) NOT NULL DEFAULT '',
  id_documento VARCHAR(150) NOT NULL DEFAULT '',
  nivel VARCHAR(20) NOT NULL DEFAULT '',
  pagina VARCHAR(20) NOT NULL DEFAULT '',
  path VARCHAR(500) NOT NULL DEFAULT '',
  activo VARCHAR(5) NOT NULL DEFAULT '',
  fecha_registro VARCHAR(20) NOT NULL DEFAULT '',
  usuario_registro VARCHAR(50) NOT NULL DEFAULT '',
  fecha_inactiva VARCHAR(20) NOT NULL DEFAULT '',
  usuario_inactiva VARCHAR(50) NOT NULL DEFAULT '',
  id_cliente VARCHAR(20) NOT NULL DEFAULT '',
  PRIMARY KEY (correlativo),
  KEY ix_expediente_temp_declaracion (id_expediente)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Staged kinds of digital file of a package.
CREATE TABLE tipo_expediente_temp (
  id INT NOT NULL AUTO_INCREMENT,
  id_tipo_expediente VARCHAR(20) NOT NULL DEFAULT '',
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  activo VARCHAR(5) NOT NULL DEFAULT '',
  fecha_registro VARCHAR(20) NOT NULL DEFAULT '',
  usuario_registro VARCHAR(50) NOT NULL DEFAULT '',
  fecha_inactiva VARCHAR(20) NOT NULL DEFAULT '',
  usuario_inactiva VARCHAR(50) NOT NULL DEFAULT '',
  numero_declaracion VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY ix_tipo_expediente_temp_declaracion (numero_declaracion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Staged kinds of document of a package.
CREATE TABLE tipo_documento_temp (
  id INT NOT NULL AUTO_INCREMENT,
  id_tipo_documento VARCHAR(20) NOT NULL DEFAULT '',
  id_tipo_expediente VARCHAR(20) NOT NULL DEFAULT '',
  descripcion VARCHAR(100) NOT NULL DEFAULT '',
  nivel VARCHAR(20) NOT NULL DEFAULT '',
  activo VARCHAR(5) NOT NULL DEFAULT '',
  fecha_registro VARCHAR(20) NOT NULL DEFAULT '',
  usuario_registro VARCHAR(50) NOT NULL DEFAULT '',
  numero_declaracion VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY ix_tipo_documento_temp_declaracion (numero_declaracion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

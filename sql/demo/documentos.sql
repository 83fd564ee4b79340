-- Demo data of the documents database: users, a few importers and suppliers, the kinds of the
-- digital file, the import-format field structures and two sample import formats.

-- ------------------------------------------------------------------ users

INSERT INTO perfiles (id_perfil, descripcion) VALUES
  (1000, 'Administrador'),
  (1001, 'Operador');

INSERT INTO estado_usuario (id_estado, descripcion) VALUES
  ('A', 'Activo'),
  ('I', 'Inactivo'),
  ('B', 'Bloqueado');

-- demo passwords are in README.md
INSERT INTO usuarios (id_usuario, usuario, clave, descripcion, nombre, apellido1, apellido2, email,
                      genero, id_estado, id_perfil, fecha_inicio) VALUES
  (1, 'admin', 'a41ae6c8735913b45643a8b790097993', 'Administrador del sistema', 'Ana', 'López',
   'Mérida', 'admin@agencia.example', 'F', 'A', 1000, '2026-01-05'),
  (2, 'operador', '3ef7f73ac2060bf090e07f844688a9da', 'Digitador de pólizas', 'Carlos', 'Pérez',
   'Ajú', 'operador@agencia.example', 'M', 'A', 1001, '2026-01-05');

-- ------------------------------------------------------------------ importers and suppliers

INSERT INTO importadores (id_importador, nombre, id_identificacion, identificacion, nit, registro,
                          direccion, ciudad, id_pais, telefono, email, id_nivel, activo,
                          codigo_interno) VALUES
  (1, 'Distribuidora La Ceiba, S.A.', 'ARE', '4582179-3', '4582179-3', 'IMP-10452',
   '6a. Avenida 12-45 zona 9', 'Guatemala', 'GT', '2331-0456', 'compras@laceiba.example', 'DIS', 1,
   'CLI-001'),
  (2, 'Comercial Xelajú, S.A.', 'ARE', '3091746-K', '3091746-K', 'IMP-20871',
   '14 Avenida 3-20 zona 1', 'Quetzaltenango', 'GT', '7763-2210', 'importaciones@xelaju.example',
   'MAY', 1, 'CLI-002'),
  (3, 'Agroindustrias del Pacífico, S.A.', 'ARE', '7720315-1', '7720315-1', 'IMP-31209',
   'Km. 57.5 carretera al Pacífico', 'Escuintla', 'GT', '7888-1540', 'logistica@agropacifico.example',
   'IMP', 1, 'CLI-003'),
  (4, 'Importadora Antigua, S.A.', 'ARE', '1198274-6', '1198274-6', 'IMP-05517',
   '5a. Calle Poniente 15', 'Antigua Guatemala', 'GT', '7832-0099', 'info@impantigua.example',
   'MIN', 0, 'CLI-004');

INSERT INTO proveedores (id_proveedor, nombre, direccion, ciudad, id_pais, telefono, email, web,
                         condicion, codigo_sat, id_incoterms, activo, codigo_interno) VALUES
  (1, 'Pacific Textile Corp.', '1200 E. Olympic Blvd.', 'Los Angeles', 'US', '+1 213 555 0142',
   'sales@pacifictextile.example', 'www.pacifictextile.example', 'FAB', '', 'FOB', 1, 'PRV-001'),
  (2, 'Autopartes del Norte, S.A. de C.V.', 'Av. Constitución 820 Ote.', 'Monterrey', 'MX',
   '+52 81 5550 3300', 'ventas@autopartesnorte.example', '', 'EXP', '', 'FCA', 1, 'PRV-002'),
  (3, 'Shenzhen Bright Electronics Co., Ltd.', 'No. 88 Keji Road, Nanshan', 'Shenzhen', 'CN',
   '+86 755 5550 8812', 'export@brightelec.example', '', 'FAB', '', 'CIF', 1, 'PRV-003'),
  (4, 'Taipei Machinery Works Co.', 'No. 15 Sec. 2 Zhongshan N. Rd.', 'Taipei', 'TW',
   '+886 2 5550 7711', 'trade@tpmachinery.example', '', 'COM', '', 'CIF', 1, 'PRV-004'),
  (5, 'Iberia Farma, S.L.', 'Calle de Alcalá 210', 'Madrid', 'ES', '+34 91 555 2040',
   'export@iberiafarma.example', '', 'FAB', '', 'CIP', 1, 'PRV-005');

-- Importers the clerk may work with when the importer filter is on (the administrator: all).
INSERT INTO importadores_usuarios (id_importador, usuario) VALUES
  (1, 'operador'),
  (2, 'operador'),
  (1, 'admin'),
  (2, 'admin'),
  (3, 'admin');

-- ------------------------------------------------------------------ digital file

INSERT INTO tipo_estado (id_estado, descripcion) VALUES
  (1, 'Registrada'),
  (2, 'Aceptada'),
  (3, 'Pagada'),
  (4, 'Cerrada');

INSERT INTO tipo_expediente (id_tipo_expediente, descripcion, activo, fecha_registro,
                             usuario_registro) VALUES
  (1, 'IMPORTACION DEFINITIVA', 1, '2026-01-05', 'admin'),
  (2, 'IMPORTACION TEMPORAL', 1, '2026-01-05', 'admin'),
  (3, 'EXPORTACION DEFINITIVA', 0, '2026-01-05', 'admin');

-- The descriptions name folders and files of the pages: no "_" and no path separators.
-- Closing a digital file asks for a page of every active kind.
INSERT INTO tipo_documento (id_tipo_documento, id_tipo_expediente, descripcion, nivel, activo,
                            fecha_registro, usuario_registro) VALUES
  (1, 1, 'FACTURA', 1, 1, '2026-01-05', 'admin'),
  (2, 1, 'DOCUMENTO DE TRANSPORTE', 2, 1, '2026-01-05', 'admin'),
  (3, 1, 'DUCA', 3, 1, '2026-01-05', 'admin'),
  (4, 1, 'CERTIFICADO DE ORIGEN', 4, 0, '2026-01-05', 'admin'),
  (5, 2, 'GARANTIA', 5, 0, '2026-01-05', 'admin');

-- ------------------------------------------------------------------ supplier messages

-- Forwarder port codes (UN/LOCODE) mapped to the location ids of the catalogs.
INSERT INTO cavoec_cat_puertos (codigo, puerto) VALUES
  ('GTPRQ', '1'),
  ('GTSTC', '2'),
  ('GTPBR', '3'),
  ('GTGUA', '4'),
  ('USMIA', '20'),
  ('USHOU', '21'),
  ('USLAX', '22'),
  ('MXZLO', '30'),
  ('CNSHA', '40'),
  ('PAONX', '50');

-- ------------------------------------------------------------------ import formats

-- Field structures offered by the format window: invoice lines (ids as the invoice-line import
-- reads them; 0 is the invoice number) and vehicle lists (names equal to the vehicle grid's
-- captions; valor is the default and marks the invoice and tariff-line fields; consulta turns
-- a code of the file into the text shown in the grid).
INSERT INTO configuracion (seccion, clave, valor) VALUES
  ('importación', 'detalle', CONCAT(
    '<estructura>',
    '<campos>',
    '<campo id="0" nombre="Número de factura"/>',
    '<campo id="1" nombre="Partida arancelaria"/>',
    '<campo id="2" nombre="Descripción"/>',
    '<campo id="3" nombre="Características"/>',
    '<campo id="4" nombre="Modelo"/>',
    '<campo id="5" nombre="Estado"/>',
    '<campo id="6" nombre="Marca"/>',
    '<campo id="7" nombre="Unidades"/>',
    '<campo id="8" nombre="Precio unitario"/>',
    '<campo id="9" nombre="Total de la línea"/>',
    '<campo id="10" nombre="Flete de la línea"/>',
    '<campo id="11" nombre="Seguro de la línea"/>',
    '<campo id="12" nombre="Otros gastos de la línea"/>',
    '<campo id="13" nombre="País de origen"/>',
    '<campo id="14" nombre="Peso bruto"/>',
    '<campo id="15" nombre="Peso neto"/>',
    '<campo id="16" nombre="Bultos"/>',
    '<campo id="17" nombre="Código de producto"/>',
    '<campo id="18" nombre="Tipo de bulto"/>',
    '<campo id="19" nombre="Declaración precedente"/>',
    '<campo id="20" nombre="Inciso de la declaración precedente"/>',
    '<campo id="21" nombre="Fecha de la declaración precedente"/>',
    '<campo id="22" nombre="Monto del documento precedente"/>',
    '<campo id="23" nombre="Usa tasa TLC (1)"/>',
    '<campo id="24" nombre="Valor de transacción"/>',
    '</campos>',
    '</estructura>')),
  ('importación', 'vehículos', CONCAT(
    '<estructura>',
    '<opciones>0</opciones>',
    '<excepciones>0</excepciones>',
    '<campos>',
    '<campo id="0" nombre="Factura" valor="factura"/>',
    '<campo id="1" nombre="Partida" valor="partida"/>',
    '<campo id="2" nombre="VIN"/>',
    '<campo id="3" nombre="Chasis"/>',
    '<campo id="4" nombre="Motor  *NO DECLARAR SI ES ELECTRICO"/>',
    '<campo id="5" nombre="Color"/>',
    '<campo id="6" nombre="FOB" valor="0.00"/>',
    '<campo id="7" nombre="Línea"/>',
    '<campo id="8" nombre="CC  *NO DECLARAR SI ES ELECTRICO"/>',
    '<campo id="9" nombre="Cilindros  *NO DECLARAR SI ES ELECTRICO"/>',
    '<campo id="10" nombre="Marca" consulta="SELECT descripcion AS dato FROM @catalogos;descripciones WHERE id_tabla = @id_marca; AND codigo = @codigo;"/>',
    '<campo id="11" nombre="Tipo" consulta="SELECT descripcion AS dato FROM @catalogos;descripciones WHERE id_tabla = @id_tipo; AND codigo = @codigo;"/>',
    '<campo id="12" nombre="Tonelaje" valor="0.00"/>',
    '<campo id="13" nombre="Puertas" valor="0"/>',
    '<campo id="14" nombre="Asientos" valor="0"/>',
    '<campo id="15" nombre="Ejes" valor="0"/>',
    '<campo id="16" nombre="Combustible" consulta="SELECT descripcion AS dato FROM @catalogos;descripciones WHERE id_tabla = @id_combustible; AND codigo = @codigo;"/>',
    '<campo id="17" nombre="Modelo" valor="0"/>',
    '</campos>',
    '</estructura>'));

-- Two tab-delimited sample formats (inicio is the field number in the line).
INSERT INTO aforo_archivos (id_archivo, descripcion, tipo, modo, delimitador, pais, fob, flete,
                            seguro, otros, col_prov, col_fecfac, col_serie) VALUES
  (1, 'Detalle de factura (tabulado)', 0, 1, CHAR(9 USING utf8mb4), 1, 1, 0, 0, 0, 0, 0, 0),
  (2, 'Listado de vehículos (tabulado)', 1, 1, CHAR(9 USING utf8mb4), 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO aforo_archivo_detalle (id_archivo, id_campo, inicio, longitud, excepciones) VALUES
  (1, 0, 1, 0, ''),
  (1, 17, 2, 0, ''),
  (1, 2, 3, 0, ''),
  (1, 1, 4, 0, ''),
  (1, 7, 5, 0, ''),
  (1, 8, 6, 0, ''),
  (1, 9, 7, 0, ''),
  (1, 13, 8, 0, ''),
  (1, 14, 9, 0, ''),
  (1, 15, 10, 0, ''),
  (1, 6, 11, 0, ''),
  (1, 4, 12, 0, ''),
  (2, 0, 1, 0, ''),
  (2, 1, 2, 0, ''),
  (2, 2, 3, 0, ''),
  (2, 3, 4, 0, ''),
  (2, 4, 5, 0, ''),
  (2, 5, 6, 0, ''),
  (2, 10, 7, 0, ''),
  (2, 11, 8, 0, ''),
  (2, 17, 9, 0, ''),
  (2, 6, 10, 0, '');

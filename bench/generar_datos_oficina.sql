-- Office-scale data for the list benchmarks, generated on the server with the SEQUENCE engine:
-- five years (2020-2024) of 40,000 shipping documents and 200,000 invoices with 10 lines each
-- on average, their history rows, stored warnings, staged supplier lines and declarations.
-- Values are spread with fixed multiplicative hashes, so every run builds the same data.
-- Run on an empty documents database that has the schema; see generar-datos.sh.

SET SESSION unique_checks = 0;
SET SESSION sql_log_bin = 0;

-- Importers and suppliers.
INSERT INTO importadores (id_importador, nombre, identificacion, nit, direccion, activo)
SELECT seq, CONCAT('IMPORTADORA ', ELT(1 + seq % 6, 'CENTRAL', 'DEL NORTE', 'INDUSTRIAL', 'GLOBAL', 'DEL PACIFICO',
                                        'COMERCIAL'), ' ', LPAD(seq, 4, '0'), ', S.A.'),
       LPAD(seq * 7919 % 100000000, 8, '0'), CONCAT(seq * 31, '-K'), CONCAT('Zona ', 1 + seq % 21, ', Ciudad'),
       seq % 50 <> 0
FROM seq_1_to_500;

INSERT INTO proveedores (id_proveedor, nombre, direccion, ciudad, id_pais, activo)
SELECT seq, CONCAT(ELT(1 + seq % 5, 'SHENZHEN', 'GUANGZHOU', 'MIAMI', 'HAMBURG', 'OSAKA'), ' SUPPLY CO. ', seq),
       CONCAT(seq, ' Industrial Road'), ELT(1 + seq % 5, 'Shenzhen', 'Guangzhou', 'Miami', 'Hamburg', 'Osaka'),
       ELT(1 + seq % 5, 'CN', 'CN', 'US', 'DE', 'JP'), 1
FROM seq_1_to_2000;

-- Shipping documents: dates follow the ids (they are entered as they arrive), a few days apart.
INSERT INTO bl (id_bl, id_importador, id_tipo, numero, serie, guia, fecha, id_emisor, bultos, tipo_bultos, id_marca,
                marcas, transportista, embarque, destino, bl_master)
SELECT seq, 1 + (seq * 7919) % 500, IF(seq % 4 = 0, '704', '714'),
       CONCAT(ELT(1 + seq % 4, 'MAEU', 'MSCU', 'CMAU', 'HLCU'), LPAD(seq * 104729 % 10000000, 7, '0')),
       IF(seq % 10 = 0, 'A', ''), CONCAT('MAN-', LPAD(seq, 6, '0')),
       DATE_ADD('2020-01-01', INTERVAL FLOOR((seq - 1) * 1826 / 40000) DAY), 'E1', 1 + seq % 300, 'CT', 'M1',
       CONCAT('MARCAS DEL EMBARQUE ', seq), 'NAVIERA', 1 + seq % 40, 41 + seq % 5, IF(seq % 4 = 0, 0, seq - seq % 4)
FROM seq_1_to_40000;

INSERT INTO bl_contenedores (id_bl, modo, orden, numero, tipo, marchamo)
SELECT b.seq, 1, c.seq, CONCAT(ELT(1 + b.seq % 4, 'MAEU', 'MSCU', 'CMAU', 'HLCU'), LPAD((b.seq * 97 + c.seq) % 10000000, 7, '0')),
       '40HC', CONCAT('S', b.seq * 13 + c.seq)
FROM seq_1_to_40000 b JOIN seq_1_to_3 c ON c.seq <= 1 + b.seq % 3;

-- Invoices: five per shipping document, dated within a week of it; ids follow the entry order.
INSERT INTO facturas (id_factura, numero, serie, id_tipo, fecha, id_bl, id_proveedor, id_importador, id_pais_origen,
                      id_pais_vendedor, id_pais_emision, id_emisor, id_moneda, modo, id_incoterm, cambio, fob, cif, flete,
                      seguro, otros, valor_transaccion, proyecto)
SELECT seq, CONCAT('INV-', LPAD(seq * 7919 % 1000000, 6, '0')), IF(seq % 7 = 0, 'B', ''), '380',
       LEAST('2024-12-31', DATE_ADD('2020-01-01', INTERVAL FLOOR((seq - 1) * 1826 / 200000) + seq % 5 DAY)),
       1 + (seq - 1) DIV 5, 1 + (seq * 104729) % 2000, 1 + ((1 + (seq - 1) DIV 5) * 7919) % 500,
       ELT(1 + seq % 8, 'CN', 'US', 'MX', 'DE', 'JP', 'KR', 'TW', 'IN'), ELT(1 + seq % 4, 'CN', 'US', 'DE', 'JP'),
       ELT(1 + seq % 4, 'CN', 'US', 'DE', 'JP'), 'E2', IF(seq % 3 = 0, 'GTQ', 'USD'), seq % 2, ELT(1 + seq % 3, 'FOB', 'CIF', 'EXW'),
       IF(seq % 3 = 0, 7.75, 1), (seq * 7919 % 5000000) / 100, (seq * 7919 % 5000000) / 100 + 350, 300, 50, 0,
       (seq * 7919 % 5000000) / 100, ''
FROM seq_1_to_200000;

-- Ten lines per invoice on average (1 to 19).
INSERT INTO facturas_detalle (id_factura, id_linea, linea, elementos, factor, cantidad, id_medida, bruto, neto, bultos,
                              descripcion, caracteristicas, marca, modelo, estado, cod_fabrica, partida, tasa, cambio,
                              valor, unitario, total, id_pais_origen)
SELECT f.seq, l.seq, l.seq, 1 + (f.seq + l.seq) % 40, 1, 1 + (f.seq + l.seq) % 40, 'UNI', 1 + (f.seq * l.seq) % 900,
       1 + (f.seq * l.seq) % 800, 1 + l.seq % 9,
       CONCAT(ELT(1 + (f.seq + l.seq) % 6, 'TORNILLO DE ACERO', 'CABLE ELECTRICO', 'BOMBA CENTRIFUGA',
                  'LLANTA PARA CAMION', 'MOTOR ELECTRICO', 'VALVULA DE BRONCE'), ' ', l.seq),
       'NUEVO, EN CAJAS', ELT(1 + l.seq % 4, 'ACME', 'BOSCH', 'SIEMENS', 'GENERICA'), CONCAT('M', l.seq), 'NUEVO',
       CONCAT('CF-', f.seq, '-', l.seq), ELT(1 + l.seq % 5, '7318150000', '8544491000', '8413700000', '4011200000',
                                             '8501520000'),
       ELT(1 + l.seq % 3, 0, 5, 10), 12.5, 125, 12.5, 125, 'CN'
FROM seq_1_to_200000 f JOIN seq_1_to_19 l ON l.seq <= 1 + (f.seq * 7919) % 19;

-- History: every invoice was added, most were modified once or twice.
INSERT INTO facturas_historico (fecha, sid, numero, serie, accion, usuario, estacion, descripcion)
SELECT TIMESTAMP(f.fecha, SEC_TO_TIME(28800 + h.seq * 1800 + f.id_factura % 1800)), f.id_factura, f.numero, f.serie,
       IF(h.seq = 1, 'AGREGAR', 'MODIFICAR'), ELT(1 + f.id_factura % 5, 'ana', 'luis', 'eva', 'juan', 'sofia'),
       CONCAT('PC', 1 + f.id_factura % 12, ' por ', ELT(1 + f.id_factura % 5, 'ana', 'luis', 'eva', 'juan', 'sofia')),
       IF(h.seq = 1, 'Se agregó factura.', 'Se modifico factura.')
FROM facturas f JOIN seq_1_to_3 h ON h.seq <= 1 + f.id_factura % 3
ORDER BY f.id_factura, h.seq;

INSERT INTO bl_historico (fecha, sid, numero, serie, accion, usuario, estacion, descripcion)
SELECT TIMESTAMP(b.fecha, SEC_TO_TIME(28800 + h.seq * 1800)), b.id_bl, b.numero, b.serie,
       IF(h.seq = 1, 'AGREGAR', 'MODIFICAR'), 'ana', 'PC1 por ana', IF(h.seq = 1, 'Se agregó BL.', 'Se modifico BL.')
FROM bl b JOIN seq_1_to_2 h
ORDER BY b.id_bl, h.seq;

-- Warnings accepted at the latest save: one invoice in five, one document in ten.
INSERT INTO factura_advertencias (id_factura, alertas, fecha_alerta, usuario)
SELECT seq, 'El valor FOB difiere de la suma de las lineas', '2024-01-01 10:00:00', 'ana'
FROM seq_1_to_200000 WHERE seq % 5 = 0;

INSERT INTO bl_advertencias (id_bl, alertas, fecha_alerta, usuario)
SELECT seq, 'Documento sin contenedores declarados', '2024-01-01 10:00:00', 'ana'
FROM seq_1_to_40000 WHERE seq % 10 = 0;

-- Staged supplier messages: one request per tenth shipping document, with the lines of its
-- invoices linked back to the local invoice lines; one line in eight differs.
INSERT INTO cavoec_encabezado (id_registrocons, embarque, data_embarque, ref_embarque, doc_transporte, division, cod_emp)
SELECT seq, CONCAT('EMB-', seq), '2024-01-01', CONCAT('REF-', seq), CONCAT('MAEU', LPAD(seq * 10, 7, '0')), 'DIV1', 'E01'
FROM seq_1_to_4000;

INSERT INTO cavoec_request (fecha_hora, usuario, proceso, id_registrocons, id_solicitud, id_bl, estado)
SELECT TIMESTAMP(b.fecha, '09:00:00'), 'ana', 'XML', b.id_bl DIV 10, CONCAT('SOL-', b.id_bl), b.id_bl, IF(b.id_bl % 3 = 0, '0', '1')
FROM bl b WHERE b.id_bl % 10 = 0;

INSERT INTO cavoec_lineas_documento (id_registrocons, id_linea_documento, factura_documento, linea_factura,
                                     codigo_fabrica_comparativo, partida_comparativa, comparativa_error, nofacturalocal,
                                     nolineafacturalocal)
SELECT d.id_factura DIV 50 + 1, (d.id_factura % 50) * 20 + d.id_linea, CONCAT('INV-', d.id_factura), d.id_linea,
       d.cod_fabrica, d.partida, IF((d.id_factura + d.id_linea) % 8 = 0, 1, 2), d.id_factura, d.id_linea
FROM facturas_detalle d
WHERE d.id_factura % 50 < 15;

-- Declarations: most old documents are in a signed DUA or DUCA.
INSERT INTO dua (id_declaracion, id_agente, correlativo, estado)
SELECT seq, 'A01', seq, IF(seq % 10 = 0, 2, 4) FROM seq_1_to_20000;
INSERT INTO dua_facturas (id_declaracion, id_factura)
SELECT 1 + (seq - 1) DIV 5, seq FROM seq_1_to_100000;
INSERT INTO dua_bl (id_bl, id_declaracion)
SELECT seq, seq FROM seq_1_to_20000;
INSERT INTO duca_encabezado (id_duca, id_declarante, anio, correlativo, estado)
SELECT seq, 'D01', '2024', seq, 4 FROM seq_1_to_10000;
INSERT INTO duca_facturas (id_declaracion, id_factura)
SELECT 1 + (seq - 100001) DIV 5, seq FROM seq_100001_to_150000;
INSERT INTO duca_bl (id_bl, id_declaracion)
SELECT 20000 + seq, seq FROM seq_1_to_10000;

ANALYZE TABLE bl, facturas, facturas_historico, bl_historico, factura_advertencias, bl_advertencias,
              cavoec_lineas_documento, importadores, proveedores;

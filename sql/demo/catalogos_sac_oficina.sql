-- Demonstration tariff grown to office size, so that the tariff browser has something real to
-- search: the 96 chapters, 5 headings per chapter (numbered 91 to 95, beside the hand-made
-- headings of catalogos_sac.sql) and 25 tariff lines per heading, 12,000 lines in all, with their
-- duty rates, VAT, default units, some observations, free-trade rates and permits.
-- DEMO DATA: codes, texts and rates are generated here; they are not the official tariff.

CREATE TEMPORARY TABLE demo_digito (d INT NOT NULL PRIMARY KEY);
INSERT INTO demo_digito (d) VALUES (0), (1), (2), (3), (4), (5), (6), (7), (8), (9);

-- Chapters 01 to 97 (77 is reserved).
CREATE TEMPORARY TABLE demo_capitulo (n INT NOT NULL PRIMARY KEY);
INSERT INTO demo_capitulo (n)
  SELECT a.d * 10 + b.d FROM demo_digito a CROSS JOIN demo_digito b
  WHERE a.d * 10 + b.d BETWEEN 1 AND 97 AND a.d * 10 + b.d <> 77;

-- Headings: k = 1..5 of each chapter.
CREATE TEMPORARY TABLE demo_partida (n INT NOT NULL, k INT NOT NULL, codigo CHAR(4) NOT NULL,
  sustantivo VARCHAR(60) NOT NULL, material VARCHAR(60) NOT NULL, uso VARCHAR(60) NOT NULL,
  tarifa VARCHAR(10) NOT NULL, unidad VARCHAR(3) NOT NULL, PRIMARY KEY (n, k));
INSERT INTO demo_partida (n, k, codigo, sustantivo, material, uso, tarifa, unidad)
  SELECT c.n, k.d, CONCAT(LPAD(c.n, 2, '0'), 90 + k.d),
    ELT(1 + MOD(c.n * 7 + k.d * 3, 20),
      'Artículos',
      'Partes y accesorios',
      'Preparaciones',
      'Manufacturas',
      'Productos',
      'Aparatos',
      'Piezas',
      'Conjuntos',
      'Materiales',
      'Envases',
      'Elementos',
      'Equipos',
      'Dispositivos',
      'Surtidos',
      'Juegos',
      'Mezclas',
      'Desperdicios y desechos',
      'Muestras',
      'Repuestos',
      'Accesorios'),
    ELT(1 + MOD(c.n * 5 + k.d, 16),
      'acero',
      'aluminio',
      'plástico',
      'madera',
      'vidrio',
      'algodón',
      'cuero',
      'caucho',
      'papel',
      'cobre',
      'cerámica',
      'fibras sintéticas',
      'lana',
      'bambú',
      'silicio',
      'poliéster'),
    ELT(1 + MOD(c.n + k.d * 5, 12),
      'para uso doméstico',
      'para uso industrial',
      'de uso médico',
      'para la construcción',
      'para vehículos',
      'para oficina',
      'para la agricultura',
      'de uso escolar',
      'para embalaje',
      'para laboratorio',
      'de uso deportivo',
      'para la industria alimentaria'),
    ELT(1 + MOD(c.n + k.d, 5), '0', '5', '10', '15', '20'),
    ELT(1 + MOD(c.n * 3 + k.d, 4), 'KGS', 'UNI', 'LTS', 'MTS')
  FROM demo_capitulo c CROSS JOIN demo_digito k WHERE k.d BETWEEN 1 AND 5;

INSERT INTO sac (codigo, descripcion, tarifa, iva, observacion, seccion)
  SELECT LPAD(c.n, 2, '0'), ELT(c.n,
      'Animales vivos',
      'Carne y despojos comestibles',
      'Pescados y crustáceos, moluscos y demás invertebrados acuáticos',
      'Leche y productos lácteos; huevos de ave; miel natural',
      'Los demás productos de origen animal',
      'Plantas vivas y productos de la floricultura',
      'Hortalizas, plantas, raíces y tubérculos alimenticios',
      'Frutas y frutos comestibles; cortezas de agrios o de melones',
      'Café, té, yerba mate y especias',
      'Cereales',
      'Productos de la molinería; malta; almidón y fécula',
      'Semillas y frutos oleaginosos; plantas industriales o medicinales',
      'Gomas, resinas y demás jugos y extractos vegetales',
      'Materias trenzables y demás productos de origen vegetal',
      'Grasas y aceites animales, vegetales o de origen microbiano',
      'Preparaciones de carne, pescado o de crustáceos',
      'Azúcares y artículos de confitería',
      'Cacao y sus preparaciones',
      'Preparaciones a base de cereales, harina, almidón, fécula o leche; productos de pastelería',
      'Preparaciones de hortalizas, frutas u otros frutos',
      'Preparaciones alimenticias diversas',
      'Bebidas, líquidos alcohólicos y vinagre',
      'Residuos y desperdicios de las industrias alimentarias; alimentos para animales',
      'Tabaco y sucedáneos del tabaco elaborados',
      'Sal; azufre; tierras y piedras; yesos, cales y cementos',
      'Minerales metalíferos, escorias y cenizas',
      'Combustibles minerales, aceites minerales y productos de su destilación',
      'Productos químicos inorgánicos',
      'Productos químicos orgánicos',
      'Productos farmacéuticos',
      'Abonos',
      'Extractos curtientes o tintóreos; pinturas y barnices; tintas',
      'Aceites esenciales y resinoides; preparaciones de perfumería, de tocador o de cosmética',
      'Jabón, agentes de superficie orgánicos, preparaciones para lavar y lubricantes',
      'Materias albuminoideas; colas; enzimas',
      'Pólvora y explosivos; artículos de pirotecnia; fósforos',
      'Productos fotográficos o cinematográficos',
      'Productos diversos de las industrias químicas',
      'Plástico y sus manufacturas',
      'Caucho y sus manufacturas',
      'Pieles (excepto la peletería) y cueros',
      'Manufacturas de cuero; artículos de viaje, bolsos de mano y continentes similares',
      'Peletería y confecciones de peletería',
      'Madera, carbón vegetal y manufacturas de madera',
      'Corcho y sus manufacturas',
      'Manufacturas de espartería o cestería',
      'Pasta de madera o de las demás materias fibrosas celulósicas',
      'Papel y cartón; manufacturas de pasta de celulosa, de papel o cartón',
      'Productos editoriales, de la prensa y de las demás industrias gráficas',
      'Seda',
      'Lana y pelo fino u ordinario',
      'Algodón',
      'Las demás fibras textiles vegetales',
      'Filamentos sintéticos o artificiales',
      'Fibras sintéticas o artificiales discontinuas',
      'Guata, fieltro y tela sin tejer; hilados especiales; cordeles y cuerdas',
      'Alfombras y demás revestimientos para el suelo, de materia textil',
      'Tejidos especiales; superficies textiles con mechón insertado; encajes',
      'Telas impregnadas, recubiertas, revestidas o estratificadas',
      'Tejidos de punto',
      'Prendas y complementos de vestir, de punto',
      'Prendas y complementos de vestir, excepto los de punto',
      'Los demás artículos textiles confeccionados; prendería y trapos',
      'Calzado, polainas y artículos análogos',
      'Sombreros, demás tocados y sus partes',
      'Paraguas, sombrillas, bastones y fustas',
      'Plumas y plumón preparados; flores artificiales',
      'Manufacturas de piedra, yeso fraguable, cemento, amianto, mica o materias análogas',
      'Productos cerámicos',
      'Vidrio y sus manufacturas',
      'Perlas, piedras preciosas, metales preciosos y bisutería; monedas',
      'Fundición, hierro y acero',
      'Manufacturas de fundición, hierro o acero',
      'Cobre y sus manufacturas',
      'Níquel y sus manufacturas',
      'Aluminio y sus manufacturas',
      '(reservado)',
      'Plomo y sus manufacturas',
      'Cinc y sus manufacturas',
      'Estaño y sus manufacturas',
      'Los demás metales comunes; cermets',
      'Herramientas y útiles, artículos de cuchillería y cubiertos de mesa, de metal común',
      'Manufacturas diversas de metal común',
      'Reactores nucleares, calderas, máquinas, aparatos y artefactos mecánicos',
      'Máquinas, aparatos y material eléctrico; aparatos de grabación o reproducción de sonido e imagen',
      'Vehículos y material para vías férreas',
      'Vehículos automóviles, tractores, velocípedos y demás vehículos terrestres',
      'Aeronaves, vehículos espaciales, y sus partes',
      'Barcos y demás artefactos flotantes',
      'Instrumentos y aparatos de óptica, fotografía, medida, control o precisión; médico-quirúrgicos',
      'Aparatos de relojería y sus partes',
      'Instrumentos musicales; sus partes y accesorios',
      'Armas, municiones, y sus partes y accesorios',
      'Muebles; artículos de cama; aparatos de alumbrado; construcciones prefabricadas',
      'Juguetes, juegos y artículos para recreo o deporte',
      'Manufacturas diversas',
      'Objetos de arte o colección y antigüedades'), '', '', '',
    CASE WHEN c.n <= 5 THEN 'I' WHEN c.n <= 14 THEN 'II' WHEN c.n = 15 THEN 'III' WHEN c.n <= 24 THEN 'IV'
    WHEN c.n <= 27 THEN 'V' WHEN c.n <= 38 THEN 'VI' WHEN c.n <= 40 THEN 'VII' WHEN c.n <= 43 THEN 'VIII'
    WHEN c.n <= 46 THEN 'IX' WHEN c.n <= 49 THEN 'X' WHEN c.n <= 63 THEN 'XI' WHEN c.n <= 67 THEN 'XII'
    WHEN c.n <= 70 THEN 'XIII' WHEN c.n = 71 THEN 'XIV' WHEN c.n <= 83 THEN 'XV' WHEN c.n <= 85 THEN 'XVI'
    WHEN c.n <= 89 THEN 'XVII' WHEN c.n <= 92 THEN 'XVIII' WHEN c.n = 93 THEN 'XIX' WHEN c.n <= 96 THEN 'XX'
    ELSE 'XXI' END
  FROM demo_capitulo c;

INSERT INTO sac (codigo, descripcion, tarifa, iva, observacion, seccion)
  SELECT p.codigo, CONCAT(p.sustantivo, ' de ', p.material, ' ', p.uso), '', '', '',
    CASE WHEN c.n <= 5 THEN 'I' WHEN c.n <= 14 THEN 'II' WHEN c.n = 15 THEN 'III' WHEN c.n <= 24 THEN 'IV'
    WHEN c.n <= 27 THEN 'V' WHEN c.n <= 38 THEN 'VI' WHEN c.n <= 40 THEN 'VII' WHEN c.n <= 43 THEN 'VIII'
    WHEN c.n <= 46 THEN 'IX' WHEN c.n <= 49 THEN 'X' WHEN c.n <= 63 THEN 'XI' WHEN c.n <= 67 THEN 'XII'
    WHEN c.n <= 70 THEN 'XIII' WHEN c.n = 71 THEN 'XIV' WHEN c.n <= 83 THEN 'XV' WHEN c.n <= 85 THEN 'XVI'
    WHEN c.n <= 89 THEN 'XVII' WHEN c.n <= 92 THEN 'XVIII' WHEN c.n = 93 THEN 'XIX' WHEN c.n <= 96 THEN 'XX'
    ELSE 'XXI' END
  FROM demo_partida p JOIN demo_capitulo c ON c.n = p.n;

-- Lines: subheading s = 1..5 (10, 20, 30, 40, 90) and item i = 1..5 under each heading.
INSERT INTO sac (codigo, descripcion, tarifa, iva, observacion, seccion)
  SELECT CONCAT(p.codigo, ELT(s.d, '10', '20', '30', '40', '90'), '00', LPAD(i.d, 2, '0')),
    CONCAT(p.sustantivo, ' de ', p.material, ', ',
      ELT(s.d,
      'sin montar',
      'montados o ensamblados',
      'en piezas sueltas',
      'acondicionados para la venta al por menor',
      'los demás'), ', ',
      ELT(i.d,
      'nuevos',
      'usados',
      'de peso inferior o igual a 10 kg',
      'de peso superior a 10 kg',
      'los demás')),
    p.tarifa, '12',
    IF(MOD(p.n + p.k, 7) = 0, 'Requiere licencia de importación del ministerio del ramo.', ''),
    CASE WHEN c.n <= 5 THEN 'I' WHEN c.n <= 14 THEN 'II' WHEN c.n = 15 THEN 'III' WHEN c.n <= 24 THEN 'IV'
    WHEN c.n <= 27 THEN 'V' WHEN c.n <= 38 THEN 'VI' WHEN c.n <= 40 THEN 'VII' WHEN c.n <= 43 THEN 'VIII'
    WHEN c.n <= 46 THEN 'IX' WHEN c.n <= 49 THEN 'X' WHEN c.n <= 63 THEN 'XI' WHEN c.n <= 67 THEN 'XII'
    WHEN c.n <= 70 THEN 'XIII' WHEN c.n = 71 THEN 'XIV' WHEN c.n <= 83 THEN 'XV' WHEN c.n <= 85 THEN 'XVI'
    WHEN c.n <= 89 THEN 'XVII' WHEN c.n <= 92 THEN 'XVIII' WHEN c.n = 93 THEN 'XIX' WHEN c.n <= 96 THEN 'XX'
    ELSE 'XXI' END
  FROM demo_partida p JOIN demo_capitulo c ON c.n = p.n
    CROSS JOIN demo_digito s CROSS JOIN demo_digito i
  WHERE s.d BETWEEN 1 AND 5 AND i.d BETWEEN 1 AND 5;

INSERT INTO medida_partida (partida, id_unidad, predeterminado)
  SELECT s.codigo, p.unidad, 1
  FROM sac s JOIN demo_partida p ON p.codigo = LEFT(s.codigo, 4)
  WHERE CHAR_LENGTH(s.codigo) = 10;

INSERT INTO tlc (id_pais, codigo, tarifa)
  SELECT 'US', s.codigo, '0'
  FROM sac s JOIN demo_partida p ON p.codigo = LEFT(s.codigo, 4)
  WHERE CHAR_LENGTH(s.codigo) = 10 AND MOD(p.n + p.k, 3) = 0;
INSERT INTO tlc (id_pais, codigo, tarifa)
  SELECT 'MX', s.codigo, IF(p.tarifa = '0', '0', '5')
  FROM sac s JOIN demo_partida p ON p.codigo = LEFT(s.codigo, 4)
  WHERE CHAR_LENGTH(s.codigo) = 10 AND MOD(p.n * 2 + p.k, 5) = 0;

-- Permits by heading: they apply to every line under it.
INSERT INTO doc_partida (partida, id_documento)
  SELECT p.codigo, IF(p.n <= 24, 'P002', 'P006')
  FROM demo_partida p WHERE MOD(p.n + p.k, 7) = 0;

DROP TEMPORARY TABLE demo_partida;
DROP TEMPORARY TABLE demo_capitulo;
DROP TEMPORARY TABLE demo_digito;

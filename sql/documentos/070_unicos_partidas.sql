-- The tariff lines learned at every save are written with insert-or-update on unique keys, so two
-- stations saving the same line at once never make two rows. Rows already repeated (by the same
-- comparison the keys use) are merged into the oldest one first.
DELETE p FROM partidas p JOIN partidas q ON q.codigo = p.codigo AND q.descripcion = p.descripcion AND q.id < p.id;
ALTER TABLE partidas DROP INDEX ix_partidas_codigo, ADD UNIQUE KEY ux_partidas_codigo (codigo, descripcion);
-- The row kept takes the latest use and a picture extension that another copy had.
UPDATE partida_importador k
  JOIN (SELECT MIN(id) AS id, MAX(fecha_utilizada) AS fecha, MAX(tipo_imagen) AS imagen
          FROM partida_importador GROUP BY id_importador, codigo, descripcion HAVING COUNT(*) > 1) g
    ON g.id = k.id
   SET k.fecha_utilizada = g.fecha, k.tipo_imagen = IF(k.tipo_imagen = '', g.imagen, k.tipo_imagen);
DELETE p FROM partida_importador p
  JOIN partida_importador q ON q.id_importador = p.id_importador AND q.codigo = p.codigo
   AND q.descripcion = p.descripcion AND q.id < p.id;
ALTER TABLE partida_importador DROP INDEX ix_partida_importador_importador,
  ADD UNIQUE KEY ux_partida_importador (id_importador, codigo, descripcion);

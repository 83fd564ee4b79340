-- Rights of the program's database account (the "norbelux" entry of the account list), and of the
-- account the tests open the program's connections with. Placeholders: @CUENTA@ ('user'@'host'),
-- @DOCUMENTOS@, @CATALOGOS@, @TEMPORAL@ (database names). Not a schema script: ./run.sh and the
-- test fixture apply it.
--
-- Rows only in the documents and catalogs databases: no table, database or account changes.
GRANT SELECT, INSERT, UPDATE, DELETE ON `@DOCUMENTOS@`.* TO @CUENTA@;
GRANT SELECT, INSERT, UPDATE, DELETE ON `@CATALOGOS@`.* TO @CUENTA@;
-- The scratch schema holds only temporary tables of the program's own connections; on those the
-- server checks nothing more once they exist.
GRANT CREATE TEMPORARY TABLES ON `@TEMPORAL@`.* TO @CUENTA@;

-- Rights of the installation's administrator account (the "root" entry of the account list): every
-- right on the three databases of the installation and none beyond them (no other database, no
-- accounts, no server administration). Placeholders as in programa.sql. Applied by ./run.sh.
GRANT ALL PRIVILEGES ON `@DOCUMENTOS@`.* TO @CUENTA@;
GRANT ALL PRIVILEGES ON `@CATALOGOS@`.* TO @CUENTA@;
GRANT ALL PRIVILEGES ON `@TEMPORAL@`.* TO @CUENTA@;

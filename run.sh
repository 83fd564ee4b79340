#!/usr/bin/env bash
# Runs NbxQuivander on a private demo database of this user.
#   ./run.sh                 install what is missing, build, start (or reuse) the private server, run
#   ./run.sh --stop-server   stop the private server
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

data="${XDG_DATA_HOME:-$HOME/.local/share}/NbxQuivander"
server="$data/mariadb"

if [ "${1:-}" = "--stop-server" ]; then
  exec "$root/scripts/db-server.sh" stop "$server"
fi

scripts/install-deps.sh

build="$root/build/release"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNBX_TESTS=OFF >/dev/null
cmake --build "$build"
exe="$build/nbxquivander"

mkdir -p "$data"
chmod 700 "$data"
umask 077
# Database-account passwords are made once per installation and kept readable by this user only.
for f in root-password app-password; do
  [ -s "$data/$f" ] || head -c 24 /dev/urandom | base64 | tr -d '/+=' >"$data/$f"
done
root_pw=$(cat "$data/root-password")
app_pw=$(cat "$data/app-password")

"$root/scripts/db-server.sh" start "$server" "$data/root-password"

export NBX_DB_SOCKET="$server/sock" NBX_DB_USER=root NBX_DB_PASSWORD="$root_pw"
"$root/scripts/db-schema.sh" apply documentos dae_documentos
"$root/scripts/db-schema.sh" apply catalogos dae_catalogos
"$root/scripts/db-schema.sh" apply temporal nbx_temporal
"$root/scripts/db-schema.sh" demo documentos dae_documentos
"$root/scripts/db-schema.sh" demo catalogos dae_catalogos
# The demo office (shipping documents and invoices), made once through the program's own stores.
"$build/nbx_oficina_demo" dae_documentos dae_catalogos nbx_temporal

# The program's second account: rights on the three schemas only.
mariadb --no-defaults --socket="$server/sock" -uroot --password="$root_pw" <<SQL
CREATE USER IF NOT EXISTS 'norbelux'@'localhost' IDENTIFIED BY '$app_pw';
ALTER USER 'norbelux'@'localhost' IDENTIFIED BY '$app_pw';
GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX, CREATE TEMPORARY TABLES, LOCK TABLES
  ON dae_documentos.* TO 'norbelux'@'localhost';
GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX, CREATE TEMPORARY TABLES, LOCK TABLES
  ON dae_catalogos.* TO 'norbelux'@'localhost';
GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX, CREATE TEMPORARY TABLES, LOCK TABLES
  ON nbx_temporal.* TO 'norbelux'@'localhost';
FLUSH PRIVILEGES;
SQL

# Accounts file beside the settings file: the logins behind the list entries root and norbelux.
cat >"$exe.cuentas" <<INI
[root]
Usuario=root
Clave=$root_pw

[norbelux]
Usuario=norbelux
Clave=$app_pw
INI
chmod 600 "$exe.cuentas"

# Settings file on first run: the private server is reached through its socket.
ini="$exe.INI"
if [ ! -e "$ini" ]; then
  cat >"$ini" <<INI
[Servidor]
Servidor=localhost
Datos=dae_documentos
Socket=$server/sock

[Usuario_DB]
Usu_DB=norbelux

[ServidorCatalogos]
Servidor=localhost
Datos=dae_catalogos

[Envio_EXP]
PATH_FI=$data/expedientes/
PATH_DB=$data/expedientes/
INI
  mkdir -p "$data/expedientes"
fi
umask 022

echo "Private database server ready (socket $server/sock). Stop it with: ./run.sh --stop-server"
exec "$exe" "$@"

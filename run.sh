#!/usr/bin/env bash
# Runs NbxQuivander on a private demo database of this user.
#   ./run.sh                 install what is missing, build, start (or reuse) the private server, run
#   ./run.sh --stop-server   stop the private server
#
# Secrets: the database passwords live in files of this user only (made with that mode, then
# renamed into place); every client call reads them from an owner-only option file. No password is
# ever on a command line or in an environment, the program's included.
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

# Everything written from here on is this user's only.
umask 077
mkdir -p "$data"
chmod 700 "$data"

# Standard input into FILE: written to a new owner-only file beside it, renamed over it once complete.
escribir_privado() {
  local nuevo
  nuevo=$(mktemp "$1.XXXXXX")
  cat >"$nuevo"
  mv -f "$nuevo" "$1"
}

# Database-account passwords, made once per installation: the server's superuser (used by these
# scripts only), the installation's administrator (the "root" entry of the login's account list)
# and the program's account ("norbelux").
for f in root-password admin-password app-password; do
  [ -s "$data/$f" ] || head -c 24 /dev/urandom | base64 | tr -d '/+=' | escribir_privado "$data/$f"
done

"$root/scripts/db-server.sh" start "$server" "$data/root-password"

# The client's option file of the superuser, for the statements below.
cnf="$data/root.cnf"
printf '[client]\nsocket=%s\nuser=root\npassword=%s\ndefault-character-set=utf8mb4\n' \
  "$server/sock" "$(head -n1 "$data/root-password")" | escribir_privado "$cnf"

esquema() { NBX_DB_DEFAULTS="$cnf" "$root/scripts/db-schema.sh" "$@"; }
esquema apply documentos dae_documentos
esquema apply catalogos dae_catalogos
esquema apply temporal nbx_temporal
esquema demo documentos dae_documentos
esquema demo catalogos dae_catalogos
# The demo office (shipping documents and invoices), made once through the program's own stores.
NBX_DB_DEFAULTS="$cnf" "$build/nbx_oficina_demo" dae_documentos dae_catalogos nbx_temporal

# The two accounts of the login's list and their rights (sql/cuentas), through standard input.
derechos() {
  sed -e "s/@CUENTA@/'$1'@'localhost'/g" -e 's/@DOCUMENTOS@/dae_documentos/g' \
    -e 's/@CATALOGOS@/dae_catalogos/g' -e 's/@TEMPORAL@/nbx_temporal/g' "$root/sql/cuentas/$2.sql"
}
cuenta() {
  local clave
  clave=$(head -n1 "$data/$2")
  echo "CREATE USER IF NOT EXISTS '$1'@'localhost' IDENTIFIED BY '$clave';"
  echo "ALTER USER '$1'@'localhost' IDENTIFIED BY '$clave';"
  # Rights an older installation gave are taken back first.
  echo "REVOKE ALL PRIVILEGES, GRANT OPTION FROM '$1'@'localhost';"
  derechos "$1" "$3"
}
{
  cuenta norbelux app-password programa
  cuenta nbx_admin admin-password administrador
  echo "FLUSH PRIVILEGES;"
} | mariadb --defaults-file="$cnf"

# Accounts file beside the settings file: the logins behind the list entries root and norbelux.
escribir_privado "$exe.cuentas" <<INI
[root]
Usuario=nbx_admin
Clave=$(head -n1 "$data/admin-password")

[norbelux]
Usuario=norbelux
Clave=$(head -n1 "$data/app-password")
INI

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
# The program reads its accounts from the accounts file: no password in its environment.
exec env -u NBX_DB_PASSWORD -u MYSQL_PWD "$exe" "$@"

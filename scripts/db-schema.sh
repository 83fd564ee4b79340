#!/usr/bin/env bash
# Brings a database up to the newest schema: applies sql/<kind>/NNN_*.sql newer than its
# schema_version, each recorded once it succeeded. Shared by ./run.sh and ./test.sh.
#   db-schema.sh apply KIND DBNAME   KIND: documentos | catalogos | temporal
#   db-schema.sh demo  KIND DBNAME   loads sql/demo/KIND*.sql (once; recorded as version 0)
# Connection from the environment: NBX_DB_SOCKET, NBX_DB_USER (default root), NBX_DB_PASSWORD.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cmd=${1:-}; kind=${2:-}; db=${3:-}
[ -n "$cmd" ] && [ -n "$kind" ] && [ -n "$db" ] || { echo "usage: $0 apply|demo KIND DBNAME" >&2; exit 2; }
[[ "$db" =~ ^[A-Za-z0-9_]{1,64}$ ]] || { echo "invalid database name: $db" >&2; exit 2; }
[ -d "$here/sql/$kind" ] || { echo "unknown schema kind: $kind" >&2; exit 2; }

cnf=$(mktemp)
chmod 600 "$cnf"
trap 'rm -f "$cnf"' EXIT
{
  echo "[client]"
  echo "socket=${NBX_DB_SOCKET:?NBX_DB_SOCKET is not set}"
  echo "user=${NBX_DB_USER:-root}"
  [ -n "${NBX_DB_PASSWORD:-}" ] && echo "password=${NBX_DB_PASSWORD}"
  echo "default-character-set=utf8mb4"
} >"$cnf"

sql() { mariadb --defaults-file="$cnf" --batch --skip-column-names "$@"; }

sql -e "CREATE DATABASE IF NOT EXISTS \`$db\` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
        CREATE TABLE IF NOT EXISTS \`$db\`.schema_version (
          version INT NOT NULL PRIMARY KEY,
          archivo VARCHAR(200) NOT NULL,
          aplicado DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP
        ) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;"

applied() { sql "$db" -e "SELECT COUNT(*) FROM schema_version WHERE version = $1"; }

case "$cmd" in
apply)
  for f in "$here/sql/$kind"/[0-9][0-9][0-9]_*.sql; do
    [ -e "$f" ] || continue
    n=$((10#$(basename "$f" | cut -c1-3)))
    [ "$(applied "$n")" = 0 ] || continue
    sql "$db" <"$f" || { echo "failed applying $f to $db" >&2; exit 1; }
    sql "$db" -e "INSERT INTO schema_version (version, archivo) VALUES ($n, '$(basename "$f")')"
  done
  ;;
demo)
  [ "$(applied 0)" = 0 ] || exit 0
  for f in "$here/sql/demo/$kind"*.sql; do
    [ -e "$f" ] || continue
    sql "$db" <"$f" || { echo "failed loading $f into $db" >&2; exit 1; }
  done
  sql "$db" -e "INSERT INTO schema_version (version, archivo) VALUES (0, 'demo')"
  ;;
*)
  echo "usage: $0 apply|demo KIND DBNAME" >&2; exit 2 ;;
esac

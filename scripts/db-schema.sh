#!/usr/bin/env bash
# Brings a database up to the newest schema: applies sql/<kind>/NNN_*.sql newer than its
# schema_version, each recorded once it succeeded. Shared by ./run.sh and ./test.sh.
#   db-schema.sh apply KIND DBNAME   KIND: documentos | catalogos | temporal
#   db-schema.sh demo  KIND DBNAME   loads sql/demo/KIND*.sql (once; recorded as version 0)
# Connection: NBX_DB_DEFAULTS, an option file of the client readable by its owner only (socket, user,
# password); or else NBX_DB_SOCKET, NBX_DB_USER (default root) and NBX_DB_PASSWORD, written here
# into an option file of the same kind. The password never goes on a command line.
#
# A script that fails half-way can be applied again: the server cannot undo the statements of a
# schema script that ran (they commit one by one), so each statement that succeeded is recorded
# (schema_progreso) and the next run goes on after the last one. Demo rows load in one transaction.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cmd=${1:-}; kind=${2:-}; db=${3:-}
[ -n "$cmd" ] && [ -n "$kind" ] && [ -n "$db" ] || { echo "usage: $0 apply|demo KIND DBNAME" >&2; exit 2; }
[[ "$db" =~ ^[A-Za-z0-9_]{1,64}$ ]] || { echo "invalid database name: $db" >&2; exit 2; }
[ -d "$here/sql/$kind" ] || { echo "unknown schema kind: $kind" >&2; exit 2; }

if [ -n "${NBX_DB_DEFAULTS:-}" ]; then
  cnf=$NBX_DB_DEFAULTS
  [ -f "$cnf" ] || { echo "no option file $cnf" >&2; exit 2; }
  [ -z "$(find "$cnf" -perm /077)" ] || { echo "$cnf can be read by other users: chmod 600 it" >&2; exit 2; }
else
  cnf=$(mktemp) # owner-only from the start
  trap 'rm -f "$cnf"' EXIT
  {
    echo "[client]"
    echo "socket=${NBX_DB_SOCKET:?NBX_DB_SOCKET is not set}"
    echo "user=${NBX_DB_USER:-root}"
    [ -n "${NBX_DB_PASSWORD:-}" ] && echo "password=${NBX_DB_PASSWORD}"
    echo "default-character-set=utf8mb4"
  } >"$cnf"
fi

sql() { mariadb --defaults-file="$cnf" --default-character-set=utf8mb4 --batch --skip-column-names "$@"; }

sql -e "CREATE DATABASE IF NOT EXISTS \`$db\` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
        CREATE TABLE IF NOT EXISTS \`$db\`.schema_version (
          version INT NOT NULL PRIMARY KEY,
          archivo VARCHAR(200) NOT NULL,
          aplicado DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP
        ) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
        CREATE TABLE IF NOT EXISTS \`$db\`.schema_progreso (
          version INT NOT NULL,
          paso INT NOT NULL,
          PRIMARY KEY (version, paso)
        ) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;"

applied() { sql "$db" -e "SELECT COUNT(*) FROM schema_version WHERE version = $1"; }

# The statements of a script after the first DESDE, each followed by the row that records it. A
# statement ends with ";" at the end of a line; comment lines between statements are skipped.
pasos() {
  awk -v desde="$1" -v version="$2" '
    function emitir() {
      k++
      if (k > desde)
        printf "%s\nINSERT INTO schema_progreso (version, paso) VALUES (%d, %d);\n", stmt, version, k
      stmt = ""
    }
    {
      t = $0
      gsub(/^[ \t\r]+|[ \t\r]+$/, "", t)
      if (stmt == "" && (t == "" || t ~ /^--/)) next
      stmt = stmt $0 "\n"
      if (t ~ /;$/) emitir()
    }
    END { if (stmt ~ /[^ \t\r\n]/) { stmt = stmt ";"; emitir() } }' "$3"
}

case "$cmd" in
apply)
  for f in "$here/sql/$kind"/[0-9][0-9][0-9]_*.sql; do
    [ -e "$f" ] || continue
    n=$((10#$(basename "$f" | cut -c1-3)))
    [ "$(applied "$n")" = 0 ] || continue
    hechos=$(sql "$db" -e "SELECT COALESCE(MAX(paso), 0) FROM schema_progreso WHERE version = $n")
    # The client stops at the first failing statement: what ran before it stays recorded.
    pasos "$hechos" "$n" "$f" | sql "$db" ||
      { echo "failed applying $f to $db; fix it and run this again: it goes on where it stopped" >&2; exit 1; }
    sql "$db" -e "INSERT INTO schema_version (version, archivo) VALUES ($n, '$(basename "$f")');
                  DELETE FROM schema_progreso WHERE version = $n"
  done
  ;;
demo)
  [ "$(applied 0)" = 0 ] || exit 0
  {
    echo "START TRANSACTION;"
    for f in "$here/sql/demo/$kind"*.sql; do
      [ -e "$f" ] || continue
      cat "$f"
      echo
    done
    echo "INSERT INTO schema_version (version, archivo) VALUES (0, 'demo');"
    echo "COMMIT;"
  } | sql "$db" || { echo "failed loading the demo rows into $db (nothing of them was kept)" >&2; exit 1; }
  ;;
*)
  echo "usage: $0 apply|demo KIND DBNAME" >&2; exit 2 ;;
esac

#!/usr/bin/env bash
# Private MariaDB server: its data, socket, pid and log live in one folder.
#   db-server.sh start  DIR [ROOT_PASSWORD_FILE]  create on first use, start, wait until it answers
#   db-server.sh stop   DIR                       stop it by its own pid and wait until it is gone
#   db-server.sh status DIR                       exit 0 when it answers
# On first start the root account gets the password held in ROOT_PASSWORD_FILE (one line).
set -euo pipefail

cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop|status DIR [ROOT_PASSWORD_FILE]" >&2; exit 2; }
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
sock="$dir/sock"
pidfile="$dir/pid"

as_root=()
[ "$(id -u)" -eq 0 ] && as_root=(--user=root)

pid_alive() {
  [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null
}

# ping answers 0 while the server runs, even when the account is refused.
answers() {
  [ -S "$sock" ] && mariadb-admin --no-defaults --socket="$sock" -uroot --connect-timeout=2 ping >/dev/null 2>&1
}

case "$cmd" in
start)
  if pid_alive && answers; then
    exit 0
  fi
  fresh=0
  if [ ! -d "$dir/data/mysql" ]; then
    rm -rf "$dir/data"
    mariadb-install-db --no-defaults "${as_root[@]}" --datadir="$dir/data" \
      --auth-root-authentication-method=normal --skip-test-db --skip-name-resolve >"$dir/install.log" 2>&1 ||
      { cat "$dir/install.log" >&2; exit 1; }
    fresh=1
  fi
  rm -f "$sock" "$pidfile"
  mariadbd --no-defaults "${as_root[@]}" --datadir="$dir/data" --socket="$sock" --pid-file="$pidfile" \
    --skip-networking --log-error="$dir/err.log" --character-set-server=utf8mb4 \
    --collation-server=utf8mb4_unicode_ci --innodb-buffer-pool-size=256M \
    --innodb-flush-log-at-trx-commit=2 --skip-log-bin </dev/null >/dev/null 2>&1 &
  for _ in $(seq 1 300); do
    answers && break
    sleep 0.1
  done
  answers || { echo "the database server in $dir did not start; see $dir/err.log" >&2; tail -20 "$dir/err.log" >&2; exit 1; }
  if [ "$fresh" = 1 ] && [ -n "${3:-}" ]; then
    pw=$(head -n1 "$3")
    mariadb --no-defaults --socket="$sock" -uroot <<SQL
ALTER USER 'root'@'localhost' IDENTIFIED BY '${pw//\'/\'\'}';
FLUSH PRIVILEGES;
SQL
  fi
  ;;
stop)
  if pid_alive; then
    pid=$(cat "$pidfile")
    kill -TERM "$pid"
    for _ in $(seq 1 600); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      echo "the database server (pid $pid) did not stop in 60 s" >&2
      exit 1
    fi
  fi
  rm -f "$pidfile"
  ;;
status)
  pid_alive && answers
  ;;
*)
  echo "usage: $0 start|stop|status DIR [ROOT_PASSWORD_FILE]" >&2
  exit 2
  ;;
esac

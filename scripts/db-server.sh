#!/usr/bin/env bash
# Private MariaDB server: its data, socket, pid and log live in one folder.
#   db-server.sh start  DIR [ROOT_PASSWORD_FILE]  create on first use, start, wait until it answers
#   db-server.sh stop   DIR                       stop it by its own pid and wait until it is gone
#   db-server.sh status DIR                       exit 0 when it answers
# On first start the root account gets the password held in ROOT_PASSWORD_FILE (one line).
# The folder is made for its owner only. A pid file is trusted only while that pid is this folder's
# server; a data folder is removed only when this script made it and its setup failed.
set -euo pipefail

cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop|status DIR [ROOT_PASSWORD_FILE]" >&2; exit 2; }
[ -d "$dir" ] || (umask 077 && mkdir -p "$dir")
dir=$(cd "$dir" && pwd)
sock="$dir/sock"
pidfile="$dir/pid"
# Present while this script sets up a data folder: only such a folder may be removed and made again.
marca="$dir/data.instalando"

as_root=()
[ "$(id -u)" -eq 0 ] && as_root=(--user=root)

# The pid of the pid file, when it still runs this folder's server (the pid of a server that died
# may have been given to another process since).
server_pid() {
  [ -f "$pidfile" ] || return 1
  local pid
  pid=$(head -n1 "$pidfile")
  [[ "$pid" =~ ^[0-9]+$ ]] || return 1
  kill -0 "$pid" 2>/dev/null || return 1
  [ -r "/proc/$pid/cmdline" ] && tr '\0' '\n' <"/proc/$pid/cmdline" | grep -qxF -- "--pid-file=$pidfile" || return 1
  echo "$pid"
}

pid_alive() {
  server_pid >/dev/null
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
  if [ ! -d "$dir/data/mysql" ] || [ -e "$marca" ]; then
    if [ -e "$dir/data" ] && [ ! -e "$marca" ]; then
      echo "$dir/data exists but is not a server data folder made by this script; move it away first" >&2
      exit 1
    fi
    touch "$marca"
    rm -rf "$dir/data"
    mkdir -p "$dir/tmp"
    mariadb-install-db --no-defaults "${as_root[@]}" --datadir="$dir/data" --tmpdir="$dir/tmp" \
      --auth-root-authentication-method=normal --skip-test-db --skip-name-resolve >"$dir/install.log" 2>&1 ||
      { cat "$dir/install.log" >&2; exit 1; }
    fresh=1
  fi
  rm -f "$sock" "$pidfile"
  # Temporary files of its own: servers of other users and setups beside it in /tmp never meet them.
  mkdir -p "$dir/tmp"
  mariadbd --no-defaults "${as_root[@]}" --datadir="$dir/data" --tmpdir="$dir/tmp" --socket="$sock" --pid-file="$pidfile" \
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
    # Through standard input: the password is never on a command line.
    mariadb --no-defaults --socket="$sock" -uroot <<SQL
ALTER USER 'root'@'localhost' IDENTIFIED BY '${pw//\'/\'\'}';
FLUSH PRIVILEGES;
SQL
  fi
  # Set up completely: from now on the data folder is kept whatever happens.
  rm -f "$marca"
  ;;
stop)
  if pid=$(server_pid); then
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

#!/usr/bin/env bash
# A three-node MariaDB Galera cluster on this machine, for trying the program against a
# replicated server: three mariadbd processes on loopback ports, each with its own folder under
# DIR, started without systemd (the first one bootstraps the cluster, the others join it by state
# transfer) and stopped by their own pids.
#   galera-local.sh start  DIR [ROOT_PASSWORD_FILE]   create on first use, start, wait until synced
#   galera-local.sh stop   DIR                        stop the three nodes
#   galera-local.sh status DIR                        the size and state of the cluster
#   galera-local.sh kill   DIR N                      kill -9 node N (1..3), for failure tests
#   galera-local.sh rejoin DIR N                      start node N again; it rejoins the cluster
# Node N listens on 127.0.0.1:$((3310 + N)) (socket DIR/nN/sock); the root password is the one of
# ROOT_PASSWORD_FILE given at the first start (kept in DIR/root-password, mode 0600).
set -euo pipefail

cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || {
  echo "usage: $0 start|stop|status|kill|rejoin DIR [ROOT_PASSWORD_FILE|N]" >&2
  exit 2
}
# The joiners' state transfer runs an rsync daemon that reads the data folders as another user:
# they must be readable; the password files are made owner-only one by one.
umask 022
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
provider=/usr/lib/galera/libgalera_smm.so
[ -e "$provider" ] || provider=/usr/lib/libgalera_smm.so
as_root=()
[ "$(id -u)" -eq 0 ] && as_root=(--user=root)

puerto() { echo $((3310 + $1)); }
gcomm() { echo $((4570 + $1)); }
cluster="gcomm://127.0.0.1:$(gcomm 1),127.0.0.1:$(gcomm 2),127.0.0.1:$(gcomm 3)"

# The client reads the password from an owner-only option file, never from its command line.
opciones() {
  local f="$dir/cliente.cnf"
  if [ ! -s "$f" ] && [ -s "$dir/root-password" ]; then
    (umask 077 && printf '[client]\nuser=root\npassword=%s\n' "$(head -n1 "$dir/root-password")" >"$f.tmp")
    mv "$f.tmp" "$f"
  fi
  echo "$f"
}

cliente() {
  local n=$1
  shift
  if [ -s "$dir/cliente.cnf" ]; then
    mariadb --defaults-file="$dir/cliente.cnf" --socket="$dir/n$n/sock" --connect-timeout=2 "$@"
  else
    mariadb --no-defaults -uroot --socket="$dir/n$n/sock" --connect-timeout=2 "$@"
  fi
}

estado() {
  cliente "$1" -N -e "SHOW STATUS LIKE 'wsrep_local_state_comment'" 2>/dev/null | cut -f2
}

vivo() {
  local pid="$dir/n$1/pid"
  [ -f "$pid" ] && kill -0 "$(cat "$pid")" 2>/dev/null && grep -q mariadbd "/proc/$(cat "$pid")/cmdline" 2>/dev/null
}

arrancar() {
  local n=$1
  shift
  local d="$dir/n$n"
  mkdir -p "$d/data"
  # Run by root, the rsync daemon of a state transfer writes as "nobody": the files it may
  # replace must be its own (the server, as root, reads and writes them either way).
  if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody: "$d/data"
  fi
  rm -f "$d/sock" "$d/pid"
  mariadbd --no-defaults "${as_root[@]}" --datadir="$d/data" --socket="$d/sock" --pid-file="$d/pid" \
    --port="$(puerto "$n")" --bind-address=127.0.0.1 --log-error="$d/err.log" \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
    --innodb-buffer-pool-size=128M --innodb-flush-log-at-trx-commit=2 \
    --binlog-format=ROW --default-storage-engine=InnoDB --innodb-autoinc-lock-mode=2 \
    --wsrep-on=ON --wsrep-provider="$provider" --wsrep-cluster-name=nbx_local \
    --wsrep-cluster-address="$cluster" --wsrep-node-name="n$n" \
    --wsrep-node-address="127.0.0.1:$(gcomm "$n")" \
    --wsrep-provider-options="gmcast.listen_addr=tcp://127.0.0.1:$(gcomm "$n");ist.recv_addr=127.0.0.1:$((4580 + n))" \
    --wsrep-sst-method=rsync --wsrep-sst-receive-address="127.0.0.1:$((4590 + n))" \
    "$@" </dev/null >/dev/null 2>&1 &
  echo $! >"$d/lanzado"
}

esperar_sincronizado() {
  local n=$1
  for _ in $(seq 1 600); do
    [ "$(estado "$n")" = "Synced" ] && return 0
    # The process it started ended: it will not come up.
    if [ -f "$dir/n$n/lanzado" ] && ! kill -0 "$(cat "$dir/n$n/lanzado")" 2>/dev/null; then
      break
    fi
    sleep 0.2
  done
  echo "node $n did not reach Synced; see $dir/n$n/err.log" >&2
  tail -20 "$dir/n$n/err.log" >&2 || true
  return 1
}

parar() {
  local n=$1
  local pid="$dir/n$n/pid"
  vivo "$n" || return 0
  local p
  p=$(cat "$pid")
  kill -TERM "$p"
  for _ in $(seq 1 600); do
    kill -0 "$p" 2>/dev/null || return 0
    sleep 0.1
  done
  echo "node $n did not stop" >&2
  return 1
}

case "$cmd" in
start)
  if [ ! -d "$dir/n1/data/mysql" ]; then
    [ -n "${3:-}" ] && { (umask 077 && cp "$3" "$dir/root-password.tmp") && mv "$dir/root-password.tmp" "$dir/root-password"; }
    mkdir -p "$dir/n1"
    touch "$dir/n1/.nbx-galera"
    mariadb-install-db --no-defaults "${as_root[@]}" --datadir="$dir/n1/data" \
      --auth-root-authentication-method=normal --skip-test-db --skip-name-resolve >"$dir/n1/install.log" 2>&1 ||
      { cat "$dir/n1/install.log" >&2; exit 1; }
    arrancar 1 --wsrep-new-cluster
    esperar_sincronizado 1
    if [ -s "$dir/root-password" ]; then
      pw=$(head -n1 "$dir/root-password")
      cliente 1 <<SQL
ALTER USER 'root'@'localhost' IDENTIFIED BY '${pw//\'/\'\'}';
FLUSH PRIVILEGES;
SQL
      opciones >/dev/null
    fi
  else
    # The node that stopped last holds the newest state: it bootstraps.
    primero=1
    for n in 1 2 3; do
      if grep -qs 'safe_to_bootstrap: 1' "$dir/n$n/data/grastate.dat"; then
        primero=$n
        break
      fi
    done
    if ! vivo "$primero"; then
      arrancar "$primero" --wsrep-new-cluster
      esperar_sincronizado "$primero"
    fi
  fi
  for n in 1 2 3; do
    vivo "$n" || arrancar "$n"
    esperar_sincronizado "$n"
  done
  echo "cluster of 3 nodes on 127.0.0.1:$(puerto 1), :$(puerto 2), :$(puerto 3)"
  ;;
stop)
  # The bootstrap node last, so it keeps the newest state.
  for n in 3 2 1; do parar "$n"; done
  ;;
status)
  for n in 1 2 3; do
    if vivo "$n"; then
      echo "node $n: $(estado "$n") (cluster size $(cliente "$n" -N -e "SHOW STATUS LIKE 'wsrep_cluster_size'" | cut -f2))"
    else
      echo "node $n: stopped"
    fi
  done
  ;;
kill)
  n=${3:?node number}
  vivo "$n" && kill -9 "$(cat "$dir/n$n/pid")"
  ;;
rejoin)
  n=${3:?node number}
  vivo "$n" || arrancar "$n"
  esperar_sincronizado "$n"
  ;;
*)
  echo "unknown command: $cmd" >&2
  exit 2
  ;;
esac

#!/usr/bin/env bash
# Installs what is missing, builds with sanitizers, starts a throw-away MariaDB server,
# runs every test with ctest and stops the server. Exits non-zero on any failure.
#   ./test.sh [--galera] [ctest options]
# --galera runs the same suite against a throw-away three-node Galera cluster
# (scripts/galera-local.sh): the templates are made through node 1 and the tests log in through
# node 2, so they also show that the schema replicated and that any node takes the login. Not in CI.
set -euo pipefail
galera=0
if [ "${1:-}" = "--galera" ]; then
  galera=1
  shift
fi
cd "$(dirname "$0")"
root=$(pwd)

scripts/install-deps.sh
scripts/check-format.sh
scripts/check-layers.sh

build="$root/build/test"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNBX_SANITIZE=ON -DNBX_TESTS=ON -DNBX_WERROR=ON >/dev/null
cmake --build "$build"

tmp=$(mktemp -d /tmp/nbx-test.XXXXXX)
chmod 700 "$tmp"
cleanup() {
  if [ "$galera" = 1 ]; then
    "$root/scripts/galera-local.sh" stop "$tmp/galera" || true
  else
    "$root/scripts/db-server.sh" stop "$tmp/db" || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

(umask 077 && head -c 24 /dev/urandom | base64 | tr -d '/+=' >"$tmp/root-password")
if [ "$galera" = 1 ]; then
  # A joining node's state transfer reads the data folders through an rsync daemon that may run as
  # another user: it must pass through this folder (its secrets stay owner-only files).
  chmod 711 "$tmp"
  "$root/scripts/galera-local.sh" start "$tmp/galera" "$tmp/root-password"
  export NBX_DB_SOCKET="$tmp/galera/n1/sock"
else
  "$root/scripts/db-server.sh" start "$tmp/db" "$tmp/root-password"
  export NBX_DB_SOCKET="$tmp/db/sock"
fi

export NBX_DB_USER=root
NBX_DB_PASSWORD=$(cat "$tmp/root-password")
export NBX_DB_PASSWORD
# Template databases: each test program clones them into databases of its own.
for kind in documentos catalogos temporal; do
  "$root/scripts/db-schema.sh" apply "$kind" "nbx_tmpl_$kind"
done
if [ "$galera" = 1 ]; then
  export NBX_DB_SOCKET="$tmp/galera/n2/sock"
fi
export NBX_TEST_TEMPLATE_PREFIX=nbx_tmpl_

export XDG_CONFIG_HOME="$tmp/config"
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"

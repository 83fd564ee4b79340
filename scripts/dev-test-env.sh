#!/usr/bin/env bash
# For working on the tests by hand: starts (or reuses) a private test server in DIR, brings its
# template databases up to date and prints the environment the test programs need.
#   eval "$(scripts/dev-test-env.sh /tmp/nbx-dev)"   then run build/<dir>/tests/<test> directly
#   scripts/db-server.sh stop /tmp/nbx-dev            when done
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:?usage: $0 DIR}
# Everything made here is for this user only, secrets with their final mode from the start.
umask 077
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
if [ ! -s "$dir/root-password" ]; then
  nuevo=$(mktemp "$dir/root-password.XXXXXX")
  head -c 24 /dev/urandom | base64 | tr -d '/+=' >"$nuevo"
  mv -f "$nuevo" "$dir/root-password"
fi
"$root/scripts/db-server.sh" start "$dir/db" "$dir/root-password" >&2
export NBX_DB_SOCKET="$dir/db/sock" NBX_DB_USER=root NBX_DB_PASSWORD="$(cat "$dir/root-password")"
for kind in documentos catalogos temporal; do
  "$root/scripts/db-schema.sh" apply "$kind" "nbx_tmpl_$kind" >&2
done
mkdir -p "$dir/config" "$dir/runtime"
cat <<ENV
export NBX_DB_SOCKET='$NBX_DB_SOCKET'
export NBX_DB_USER=root
export NBX_DB_PASSWORD='$NBX_DB_PASSWORD'
export NBX_TEST_TEMPLATE_PREFIX=nbx_tmpl_
export XDG_CONFIG_HOME='$dir/config'
export XDG_RUNTIME_DIR='$dir/runtime'
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS='suppressions=$root/tests/lsan.supp:print_suppressions=0'
ENV

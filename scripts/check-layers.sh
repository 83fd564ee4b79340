#!/usr/bin/env bash
# Fails when a source file includes a header of a room above its own, or of a peer room: the
# rooms are app < catalog < lists < {shipping, invoices, items} < {exchange, batch, digital_file}.
set -euo pipefail
cd "$(dirname "$0")/.."
grep -rn --include='*.cpp' --include='*.h' '^#include "' src/*/ | awk '
BEGIN {
  r["app"] = 0; r["catalog"] = 1; r["lists"] = 2
  r["shipping"] = 3; r["invoices"] = 3; r["items"] = 3
  r["exchange"] = 4; r["batch"] = 4; r["digital_file"] = 4
}
{
  split($0, p, ":"); file = p[1]
  split(file, f, "/"); from = f[2]
  inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*$/, "", inc)
  n = split(inc, i, "/"); if (n < 2) next
  to = i[1]
  if (!(from in r) || !(to in r)) next
  if (r[to] > r[from] || (r[to] == r[from] && to != from)) {
    printf "layer violation: %s includes %s (%s may not include %s)\n", file, inc, from, to
    bad = 1
  }
}
END { exit bad }'

#!/usr/bin/env bash
# Fills a documents and a catalogs database at office scale for the list benchmarks (a few
# minutes). Not part of ./test.sh.
#   bench/generar-datos.sh [PREFIX]     databases PREFIXdocumentos and PREFIXcatalogos (default nbx_bench_;
#                                       any other prefix must start with nbx_bench)
# Connection from the environment, as the tests use it: NBX_DB_SOCKET, NBX_DB_USER, NBX_DB_PASSWORD
# (for example: eval "$(scripts/dev-test-env.sh /tmp/nbx-bench)").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:-nbx_bench_}
# It drops and fills PREFIXdocumentos and PREFIXcatalogos: only databases of its own, never an
# office's (a prefix "dae_" would name the real ones).
[[ "$prefix" =~ ^nbx_bench[A-Za-z0-9_]{0,31}$ ]] ||
  { echo "the prefix must start with nbx_bench (letters, digits, _): $prefix" >&2; exit 2; }

cnf=$(mktemp) # owner-only from the start
trap 'rm -f "$cnf"' EXIT
{
  echo "[client]"
  echo "socket=${NBX_DB_SOCKET:?NBX_DB_SOCKET is not set}"
  echo "user=${NBX_DB_USER:-root}"
  [ -n "${NBX_DB_PASSWORD:-}" ] && echo "password=${NBX_DB_PASSWORD}"
  echo "default-character-set=utf8mb4"
} >"$cnf"

mariadb --defaults-file="$cnf" -e "DROP DATABASE IF EXISTS \`${prefix}documentos\`; DROP DATABASE IF EXISTS \`${prefix}catalogos\`"
"$root/scripts/db-schema.sh" apply documentos "${prefix}documentos"
"$root/scripts/db-schema.sh" apply catalogos "${prefix}catalogos"
"$root/scripts/db-schema.sh" demo catalogos "${prefix}catalogos"
start=$(date +%s)
mariadb --defaults-file="$cnf" "${prefix}documentos" <"$root/bench/generar_datos_oficina.sql" >/dev/null
echo "generated in $(( $(date +%s) - start )) s:"
mariadb --defaults-file="$cnf" --table "${prefix}documentos" -e "
  SELECT 'bl' AS tabla, COUNT(*) AS filas FROM bl UNION ALL SELECT 'facturas', COUNT(*) FROM facturas
  UNION ALL SELECT 'facturas_detalle', COUNT(*) FROM facturas_detalle
  UNION ALL SELECT 'facturas_historico', COUNT(*) FROM facturas_historico
  UNION ALL SELECT 'bl_historico', COUNT(*) FROM bl_historico
  UNION ALL SELECT 'factura_advertencias', COUNT(*) FROM factura_advertencias
  UNION ALL SELECT 'cavoec_lineas_documento', COUNT(*) FROM cavoec_lineas_documento"

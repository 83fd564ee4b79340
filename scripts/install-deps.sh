#!/usr/bin/env bash
# Installs every Debian package that building, testing and running need.
# Idempotent: asks apt only for what is missing, and runs `apt-get update` once.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config ccache clang-format
  qt6-base-dev qt6-base-dev-tools libqt6sql6-mysql qt6-pdf-dev libqt6pdf6 libqt6pdfwidgets6
  libzip-dev zlib1g-dev libsane-dev libtiff-dev libxlsxwriter-dev librapidcheck-dev libmariadb-dev
  libfontconfig-dev
  # database server and client
  mariadb-server mariadb-client galera-4 rsync
  # tests and demo data
  xvfb xauth unzip zip libsane1 sane-utils iso-codes jq
  fonts-dejavu-core
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# The server package must not start a system service; the program runs its own.
if [ ! -e /usr/sbin/policy-rc.d ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee /usr/sbin/policy-rc.d >/dev/null
  $SUDO chmod +x /usr/sbin/policy-rc.d
  trap '$SUDO rm -f /usr/sbin/policy-rc.d' EXIT
fi
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

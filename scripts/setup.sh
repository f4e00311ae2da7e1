#!/usr/bin/env bash
# Installs every Debian package Pelorin needs to build, run and test.
# Safe to run again: packages already present are skipped.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6svg6 libgl-dev
  zlib1g-dev libjpeg62-turbo-dev libcurl4-openssl-dev libpugixml-dev libzip-dev
  libxlsxwriter-dev libfreexl-dev nlohmann-json3-dev libssl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev python3-openpyxl libreoffice-calc-nogui openssl python3
  fonts-liberation2 fonts-crosextra-carlito fonts-dejavu-core xvfb xauth x11-utils libxcb1-dev
  poppler-utils
)
# Node.js with npm runs the object store of the tests; a machine that already has
# them (from any source) keeps its own, since Debian's npm conflicts with other builds.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  PACKAGES+=(nodejs npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Kuruluyor: ${missing[*]}"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The object store the tests run against: s3rver from the npm registry, pinned in
# tests/package.json and tests/package-lock.json (tests/node_modules is not kept in git).
(cd "$(dirname "$0")/../tests" && npm ci --no-audit --no-fund)

#!/usr/bin/env bash
# Installs every Debian package Pelorin needs to build, run and test.
# Safe to run again: packages already present are skipped.
set -euo pipefail

# Each group says who uses it; the libraries of the Excel, Word, backup and
# update work are listed ahead of that work so a machine is set up once.
PACKAGES=(
  # build; pkg-config finds the libraries without a CMake package (xlsxwriter, freexl)
  build-essential cmake pkg-config
  # Qt Widgets with its build tools (moc, rcc); Qt's Gui package needs the GL headers
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # compressed archives (zlib) and student photos (JPEG)
  zlib1g-dev libjpeg62-turbo-dev
  # workbooks and Word files (xlsx write/read, xls read), object store and update
  libpugixml-dev libzip-dev libxlsxwriter-dev libfreexl-dev
  libcurl4-openssl-dev libssl-dev nlohmann-json3-dev
  # tests and benchmarks
  libgtest-dev libbenchmark-dev
  # fonts with the metrics of the documents' faces, and the tiles' face
  fonts-liberation2 fonts-crosextra-carlito fonts-dejavu-core
)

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

#!/usr/bin/env bash
# Installs the Debian packages Pelorin needs to build and run; with --tests also
# the Debian packages its tests need (the tests' object store comes from the npm
# registry through scripts/test-store.sh, which only the test command runs).
# Safe to run again: what is already present is skipped, so once a machine is
# set up the program's start reaches no registry.
# Usage: scripts/setup.sh [--tests]
set -euo pipefail

tests=0
case "${1:-}" in
  "") ;;
  --tests) tests=1 ;;
  *)
    echo "kullanım: scripts/setup.sh [--tests]" >&2
    exit 2
    ;;
esac

# Each group says who uses it; the libraries of the Excel, Word, backup and
# update work are listed ahead of that work so a machine is set up once.
PACKAGES=(
  # build; pkg-config finds the libraries without a CMake package (xlsxwriter, freexl, xcb)
  build-essential cmake pkg-config
  # Qt Widgets with its build tools (moc, rcc); Qt's Gui package needs the GL headers;
  # the main window's title-bar hints go to X11 through xcb
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
  # Qt's own texts in Turkish (the qtbase_tr catalogue): the buttons of message boxes,
  # the file and folder dialogs and the replace question, loaded at start; lrelease
  # compiles the program's own catalogue of the few texts that one lacks
  qt6-translations-l10n qt6-l10n-tools
  # compressed archives (zlib reads them, libdeflate writes the day's archive fast) and student photos (JPEG)
  zlib1g-dev libdeflate-dev libjpeg62-turbo-dev
  # workbooks and Word files (xlsx write/read, xls read), object store, update, support
  libpugixml-dev libzip-dev libxlsxwriter-dev libfreexl-dev
  libcurl4-openssl-dev libssl-dev nlohmann-json3-dev
  # the print queues, asked whether they took each print job; the print-queue test runs
  # a CUPS scheduler of its own (cupsd, lpadmin, cupsreject ...) when run as root
  libcups2-dev cups cups-client
  # .xls written through LibreOffice's spreadsheet, Word papers printed and .doc templates read
  libreoffice-calc-nogui libreoffice-writer-nogui
  # the users' locale (tr_TR.UTF-8, generated below): the program and its tests run in it
  locales
  # fonts with the metrics of the documents' faces, and the tiles' face
  fonts-liberation2 fonts-crosextra-carlito fonts-dejavu-core
)
if [ "$tests" -eq 1 ]; then
  PACKAGES+=(
    # tests and benchmarks: workbooks read back by an outside reader, PDF text, the HTTPS
    # test server with its certificate, the real program on an X server, and a window
    # manager that draws message boxes' titles there
    libgtest-dev libbenchmark-dev python3 python3-openpyxl poppler-utils openssl xvfb x11-utils openbox
    # fuzzing: the readers' harnesses under libFuzzer (scripts/fuzz.sh, .ci/fuzz.sh)
    clang
    # CI's format check (.ci/check-format.sh)
    clang-format
  )
  # Node.js with npm runs the object store of the tests; a machine that already has
  # them (from any source) keeps its own, since Debian's npm conflicts with other builds.
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    PACKAGES+=(nodejs npm)
  fi
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Kuruluyor: ${missing[*]}"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The Turkish locale of the users' desktops: CI runs the whole suite under
# LANG=tr_TR.UTF-8, and without it the C library falls back to "C" without a word.
if ! locale -a 2>/dev/null | grep -qiE '^tr_TR\.utf-?8$'; then
  echo "Yerel ayar oluşturuluyor: tr_TR.UTF-8"
  if grep -qE '^[# ]*tr_TR\.UTF-8 UTF-8' /etc/locale.gen; then
    $SUDO sed -i -E 's/^[# ]*(tr_TR\.UTF-8 UTF-8)/\1/' /etc/locale.gen
  else
    echo "tr_TR.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen
fi

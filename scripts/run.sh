#!/usr/bin/env bash
# Builds Pelorin and starts it. Without a display it runs offscreen.
# Only what the program needs is installed and built: no test, no benchmark and
# no registry but Debian's (and that one only while a package is missing).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh -DPELORIN_BUILD_TESTS=OFF -DPELORIN_BUILD_BENCH=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Ekran bulunamadı: program ekransız (offscreen) çalıştırılıyor."
  export QT_QPA_PLATFORM=offscreen
fi
exec ./build/shell/pelorin "$@"

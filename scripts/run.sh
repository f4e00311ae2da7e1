#!/usr/bin/env bash
# Builds Pelorin and starts it. Without a display it runs offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Ekran bulunamadı: program ekransız (offscreen) çalıştırılıyor."
  export QT_QPA_PLATFORM=offscreen
fi
exec ./build/shell/pelorin "$@"

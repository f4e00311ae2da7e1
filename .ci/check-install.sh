#!/usr/bin/env bash
# Installs the built program into a scratch prefix and starts it offscreen on
# an empty drive; fails unless it is still running after a few seconds, or
# when a helper program that it starts, or its Turkish catalogue, is not
# installed beside it.
# Usage: .ci/check-install.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
# The .xls workbooks are read by a helper that the program looks for beside itself.
if [ ! -x "$scratch/prefix/bin/pelorin-xls-reader" ]; then
  echo "The install has no bin/pelorin-xls-reader beside bin/pelorin." >&2
  exit 1
fi
# The program's own Turkish catalogue of Qt's texts lies beside it.
if [ ! -f "$scratch/prefix/bin/pelorin_tr.qm" ]; then
  echo "The install has no bin/pelorin_tr.qm beside bin/pelorin." >&2
  exit 1
fi
mkdir "$scratch/drive"
# Its own runtime folder, so a copy already running elsewhere does not stop it.
mkdir -m 700 "$scratch/run"
rc=0
(cd "$scratch" && PELORIN_DRIVE="$scratch/drive" XDG_RUNTIME_DIR="$scratch/run" QT_QPA_PLATFORM=offscreen \
  timeout 5 "$scratch/prefix/bin/pelorin") >"$scratch/out.txt" 2>&1 || rc=$?
if [ "$rc" -ne 124 ]; then
  echo "The installed program ended early (exit $rc):" >&2
  cat "$scratch/out.txt" >&2
  exit 1
fi
echo "Installed program starts."

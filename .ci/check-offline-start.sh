#!/usr/bin/env bash
# Once a machine is set up, scripts/run.sh starts the program without any
# package registry: npm and apt-get are replaced by stand-ins that fail and
# leave a mark, the npm registry points at a closed local port, and the program
# must still be running after a few seconds, offscreen on an empty drive.
# Run after scripts/test.sh: it builds into the same ./build (the program only).
set -euo pipefail
cd "$(dirname "$0")/.."
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bin" "$scratch/drive" "$scratch/home"
mkdir -m 700 "$scratch/run"
for tool in npm npx apt-get apt; do
  cat >"$scratch/bin/$tool" <<STAND_IN
#!/bin/sh
echo "$tool \$*" >>"$scratch/registry-calls.txt"
exit 1
STAND_IN
  chmod +x "$scratch/bin/$tool"
done
export PATH="$scratch/bin:$PATH" npm_config_registry=http://127.0.0.1:9/
export PELORIN_DRIVE="$scratch/drive" XDG_RUNTIME_DIR="$scratch/run" QT_QPA_PLATFORM=offscreen
bash scripts/run.sh >"$scratch/out.txt" 2>&1 &
pid=$!
# run.sh sets up, builds (nothing to do after the test command) and then execs the
# program in its own process: wait for that, then let the program run a while.
started=0
for _ in $(seq 1 600); do
  if ! kill -0 "$pid" 2>/dev/null; then break; fi
  if [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$PWD/build/shell/pelorin" ]; then
    started=1
    break
  fi
  sleep 0.5
done
alive=0
if [ "$started" -eq 1 ]; then
  sleep 5
  if kill -0 "$pid" 2>/dev/null; then alive=1; fi
fi
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if [ -f "$scratch/registry-calls.txt" ]; then
  echo "scripts/run.sh reached for a registry after the set-up:" >&2
  cat "$scratch/registry-calls.txt" >&2
  exit 1
fi
if [ "$alive" -ne 1 ]; then
  echo "scripts/run.sh did not start the program without the registries:" >&2
  tail -40 "$scratch/out.txt" >&2
  exit 1
fi
echo "scripts/run.sh starts the program without the registries."

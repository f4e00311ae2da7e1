#!/usr/bin/env bash
# Once a machine is set up, scripts/run.sh starts the program without any
# package registry. The check runs with the network really out of reach: in a
# network namespace of its own (only its loopback device, down), so a registry
# reached in any way, by any name, gets no answer. And so that the failure says
# what was reached, npm, npx, apt-get and apt are replaced by stand-ins that
# fail and leave a mark: first on the PATH, and in a mount namespace of the
# check's own also where they are installed, so a script that calls
# /usr/bin/npm by its full path is named too. The npm registry points at a
# closed local port. The program must still be running after a few seconds,
# offscreen on an empty drive.
# Run after scripts/test.sh: it builds into the same ./build (the program only).
# Needs root (as in CI) or user namespaces, to make the namespaces.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${PELORIN_OFFLINE_CHECK_INSIDE:-}" != 1 ]; then
  export PELORIN_OFFLINE_CHECK_INSIDE=1
  if [ "$(id -u)" -eq 0 ] && unshare --net --mount true 2>/dev/null; then
    exec unshare --net --mount --propagation private bash "$0" "$@"
  elif unshare --user --map-root-user --net --mount true 2>/dev/null; then
    exec unshare --user --map-root-user --net --mount --propagation private bash "$0" "$@"
  fi
  echo "check-offline-start: no network namespace can be made here (run as root, or allow user namespaces);" >&2
  echo "without one the check cannot tell that the network was out of reach." >&2
  exit 1
fi

# Inside: no network device but the loopback.
devices="$(awk -F: 'NR > 2 { gsub(/ /, "", $1); print $1 }' /proc/self/net/dev | tr '\n' ' ')"
if [ "$devices" != "lo " ]; then
  echo "check-offline-start: the network is not out of reach (devices: $devices)" >&2
  exit 1
fi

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
  # Every installed copy, however a script names it: a bind mount seen only in this namespace.
  for found in $(type -ap "$tool" || true) "/usr/bin/$tool" "/usr/local/bin/$tool" "/bin/$tool"; do
    [ -e "$found" ] || continue
    real="$(readlink -f "$found")"
    if ! mountpoint -q "$real" 2>/dev/null; then
      mount --bind "$scratch/bin/$tool" "$real"
    fi
  done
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
  echo "scripts/run.sh did not start the program without the network:" >&2
  tail -40 "$scratch/out.txt" >&2
  exit 1
fi
echo "scripts/run.sh starts the program without the network and without the registries."

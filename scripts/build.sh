#!/usr/bin/env bash
# Configures and builds Pelorin into ./build; the packages are the caller's
# (scripts/run.sh, scripts/test.sh). Arguments are passed to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

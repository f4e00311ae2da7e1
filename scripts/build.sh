#!/usr/bin/env bash
# Installs what is missing, then configures and builds Pelorin into ./build.
# Arguments are passed to CMake (CI adds -DPELORIN_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

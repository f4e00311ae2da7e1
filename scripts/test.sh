#!/usr/bin/env bash
# Builds Pelorin and runs every test; fails when any test fails.
# Arguments are passed to CMake (CI adds -DPELORIN_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh "$@"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"

#!/usr/bin/env bash
# Builds Pelorin and runs every test; fails when any test fails.
# Arguments are passed to CMake (CI adds -DPELORIN_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
bash scripts/test-store.sh
bash scripts/build.sh -DPELORIN_BUILD_TESTS=ON -DPELORIN_BUILD_BENCH=ON "$@"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"

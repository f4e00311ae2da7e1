#!/usr/bin/env bash
# CI: every reader's fuzzing harness for a short while under libFuzzer with the
# sanitizers (scripts/fuzz.sh); 15 seconds each keeps the whole, build included,
# near five minutes. Any crash, leak or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
bash scripts/fuzz.sh all "${FUZZ_SECONDS:-15}"

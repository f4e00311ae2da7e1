#!/usr/bin/env bash
# CI: every reader's fuzzing harness for a short while under libFuzzer with the
# sanitizers (scripts/fuzz.sh); 20 seconds each keeps the whole under five
# minutes with the build. Any crash, leak or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/fuzz.sh all "${FUZZ_SECONDS:-20}"

#!/usr/bin/env bash
# Fails when ctest lists a test whose name holds a raw parameter dump
# ("N-byte object <...>"): such names change at every build, so a failing
# test could not be named or rerun by its name.
# Usage: .ci/check-test-names.sh [build folder]
set -euo pipefail
build="${1:-build}"
listing="$(ctest --test-dir "$build" -N)"
if bad="$(grep -- '-byte object' <<<"$listing")"; then
  echo "Test names with a parameter byte dump (give the case a PrintTo or a name):" >&2
  echo "$bad" >&2
  exit 1
fi
count="$(grep -c 'Test *#' <<<"$listing" || true)"
echo "Test names: $count, all stable."

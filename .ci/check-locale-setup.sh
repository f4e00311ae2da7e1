#!/usr/bin/env bash
# Fails when a program of tests/ or bench/ (a file with its own main) does not start
# with the program's locale set-up (UseProgramLocale), as the README says every test
# program, test child and benchmark does: the body of main must call it, comments
# and texts left out (.ci/main-calls-locale.pl), so a call written only in a comment
# is refused. BENCHMARK_MAIN is refused: the benchmarks share bench/BenchMain.cpp,
# which sets the locale first.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
mapfile -t files < <(find tests bench -name '*.cpp' -not -path 'tests/node_modules/*' | sort)
for f in "${files[@]}"; do
  if grep -q 'BENCHMARK_MAIN' "$f"; then
    echo "$f: BENCHMARK_MAIN skips the locale set-up (link pelorin_bench_main instead)" >&2
    status=1
  fi
done
while IFS= read -r f; do
  echo "$f: main without a call of UseProgramLocale" >&2
  status=1
done < <(perl .ci/main-calls-locale.pl "${files[@]}")
[ "$status" -eq 0 ] && echo "Locale: every program of tests/ and bench/ starts with UseProgramLocale."
exit "$status"

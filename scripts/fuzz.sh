#!/usr/bin/env bash
# Fuzzes the readers of outside files with libFuzzer: configures and builds the
# harnesses with clang in build-fuzz/ (address and undefined-behaviour
# sanitizers), then runs each for the given seconds, starting from its seeds in
# tests/fuzz/corpus/<reader>/. New inputs that reach new code are kept in
# build-fuzz/corpus/<reader>/ (the seeds in the tree are never changed); an
# input that crashes a harness is written to build-fuzz/findings/<reader>/ and
# ends the run with a failure.
#
# The ".xls" parser is a third-party library that the program runs in a child
# process, because crafted files make it read out of bounds; its harness runs
# in libFuzzer's fork mode, which keeps going after such a crash and keeps the
# input in findings/xls/ without failing the run.
#
# Usage: scripts/fuzz.sh <reader|all> [seconds per reader, default 60]
# Readers: transobj xlsx xls docx archive datafiles oldformat jpeg
# FUZZ_JOBS (default 1) runs that many fuzzing processes per reader (fork mode).
set -euo pipefail
cd "$(dirname "$0")/.."
readers=(transobj xlsx xls docx archive datafiles oldformat jpeg signature)
which="${1:-}"
seconds="${2:-60}"
if [ -z "$which" ]; then
  echo "kullanım: scripts/fuzz.sh <okuyucu|all> [saniye]; okuyucular: ${readers[*]}" >&2
  exit 2
fi
if [ "$which" = all ]; then
  chosen=("${readers[@]}")
else
  if [[ ! " ${readers[*]} " =~ " $which " ]]; then
    echo "bilinmeyen okuyucu: $which (okuyucular: ${readers[*]})" >&2
    exit 2
  fi
  chosen=("$which")
fi

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
  -DPELORIN_FUZZ=ON -DPELORIN_BUILD_BENCH=OFF >/dev/null
targets=()
for r in "${chosen[@]}"; do targets+=("fuzz_$r"); done
cmake --build build-fuzz -j "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
# The harnesses write their inputs as files: a memory file system keeps them fast.
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
# The data files hold exams of 312,576 bytes each; the other readers' inputs are small.
max_len() {
  case "$1" in
    datafiles | oldformat) echo 1048576 ;;
    *) echo 65536 ;;
  esac
}
# The readers of data files fill the program's global lists, which keep their
# records from one input to the next; libFuzzer's leak check after every such
# input would scan the whole heap each time. Leaks are still reported at exit.
leak_check() {
  case "$1" in
    transobj | datafiles | oldformat | archive) echo -detect_leaks=0 ;;
    *) echo -detect_leaks=1 ;;
  esac
}
failed=0
for r in "${chosen[@]}"; do
  work="build-fuzz/corpus/$r"
  findings="build-fuzz/findings/$r"
  mkdir -p "$work" "$findings"
  echo "== $r: $seconds s"
  log="build-fuzz/fuzz-$r.log"
  common=(-max_total_time="$seconds" -max_len="$(max_len "$r")" -rss_limit_mb=2048 -timeout=30
    -artifact_prefix="$findings/" -print_final_stats=1 "$(leak_check "$r")")
  if [ "$r" = xls ]; then
    "build-fuzz/tests/fuzz/fuzz_$r" "$work" "tests/fuzz/corpus/$r" "${common[@]}" \
      -fork=1 -ignore_crashes=1 -ignore_ooms=0 >"$log" 2>&1 || true
    crashes="$(find "$findings" -name 'crash-*' | wc -l)"
    echo "   $r: $crashes çökme (kütüphanede; programda ayrı süreçte çalışır)"
    grep -E '^#[0-9]+: cov' "$log" | tail -1 | sed "s/^/   $r /" || true
    continue
  fi
  parallel=()
  if [ "${FUZZ_JOBS:-1}" -gt 1 ]; then parallel=(-fork="$FUZZ_JOBS"); fi
  if ! "build-fuzz/tests/fuzz/fuzz_$r" "$work" "tests/fuzz/corpus/$r" "${common[@]}" "${parallel[@]}" >"$log" 2>&1; then
    echo "!! $r: bulgu var, bkz. $log ve $findings/" >&2
    failed=1
  fi
  grep -E '^stat::number_of_executed_units|^stat::new_units_added|^stat::peak_rss_mb' "$log" | sed "s/^/   $r /" || true
done
# A harness that crashed left its scratch folder behind (named by its process id).
for d in "${TMPDIR:-/tmp}"/pelorin-fuzz-*; do
  [ -d "$d" ] && [ ! -d "/proc/${d##*-}" ] && rm -rf "$d"
done
exit "$failed"

#!/usr/bin/env bash
# Builds the headless libraries and their tests (core, engine) with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and runs them.
# Any report fails the run. The engine's comparisons on generated schools are
# left out: under the sanitizers they add over a minute on one core, and the
# same engine code runs in every other engine test.
# The main CI build keeps the code free of warnings with -Werror.
set -euo pipefail
cd "$(dirname "$0")/.."
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# GCC 12 reports false maybe-uninitialized warnings inside <regex> under the sanitizers.
flags+=" -Wno-maybe-uninitialized"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELORIN_BUILD_GUI=OFF -DPELORIN_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" "$@" >/dev/null
cmake --build build-asan -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target core_tests engine_tests
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
./build-asan/tests/core_tests --gtest_brief=1
./build-asan/tests/engine_tests --gtest_brief=1 --gtest_filter='-GeneratedSchools/CompareTest.*'

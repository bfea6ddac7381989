#!/usr/bin/env bash
# Builds everything with clang, AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs
# every test under them (offscreen). Any finding fails the test that caused it. The same build holds the
# two fuzzers (scripts/fuzz.sh), so the program's sources are compiled once for both.
#   BAU_JOBS=3 scripts/sanitizer.sh               (parallel build jobs, default: all cores; ctest one more)
#   scripts/sanitizer.sh --bauen fuzz_telegramm   (configure and build only these targets, no tests)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${BAU_JOBS:-$(nproc)}"

scripts/setup.sh clang libclang-rt-dev llvm
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKANDAREL_SANITIZER=ON -DKANDAREL_FUZZ=ON -DKANDAREL_TESTS_IN_TEILEN=ON >/dev/null
if [ "${1:-}" = "--bauen" ]; then
  shift
  exec cmake --build build-asan --parallel "$jobs" --target "$@"
fi
cmake --build build-asan --parallel "$jobs"

export QT_QPA_PLATFORM=offscreen
# Leaks count too: the suite runs leak-free, Qt's own included, so nothing is suppressed.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build-asan
# As scripts/test.sh: fsync a no-op where eatmydata is installed.
ohne_sync=()
command -v eatmydata >/dev/null && ohne_sync=(eatmydata)
# Test parts as in scripts/test.sh; these compute more of their time, so one more than cores
# (on two cores 176 s, as fast as four at a time, and the device tests less crowded).
# A hanging part is stopped before ctest's limit, so that it names the test that hung (tests/hilfe/testteil.sh).
export KANDAREL_TESTTEIL_FRIST=1100
"${ohne_sync[@]}" ctest --output-on-failure --parallel "$((jobs + 1))" --timeout 1200

#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs
# every test under them (offscreen). Any finding fails the test that caused it.
#   BAU_JOBS=3 scripts/sanitizer.sh   (parallel jobs for build and ctest, default: all cores)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${BAU_JOBS:-$(nproc)}"

scripts/setup.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKANDAREL_SANITIZER=ON >/dev/null
cmake --build build-asan --parallel "$jobs"

export QT_QPA_PLATFORM=offscreen
# Leaks count too: the suite runs leak-free, Qt's own included, so nothing is suppressed.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build-asan
ctest --output-on-failure --parallel "$jobs" --timeout 1200

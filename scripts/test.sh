#!/usr/bin/env bash
# Set-up, build, run every test (offscreen). CMake options pass through to scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Each test program runs in a few parts (see KANDAREL_TESTS_IN_TEILEN in CMakeLists.txt);
# -DKANDAREL_TESTS_IN_TEILEN=OFF gives every test its own process and ctest name again.
scripts/build.sh -DKANDAREL_TESTS_IN_TEILEN=ON "$@"
export QT_QPA_PLATFORM=offscreen
cd build
# The tests' files need not reach the disk: with fsync a no-op (eatmydata, where installed) a commit
# costs what the test does, not a wait for the disk. No test can see the difference.
ohne_sync=()
command -v eatmydata >/dev/null && ohne_sync=(eatmydata)
# Most of a part's time here is waiting (a device's answer, another station's lock, the other
# station's once-a-second check), so four parts per core keep the cores busy: on two cores 54 s,
# against 159 s for a process per test at one more than cores.
"${ohne_sync[@]}" ctest --output-on-failure --parallel "$((4 * $(nproc)))" --timeout 600

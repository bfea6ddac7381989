#!/usr/bin/env bash
# Configures and builds into build/ (Release with debug info). CMake options pass through, e.g.
#   scripts/build.sh -DKANDAREL_WARNUNGEN_ALS_FEHLER=ON     (CI's options, see .ci/run)
set -euo pipefail
cd "$(dirname "$0")/.."
# The checks CI switches on stay off unless asked for again, also in a build/ that once had them.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -UCMAKE_CXX_FLAGS_RELWITHDEBINFO \
  -DKANDAREL_WARNUNGEN_ALS_FEHLER=OFF -DKANDAREL_ODR_PRUEFEN=OFF "$@" >/dev/null
cmake --build build --parallel "$(nproc)"

#!/usr/bin/env bash
# Writes the tests' seconds anew from a run in a build folder (ctest keeps its times in
# Testing/Temporary/CTestCostData.txt), so that parts and order stay true as tests come and go:
#   scripts/sanitizer.sh; scripts/testzeiten.sh build-asan
#       a build with test parts: tests/testteile.cmake, a part per ten seconds of a program
#   scripts/build.sh -DKANDAREL_TESTS_IN_TEILEN=OFF; (cd build && ctest -j2); scripts/testzeiten.sh build
#       a build with a ctest test per test: tests/testkosten.cmake, the tests of two seconds or more
set -euo pipefail
cd "$(dirname "$0")/.."
kosten="${1:-build-asan}/Testing/Temporary/CTestCostData.txt"
[ -f "$kosten" ] || { echo "testzeiten: $kosten fehlt (erst die Tests laufen lassen)" >&2; exit 1; }
# "name runs seconds" per test until the line "---".
zeiten() { awk '/^---/{exit} NF==3' "$kosten"; }
if zeiten | grep -q '^tests_'; then
  ziel=tests/testteile.cmake
  {
    sed -n '1,/^# A program not named here/p' "$ziel"
    # A part's name is "program/NvonM"; a program's seconds are its parts' sum.
    zeiten | awk '$1 ~ /^tests_/ {split($1, n, "/"); s[n[1]] += $3} END{for (p in s) printf "%d %s\n", s[p] + 0.5, p}' |
      sort -k1,1nr -k2 | while read -r sekunden programm; do
        [ "$sekunden" -ge 2 ] || continue
        teile=$(((sekunden + 9) / 10))
        if [ "$teile" -gt 1 ]; then echo "set(TESTTEILE_${programm} ${teile})"; fi
        echo "set(TESTSEKUNDEN_${programm} ${sekunden})"
      done
  } >"$ziel.neu"
else
  ziel=tests/testkosten.cmake
  {
    sed -n '1,/^# no test has any more/p' "$ziel"
    zeiten | awk '$3 >= 2 {printf "%d %s\n", $3 + 0.5, $1}' | sort -k1,1nr -k2 |
      while read -r sekunden name; do echo "set_tests_properties($name PROPERTIES COST $sekunden)"; done
  } >"$ziel.neu"
fi
mv "$ziel.neu" "$ziel"
echo "testzeiten: $ziel geschrieben"

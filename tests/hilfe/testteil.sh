#!/usr/bin/env bash
# Runs one part of a test program (CI runs every part through here, both builds).
#   tests/hilfe/testteil.sh PROGRAM [ARGS...]
# - A test that ends the process itself with exit code 0 would hide the tests after it: GoogleTest's
#   premature-exit file (made when the tests begin, removed when they end) and the closing summary
#   line must both say that the part ran to its end.
# - A part that hangs is stopped before ctest's own limit, so that the output so far and the test
#   that hung are named (KANDAREL_TESTTEIL_FRIST seconds, 540 by default).
# - LeakSanitizer's own tracer now and then dies at the exit of a process that has passed all its
#   tests ("Tracer caught signal 11", a known fault of the tool, seen about once in 300 exits of a
#   long part): the leak check did not run, nothing was found. Only then the part runs once more,
#   so that its leak check gets its turn; any failing test or any finding fails at once.
set -uo pipefail
frist=${KANDAREL_TESTTEIL_FRIST:-540}
ausgabe=$(mktemp)
vorzeitig=$(mktemp -u)
trap 'rm -f "$ausgabe" "$vorzeitig"' EXIT

# The test that began last and has not ended, from GoogleTest's lines.
offener_test() {
  awk '/^\[ RUN      \] /{t=$4} /^\[       OK \] |^\[  FAILED  \] |^\[  SKIPPED \] /{if ($4 == t) t=""}
       END{print t}' "$ausgabe"
}

for versuch in 1 2; do
  rm -f "$vorzeitig"
  # The output goes on as it comes, so that a part stopped from outside still shows it.
  TEST_PREMATURE_EXIT_FILE=$vorzeitig timeout -k 10 "$frist" "$@" 2>&1 | tee "$ausgabe"
  rc=${PIPESTATUS[0]}
  if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
    echo "testteil: nach ${frist} s angehalten; es hing: $(offener_test)"
    exit 1
  fi
  if [ "$rc" -eq 0 ]; then
    if [ -e "$vorzeitig" ] || ! grep -q '^\[==========\] .* ran\.' "$ausgabe"; then
      echo "testteil: das Programm endete mit 0 vor dem Ende seiner Tests; zuletzt begonnen: $(offener_test)"
      exit 1
    fi
    exit 0
  fi
  if [ "$versuch" -eq 2 ] ||
     ! grep -q '^Tracer caught signal' "$ausgabe" ||
     ! grep -q 'LeakSanitizer has encountered a fatal error' "$ausgabe" ||
     ! grep -q '^\[  PASSED  \]' "$ausgabe" || grep -q '^\[  FAILED  \]' "$ausgabe"; then
    exit "$rc"
  fi
  echo "testteil: LeakSanitizer ist selbst abgestürzt, alle Tests bestanden: der Teil läuft noch einmal."
done

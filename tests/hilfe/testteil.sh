#!/usr/bin/env bash
# Runs one part of a sanitizer build's test program. LeakSanitizer's own tracer now and then dies at
# the exit of a process that has passed all its tests ("Tracer caught signal 11", a known fault of
# the tool, seen about once in 300 exits of a long part): the leak check did not run, nothing was
# found. Only then the part runs once more, so that its leak check gets its turn; any failing test
# or any finding fails at once.
set -uo pipefail
ausgabe=$(mktemp)
trap 'rm -f "$ausgabe"' EXIT
for versuch in 1 2; do
  "$@" >"$ausgabe" 2>&1
  rc=$?
  cat "$ausgabe"
  if [ "$rc" -eq 0 ] || [ "$versuch" -eq 2 ] ||
     ! grep -q '^Tracer caught signal' "$ausgabe" ||
     ! grep -q 'LeakSanitizer has encountered a fatal error' "$ausgabe" ||
     ! grep -q '^\[  PASSED  \]' "$ausgabe" || grep -q '^\[  FAILED  \]' "$ausgabe"; then
    exit "$rc"
  fi
  echo "testteil: LeakSanitizer ist selbst abgestürzt, alle Tests bestanden: der Teil läuft noch einmal."
done

#!/usr/bin/env bash
# tests/hilfe/testteil.sh against a small test program whose second test ends well, fails, ends the
# process with exit code 0, or hangs: only the first passes, and each fault names its test.
#   tests/testteil_skript/testteil_skript_test.sh tests/hilfe/testteil.sh build/testteil_probe
set -uo pipefail
skript=$1
probe=$2
fehler=0
fall() {
  local art=$1 erwartet=$2 muster=$3 ausgabe rc
  ausgabe=$(PROBE=$art KANDAREL_TESTTEIL_FRIST=3 bash "$skript" "$probe" 2>&1)
  rc=$?
  if { [ "$erwartet" = 0 ] && [ "$rc" -ne 0 ]; } || { [ "$erwartet" != 0 ] && [ "$rc" -eq 0 ]; }; then
    echo "FEHLER: $art: Exit $rc"; fehler=1
  fi
  if [ -n "$muster" ] && ! grep -q "$muster" <<<"$ausgabe"; then
    echo "FEHLER: $art: \"$muster\" fehlt in:"; echo "$ausgabe"; fehler=1
  fi
}
fall "" 0 '^\[  PASSED  \] 3 tests'
fall fehler 1 '^\[  FAILED  \] Probe.Zweiter'
fall beenden 1 'vor dem Ende seiner Tests; zuletzt begonnen: Probe.Zweiter'
fall haengen 1 'es hing: Probe.Zweiter'
exit "$fehler"

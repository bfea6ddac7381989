#!/usr/bin/env bash
# The build's comparison of types and declarations (KANDAREL_ODR_PRUEFEN) on a program of two files:
# it passes while both agree, and fails when one name has two types or a variable two declarations.
#   tests/odr/odr_test.sh <compiler> <this folder> <comparison command ...>
set -euo pipefail
cxx=$1
quellen=$2
shift 2
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
uebersetzen() { "$cxx" -O2 -flto -ffat-lto-objects -c "$@"; }
uebersetzen "$quellen/eins.cpp" -o "$arbeit/eins.o"

fehler=0
# case name, what zwei.cpp is compiled with, the text the comparison must fail with ("" = passes)
fall() {
  local name=$1 schalter=$2 erwartet=$3 rc=0
  uebersetzen $schalter "$quellen/zwei.cpp" -o "$arbeit/zwei.o"
  "${befehl[@]}" "$arbeit/eins.o" "$arbeit/zwei.o" >"$arbeit/ausgabe" 2>&1 || rc=$?
  if [ -z "$erwartet" ]; then
    [ "$rc" -eq 0 ] || { echo "FEHLER ($name): abgelehnt: $(cat "$arbeit/ausgabe")" >&2; fehler=1; }
  elif [ "$rc" -eq 0 ]; then
    echo "FEHLER ($name): nicht abgelehnt" >&2
    fehler=1
  elif ! grep -q -- "$erwartet" "$arbeit/ausgabe"; then
    echo "FEHLER ($name): ohne \"$erwartet\": $(cat "$arbeit/ausgabe")" >&2
    fehler=1
  fi
}
befehl=("$@")
fall "gleich" "" ""
fall "zwei Typen eines Namens" "-DTYP_ANDERS" "-Werror=odr"
fall "zwei Deklarationen einer Variablen" "-DDEKLARATION_ANDERS" "-Werror=lto-type-mismatch"
exit $fehler

#!/usr/bin/env bash
# scripts/setup.sh against stand-ins of the package manager that log their calls: on a machine that
# has everything nothing is installed; a missing package is installed, alone, in one call. The PATH
# holds only the stand-ins and the few tools the script needs, so the real apt-get, sudo and
# dpkg-query cannot be reached, whoever runs the test (CI runs it as root).
#   tests/setup_skript/setup_skript_test.sh scripts/setup.sh
set -euo pipefail
skript=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
bin=$arbeit/bin
mkdir "$bin"
for werkzeug in awk id flock; do
  if pfad=$(command -v "$werkzeug"); then ln -s "$pfad" "$bin/$werkzeug"; fi
done

# The stand-ins use bash builtins only. dpkg-query answers from a status file ("name status words",
# one line per installed architecture); a name it does not hold is unknown, as to the real one.
cat >"$bin/dpkg-query" <<STANDIN
#!$BASH
pakete=()
for a in "\$@"; do [[ \$a == -* ]] || pakete+=("\$a"); done
echo "dpkg-query \${pakete[*]}" >>"\$PROTOKOLL"
fehlt=0
for paket in "\${pakete[@]}"; do
  gefunden=0
  while read -r name status; do
    if [[ \$name == "\$paket" ]]; then echo "\$name \$status"; gefunden=1; fi
  done <"\$STATUS"
  if [ \$gefunden -eq 0 ]; then echo "dpkg-query: no packages found matching \$paket" >&2; fehlt=1; fi
done
exit \$fehlt
STANDIN
cat >"$bin/apt-get" <<STANDIN
#!$BASH
echo "apt-get \$*" >>"\$PROTOKOLL"
STANDIN
cat >"$bin/sudo" <<STANDIN
#!$BASH
echo "sudo \$*" >>"\$PROTOKOLL"
exec "\$@"
STANDIN
chmod +x "$bin/dpkg-query" "$bin/apt-get" "$bin/sudo"

export PROTOKOLL=$arbeit/protokoll STATUS=$arbeit/status
fehler=0
falsch() { echo "FEHLER ($fall): $*" >&2; fehler=1; }

# Runs the script with the given status file; its output goes to $arbeit/ausgabe.
ausfuehren() {
  : >"$PROTOKOLL"
  if ! env -i PATH="$bin" PROTOKOLL="$PROTOKOLL" STATUS="$STATUS" "$BASH" "$skript" "$@" >"$arbeit/ausgabe" 2>&1; then
    falsch "setup.sh endete mit einem Fehler: $(cat "$arbeit/ausgabe")"
  fi
}

# The packages the script asks about, from one run that finds nothing.
fall="Paketliste"
: >"$STATUS"
ausfuehren
read -r -a gefragt < <(grep -m1 '^dpkg-query' "$PROTOKOLL" | sed 's/^dpkg-query //')
[ ${#gefragt[@]} -ge 10 ] || falsch "zu wenige Pakete gefragt: ${gefragt[*]}"
for p in socat sqlite3; do
  [[ " ${gefragt[*]} " == *" $p "* ]] || falsch "$p nicht in der Liste: ${gefragt[*]}"
done

# Status lines for every package asked about, with some of them otherwise.
statusdatei() {
  : >"$STATUS"
  for p in "${gefragt[@]}" "$@"; do echo "$p install ok installed" >>"$STATUS"; done
}

# The words of the one install call that are not options.
installiert() {
  local zeilen
  zeilen=$(grep -c '^apt-get .* install ' "$PROTOKOLL" || true)
  [ "$zeilen" -eq 1 ] || { falsch "$zeilen Installationsaufrufe: $(cat "$PROTOKOLL")"; return; }
  grep '^apt-get .* install ' "$PROTOKOLL" | sed 's/.* install //' | tr ' ' '\n' | grep -v '^-' | tr '\n' ' ' |
    sed 's/ $//'
}

fall="alles vorhanden"
statusdatei
# A second architecture that is not installed does not hide the installed one.
echo "${gefragt[0]} unknown ok not-installed" >>"$STATUS"
ausfuehren
if grep -q -e '^apt-get' -e '^sudo' "$PROTOKOLL"; then falsch "Paketverwaltung gerufen: $(cat "$PROTOKOLL")"; fi
grep -q 'alles vorhanden' "$arbeit/ausgabe" || falsch "keine Meldung: $(cat "$arbeit/ausgabe")"

fall="zwei fehlen"
statusdatei
# One never installed, one removed with its configuration left: both are missing.
grep -v -x -e "socat install ok installed" -e "sqlite3 install ok installed" "$STATUS" >"$STATUS.neu"
echo "sqlite3 deinstall ok config-files" >>"$STATUS.neu"
mv "$STATUS.neu" "$STATUS"
ausfuehren
[ "$(installiert)" = "socat sqlite3" ] || falsch "installiert: '$(installiert)'"

fall="ein weiteres Paket"
statusdatei
ausfuehren clang
[ "$(installiert)" = "clang" ] || falsch "installiert: '$(installiert)'"
statusdatei clang
ausfuehren clang
if grep -q -e '^apt-get' -e '^sudo' "$PROTOKOLL"; then falsch "Paketverwaltung gerufen: $(cat "$PROTOKOLL")"; fi

exit $fehler

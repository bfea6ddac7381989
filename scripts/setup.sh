#!/usr/bin/env bash
# Installs whatever the build, the program and the tests need and is not there yet. On a machine that
# has everything it returns at once without asking the package manager.
#   scripts/setup.sh [further packages]   (the sanitizer build adds clang)
# Only real packages belong in the list: a virtual one (a name another package provides) is never
# reported as installed, so it would send every call to the package manager.
set -euo pipefail
pakete=("$@"
  build-essential cmake ninja-build pkg-config lld
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
  libsqlitecpp-dev libsqlite3-dev
  libgtest-dev
  poppler-utils socat fonts-liberation2 fontconfig eatmydata
  qt6-translations-l10n sqlite3 clang-format
)

# One dpkg call for the whole list; a package counts when any of its architectures is installed.
fehlende() {
  dpkg-query -W -f='${Package} ${Status}\n' "${pakete[@]}" 2>/dev/null |
    awk -v liste="${pakete[*]}" '$NF == "installed" && $(NF-1) == "ok" { da[$1] = 1 }
      END { n = split(liste, p, " "); for (i = 1; i <= n; i++) if (!(p[i] in da)) print p[i] }' || true
}

mapfile -t fehlend < <(fehlende)
if [ ${#fehlend[@]} -eq 0 ]; then
  echo "setup: alles vorhanden"
  exit 0
fi

# Two calls at once (test.sh beside sanitizer.sh) would collide on the package manager's lock: the
# second waits here and then finds the packages the first installed.
if command -v flock >/dev/null; then
  exec 9>>/tmp/kandarel-setup.lock
  flock 9
  mapfile -t fehlend < <(fehlende)
  if [ ${#fehlend[@]} -eq 0 ]; then
    echo "setup: alles vorhanden"
    exit 0
  fi
fi
echo "setup: installiere ${fehlend[*]}"
als_root=()
[ "$(id -u)" -ne 0 ] && als_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Another program's apt run (unattended upgrades) is waited for, not reported as a failure.
warten=(-o DPkg::Lock::Timeout=600)
"${als_root[@]}" apt-get "${warten[@]}" update -qq
"${als_root[@]}" apt-get "${warten[@]}" install -y -qq --no-install-recommends "${fehlend[@]}" </dev/null

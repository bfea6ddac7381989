#!/usr/bin/env bash
# Installs whatever the build, the program and the tests need and is not there yet.
#   scripts/setup.sh [further packages]   (the sanitizer build adds clang)
set -euo pipefail
pakete=("$@"

  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libqt6serialport6-dev libgl-dev
  libsqlitecpp-dev libsqlite3-dev
  libgtest-dev
  poppler-utils socat fonts-liberation2 fontconfig
  qt6-translations-l10n sqlite3 clang-format
)
fehlend=()
for p in "${pakete[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
done
if [ ${#fehlend[@]} -gt 0 ]; then
  als_root=()
  [ "$(id -u)" -ne 0 ] && als_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${als_root[@]}" apt-get update -qq
  "${als_root[@]}" apt-get install -y -qq --no-install-recommends "${fehlend[@]}" </dev/null
fi

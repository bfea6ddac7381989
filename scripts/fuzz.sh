#!/usr/bin/env bash
# Builds the telegram fuzzer with clang into build-fuzz/ and runs it for a bounded time.
#   scripts/fuzz.sh [seconds, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
sekunden="${1:-60}"

scripts/setup.sh
fehlend=()
for p in clang libclang-rt-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
done
if [ ${#fehlend[@]} -gt 0 ]; then
  als_root=()
  [ "$(id -u)" -ne 0 ] && als_root=(sudo)
  DEBIAN_FRONTEND=noninteractive "${als_root[@]}" apt-get install -y -qq --no-install-recommends "${fehlend[@]}" </dev/null
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKANDAREL_FUZZ=ON >/dev/null
cmake --build build-fuzz --target fuzz_telegramm --parallel "$(nproc)"

# Seeds: one line of each device, on each road (first byte: road, device, screen, mode).
korpus=build-fuzz/korpus-telegramm
mkdir -p "$korpus"
if [ -z "$(ls -A "$korpus")" ]; then
  printf '\x04 0012 RT  00:00:23.45\r'       > "$korpus/alge-rt"
  printf '\x44 0001 r   00:00:00.12\r'       > "$korpus/alge-differenz"
  printf '\x05n0012\r 0012 C0  12:00:01.23\r' > "$korpus/alge-blau"
  printf '\x02DTS12:00:00'                   > "$korpus/usb"
  printf '\x08RR 0001 0013        0:23.45\r\n' > "$korpus/tag-rr"
  printf '\x48TN 0021      M1\r\nDR 0001 0012        0:00.12\r\n' > "$korpus/tag-d"
  printf '\x0c\x16R  PO      00012         2551  002345\r\n' > "$korpus/microgate"
fi

export QT_QPA_PLATFORM=offscreen
exec build-fuzz/fuzz_telegramm -max_total_time="$sekunden" -max_len=512 -print_final_stats=1 -artifact_prefix=build-fuzz/ "$korpus"

#!/usr/bin/env bash
# Builds the fuzzer of the import readers (CSV files, federation points list) with clang into
# build-fuzz/ and runs it for a bounded time.
#   scripts/fuzz_import.sh [seconds, default 60]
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
cmake --build build-fuzz --target fuzz_importleser --parallel 3

# Seeds: first byte odd = points list, even = CSV (bit 2: team rows).
korpus=build-fuzz/korpus-importleser
mkdir -p "$korpus"
if [ -z "$(ls -A "$korpus")" ]; then
  printf '\x00Gruppe;Name;Jg;Sex;Punkte\r\nDamen;Berg, Eva;1990;w;12,50\r\n;"Huber\nAnton";1899;m;---\r\n' > "$korpus/csv"
  printf '\x02Gruppe\tTeam\tName\tJg\tSex\tPunkte\r\nA\tRot\tZorn, Udo\t1990\tm\t9999,99\r\n' > "$korpus/csv-team"
  printf '\xef\xbb\xbfName;Jg;Sex\r\nM\xc3\xbcller;1990;m\r\n' | { printf '\x00'; cat; } > "$korpus/csv-utf8"
  { printf '\x01'
    printf '%-10s%-20s%-14s%-4s%-6s%-30s%-12s%7s  M\r\n' D1234 'M\xc3\xbcLLER' Eva 2008 '' 'SC' BSV 12.50
    printf '%-10s%-20s%-10s\r\n' '' LSV '01.12.2024'; } > "$korpus/punkteliste"
fi

export QT_QPA_PLATFORM=offscreen
exec build-fuzz/fuzz_importleser -max_total_time="$sekunden" -max_len=4096 -timeout=10 -print_final_stats=1 \
  -artifact_prefix=build-fuzz/ "$korpus"

#!/usr/bin/env bash
# Builds a fuzzer (in the clang sanitizer build, build-asan/) and runs it on its seed corpus, for a
# bounded time or, as CI does, for a fixed number of inputs from a fixed seed.
#   scripts/fuzz.sh [seconds, default 60 | --laeufe N] [telegramm (default) | importleser]
set -euo pipefail
cd "$(dirname "$0")/.."
grenze=(-max_total_time="${1:-60}")
if [ "${1:-}" = "--laeufe" ]; then
  grenze=(-runs="$2" -seed=1)
  shift
fi
ziel="${2:-telegramm}"

BAU_JOBS="${BAU_JOBS:-3}" scripts/sanitizer.sh --bauen "fuzz_$ziel"

korpus="build-asan/korpus-$ziel"
laenge=512
[ "$ziel" = importleser ] && laenge=4096
mkdir -p "$korpus"
if [ -z "$(ls -A "$korpus")" ]; then
  case "$ziel" in
  telegramm)
    # One line of each device, on each road (first byte: road, device, screen, mode).
    printf '\x04 0012 RT  00:00:23.45\r'       > "$korpus/alge-rt"
    printf '\x44 0001 r   00:00:00.12\r'       > "$korpus/alge-differenz"
    printf '\x05n0012\r 0012 C0  12:00:01.23\r' > "$korpus/alge-blau"
    printf '\x02DTS12:00:00'                   > "$korpus/usb"
    printf '\x08RR 0001 0013        0:23.45\r\n' > "$korpus/tag-rr"
    printf '\x48TN 0021      M1\r\nDR 0001 0012        0:00.12\r\n' > "$korpus/tag-d"
    printf '\x0c\x16R  PO      00012         2551  002345\r\n' > "$korpus/microgate"
    ;;
  importleser)
    # First byte odd: points list; even: CSV (bit 2: team rows).
    printf '\x00Gruppe;Name;Jg;Sex;Punkte\r\nDamen;Berg, Eva;1990;w;12,50\r\n;"Huber\nAnton";1899;m;---\r\n' > "$korpus/csv"
    printf '\x02Gruppe\tTeam\tName\tJg\tSex\tPunkte\r\nA\tRot\tZorn, Udo\t1990\tm\t9999,99\r\n' > "$korpus/csv-team"
    printf '\x00\xef\xbb\xbfName;Jg;Sex\r\nM\xc3\xbcller;1990;m\r\n' > "$korpus/csv-utf8"
    { printf '\x01'
      printf '%-10s%-20s%-14s%-4s%-6s%-30s%-12s%7s  M\r\n' D1234 'M\xc3\xbcLLER' Eva 2008 '' SC BSV 12.50
      printf '%-10s%-20s%-10s\r\n' '' LSV '01.12.2024'; } > "$korpus/punkteliste"
    ;;
  esac
fi

export QT_QPA_PLATFORM=offscreen
exec "build-asan/fuzz_$ziel" "${grenze[@]}" -max_len="$laenge" -timeout=10 -print_final_stats=1 \
  -artifact_prefix=build-asan/ "$korpus"

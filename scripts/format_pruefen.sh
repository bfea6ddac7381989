#!/usr/bin/env bash
# Checks every tracked *.cpp/*.h against .clang-format; lists the files that differ, exits 1 if any do.
#   scripts/format_pruefen.sh [--anwenden]   (--anwenden formats them in place instead)
set -euo pipefail
cd "$(dirname "$0")/.."
formatierer="$(command -v clang-format-14 || command -v clang-format || true)"
if [ -z "$formatierer" ]; then
  echo "clang-format fehlt (scripts/setup.sh installiert es)." >&2
  exit 2
fi
if [ "${1:-}" = "--anwenden" ]; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 -r "$formatierer" --style=file -i
  exit 0
fi
abweichend=()
while IFS= read -r -d '' datei; do
  "$formatierer" --style=file "$datei" | cmp -s - "$datei" || abweichend+=("$datei")
done < <(git ls-files -z '*.cpp' '*.h')
if [ ${#abweichend[@]} -gt 0 ]; then
  echo "Nicht nach .clang-format formatiert (${#abweichend[@]} Dateien; scripts/format_anwenden.sh richtet sie):"
  printf '  %s\n' "${abweichend[@]}"
  exit 1
fi
echo "Format in Ordnung."

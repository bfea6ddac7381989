#!/usr/bin/env bash
# Formats every tracked *.cpp/*.h in place according to .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
formatierer="$(command -v clang-format-14 || command -v clang-format || true)"
if [ -z "$formatierer" ]; then
  echo "clang-format fehlt (scripts/setup.sh installiert es)." >&2
  exit 2
fi
git ls-files -z '*.cpp' '*.h' | xargs -0 -r "$formatierer" --style=file -i

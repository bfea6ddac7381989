#!/usr/bin/env bash
# Formats every tracked *.cpp/*.h in place according to .clang-format.
exec "$(dirname "$0")/format_pruefen.sh" --anwenden

#!/usr/bin/env bash
# Checks that the Windows-only sources compile for Windows (syntax and
# types, with the MinGW headers of the Win32 API). Those files are kept free
# of Qt, whose Windows headers are not on this machine.
set -euo pipefail
cd "$(dirname "$0")/.."
compilador=x86_64-w64-mingw32-g++-posix
if ! command -v "$compilador" >/dev/null; then
  echo "falta $compilador (paquete g++-mingw-w64-x86-64; scripts/setup.sh lo instala)" >&2
  exit 1
fi
mapfile -t fuentes < <(find src -name '*_windows.cpp' | sort)
if [ ${#fuentes[@]} -eq 0 ]; then
  echo "no hay fuentes de Windows que verificar" >&2
  exit 1
fi
for f in "${fuentes[@]}"; do
  "$compilador" -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror -Isrc "$f"
  echo "ok: $f"
done

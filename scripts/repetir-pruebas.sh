#!/usr/bin/env bash
# Runs the built suite many times, plain and under CPU pressure, and prints
# every test that failed at least once with how often. A tool for hunting
# tests that depend on timing; CI does not run it.
#
#   scripts/repetir-pruebas.sh [plain runs] [pressure runs]   (default 20 10)
#
# Plain runs use ctest -j$(nproc). Pressure runs pin ctest to two cores
# (taskset) with as many busy loops beside it on the same cores, the way a
# small, busy CI machine would run it. The suite must have been built first
# (scripts/test.sh); the build folder can be set with QUIMORA_BUILD, and the
# two pressure cores with QUIMORA_NUCLEOS (default 0,1).
set -euo pipefail
cd "$(dirname "$0")/.."
planas=${1:-20}
presion=${2:-10}
build=${QUIMORA_BUILD:-build}
nucleos=${QUIMORA_NUCLEOS:-0,1}
[ -f "$build/CTestTestfile.cmake" ] || { echo "no hay pruebas construidas en $build (scripts/test.sh)" >&2; exit 1; }
command -v taskset >/dev/null || { echo "falta taskset (paquete util-linux)" >&2; exit 1; }

registro=$(mktemp -d)
carga=()
parar_carga() {
  for p in "${carga[@]}"; do kill "$p" 2>/dev/null || true; done
  carga=()
}
trap 'parar_carga; rm -rf "$registro"' EXIT

una_vuelta() {  # $1: name of the run; the rest: how to start ctest
  local nombre=$1; shift
  local salida="$registro/$nombre.txt"
  local inicio=$SECONDS
  (cd "$build" && QT_QPA_PLATFORM=offscreen "$@" --timeout 300 >"$salida" 2>&1) || true
  local fallos
  fallos=$(sed -n 's/^[[:space:]]*[0-9]\+ - \(.*\) (\(Failed\|Timeout\|SEGFAULT\|Subprocess aborted\|Exception\|Child aborted\).*/\1/p' "$salida")
  printf '%-12s %4d s  ' "$nombre" $((SECONDS - inicio))
  if [ -z "$fallos" ]; then
    grep -Eo '[0-9]+ tests passed|[0-9]+% tests passed.*' "$salida" | tail -1
  else
    echo "$(echo "$fallos" | wc -l) fallaron"
    echo "$fallos" >>"$registro/fallos"
    cp "$salida" "$registro/../quimora-fallo-$nombre-$$.txt" 2>/dev/null || true
  fi
}

for ((i = 1; i <= planas; i++)); do
  una_vuelta "normal-$i" ctest -j "$(nproc)"
done

for ((i = 1; i <= presion; i++)); do
  for _ in 1 2; do
    taskset -c "$nucleos" sh -c 'while :; do :; done' &
    carga+=($!)
  done
  una_vuelta "presion-$i" taskset -c "$nucleos" ctest -j 4
  parar_carga
done

echo
if [ -s "$registro/fallos" ]; then
  echo "Pruebas que fallaron (veces):"
  sort "$registro/fallos" | uniq -c | sort -rn
  echo "Salida de cada vuelta con fallos: $(dirname "$registro")/quimora-fallo-*-$$.txt"
  exit 1
fi
echo "Ninguna prueba falló en $planas vueltas normales y $presion bajo presión."

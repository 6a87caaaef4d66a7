#!/usr/bin/env bash
# Builds the benchmarks optimized (in build-bench, apart from the tests'
# build) and prints each figure beside its baseline (the baseline of the
# day's-sales listing is nlohmann parsing the same bytes; of the start-up, a
# bare Qt Widgets window, and beside it the same window with one label; of the pauses, keystrokes and card openings, one
# 60 Hz frame; of the memory, 2 KB per ticket; of the records history's first
# photographs, the same list without photographs; of its photograph requests,
# one per photograph), with the build type measured.
# Extra arguments go to the benchmark programs (e.g. --benchmark_filter=Recibo).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --target quimora-bench quimora-bench-arranque quimora-bench-ventana quimora-servidor-prueba bench_planilla \
  bench_historial_fotos
salida=build-bench/bench-resultados.json
QT_QPA_PLATFORM=offscreen build-bench/bench/quimora-bench --benchmark_out="$salida" --benchmark_out_format=json "$@" >&2
echo "Cores: $(nproc)"
fotos=build-bench/bench-historial-fotos.json
QT_QPA_PLATFORM=offscreen build-bench/bench/bench_historial_fotos --benchmark_out="$fotos" --benchmark_out_format=json "$@" >&2
python3 bench/tabla.py "$salida" "$fotos"
# The payroll workbook of 40 members and 21 draws (aim: under 300 ms).
build-bench/bench/bench_planilla

#!/usr/bin/env bash
# Builds and runs the benchmarks, then prints each figure beside its baseline
# (the baseline of the day's-sales listing is nlohmann parsing the same bytes;
# of the start-up, a bare Qt Widgets window; of the pauses, keystrokes and
# card openings, one 60 Hz frame; of the memory, 2 KB per ticket).
# Extra arguments go to the benchmark program (e.g. --benchmark_filter=Recibo).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target quimora-bench quimora-bench-arranque quimora-bench-ventana quimora-servidor-prueba bench_planilla
salida=build/bench-resultados.json
QT_QPA_PLATFORM=offscreen build/bench/quimora-bench --benchmark_out="$salida" --benchmark_out_format=json "$@" >&2
echo "Cores: $(nproc)"
python3 bench/tabla.py "$salida"
# The payroll workbook of 40 members and 21 draws (aim: under 300 ms).
build/bench/bench_planilla

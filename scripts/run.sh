#!/usr/bin/env bash
# Builds the program optimized (in build-release, apart from the tests'
# build) and starts it. Without a server address (--server URL or
# QUIMORA_SERVER_URL) it starts the stand-in server with the sample replies
# and points the program at it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release --target quimora quimora-servidor-prueba
servidor="${QUIMORA_SERVER_URL:-}"
for ((i = 1; i <= $#; i++)); do
  [ "${!i}" = "--server" ] && { j=$((i + 1)); servidor="${!j:-}"; }
  case "${!i}" in --server=*) servidor="${!i#--server=}";; esac
done
if [ -z "$servidor" ]; then
  archivo=$(mktemp)
  build-release/tools/servidor_prueba/quimora-servidor-prueba --archivo-puerto "$archivo" >/dev/null &
  pid=$!
  trap 'kill $pid 2>/dev/null' EXIT
  for _ in $(seq 50); do [ -s "$archivo" ] && break; sleep 0.1; done
  servidor=$(cat "$archivo")
  echo "Servidor de prueba en $servidor (usuarios de muestra: vendedor, luis, admin, digitador, reportador, coordinador; cualquier contraseña de 6 o más caracteres)"
  exec_args=(--server "$servidor" "$@")
else
  exec_args=("$@")
fi
build-release/quimora "${exec_args[@]}"

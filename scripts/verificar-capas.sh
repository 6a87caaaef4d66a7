#!/usr/bin/env bash
# Checks that the folders of src include only downward. The shared floors,
# lowest first: platform, registros, servidor, widgets; each includes from
# itself and the floors below it. Above them the lines of work (every other
# folder), which include the floors, the shell's screen frame and one another
# without a cycle; on top the shell, where only the router and the menu reach
# the lines of work. Takes another source folder as its argument.
set -euo pipefail
fuentes=${1:-"$(dirname "$0")/../src"}
cd "$fuentes"

aristas=$(mktemp)
trap 'rm -f "$aristas" "$aristas.ciclo"' EXIT
fallas=0
grep -rE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[A-Za-z_]+/' -- */ |
  awk -v aristas="$aristas" '
    BEGIN { piso["platform"] = 0; piso["registros"] = 1; piso["servidor"] = 2; piso["widgets"] = 3; piso["shell"] = 5 }
    function nivel(carpeta) { return (carpeta in piso) ? piso[carpeta] : 4 }  # a line of work: 4
    {
      archivo = substr($0, 1, index($0, ":") - 1)
      incluido = $0; sub(/^[^"]*"/, "", incluido); sub(/".*$/, "", incluido)
      origen = archivo; sub(/\/.*$/, "", origen)
      destino = incluido; sub(/\/.*$/, "", destino)
      if (origen == destino) next
      no = nivel(origen); nd = nivel(destino)
      if (no == 4 && nd == 4) print origen, destino > aristas
      else if (no == 5 && nd == 4 && archivo != "shell/Rutas.cpp" && archivo != "shell/QuimoraMenuScreen.cpp") {
        print archivo " incluye " incluido ": del shell solo el enrutador y el menú llegan a las líneas de trabajo" > "/dev/stderr"
        mal = 1
      } else if (no <= 3 && nd > no) {
        print archivo " incluye " incluido ", de un piso superior" > "/dev/stderr"
        mal = 1
      }
    }
    END { exit mal }' || fallas=1

if ! sort -u "$aristas" | tsort >/dev/null 2>"$aristas.ciclo"; then
  echo "las líneas de trabajo se incluyen en ciclo:" >&2
  grep -v '^tsort: -: input contains a loop' "$aristas.ciclo" | sed 's/^tsort: /  /' >&2 || true
  fallas=1
fi
exit "$fallas"

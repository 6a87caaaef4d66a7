#!/usr/bin/env python3
"""Prints the benchmark results (Google Benchmark JSON, one file per
benchmark program) as one short table: each figure beside its baseline and
the ratio."""
import json
import sys

por_nombre = {}
tipos = set()
for archivo in sys.argv[1:]:
    datos = json.load(open(archivo))
    # Figures of unoptimized code mislead: the table names the build it
    # measured and refuses a debug one.
    tipo = datos.get("context", {}).get("tipo_construccion", "(unknown)")
    if tipo not in ("Release", "RelWithDebInfo", "MinSizeRel"):
        sys.exit(f"These figures ({archivo}) come from a '{tipo}' build, without optimization; "
                 "build with -DCMAKE_BUILD_TYPE=Release (scripts/bench.sh does).")
    tipos.add(tipo)
    for b in datos["benchmarks"]:
        # With repetitions, a figure is its median (the other aggregates are no figure).
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        nombre = b["name"].split("/iterations")[0].replace("/manual_time", "").removesuffix("_median")
        if b.get("run_type") != "aggregate" and por_nombre.get(nombre, {}).get("run_type") == "aggregate":
            continue
        por_nombre[nombre] = b
print(f"Build type: {', '.join(sorted(tipos))}")


def ms(b):
    escala = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return b["real_time"] * escala


filas = []


def fila(figura, valor, base, unidad):
    if valor is None:
        return
    razon = f"{valor / base:.2f}x" if base else "-"
    base_txt = f"{base:.2f} {unidad}" if base else "-"
    filas.append((figura, f"{valor:.2f} {unidad}", base_txt, razon))


for n in (1000, 4000, 16000, 64000):
    listar = por_nombre.get(f"BM_VentasDelDia_Listar/{n}")
    parse = por_nombre.get(f"BM_VentasDelDia_ParseNlohmann/{n}")
    if listar:
        fila(f"Day's sales {n}: all cards listed", ms(listar), ms(parse) if parse else None, "ms")
        fila(f"Day's sales {n}: worst pause", listar.get("peor_pausa_ms"), 16.0, "ms")
        fila(f"Day's sales {n}: memory per ticket", listar.get("bytes_por_boleto", 0) / 1024, 2.0, "KB")
    for clave, texto in (("Tecla", "search keystroke"), ("AbrirTarjeta", "open one card")):
        b = por_nombre.get(f"BM_VentasDelDia_{clave}/{n}")
        if b:
            fila(f"Day's sales {n}: {texto}", ms(b), 16.0, "ms")

login = por_nombre.get("BM_Arranque_Login")
vacia = por_nombre.get("BM_Arranque_VentanaVacia")
texto = por_nombre.get("BM_Arranque_VentanaConTexto")
if login and vacia:
    fila("Start-up to painted login", ms(login), ms(vacia), "ms")
    fila("Start-up peak memory", login["memoria_pico_bytes"] / 2**20, vacia["memoria_pico_bytes"] / 2**20, "MB")
if texto and vacia:
    # What any text costs a window: the floor under the login's start.
    fila("Start-up of a bare window with one label", ms(texto), ms(vacia), "ms")
    fila("Start-up peak memory, bare window with one label", texto["memoria_pico_bytes"] / 2**20,
         vacia["memoria_pico_bytes"] / 2**20, "MB")
if login and texto:
    fila("Start-up to painted login, beside the window with one label", ms(login), ms(texto), "ms")
for clave, texto in (("BM_Recibo_EscPos", "Ticket ESC/POS bytes"), ("BM_Recibo_Pdf", "Ticket PDF"),
                     ("BM_Reimpresion_Pdf", "Reprint PDF")):
    b = por_nombre.get(clave)
    if b:
        fila(texto, ms(b), None, "ms")

fotos = por_nombre.get("BM_Historial_Fotos")
sin_fotos = por_nombre.get("BM_Historial_SinFotos")
if fotos:
    n = int(fotos.get("fotos", 60))
    fila(f"Records history {n} photos: first screenful shown", ms(fotos), ms(sin_fotos) if sin_fotos else None, "ms")
    fila(f"Records history {n} photos: all shown", fotos.get("todas_ms"), None, "ms")
    fila(f"Records history {n} photos: worst pause", fotos.get("peor_pausa_ms"), 16.0, "ms")
    fila(f"Records history {n} photos: worst pause, screen's making included", fotos.get("peor_pausa_apertura_ms"),
         16.0, "ms")
    fila(f"Records history {n} photos: requests (open, filter, refresh)", fotos.get("peticiones_fotos"), float(n), "")

ancho = [max(len(f[i]) for f in filas + [("Figure", "Value", "Baseline", "Ratio")]) for i in range(4)]
print("  ".join(t.ljust(ancho[i]) for i, t in enumerate(("Figure", "Value", "Baseline", "Ratio"))))
for f in filas:
    print("  ".join(t.ljust(ancho[i]) for i, t in enumerate(f)))

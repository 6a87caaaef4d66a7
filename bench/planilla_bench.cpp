// How long "Exportar a Excel" of a payroll takes before the save dialog: the
// two sheets of a 40-member, 21-draw week filled from the loaded detail and
// encoded to XLSX bytes (the encoder writes through a private temporary
// folder). The aim is under 300 ms.
#include "Construccion.h"

#include "afiliados/DetallePlanilla.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

// Builds a payroll detail: `sorteos` draw rows and `miembros` seller rows plus their totals. A
// draw's prizes are 560 when i % 3 is 0, so of 21 draws, jornadas 1, 4, 7 … 19 carry prizes.
servidor::Json detalle(int miembros, int sorteos) {
    using servidor::Json;
    Json d = Json::object();
    d["sorteos_generales"] = Json::array();
    for (int i = 0; i < sorteos; ++i)
        d["sorteos_generales"].push_back({{"jornada", i + 1}, {"hora", "15:00"}, {"numero_ganador", "07"},
                                          {"total_venta", 1850.5 + i}, {"total_premios", i % 3 ? 0 : 560},
                                          {"total_entregado", 1500.25}, {"total_falto", 40}, {"total_pago", 15},
                                          {"saldo_pendiente", 25}, {"saldo", 0}, {"retiros", 150}, {"ajustes", 200},
                                          {"caja", 32590.85 + i}});
    d["totales_general"] = {{"total_venta", 40000}, {"total_premios", 7000}, {"total_falto", 160}, {"total_pago", 75},
                            {"saldo_pendiente_final", 85}, {"caja_final", 32590.85}};
    d["vendedores_planilla"] = Json::array();
    // Only member 0 is marked as coordinator.
    for (int i = 0; i < miembros; ++i)
        d["vendedores_planilla"].push_back({{"vendedor_id", 100 + i}, {"nombre", "Vendedor número " + std::to_string(i)},
                                            {"es_coordinador", i == 0 ? 1 : 0}, {"suma", 12000.5}, {"comision_15", 1800.08},
                                            {"pendiente", 200}, {"viejo", 120}, {"ahorro", 50}});
    d["totales"] = {{"total_ventas", 41000.5}, {"total_comisiones", 5520.08}, {"total_ahorros", 2000},
                    {"salario_coordinador", 2000}, {"saldo_celvano", 26405.42}};
    return d;
}

void BM_LibroPlanilla(benchmark::State &estado) {
    // The detail is built once, outside the loop, so only filling the sheets and encoding are
    // timed.
    const servidor::Json d = detalle(int(estado.range(0)), 21);
    qsizetype bytes = 0;
    for (auto _ : estado) {
        // A fresh workbook each iteration, so no sheet carries over from the previous one.
        xlsx::Libro libro;
        afiliados::llenarLibroPlanilla(libro, d);
        const QByteArray b = libro.codificar();
        // Empty bytes are taken as a failed encoding and stop the benchmark.
        if (b.isEmpty()) {
            estado.SkipWithError("the workbook could not be encoded");
            break;
        }
        bytes = b.size();
        benchmark::DoNotOptimize(b.constData());
    }
    // The size of the last encoded workbook, reported next to the time.
    estado.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_LibroPlanilla)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!construccionOptimizada())
        return 1;
    // Arguments the library does not recognize make the program exit with 1 before measuring.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

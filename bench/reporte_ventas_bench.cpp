// How long a sales report of 1,000 vendors takes from the "PDF" button to
// the print dialog: the document laid out on Letter pages, continued tables
// included, and its bytes handed to the print service. The dialog itself is
// a stand-in that answers at once.
#include "Construccion.h"

#include "platform/ImpresionPdf.h"
#include "reportes/ReporteVentasPdf.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

class DialogoInmediato : public ServicioImpresionPdf {
public:
    qsizetype bytes = 0;
    QCoro::Task<bool> imprimir(QWidget *, QByteArray pdf, QString) override {
        bytes = pdf.size();
        co_return true;
    }
};

reportes::ReporteData reporte(int vendedores) {
    reportes::ReporteData r;
    r.totalVendido = 250000;
    r.premiosPagados = 61000.75;
    r.premiosPendientes = 1200;
    r.gananciaNeta = 187799.25;
    for (int i = 1; i <= vendedores; ++i)
        r.ventasPorVendedor.append({QStringLiteral("Vendedor número %1 de la red").arg(i), i * 37.25, i * 3});
    return r;
}

void BM_ReporteHastaElDialogo(benchmark::State &estado) {
    const reportes::ReporteData r = reporte(int(estado.range(0)));
    auto dialogo = std::make_shared<DialogoInmediato>();
    ServicioImpresionPdf::fijar(dialogo);
    for (auto _ : estado) {
        const QByteArray pdf = reportes::reporteVentasPdf(r, QDate(2025, 3, 1), QDate(2025, 3, 7));
        // The stand-in never suspends, so the task has ended when the call returns.
        auto tarea = ServicioImpresionPdf::actual()->imprimir(nullptr, pdf);
        benchmark::DoNotOptimize(tarea);
    }
    estado.counters["bytes"] = double(dialogo->bytes);
    ServicioImpresionPdf::fijar(nullptr);
}
BENCHMARK(BM_ReporteHastaElDialogo)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    // Fonts and the PDF writer need a GUI application; no window is shown.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!construccionOptimizada())
        return 1;
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The hot paths against fair baselines: the day's sales at 1,000 to 64,000
// tickets, the start-up, and the printed ticket's bytes.
//
// Figures come in pairs (a figure and its baseline share a name up to "/"
// followed by the figure's own part); scripts/bench.sh prints them as a table.
#include "Construccion.h"
#include "Pausas.h"

#include "servidor/DireccionServidor.h"
#include "servidor/Nucleo.h"
#include "shell/Navegador.h"
#include "ventas/ReciboBoleto.h"
#include "ventas/ReimpresionBoleto.h"
#include "ventas/VentasDelDiaModelo.h"
#include "ventas/VentasDelDiaScreen.h"
#include "ventas/VentasDelDiaTarjeta.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <malloc.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <random>

using servidor::Json;

namespace {

// The resident memory of this process now, in bytes.
double residente() {
    // Reads /proc/self/statm, whose second field is the resident size in pages. If the file cannot
    // be opened, the result is 0, and any difference taken from it means nothing.
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> campos = f.readAll().split(' ');
    // Example: statm "5000 1200 …" gives campos[1] = 1200 pages, which with 4096-byte pages is
    // 4,915,200 bytes. A reply with fewer than two fields also yields 0.
    return campos.size() > 1 ? campos[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) : 0;
}

// Runs the event loop until `listo` holds (at most `ms`).
template<typename F>
bool esperarHasta(F listo, int ms = 120000) {
    QElapsedTimer reloj;
    reloj.start();
    // `listo` is checked between turns of the event loop, and each turn handles events for up to
    // about 50 ms, so the timeout can overshoot `ms` by roughly one turn.
    while (!listo()) {
        if (reloj.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// A generated day: `n` tickets of 1 to 4 lines, about one in fifty cancelled.
std::string dia(int n) {
    static const char *const simbolos[] = {"Viejito", "Ratón", "Dragón", "Caballo", "Sirena", "Gallo", "Pato"};
    static const char *const vendedores[] = {"ana", "beto", "caro", "dario", "elena"};
    // The fixed seed makes each call with the same `n` produce the same bytes. Because tickets are
    // drawn in order, a 1,000-ticket day is also the start of the 4,000-ticket day.
    std::mt19937 azar(42);
    std::string s = "[";
    // Reserves about 420 bytes per ticket, e.g. 26,880,000 bytes for 64,000 tickets, so the string
    // rarely grows while appending.
    s.reserve(static_cast<size_t>(n) * 420);
    for (int i = 0; i < n; ++i) {
        const int lineas = 1 + static_cast<int>(azar() % 4);
        Json detalles = Json::array();
        long total = 0;
        for (int l = 0; l < lineas; ++l) {
            // Amounts are multiples of 5 from 5 to 50, times 1 to 3 draws: monto 25 over 2 draws
            // adds 50 to the total.
            const int monto = 5 * (1 + static_cast<int>(azar() % 10));
            const int sorteos = 1 + static_cast<int>(azar() % 3);
            total += monto * sorteos;
            detalles.push_back({{"numero_jugado", static_cast<int>(azar() % 100)},
                                {"simbolo", simbolos[azar() % 7]},
                                {"monto_por_sorteo", monto},
                                {"cantidad_sorteos", sorteos}});
        }
        const int vendedor = static_cast<int>(azar() % 5);
        char numero[32];
        // The ticket number is zero-padded to five digits: i = 0 gives suffix 00001.
        std::snprintf(numero, sizeof numero, "TKT-20261214-%05d", i + 1);
        char hora[16];
        // Hours run 06 to 19 and minutes step once per ticket. For example, i = 75 gives 07:15:00,
        // and at i = 840 the clock wraps back to 06:00:00.
        std::snprintf(hora, sizeof hora, "%02d:%02d:00", 6 + (i / 60) % 14, i % 60);
        // total_pagado is sent as a decimal string (a total of 150 becomes "150.00"), while ids
        // and estado are numbers.
        Json b = {{"id", 1000 + i},
                  {"numero_boleto", numero},
                  {"fecha", "2026-12-14"},
                  {"hora", hora},
                  {"vendedor_id", 7 + vendedor},
                  {"vendedor_nombre", vendedores[vendedor]},
                  {"total_pagado", std::to_string(total) + ".00"},
                  {"punto_venta_id", 1},
                  {"punto_venta_nombre", "Punto Central"},
                  {"estado", azar() % 50 == 0 ? 0 : 1},
                  {"detalles", std::move(detalles)}};
        // A separator goes before every ticket but the first, so n = 0 yields "[]".
        if (i)
            s += ",\n";
        s += b.dump();
    }
    s += "]";
    return s;
}

// A plain local server in a process of its own (so its memory is not ours):
// the stand-in program over the sample replies, with the generated day.
class ServidorDia {
public:
    // Every sample reply except the day's sales is copied into the temporary folder. The generated
    // day is then written in place of the day's sales, so the server answers that request with
    // these n tickets and all other requests from the samples.
    explicit ServidorDia(int n) {
        QDir origen(QStringLiteral(QUIMORA_MUESTRAS));
        for (const QString &f : origen.entryList({QStringLiteral("*.json")}, QDir::Files))
            if (!f.startsWith(QStringLiteral("ventas_del_dia.php")))
                QFile::copy(origen.filePath(f), carpeta_.filePath(f));
        cuerpo_ = dia(n);
        QFile f(carpeta_.filePath(QStringLiteral("ventas_del_dia.php.json")));
        f.open(QIODevice::WriteOnly);
        f.write(cuerpo_.data(), static_cast<qint64>(cuerpo_.size()));
        f.close();
        const QString programa = QCoreApplication::applicationDirPath()
            + QStringLiteral("/../tools/servidor_prueba/quimora-servidor-prueba");
        proceso_.start(programa, {QStringLiteral("--muestras"), carpeta_.path()});
        // The server's first printed line, trimmed, becomes the base address. The wait for it
        // lasts up to 10 s.
        proceso_.waitForReadyRead(10000);
        base_ = QString::fromUtf8(proceso_.readLine()).trimmed();
    }
    // The child is killed and reaped here, before carpeta_ (declared first, so destroyed last)
    // removes the folder it serves from.
    ~ServidorDia() {
        proceso_.kill();
        proceso_.waitForFinished(3000);
    }
    const QString &base() const { return base_; }
    const std::string &cuerpo() const { return cuerpo_; }

private:
    QTemporaryDir carpeta_;
    QProcess proceso_;
    QString base_;
    std::string cuerpo_;
};

// One open day's-sales screen of the Master user against its own server.
struct Dia {
    // The member initializer starts the server before the body points the global address at it, so
    // the screen's first request reaches this day.
    explicit Dia(int n) : servidor(n) {
        setUrlGlobal(servidor.base());
        UserModel u;
        u.idusuario = 1;
        u.usuario = QStringLiteral("admin");
        u.tipoUsuario = QStringLiteral("administrador");
        u.puntoVentaId = 1;
        nav = std::make_unique<Navegador>();
        nav->resize(1000, 800);
        pantalla = new VentasDelDiaScreen(u);
        nav->apilar(pantalla);
        nav->show();
        esperarListado(n);
    }
    // Listed means no load is running, no query is pending, and the filtered model holds exactly n
    // rows.
    bool listado(int n) const {
        return !pantalla->cargando() && !pantalla->consultaPendiente() && pantalla->boletosFiltrados()->rowCount() == n;
    }
    // Loads the day (again) and waits until every card is listed.
    void esperarListado(int n) {
        // First lets any load the screen began on its own settle (its timeout is ignored). Then a
        // fresh load is requested, so the wait below sees this load's result. Failing that wait
        // aborts the whole program.
        esperarHasta([&] { return !pantalla->cargando() && !pantalla->consultaPendiente(); }, 30000);
        pantalla->_cargarVentas();
        if (!esperarHasta([&] { return listado(n); }))
            qFatal("the day's sales never listed");
        QCoreApplication::processEvents();
    }
    ServidorDia servidor;
    std::unique_ptr<Navegador> nav;
    VentasDelDiaScreen *pantalla;
};

// Screens and their servers are kept per day size, so a 64,000-ticket day is set up once for all
// four benchmarks. main clears the map while the application object still exists.
std::map<int, std::unique_ptr<Dia>> &dias() {
    static std::map<int, std::unique_ptr<Dia>> d;
    return d;
}

// operator[] inserts an empty pointer for a new n, which is filled here. Later calls with that n
// reuse the same screen.
Dia &diaDe(int n) {
    auto &d = dias()[n];
    if (!d)
        d = std::make_unique<Dia>(n);
    return *d;
}

// Each iteration times one request for a load until every row is listed and the pending events are
// handled. Pausas runs alongside and records the longest stall of the window's thread.
void BM_VentasDelDia_Listar(benchmark::State &estado) {
    const int n = static_cast<int>(estado.range(0));
    Dia &d = diaDe(n);
    double peor = 0;
    for (auto _ : estado) {
        Pausas pausas;
        QElapsedTimer reloj;
        reloj.start();
        d.pantalla->_cargarVentas();
        if (!esperarHasta([&] { return d.listado(n); }))
            estado.SkipWithError("the list never came");
        QCoreApplication::processEvents();
        // SetIterationTime takes seconds: 250,000,000 ns gives 0.25.
        estado.SetIterationTime(static_cast<double>(reloj.nsecsElapsed()) / 1e9);
        peor = std::max(peor, pausas.peorMs());
    }
    estado.counters["peor_pausa_ms"] = peor;
    // Memory held for the tickets: the resident size with the list loaded,
    // less the same screen once its list is emptied.
    malloc_trim(0);
    // The trim just before returns freed heap to the system, so the resident size counts only what
    // is still held.
    const double lleno = residente();
    // The list is emptied through the model without closing the screen, so both readings cover the
    // same widgets.
    const_cast<VentasDelDiaModelo *>(d.pantalla->modelo())->setBoletos({});
    QCoreApplication::processEvents();
    // The rows given up are freed on a pool thread: count only once they are.
    QThreadPool::globalInstance()->waitForDone();
    malloc_trim(0);
    const double vacio = residente();
    // Example: 180 MB full and 20 MB empty at n = 64,000 gives 2,500 bytes per ticket.
    estado.counters["bytes_por_boleto"] = (lleno - vacio) / n;
    // Reloads the day so later benchmarks at this n find a full list again.
    d.esperarListado(n);
}

void BM_VentasDelDia_ParseNlohmann(benchmark::State &estado) {
    const int n = static_cast<int>(estado.range(0));
    // Parses the very body the server sends for this n, the baseline that Listar is compared
    // against. diaDe starts that server if no earlier benchmark did.
    const std::string &cuerpo = diaDe(n).servidor.cuerpo();
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        Json j = Json::parse(cuerpo);
        benchmark::DoNotOptimize(j);
        estado.SetIterationTime(static_cast<double>(reloj.nsecsElapsed()) / 1e9);
    }
}

// One keystroke in the search field, answered until the list is laid out.
void BM_VentasDelDia_Tecla(benchmark::State &estado) {
    const int n = static_cast<int>(estado.range(0));
    Dia &d = diaDe(n);
    // The field is found by its object name. Without it, the benchmark is skipped.
    auto *busqueda = d.pantalla->findChild<QLineEdit *>(QStringLiteral("busqueda"));
    if (!busqueda) {
        estado.SkipWithError("no search field");
        return;
    }
    // The field alternates between "7" and empty, so every iteration changes the filter. Only what
    // one pass of the event loop handles is timed.
    bool escrito = false;
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        busqueda->setText(escrito ? QString() : QStringLiteral("7"));
        QCoreApplication::processEvents();
        estado.SetIterationTime(static_cast<double>(reloj.nsecsElapsed()) / 1e9);
        escrito = !escrito;
    }
    // Leaves the field empty so later benchmarks at this n see all n rows.
    busqueda->clear();
    QCoreApplication::processEvents();
}

// Opening (and, every other time, closing) one card in the middle of the list.
void BM_VentasDelDia_AbrirTarjeta(benchmark::State &estado) {
    const int n = static_cast<int>(estado.range(0));
    Dia &d = diaDe(n);
    // The index is taken once, from the filtered model: n = 1000 gives row 500. Each alternar
    // flips the same card, so ten iterations leave it as it started.
    const QModelIndex i = d.pantalla->boletosFiltrados()->index(n / 2, 0);
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        d.pantalla->lista()->alternar(i);
        QCoreApplication::processEvents();
        estado.SetIterationTime(static_cast<double>(reloj.nsecsElapsed()) / 1e9);
    }
}

// Start-up: a child process that quits once its first window is painted and
// reports that moment and its peak memory so far.
void arranque(benchmark::State &estado, const char *programa, const char *argumento = nullptr) {
    const QString ruta = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(programa);
    const QByteArray local = ruta.toLocal8Bit();
    QTemporaryDir carpeta;
    const QByteArray informe = carpeta.filePath(QStringLiteral("informe")).toLocal8Bit();
    // The forked child inherits this variable and writes its report to that file.
    qputenv("QUIMORA_BENCH_INFORME", informe);
    double memoria = 0;
    for (auto _ : estado) {
        // Removes the last report, so a child that writes none is not credited with an old figure.
        QFile::remove(QString::fromLocal8Bit(informe));
        timespec inicio{};
        // The start is read on the same monotonic clock the child uses, so report minus start is
        // the time from fork to first paint.
        clock_gettime(CLOCK_MONOTONIC, &inicio);
        const pid_t pid = fork();
        if (pid == 0) {
            // A null `argumento` ends the argument list early, so the program gets no argument. If
            // exec fails, the child exits with 127, which the parent treats as a missing report.
            execl(local.constData(), local.constData(), argumento, static_cast<char *>(nullptr));
            _exit(127);
        }
        int st = 0;
        waitpid(pid, &st, 0);
        QFile f(QString::fromLocal8Bit(informe));
        const QList<QByteArray> partes = f.open(QIODevice::ReadOnly) ? f.readAll().split(' ') : QList<QByteArray>();
        if (!WIFEXITED(st) || WEXITSTATUS(st) != 0 || partes.size() < 2) {
            estado.SkipWithError("the program did not report its first paint");
            break;
        }
        // Example: a report of 5,000,250,000,000 ns against a start of 5,000 s and 0 ns gives
        // 250,000,000 ns, i.e. 0.25 s.
        const double ns = partes[0].toDouble() - (static_cast<double>(inicio.tv_sec) * 1e9 + static_cast<double>(inicio.tv_nsec));
        estado.SetIterationTime(ns / 1e9);
        // The child reports peak memory in kB: 81,920 kB becomes 83,886,080 bytes, and the largest
        // value over the iterations is kept.
        memoria = std::max(memoria, partes[1].toDouble() * 1024.0);
    }
    // Unset so children of later benchmarks do not write reports.
    qunsetenv("QUIMORA_BENCH_INFORME");
    estado.counters["memoria_pico_bytes"] = memoria;
}

void BM_Arranque_Login(benchmark::State &e) { arranque(e, "quimora-bench-arranque"); }
// Both baselines run the same program; the second passes "--texto" to add one label.
void BM_Arranque_VentanaVacia(benchmark::State &e) { arranque(e, "quimora-bench-ventana"); }
void BM_Arranque_VentanaConTexto(benchmark::State &e) { arranque(e, "quimora-bench-ventana", "--texto"); }

// A ticket of four lines as the sale screen prints it.
struct Ticket {
    ContextoRecibo contexto;
    QList<CartItem> lineas;
    Json respuesta;
    Ticket() {
        contexto.user.idusuario = 7;
        contexto.user.usuario = QStringLiteral("ana");
        contexto.user.puntoVentaNombre = QStringLiteral("Punto Central");
        // Four lines of 25 for one draw each, on numbers 3, 13, 23 and 33.
        for (int i = 0; i < 4; ++i) {
            CartItem c;
            c.numeroJugado = 10 * i + 3;
            c.simbolo = QStringLiteral("Dragón");
            c.montoPorSorteo = 25;
            c.sorteoIds = {1};
            c.sorteoLabels = {QStringLiteral("Sorteo 11:00 AM")};
            lineas.append(c);
        }
        respuesta = {{"success", true}, {"numero_boleto", "TKT-20261214-00092"}, {"fecha", "2026-12-14 10:31:00"}};
    }
};

void BM_Recibo_EscPos(benchmark::State &estado) {
    Ticket t;
    for (auto _ : estado)
        benchmark::DoNotOptimize(reciboBoletoEscPos(t.contexto, QStringLiteral("TKT-20261214-00092"), t.lineas,
                                                    t.respuesta, 1, 1));
}

void BM_Recibo_Pdf(benchmark::State &estado) {
    Ticket t;
    for (auto _ : estado)
        benchmark::DoNotOptimize(reciboBoletoPdf(t.contexto, QStringLiteral("TKT-20261214-00092"), t.lineas, t.respuesta));
}

void BM_Reimpresion_Pdf(benchmark::State &estado) {
    const Json boleto = {{"numero_boleto", "TKT-20261214-00092"}, {"fecha", "2026-12-14 10:31:00"},
                         {"vendedor_id", 7}, {"total_pagado", 100.0}};
    Json numeros = Json::array();
    for (int i = 0; i < 4; ++i)
        numeros.push_back({{"numero_jugado", 10 * i + 3}, {"simbolo", "Dragón"}, {"monto_total", 25.0},
                           {"sorteos_nombres", "Sorteo 11:00 AM"}});
    const DatosReimpresion datos = DatosReimpresion::leer(boleto, numeros, false);
    for (auto _ : estado)
        benchmark::DoNotOptimize(reimpresionPdf(datos, {}, false, QDate(2026, 12, 14)));
}

}  // namespace

// Each iteration starts a whole child process, so the count is fixed at five.
BENCHMARK(BM_Arranque_Login)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Arranque_VentanaVacia)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Arranque_VentanaConTexto)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
// Registers a benchmark at the four day sizes with manual timing; each use then sets its own
// iteration count.
#define DIA(b) BENCHMARK(b)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->UseManualTime()->Unit(benchmark::kMillisecond)
DIA(BM_VentasDelDia_Listar)->Iterations(3);
DIA(BM_VentasDelDia_ParseNlohmann)->Iterations(3);
DIA(BM_VentasDelDia_Tecla)->Iterations(10);
DIA(BM_VentasDelDia_AbrirTarjeta)->Iterations(10);
BENCHMARK(BM_Recibo_EscPos)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Recibo_Pdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reimpresion_Pdf)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    // Uses the offscreen platform unless one is already chosen, so the benchmarks run without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Test mode keeps the standard paths apart from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("QuimoraBench"));
    QApplication::setApplicationName(QStringLiteral("QuimoraBench"));
    benchmark::Initialize(&argc, argv);
    // A build that is not optimized prints why and exits with 1 before anything is measured.
    if (!construccionOptimizada())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The screens and their servers are torn down here, while the application object still exists.
    dias().clear();
    return 0;
}

// The records history ("Historial de Registros") of 60 records, each with a
// 3 MB closing photograph (4000 x 3000) served by the stand-in server: how
// soon the first screenful of cards shows its photographs, the worst pause
// of the window while they arrive, and the photograph requests of one
// opening followed by a filter change and a refresh. The baseline of the
// first screenful is the same list whose records have no photograph.
#include "Construccion.h"
#include "Pausas.h"

#include "ServidorPrueba.h"
#include "indicadores/HistorialRegistrosScreen.h"
#include "servidor/DireccionServidor.h"
#include "servidor/Nucleo.h"
#include "shell/Configuracion.h"
#include "shell/Navegador.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr int kRegistros = 60;
constexpr int kFotosDistintas = 4;

// A photograph as a phone takes it: smooth shades with sensor noise, which
// JPEG cannot squeeze much (about 3 MB at quality 90).
std::string fotoGenerada(uint32_t semilla) {
    QImage img(4000, 3000, QImage::Format_RGB32);
    uint32_t x = semilla * 2654435761u + 1;
    for (int y = 0; y < img.height(); ++y) {
        auto *fila = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int c = 0; c < img.width(); ++c) {
            x = x * 1664525u + 1013904223u;
            const int ruido = int((x >> 24) % 29) - 14;
            const int r = std::clamp(60 + c / 25 + ruido, 0, 255);
            const int g = std::clamp(90 + y / 20 + ruido, 0, 255);
            const int b = std::clamp(140 + int(semilla * 20) - c / 40 + ruido, 0, 255);
            fila[c] = qRgb(r, g, b);
        }
    }
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPG", 90);
    return bytes.toStdString();
}

std::string ruta(int i) { return "uploads/indicadores/foto_" + std::to_string(i) + ".jpg"; }

std::string lista(bool conFotos) {
    std::string s = "[";
    for (int i = 0; i < kRegistros; ++i) {
        const QString dia = QDate(2026, 10, 1).addDays(i).toString(Qt::ISODate);
        if (i)
            s += ',';
        s += R"({"id":)";
        s += std::to_string(100 + i);
        s += R"(,"ubicacion_id":1,"fecha":")";
        s += dia.toStdString();
        s += R"(","venta_total_caja":"1500.50","transferencia":200,"efectivo_cajero":"1300.50","imagen_cierre":")";
        s += conFotos ? ruta(i) : std::string();
        s += R"(","nombre_usuario":"ana","nombre_ubicacion":"Batalla"})";
    }
    return s + "]";
}

// Runs the event loop until `listo` holds (at most two minutes).
template<typename F>
bool hasta(F listo) {
    QElapsedTimer reloj;
    reloj.start();
    while (!listo()) {
        if (reloj.elapsed() > 120000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

struct Escenario {
    prueba::ServidorPrueba servidor;
    QTemporaryDir carpeta;
    std::unique_ptr<Navegador> nav;
    qsizetype bytesFoto = 0;

    Escenario() {
        Configuracion::fijarArchivo(carpeta.filePath(QStringLiteral("configuracion.ini")));
        setUrlGlobal(QString::fromStdString(servidor.base()));
        servidor.responder("/quimora/indicadores/ubicaciones_crud.php",
                           prueba::Respuesta::json(R"([{"id":1,"nombre":"Batalla","activo":1}])"));
        for (int f = 0; f < kFotosDistintas; ++f) {
            prueba::Respuesta foto;
            foto.tipoContenido = "image/jpeg";
            foto.cuerpo = fotoGenerada(uint32_t(f + 1));
            bytesFoto = qsizetype(foto.cuerpo.size());
            for (int i = f; i < kRegistros; i += kFotosDistintas)
                servidor.responder("/quimora/" + ruta(i), foto);
        }
        nav = std::make_unique<Navegador>();
        nav->resize(1000, 800);
        nav->show();
    }
    void listar(bool conFotos) {
        servidor.responder("/quimora/indicadores/listar_registros.php", prueba::Respuesta::json(lista(conFotos)));
    }
    size_t pedidasFotos() const {
        size_t n = 0;
        for (const auto &p : servidor.peticiones())
            n += p.ruta.rfind("/quimora/uploads/", 0) == 0;
        return n;
    }
};

// Made on first use, gone before the application object.
std::unique_ptr<Escenario> &elEscenario() {
    static std::unique_ptr<Escenario> e;
    return e;
}

Escenario &escenario() {
    if (!elEscenario())
        elEscenario() = std::make_unique<Escenario>();
    return *elEscenario();
}

HistorialRegistrosScreen *abrir(Escenario &e) {
    UserModel u;
    u.idusuario = 1;
    u.usuario = QStringLiteral("admin");
    u.tipoUsuario = QStringLiteral("administrador");
    auto *p = new HistorialRegistrosScreen(u, false);
    e.nav->apilar(p);
    return p;
}

void cerrar(Escenario &e, HistorialRegistrosScreen *p) {
    QPointer<HistorialRegistrosScreen> abierta(p);
    e.nav->cerrar(p);
    // Outside any running event loop a screen let go is deleted only when
    // asked to be.
    hasta([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !abierta && servidor::peticionesEnCurso() == 0;
    });
    QCoreApplication::processEvents();
}

bool listada(HistorialRegistrosScreen *p) { return !p->cargando() && p->tarjetas().size() == kRegistros; }

// The photographs shown, of the cards on screen only or of all of them. The
// tiles are looked up once per card: the check runs between every two turns
// of the event loop, and searching a long list's widgets each time would be
// counted as the window's own pauses.
bool fotosVistas(HistorialRegistrosScreen *p, bool soloEnPantalla) {
    static QHash<QWidget *, QPointer<QToolButton>> tiles;
    if (!listada(p))
        return false;
    int enPantalla = 0;
    for (QWidget *t : p->tarjetas()) {
        QPointer<QToolButton> &tile = tiles[t];
        if (!tile || tile->parentWidget() != t)
            tile = t->findChild<QToolButton *>(QStringLiteral("miniatura"));
        if (!tile)
            return false;
        if (soloEnPantalla && tile->visibleRegion().isEmpty())
            continue;
        ++enPantalla;
        if (tile->icon().isNull())
            return false;
    }
    return enPantalla > 0;
}

void BM_Historial_Fotos(benchmark::State &estado) {
    Escenario &e = escenario();
    e.listar(true);
    double peor = 0;
    double peorApertura = 0;
    double todas = 0;
    size_t pedidas = 0;
    for (auto _ : estado) {
        e.servidor.olvidarPeticiones();
        Pausas desdeElToque;
        QElapsedTimer reloj;
        reloj.start();
        HistorialRegistrosScreen *p = abrir(e);
        // The pauses while the list and its photographs arrive are counted
        // from the screen shown; making the screen itself (its filters and
        // bars) is counted apart.
        QCoreApplication::processEvents();
        Pausas pausas;
        if (!hasta([&] { return fotosVistas(p, true); })) {
            estado.SkipWithError("the first screenful never showed its photographs");
            break;
        }
        estado.SetIterationTime(double(reloj.nsecsElapsed()) / 1e9);
        hasta([&] { return fotosVistas(p, false); });
        todas = std::max(todas, double(reloj.nsecsElapsed()) / 1e6);
        peor = std::max(peor, pausas.peorMs());
        peorApertura = std::max(peorApertura, desdeElToque.peorMs());
        // A filter change and a refresh show the same photographs again.
        p->elegirUbicacion(1);
        hasta([&] { return fotosVistas(p, false); });
        p->_cargarRegistros();
        hasta([&] { return fotosVistas(p, false); });
        cerrar(e, p);
        pedidas = e.pedidasFotos();
    }
    estado.counters["todas_ms"] = todas;
    estado.counters["peor_pausa_ms"] = peor;
    estado.counters["peor_pausa_apertura_ms"] = peorApertura;
    estado.counters["peticiones_fotos"] = double(pedidas);
    estado.counters["fotos"] = kRegistros;
    estado.counters["bytes_por_foto"] = double(e.bytesFoto);
}

void BM_Historial_SinFotos(benchmark::State &estado) {
    Escenario &e = escenario();
    e.listar(false);
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        HistorialRegistrosScreen *p = abrir(e);
        if (!hasta([&] { return listada(p); })) {
            estado.SkipWithError("the list never showed");
            break;
        }
        QCoreApplication::processEvents();
        estado.SetIterationTime(double(reloj.nsecsElapsed()) / 1e9);
        cerrar(e, p);
    }
}

}  // namespace

BENCHMARK(BM_Historial_Fotos)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Historial_SinFotos)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const int estado = medirOptimizado(argc, argv);
    elEscenario().reset();
    Configuracion::fijarArchivo(QString());
    return estado;
}

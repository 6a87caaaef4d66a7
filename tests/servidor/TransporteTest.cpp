// How requests travel: each goes out exactly once on a connection of its
// own, a reply that breaks off fails as a lost connection, and a body that
// stops arriving fails as a time-out while a slow server does not.
#include "Apoyo.h"
#include "ServidorCrudo.h"

#include "servidor/DataSource.h"
#include "servidor/Desenlace.h"
#include "servidor/DireccionServidor.h"
#include "servidor/Familias.h"
#include "servidor/Nucleo.h"
#include "ventas/DataSourceVentas.h"

#include <QTcpSocket>

#include <chrono>

using namespace apoyo;
using namespace std::chrono_literals;
using servidor::Peticion;
namespace familia = servidor::familia;

namespace {

// The outcome of a task as one text: the map it returned, or "raised: " + text.
template<typename T>
std::string resultado(QCoro::Task<T> &&t) {
    try {
        if constexpr (std::is_same_v<T, Json>)
            return esperar(std::move(t)).dump();
        else
            return esperar(std::move(t)) ? "true" : "false";
    } catch (const std::exception &e) {
        return "raised: " + servidor::textoDe(e).toStdString();
    }
}

Peticion escritura() { return Peticion::postJson("crear.php", Json{{"monto", 100.0}}); }

}  // namespace

class Transporte : public ConServidor {};

// The server reads the whole POST and hangs up without a word. A transport
// that resends on its own would store the write twice.
TEST_F(Transporte, ADroppedPostReachesTheServerOnceAndEndsInItsFamilysFailure) {
    ServidorCrudo mudo({{}, true});
    setUrlGlobal(mudo.base());
    struct Caso {
        const char *familia;
        std::function<std::string()> correr;
        std::string prefijo;
    } casos[] = {
        {"crud", [] { return resultado(familia::crud(escritura())); }, R"({"success":false,"error":"ClientException: )"},
         {"conexionEnvuelta",
          [] { return resultado(familia::conexionEnvuelta(escritura().conLimite(30s), familia::DatoFalla::Nulo)); },
          R"({"success":false,"error":"Error de conexión: ClientException: )"},
         {"redMapa (a ticket's creation)",
          [] { return resultado(DataSource::crearBoletoMultiple(3, 2, {})); },
          R"({"success":false,"error":"Error de red: ClientException: )"},
         {"conexionRelanzada",
          [] { return resultado(familia::conexionRelanzada(escritura(), true)); },
          "raised: Exception: Error de conexión: ClientException: "},
         // Not "false": the write may have been stored.
         {"booleano", [] { return resultado(familia::booleano(escritura())); }, "raised: ClientException: "},
    };
    for (const auto &c : casos) {
        const int antes = static_cast<int>(mudo.peticiones.size());
        testing::internal::CaptureStdout();
        const std::string obtenido = c.correr();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(obtenido.rfind(c.prefijo, 0), 0u) << c.familia << ": " << obtenido;
        // A resend, inside the transfer or as a request of its own, has
        // reached the server once every request sent has settled: the server
        // hangs up only after reading one.
        ASSERT_TRUE(esperarReposo()) << c.familia;
        EXPECT_EQ(mudo.peticiones.size(), antes + 1) << c.familia;
        EXPECT_TRUE(mudo.peticiones.last().startsWith("POST /quimora/")) << c.familia;
    }
    EXPECT_EQ(mudo.conexiones, static_cast<int>(std::size(casos)));
}

// Status 200, chunked, a chunk that announces more bytes than arrive, then
// the hang-up: a lost connection, not a reply that never ends.
TEST_F(Transporte, AChunkedBodyCutInsideAChunkFailsAsALostConnection) {
    ServidorCrudo cortado({{{0, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"
                                "64\r\n{\"idusuario\": 4, \"usu"}},
                           true});
    setUrlGlobal(cortado.base());
    const UserValidationResult login = esperar(DataSource::validarUsuario("ana", "secreta"));
    EXPECT_FALSE(login.user.has_value());
    EXPECT_TRUE(login.error.value_or("").startsWith("Error de conexión o decodificación: ClientException: "))
        << login.error.value_or("<none>").toStdString();

    const QString texto = textoFalla(DataSource::obtenerPuntosVenta());
    EXPECT_TRUE(texto.startsWith("ClientException: ")) << texto.toStdString();
    EXPECT_EQ(cortado.peticiones.size(), 2);
}

// Once the status line and headers are in, a body that stops arriving for
// the inactivity limit (60 s, shortened here to 1.8 s) fails as a time-out
// of the method's family. The wait for the first byte has no limit, and a
// slow body that keeps coming is not cut, however long it takes in all.
TEST_F(Transporte, OnlyABodyThatStopsArrivingTimesOut) {
    const QByteArray cabeza = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 16\r\n\r\n";
    struct Caso {
        const char *nombre;
        ServidorCrudo::Guion guion;
        std::string esperado;
    } casos[] = {
        // The rest never comes (the connection stays open): only the limit
        // ends the wait, and its text names the limit in force.
        {"the body stalls after its first bytes", {{{0, cabeza + "{\"success\""}}, false},
         R"({"success":false,"error":"Error: TimeoutException: la respuesta dejó de llegar durante 1.8 s"})"},
        {"the first byte comes later than the limit", {{{2500, cabeza + "{\"success\":true}"}}, true},
         R"({"success":true})"},
        // Gaps far below the limit, 2.4 s in all.
        {"a slow body that keeps coming",
         {{{0, cabeza}, {400, "{\"su"}, {400, "cc"}, {400, "ess\""}, {400, ":tr"}, {400, "ue"}, {400, "}"}}, true},
         R"({"success":true})"},
    };
    for (auto &c : casos) {
        ServidorCrudo crudo(c.guion);
        setUrlGlobal(crudo.base());
        servidor::fijarEscalaDeLimites(0.03);
        EXPECT_EQ(resultado(familia::simple(Peticion::get("lento.php"))), c.esperado) << c.nombre;
    }
}

// Even against a server that would keep every connection open, each call
// opens one connection of its own, sends its one request on it and closes
// it once the reply is read; several calls at once do the same.
TEST_F(Transporte, EachCallHasAConnectionOfItsOwn) {
    ServidorCrudo abierto({{{0, ServidorCrudo::respuesta("{\"success\":true}", "Connection: keep-alive\r\n")}}, false});
    setUrlGlobal(abierto.base());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(resultado(familia::crud(Peticion::get("uno.php"))), R"({"success":true})");
    auto a = familia::crud(Peticion::get("uno.php"));
    auto b = familia::crud(escritura());
    auto c = familia::crud(Peticion::get("uno.php"));
    EXPECT_EQ(resultado(std::move(a)), R"({"success":true})");
    EXPECT_EQ(resultado(std::move(b)), R"({"success":true})");
    EXPECT_EQ(resultado(std::move(c)), R"({"success":true})");
    EXPECT_EQ(abierto.peticiones.size(), 6);
    EXPECT_EQ(abierto.conexiones, 6);
    EXPECT_EQ(abierto.peticionesPorConexion, QList<int>(6, 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return abierto.cerradasPorElCliente == 6; }, 3000))
        << abierto.cerradasPorElCliente;
}

// A failure whose outcome is unknown (a time-out, a connection lost after
// the request went out) is marked, whichever family reports it; every other
// failure and every reply of the server is not. The maps read as before.
TEST_F(Transporte, UnknownOutcomesAreMarkedInEveryFamily) {
    enum Escenario { Soltada, Tiempo, CuerpoDetenido, Rechazada, Estado500, Negativa, JsonMalo };
    struct Caso {
        const char *nombre;
        Escenario escenario;
        bool incierto;
    } escenarios[] = {
        {"dropped after the request", Soltada, true},
        {"a body that stops arriving", CuerpoDetenido, true},
        {"refused connection", Rechazada, false},
        {"status 500", Estado500, false},
        {"a refusal of the server", Negativa, false},
        {"malformed JSON", JsonMalo, false},
        {"the method's time limit", Tiempo, true},
    };
    using Correr = std::function<QCoro::Task<Json>(Peticion)>;
    familia::OpcionesSimple tiempoPropio;
    tiempoPropio.textoTiempo = QStringLiteral("Timeout: El servidor tardó mucho en responder");
    const std::vector<std::pair<const char *, Correr>> familias = {
        {"crud", [](Peticion p) { return familia::crud(std::move(p)); }},
        {"conexionEnvuelta",
         [](Peticion p) { return familia::conexionEnvuelta(std::move(p), familia::DatoFalla::ListaVacia); }},
        {"conexionDirecta", [](Peticion p) { return familia::conexionDirecta(std::move(p)); }},
        {"conexionRelanzada", [](Peticion p) { return familia::conexionRelanzada(std::move(p), true); }},
        {"simple", [](Peticion p) { return familia::simple(std::move(p)); }},
        {"simple, own time-out text", [tiempoPropio](Peticion p) { return familia::simple(std::move(p), tiempoPropio); }},
        {"http", [](Peticion p) { return familia::http(std::move(p)); }},
        {"redMapa", [](Peticion p) { return familia::redMapa(std::move(p), true); }},
        {"redLanzada", [](Peticion p) { return familia::redLanzada(std::move(p)); }},
        {"lanzada", [](Peticion p) { return familia::lanzada(std::move(p), familia::conCodigo("Error: ")); }},
        {"lanzadaConManejo",
         [](Peticion p) { return familia::lanzadaConManejo(std::move(p), familia::sinCodigo("Error al verificar caja")); }},
    };
    const QByteArray cabeza = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 40\r\n\r\n";
    for (const Caso &c : escenarios) {
        std::unique_ptr<ServidorCrudo> crudo;
        // The time limit's replies are held until every family has given up.
        const auto tardia = std::make_shared<prueba::Compuerta>();
        servidor::fijarEscalaDeLimites(0.01);
        setUrlGlobal(QString::fromStdString(servidor->base()));
        switch (c.escenario) {
        case Soltada: crudo = std::make_unique<ServidorCrudo>(ServidorCrudo::Guion{{}, true}); break;
        case CuerpoDetenido:
            crudo = std::make_unique<ServidorCrudo>(ServidorCrudo::Guion{{{0, cabeza + "{\"success\":"}}, false});
            break;
        case Tiempo: responder("escribir.php", Respuesta::json(R"({"success":true})").retenida(tardia)); break;
        case Rechazada:
            setUrlGlobal(QStringLiteral("http://127.0.0.1:%1").arg(puertoCerrado()));
            break;
        case Estado500: responderJson("escribir.php", "{}", 500); break;
        case Negativa: responderJson("escribir.php", R"({"success":false,"error":"Sin permiso"})"); break;
        case JsonMalo: responderJson("escribir.php", R"({"success":)"); break;
        }
        if (crudo)
            setUrlGlobal(crudo->base());

        // Every family at once, so the scenario costs one wait.
        struct Resultado {
            bool listo = false, marcado = false;
            std::string texto;
        };
        auto resultados = std::make_shared<std::vector<Resultado>>(familias.size());
        // The time limit only where it is the point: elsewhere a loaded machine could hit it.
        const auto peticion = [&] {
            Peticion p = Peticion::postJson("escribir.php", Json{{"monto", 5.0}});
            if (c.escenario == Tiempo)
                p.limite = 10s;
            return p;
        };
        for (std::size_t i = 0; i < familias.size(); ++i) {
            [](QCoro::Task<Json> t, std::shared_ptr<std::vector<Resultado>> r, std::size_t i) -> QCoro::Task<> {
                Resultado &mio = (*r)[i];
                try {
                    const Json mapa = co_await std::move(t);
                    const Json copia = mapa;
                    mio.marcado = servidor::desenlaceIncierto(copia);
                    mio.texto = mapa.dump();
                } catch (const std::exception &e) {
                    mio.marcado = servidor::desenlaceIncierto(e);
                    mio.texto = "raised: " + servidor::textoDe(e).toStdString();
                }
                mio.listo = true;
            }(familias[i].second(peticion()), resultados, i);
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return std::all_of(resultados->begin(), resultados->end(), [](const auto &r) { return r.listo; }); },
            15000))
            << c.nombre;
        tardia->abrir();
        for (std::size_t i = 0; i < familias.size(); ++i) {
            const Resultado &r = (*resultados)[i];
            EXPECT_EQ(r.marcado, c.incierto) << c.nombre << " / " << familias[i].first << ": " << r.texto;
        }
    }
    // The mark belongs to what the core answered, not to any map that looks alike.
    EXPECT_FALSE(servidor::desenlaceIncierto(
        Json{{"success", false}, {"error", "Error: TimeoutException: escrito a mano"}, {"data", nullptr}}));
    EXPECT_FALSE(servidor::desenlaceIncierto(std::runtime_error("TimeoutException")));
}

// The stand-in sends replies as they are unless a test asks for compression;
// the client reads a compressed reply all the same.
TEST_F(Transporte, TheStandInCompressesOnlyWhenAsked) {
    const std::string grande = R"({"success":true,"texto":")" + std::string(4000, 'a') + "\"}";
    const auto cabezaDe = [&](bool comprimir) {
        Respuesta r = Respuesta::json(grande);
        r.comprimir = comprimir;
        responder("grande.php", r);
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(servidor->puerto()));
        EXPECT_TRUE(s.waitForConnected(3000));
        s.write("GET /quimora/grande.php HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: br, gzip, deflate\r\n"
                "Connection: close\r\n\r\n");
        QByteArray todo;
        while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(3000))
            todo += s.readAll();
        todo += s.readAll();
        return todo.left(todo.indexOf("\r\n\r\n")).toLower();
    };
    EXPECT_FALSE(cabezaDe(false).contains("content-encoding"));
    EXPECT_TRUE(cabezaDe(true).contains("content-encoding"));
    EXPECT_EQ(esperar(servidor::obtenerJson(Peticion::get("grande.php"))).dump(), Json::parse(grande).dump());
}

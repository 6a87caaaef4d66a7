// How requests travel: each goes out exactly once on a connection of its
// own, a reply that breaks off fails as a lost connection, and a body that
// stops arriving fails as a time-out while a slow server does not.
#include "Apoyo.h"
#include "ServidorCrudo.h"

#include "servidor/DataSource.h"
#include "servidor/Familias.h"
#include "servidor/Nucleo.h"
#include "shell/Constans.h"
#include "ventas/DataSourceVentas.h"

#include <QElapsedTimer>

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
    Constans::setUrlGlobal(mudo.base());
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
         {"booleano", [] { return resultado(familia::booleano(escritura())); }, "false"},
    };
    for (const auto &c : casos) {
        const int antes = static_cast<int>(mudo.peticiones.size());
        testing::internal::CaptureStdout();
        const std::string obtenido = c.correr();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(obtenido.rfind(c.prefijo, 0), 0u) << c.familia << ": " << obtenido;
        // A resend would follow at once; give it the chance to show.
        QTest::qWait(300);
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
    Constans::setUrlGlobal(cortado.base());
    const UserValidationResult login = esperar(DataSource::validarUsuario("ana", "secreta"));
    EXPECT_FALSE(login.user.has_value());
    EXPECT_TRUE(login.error.value_or("").startsWith("Error de conexión o decodificación: ClientException: "))
        << login.error.value_or("<none>").toStdString();

    const QString texto = textoFalla(DataSource::obtenerPuntosVenta());
    EXPECT_TRUE(texto.startsWith("ClientException: ")) << texto.toStdString();
    EXPECT_EQ(cortado.peticiones.size(), 2);
}

// Once the status line and headers are in, a body that stops arriving for
// the inactivity limit (60 s, shortened here to 0.6 s) fails as a time-out
// of the method's family. The wait for the first byte has no limit, and a
// slow body that keeps coming is not cut.
TEST_F(Transporte, OnlyABodyThatStopsArrivingTimesOut) {
    const QByteArray cabeza = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 16\r\n\r\n";
    struct Caso {
        const char *nombre;
        ServidorCrudo::Guion guion;
        std::string esperado;  // the map, or a prefix ending in "..."
    } casos[] = {
        {"the body stalls after its first bytes",
         {{{0, cabeza + "{\"success\""}, {5000, ":true,\"n\":1}"}}, true},
         R"({"success":false,"error":"Error: TimeoutException: ...)"},
        {"the first byte comes late", {{{1500, cabeza + "{\"success\":true}"}}, true}, R"({"success":true})"},
        {"a slow body that keeps coming",
         {{{0, cabeza}, {400, "{\"suc"}, {400, "cess\""}, {400, ":tru"}, {400, "e}"}}, true},
         R"({"success":true})"},
    };
    for (auto &c : casos) {
        ServidorCrudo crudo(c.guion);
        Constans::setUrlGlobal(crudo.base());
        servidor::fijarEscalaDeLimites(0.01);
        QElapsedTimer reloj;
        reloj.start();
        const std::string obtenido = resultado(familia::simple(Peticion::get("lento.php")));
        if (c.esperado.ends_with("...")) {
            const std::string prefijo = c.esperado.substr(0, c.esperado.size() - 3);
            EXPECT_EQ(obtenido.rfind(prefijo, 0), 0u) << c.nombre << ": " << obtenido;
            EXPECT_LT(reloj.elapsed(), 4000) << c.nombre;
        } else {
            EXPECT_EQ(obtenido, c.esperado) << c.nombre;
        }
    }
}

// Even against a server that would keep every connection open, each call
// opens one connection of its own, sends its one request on it and closes
// it once the reply is read; several calls at once do the same.
TEST_F(Transporte, EachCallHasAConnectionOfItsOwn) {
    ServidorCrudo abierto({{{0, ServidorCrudo::respuesta("{\"success\":true}", "Connection: keep-alive\r\n")}}, false});
    Constans::setUrlGlobal(abierto.base());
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

// Every failure family over every way a request can go wrong, as one table of
// exact outcomes; then the real time limit and the open-cash-box check.
#include "Apoyo.h"

#include "registros/LectorJson.h"
#include "servidor/DireccionServidor.h"
#include "servidor/Familias.h"
#include "servidor/Nucleo.h"
#include "ventas/DataSourceVentas.h"

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>

using namespace apoyo;
using namespace std::chrono_literals;
using servidor::Json;
using servidor::Manejo;
using servidor::Peticion;
namespace familia = servidor::familia;

namespace {

// The order is load-bearing: each row's `esperado` array is indexed by these values, and the loop
// below treats every value from `ListaEsObjeto` on as a shape scenario whose text comes from the
// family's own handling. `N` counts the scenarios and also serves as the fixture's "nothing
// prepared yet" value.
enum Escenario { Estado201, Estado500, Rechazada, TiempoAgotado, JsonMalo, ListaEsObjeto, SinSuccess, Negativa, N };
// Indexed by `Escenario`, so it must keep the enum's order and hold exactly `N` names; it only
// labels assertion messages.
const char *const nombres[N] = {"status 201",   "status 500", "refused connection", "time-out",
                                "malformed JSON", "object where a list is expected", "\"success\" missing",
                                "refusal with its error"};

// Bodies of status 201 and 500 look like a success: reading them would show.
const std::string exitoso = R"({"success":true,"data":[1]})";

// The outcome of a family call as one JSON value: the map it returned, or
// {"lanzó": text} when it raised.
QCoro::Task<Json> resultado(QCoro::Task<Json> t) {
    // Turns a raise into an ordinary value so that raising families fit the same table as the
    // others. For example, a task raising "Exception: X" yields {"lanzó":"Exception: X"}, and its
    // dump equals `lanzo("Exception: X")`.
    try {
        co_return co_await std::move(t);
    } catch (const std::exception &e) {
        co_return Json{{"lanzó", servidor::textoDe(e).toStdString()}};
    }
}

// Map notation for the table: {"success":false,"error":<texto>}<extra>.
std::string falla(const std::string &texto, const std::string &extra = "") {
    // The result is compared with a dump character for character, so key order and the absence of
    // spaces must match the dump exactly; `extra` is spliced in after the error text.
    return R"({"success":false,"error":")" + texto + "\"" + extra + "}";
}
// Mirrors the one-key map that `resultado` builds when a call raises.
std::string lanzo(const std::string &texto) { return R"({"lanzó":")" + texto + "\"}"; }
// These two suffixes are the data field that `conexionEnvuelta` adds to a failure map, selected by
// `DatoFalla::Nulo` and `DatoFalla::ListaVacia`.
const std::string datoNulo = R"(,"data":null)";
const std::string datoLista = R"(,"data":[])";
// These two bodies serve both as replies and as expected outcomes: a family that passes a 200 body
// through untouched returns exactly this text.
const std::string sinSuccess = R"({"data":[1]})";
const std::string negativa = R"({"success":false,"error":"Sin permiso"})";

// The 200 replies of the wrong shape.
std::string cuerpoDe(Escenario e) {
    // Every scenario not listed here, including the status and time-out ones, is served the
    // successful body `exitoso`.
    switch (e) {
    case ListaEsObjeto: return R"({"success":true,"data":{"a":1}})";
    case SinSuccess: return sinSuccess;
    case Negativa: return negativa;
    default: return exitoso;
    }
}

// The text a 200 reply's handling raises, or "" when it raises nothing.
QString textoDeManejo(const Manejo &m, const std::string &cuerpo) {
    // Applies a family's handling straight to a body, outside any request, to learn the wording
    // that the family's result should contain for the shape scenarios.
    try {
        m(Json::parse(cuerpo));
    } catch (const std::exception &e) {
        return servidor::textoDe(e);
    }
    // An empty text means the handling accepted the body, and the caller then makes no "%P"
    // substitution.
    return {};
}

}  // namespace

// `preparar` must run before `peticion`, which reads `escenario`; `soltarTardias` must run once
// the outcomes are collected, so that the held reply is released.
class Familias : public ConServidor {
protected:
    // Sets the server (or the address) up for one scenario.
    void preparar(Escenario e) {
        // Both the address and the limit scale are reset on every call, because the previous
        // scenario may have left a closed port or the 0.01 scale in place.
        setUrlGlobal(QString::fromStdString(servidor->base()));
        servidor::fijarEscalaDeLimites(1.0);
        escenario = e;
        // Each scenario starts from a 200 success reply, and the switch changes only what differs.
        // For `Rechazada` the reply is still registered but never reached, because the address
        // points at a closed port.
        Respuesta r = Respuesta::json(exitoso);
        switch (e) {
        case Estado201: r.estado = 201; break;
        case Estado500: r.estado = 500; break;
        case Rechazada: setUrlGlobal(QStringLiteral("http://127.0.0.1:%1").arg(puertoCerrado())); break;
        case TiempoAgotado:
            // The limit of 10 s shrinks to 100 ms; the reply is held until
            // the test has every outcome (`soltarTardias`).
            servidor::fijarEscalaDeLimites(0.01);
            // This gate is shared between the fixture and the held reply, so `soltarTardias` can
            // open it after the outcomes are in.
            tardias = std::make_shared<prueba::Compuerta>();
            r = std::move(r).retenida(tardias);
            break;
        // The JSON is truncated mid-list, so it cannot be parsed.
        case JsonMalo: r.cuerpo = R"({"success": true, "data": [1)"; break;
        case ListaEsObjeto:
        case SinSuccess:
        case Negativa: r.cuerpo = cuerpoDe(e); break;
        // `N` is not a real scenario; this case only keeps the switch exhaustive.
        case N: break;
        }
        responder("prueba.php", r);
    }

    // The time limit only where it is the point: elsewhere a loaded machine could hit it.
    Peticion peticion() const {
        Peticion p = Peticion::get("prueba.php");
        // With the scale at 0.01, the 10 s limit becomes 100 ms; every other scenario sends the
        // request with no limit.
        return escenario == TiempoAgotado ? std::move(p).conLimite(10s) : p;
    }
    // Lets the replies held past the time limit go.
    void soltarTardias() {
        // The gate is null until a time-out scenario has been prepared.
        if (tardias)
            tardias->abrir();
    }

    Escenario escenario = N;
    std::shared_ptr<prueba::Compuerta> tardias;
};

TEST_F(Familias, EveryFamilyGivesItsExactTextForEveryFailure) {
    // `lista` rebuilds a list reply. `esLista` checks that the value it is given is a list and
    // returns it unchanged. `nada` leaves the result alone, for families whose rows do not depend
    // on handling.
    const Manejo lista = servidor::envolverLista();
    const Manejo esLista = [](Json j) -> Json {
        lector::lista(j);
        return j;
    };
    const Manejo nada = servidor::sinCambios;
    using Correr = std::function<QCoro::Task<Json>(Peticion)>;
    // One row per family variant; `correr` runs the family on a request so that each scenario can
    // call it afresh.
    struct Fila {
        const char *familia;
        Correr correr;
        Manejo manejo;  // what the family applies to a 200 reply (for the shape texts)
        std::array<std::string, N> esperado;  // "%P": the platform's own text of that failure
    };
    // The options and the handling are captured by value, so the returned `Correr` stays usable
    // for every scenario.
    const auto crud = [](familia::OpcionesCrud op, Manejo m) -> Correr {
        return [op, m](Peticion p) { return familia::crud(std::move(p), m, op); };
    };
    // `delServidor` replaces the bad-status text; `soloSuccess` omits the error key on a bad
    // status, which yields just {"success":false}.
    familia::OpcionesCrud delServidor;
    delServidor.textoEstado = QStringLiteral("Error del servidor");
    familia::OpcionesCrud soloSuccess;
    soloSuccess.sinErrorEnEstado = true;
    // `DatoFalla` chooses what data field a failure map carries: null, an empty list, or none.
    const auto envuelta = [lista](familia::DatoFalla d) -> Correr {
        return [d, lista](Peticion p) { return familia::conexionEnvuelta(std::move(p), d, lista); };
    };
    // With `conCodigo`, the status code is appended (for example "Error del servidor: 201"), and
    // the time-out alone gets its own text instead of "Error: %P".
    familia::OpcionesSimple conCodigo;
    conCodigo.conCodigo = true;
    conCodigo.textoTiempo = QStringLiteral("Timeout: El servidor tardó mucho en responder");

    // In the shape columns, "%P" stands for the text that the row's `manejo` raises on that body.
    // `sinSuccess` and `negativa` mean the body came back unchanged.
    const Fila filas[] = {
        {"crud", crud({}, lista), lista,
         {falla("Error en servidor"), falla("Error en servidor"), falla("%P"), falla("%P"), falla("%P"), falla("%P"),
          sinSuccess, negativa}},
        {"crud, \"Error del servidor\"", crud(delServidor, lista), lista,
         {falla("Error del servidor"), falla("Error del servidor"), falla("%P"), falla("%P"), falla("%P"),
          falla("%P"), sinSuccess, negativa}},
        {"crud, no error on a bad status", crud(soloSuccess, lista), lista,
         {R"({"success":false})", R"({"success":false})", falla("%P"), falla("%P"), falla("%P"), falla("%P"),
          sinSuccess, negativa}},
        {"conexionEnvuelta, data null", envuelta(familia::DatoFalla::Nulo), lista,
         {falla("Error de conexión: Exception: Error del servidor: 201", datoNulo),
          falla("Error de conexión: Exception: Error del servidor: 500", datoNulo),
          falla("Error de conexión: %P", datoNulo), falla("Error de conexión: %P", datoNulo),
          falla("Error de conexión: %P", datoNulo), falla("Error de conexión: %P", datoNulo), sinSuccess, negativa}},
        {"conexionEnvuelta, data an empty list", envuelta(familia::DatoFalla::ListaVacia), lista,
         {falla("Error de conexión: Exception: Error del servidor: 201", datoLista),
          falla("Error de conexión: Exception: Error del servidor: 500", datoLista),
          falla("Error de conexión: %P", datoLista), falla("Error de conexión: %P", datoLista),
          falla("Error de conexión: %P", datoLista), falla("Error de conexión: %P", datoLista), sinSuccess,
          negativa}},
        {"conexionEnvuelta, no data", envuelta(familia::DatoFalla::Ninguno), lista,
         {falla("Error de conexión: Exception: Error del servidor: 201"),
          falla("Error de conexión: Exception: Error del servidor: 500"), falla("Error de conexión: %P"),
          falla("Error de conexión: %P"), falla("Error de conexión: %P"), falla("Error de conexión: %P"), sinSuccess,
          negativa}},
        {"conexionDirecta", [lista](Peticion p) { return familia::conexionDirecta(std::move(p), lista); }, lista,
         {falla("Error del servidor: 201"), falla("Error del servidor: 500"), falla("Error de conexión: %P"),
          falla("Error de conexión: %P"), falla("Error de conexión: %P"), falla("Error de conexión: %P"), sinSuccess,
          negativa}},
        {"conexionDirecta, own status text",
         [lista](Peticion p) {
             // The third argument maps a status code to its text; because this one ignores the
             // code, 201 and 500 both give the same text.
             return familia::conexionDirecta(std::move(p), lista,
                                             [](int) { return QStringLiteral("Error al cargar configuración"); });
         },
         lista,
         {falla("Error al cargar configuración"), falla("Error al cargar configuración"), falla("Error de conexión: %P"),
          falla("Error de conexión: %P"), falla("Error de conexión: %P"), falla("Error de conexión: %P"), sinSuccess,
          negativa}},
        {"conexionRelanzada, testing success",
         [lista](Peticion p) {
             // With the success test on (`true`), a body missing "success" raises "Exception:
             // null" and a refusal raises its own error. Compare the `false` row below, where both
             // bodies pass through.
             return resultado(familia::conexionRelanzada(std::move(p), true, QStringLiteral("Error de conexión: "), lista));
         },
         lista,
         {lanzo("Exception: Error de conexión: Exception: Error del servidor: 201"),
          lanzo("Exception: Error de conexión: Exception: Error del servidor: 500"),
          lanzo("Exception: Error de conexión: %P"), lanzo("Exception: Error de conexión: %P"),
          lanzo("Exception: Error de conexión: %P"), lanzo("Exception: Error de conexión: %P"),
          lanzo("Exception: Error de conexión: Exception: null"),
          lanzo("Exception: Error de conexión: Exception: Sin permiso")}},
        {"conexionRelanzada, \"conexion\" without accent",
         [lista](Peticion p) {
             // With the success test off, the two bodies that lack a success come back unchanged
             // rather than raising.
             return resultado(familia::conexionRelanzada(std::move(p), false, QStringLiteral("Error de conexion: "), lista));
         },
         lista,
         {lanzo("Exception: Error de conexion: Exception: Error del servidor: 201"),
          lanzo("Exception: Error de conexion: Exception: Error del servidor: 500"),
          lanzo("Exception: Error de conexion: %P"), lanzo("Exception: Error de conexion: %P"),
          lanzo("Exception: Error de conexion: %P"), lanzo("Exception: Error de conexion: %P"), sinSuccess,
          negativa}},
        {"simple", [lista](Peticion p) { return familia::simple(std::move(p), {}, lista); }, lista,
         {falla("Error del servidor"), falla("Error del servidor"), falla("Error: %P"), falla("Error: %P"),
          falla("Error: %P"), falla("Error: %P"), sinSuccess, negativa}},
        {"simple, with code and own time-out text",
         [lista, conCodigo](Peticion p) { return familia::simple(std::move(p), conCodigo, lista); }, lista,
         {falla("Error del servidor: 201"), falla("Error del servidor: 500"), falla("Error: %P"),
          falla("Timeout: El servidor tardó mucho en responder"), falla("Error: %P"), falla("Error: %P"), sinSuccess,
          negativa}},
        {"http", [lista](Peticion p) { return familia::http(std::move(p), lista); }, lista,
         {falla("Error HTTP 201"), falla("Error HTTP 500"), falla("Error de conexión: %P"),
          falla("Error de conexión: %P"), falla("Error de conexión: %P"), falla("Error de conexión: %P"), sinSuccess,
          negativa}},
        {"redMapa, status as a map", [lista](Peticion p) { return familia::redMapa(std::move(p), false, lista); },
         lista,
         {falla("Error de conexión: 201"), falla("Error de conexión: 500"), falla("Error de red: %P"),
          falla("Error de red: %P"), falla("Error de red: %P"), falla("Error de red: %P"), sinSuccess, negativa}},
        {"redMapa, status raised inside", [lista](Peticion p) { return familia::redMapa(std::move(p), true, lista); },
         lista,
         {falla("Error de red: Exception: Error de conexión: 201"),
          falla("Error de red: Exception: Error de conexión: 500"), falla("Error de red: %P"),
          falla("Error de red: %P"), falla("Error de red: %P"), falla("Error de red: %P"), sinSuccess, negativa}},
        {"redLanzada", [](Peticion p) { return resultado(familia::redLanzada(std::move(p))); }, nada,
         {lanzo("Exception: Error de red: Exception: Error de conexión: 201"),
          lanzo("Exception: Error de red: Exception: Error de conexión: 500"), lanzo("Exception: Error de red: %P"),
          lanzo("Exception: Error de red: %P"), lanzo("Exception: Error de red: %P"),
          R"({"success":true,"data":{"a":1}})", lanzo("Exception: Error de red: Exception: Error desconocido"),
          lanzo("Exception: Error de red: Exception: Sin permiso")}},
        {"lanzada (a list look-up)",
         [esLista](Peticion p) {
             // The inner coroutine takes `p` and `m` as parameters, not captures, because
             // parameters are copied into the coroutine frame, while the lambda object holding
             // captures dies after the call. `lanzada` applies no handling itself, so `esLista`
             // runs afterwards, and for every 200 body in this row its raise is what the row
             // expects as bare "%P".
             return resultado([](Peticion p, Manejo m) -> QCoro::Task<Json> {
                 co_return m(co_await familia::lanzada(
                     std::move(p), familia::conCodigo(QStringLiteral("Error al obtener puntos de venta: "))));
             }(std::move(p), esLista));
         },
         esLista,
         {lanzo("Exception: Error al obtener puntos de venta: 201"),
          lanzo("Exception: Error al obtener puntos de venta: 500"), lanzo("%P"), lanzo("%P"), lanzo("%P"),
          lanzo("%P"), lanzo("%P"), lanzo("%P")}},
        {"lanzadaConManejo",
         [lista](Peticion p) {
             // `sinCodigo` gives a fixed text without the status code, so 201 and 500 raise
             // identically.
             return resultado(familia::lanzadaConManejo(
                 std::move(p), familia::sinCodigo(QStringLiteral("Error al verificar caja")), lista));
         },
         lista,
         {lanzo("Exception: Error: Exception: Error al verificar caja"),
          lanzo("Exception: Error: Exception: Error al verificar caja"), lanzo("Exception: Error: %P"),
          lanzo("Exception: Error: %P"), lanzo("Exception: Error: %P"), lanzo("Exception: Error: %P"), sinSuccess,
          negativa}},
        // A time-out may have stored the write: raised, not "false".
        {"booleano",
         [](Peticion p) {
             // The parameter form is used for the same frame-lifetime reason as the look-up row.
             // The boolean is wrapped as a Json so that it dumps as "true" or "false": only the
             // time-out raises, and only the object-data body, whose "success" is true, answers
             // true.
             return resultado([](Peticion p) -> QCoro::Task<Json> {
                 co_return Json(co_await familia::booleano(std::move(p)));
             }(std::move(p)));
         },
         nada, {"false", "false", "false", lanzo("%P"), "false", "true", "false", "false"}},
    };

    // The platform's own texts of the failures that do not depend on the family.
    std::array<QString, N> plataforma;
    // These three are the only scenarios whose wording comes from the platform rather than from
    // the family. The status scenarios keep an empty entry, so their expected texts are matched
    // exactly.
    for (Escenario e : {Rechazada, JsonMalo, TiempoAgotado}) {
        preparar(e);
        // `obtenerJson` is called with no family around it, which gives the bare platform wording
        // that the rows wrap.
        plataforma[e] = textoFalla(servidor::obtenerJson(peticion()));
        soltarTardias();
        ASSERT_FALSE(plataforma[e].isEmpty()) << nombres[e];
        // The platform text must not start with "Exception: ", so that every such prefix in the
        // expected texts is known to be added by a family.
        EXPECT_FALSE(plataforma[e].startsWith("Exception: ")) << plataforma[e].toStdString();
    }
    EXPECT_TRUE(plataforma[TiempoAgotado].startsWith("TimeoutException: ")) << plataforma[TiempoAgotado].toStdString();

    for (Escenario e : {Estado201, Estado500, Rechazada, JsonMalo, ListaEsObjeto, SinSuccess, Negativa, TiempoAgotado}) {
        preparar(e);
        // Every family at once, so the scenario costs one wait.
        const std::size_t n = std::size(filas);
        using Destino = std::shared_ptr<std::vector<std::optional<std::string>>>;
        // The vector is shared with the coroutines, so it stays alive even if the `ASSERT` below
        // returns from the test while some call is still pending.
        Destino obtenidos = std::make_shared<std::vector<std::optional<std::string>>>(n);
        for (std::size_t i = 0; i < n; ++i) {
            // The returned task is not kept; each result reaches the test only through its slot in
            // `destino`. A raise is recorded as text, so a row that does not wrap its call in
            // `resultado` shows a mismatch instead of ending the test.
            [](QCoro::Task<Json> t, Destino destino, std::size_t i) -> QCoro::Task<> {
                try {
                    const Json j = co_await std::move(t);
                    (*destino)[i] = j.dump();
                } catch (const std::exception &e) {
                    (*destino)[i] = "raised unexpectedly: " + servidor::textoDe(e).toStdString();
                }
            }(filas[i].correr(peticion()), obtenidos, i);
        }
        // Every slot filled means every family has finished for this scenario.
        const auto todas = [&] {
            return std::all_of(obtenidos->begin(), obtenidos->end(), [](const auto &o) { return o.has_value(); });
        };
        const bool terminaron = QTest::qWaitFor(todas, 15000);
        // The held reply is released before the `ASSERT`, so a timeout here still leaves nothing
        // held.
        soltarTardias();
        ASSERT_TRUE(terminaron) << nombres[e];
        for (std::size_t i = 0; i < n; ++i) {
            const Fila &f = filas[i];
            // The shape failures are the family's own handling of the body.
            const QString propio = e >= ListaEsObjeto ? textoDeManejo(f.manejo, cuerpoDe(e)) : plataforma[e];
            std::string obtenido = *(*obtenidos)[i];
            // Put the platform's wording back to "%P", in the escaped form a
            // JSON text holds it and as it is.
            if (!propio.isEmpty()) {
                const std::string crudo = propio.toStdString();
                // Dumping the text as a JSON string and stripping its two quotes gives the text as
                // it appears escaped inside a dump; for example, a quote in the text appears as \"
                // there.
                std::string escapado = Json(crudo).dump();
                escapado = escapado.substr(1, escapado.size() - 2);
                // Every occurrence is replaced, in both forms. The search restarts from the
                // beginning each time, which ends because `buscado` is never empty and "%P" does
                // not contain it.
                for (const std::string &buscado : {escapado, crudo})
                    for (auto pos = obtenido.find(buscado); pos != std::string::npos; pos = obtenido.find(buscado))
                        obtenido.replace(pos, buscado.size(), "%P");
            }
            EXPECT_EQ(obtenido, f.esperado[e]) << f.familia << " / " << nombres[e];
        }
    }
}

// The first reply, a status 500 with an empty map, is expected to print nothing.
TEST_F(Familias, BooleanResultsWriteEveryFailureButABadStatusToTheConsole) {
    responderJson("prueba.php", "{}", 500);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(esperar(familia::booleano(Peticion::get("prueba.php"))));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    responderJson("prueba.php", "{roto");
    // The platform wording of the malformed body is taken before capture starts, so any output
    // from getting it is not counted.
    const QString texto = textoFalla(servidor::obtenerJson(Peticion::get("prueba.php")));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(esperar(familia::booleano(Peticion::get("prueba.php"))));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: " + texto.toStdString() + "\n");
}

// The real timer, at full scale: a 2-second limit against a reply held until
// the method has given up. The method gives up at the limit (a timer this
// long may fire up to 5 % early, never more) and the late reply changes
// nothing.
TEST_F(Familias, ARealTimeLimitEndsTheWaitAndIgnoresTheLateReply) {
    // The first request to lenta.php gets the held reply; later requests are expected to get the
    // n:2 reply registered next.
    auto tardia = retener("lenta.php", Respuesta::json(R"({"success": true})"));
    responderJson("lenta.php", R"({"success": true, "n": 2})");
    QElapsedTimer reloj;
    reloj.start();
    const Json r = esperar(familia::conexionEnvuelta(Peticion::get("lenta.php").conLimite(2s),
                                                     familia::DatoFalla::Nulo));
    const auto ms = reloj.elapsed();
    EXPECT_EQ(r.dump(),
              R"({"success":false,"error":"Error de conexión: TimeoutException: el servidor no respondió en 2 s","data":null})");
    // 1900 ms is the 2 s limit less the 5 % by which such a timer may fire early.
    EXPECT_GE(ms, 1900);

    // Let the late reply go: nothing is retried, nothing breaks, and the
    // next request gets its own answer (no limit on it: it is not the point).
    ASSERT_TRUE(esperarRetenidas(*tardia));
    tardia->abrir();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tardia->retenidas() == 0; }, 15000));
    ASSERT_TRUE(esperarReposo());
    // A single request shows that the time-out was not retried.
    EXPECT_EQ(peticionesA("lenta.php").size(), 1u);
    EXPECT_EQ(esperar(familia::conexionEnvuelta(Peticion::get("lenta.php"), familia::DatoFalla::Nulo)).dump(),
              R"({"success":true,"n":2})");
    EXPECT_EQ(peticionesA("lenta.php").size(), 2u);
}

// An empty fixture, used only to group the open-cash-box tests on the shared test server.
class CajaAbierta : public ConServidor {};

TEST_F(CajaAbierta, AnswersTheFlagOrRaisesWithTheErrorPrefix) {
    struct Caso {
        const char *nombre;
        int estado;
        std::string cuerpo;
        std::string esperado;  // "true", "false", or the raised text ("%P": the platform's wording)
    } casos[] = {
        {"open", 200, R"({"success": true, "tiene_caja_abierta": true})", "true"},
        {"closed", 200, R"({"success": true, "tiene_caja_abierta": false})", "false"},
        {"flag missing", 200, R"({"success": true})", "false"},
        {"flag null", 200, R"({"success": true, "tiene_caja_abierta": null})", "false"},
        {"status 500", 500, R"({"success": true, "tiene_caja_abierta": true})",
         "Exception: Error: Exception: Error al verificar caja"},
        {"status 201", 201, R"({"success": true, "tiene_caja_abierta": true})",
         "Exception: Error: Exception: Error al verificar caja"},
        {"refused by the server", 200, R"({"success": false, "message": "Usuario sin caja"})",
         "Exception: Error: Exception: Usuario sin caja"},
        {"refused without message", 200, R"({"success": false})", "Exception: Error: Exception: null"},
        {"\"success\" missing", 200, R"({"tiene_caja_abierta": true})", "Exception: Error: %P"},
        {"\"success\" not a boolean", 200, R"({"success": 1, "tiene_caja_abierta": true})", "Exception: Error: %P"},
        {"flag not a boolean", 200, R"({"success": true, "tiene_caja_abierta": 1})", "Exception: Error: %P"},
        {"malformed JSON", 200, R"({"success": true,)", "Exception: Error: %P"},
    };
    // Each case replaces the reply of verificar_caja_abierta.php; the user id 7 is what the query
    // check at the end expects.
    for (const auto &c : casos) {
        responderJson("verificar_caja_abierta.php", c.cuerpo, c.estado);
        std::string obtenido;
        try {
            obtenido = esperar(DataSource::verificarCajaAbierta(7)) ? "true" : "false";
        } catch (const std::exception &e) {
            obtenido = servidor::textoDe(e).toStdString();
        }
        // For the cases marked "%P", only the prefix can be checked, because the rest is the
        // platform's wording.
        const std::string prefijo = "Exception: Error: %P";
        if (c.esperado == prefijo) {
            // A type or parse failure of the platform, not one the method raised itself.
            EXPECT_EQ(obtenido.rfind("Exception: Error: ", 0), 0u) << c.nombre << ": " << obtenido;
            EXPECT_NE(obtenido.rfind("Exception: Error: Exception: ", 0), 0u) << c.nombre << ": " << obtenido;
        } else {
            EXPECT_EQ(obtenido, c.esperado) << c.nombre;
        }
    }
    // Only the first recorded request is inspected: a GET with the id in the query and no
    // Content-Type header.
    const auto p = peticionesA("verificar_caja_abierta.php");
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p[0].metodo, "GET");
    EXPECT_EQ(p[0].consulta, "usuario_id=7");
    EXPECT_FALSE(p[0].tieneCabecera("Content-Type"));
}

TEST_F(CajaAbierta, ARefusedConnectionRaisesWithThePlatformText) {
    // A closed port makes the connection fail. The platform text is taken first so that the
    // method's result can be checked as exactly that text behind its prefix.
    setUrlGlobal(QStringLiteral("http://127.0.0.1:%1").arg(puertoCerrado()));
    const QString plataforma = textoFalla(servidor::obtenerJson(Peticion::get("verificar_caja_abierta.php")));
    EXPECT_EQ(textoFalla(DataSource::verificarCajaAbierta(7)), "Exception: Error: " + plataforma);
}

TEST(EnvolverLista, RebuildsOnlyASuccessfulListReply) {
    // `objeto` raises on any element that is not a map, so in the rejected-element case the second
    // element, 1, fails the whole list.
    const auto objeto = [](const Json &e) { return lector::objeto(e); };
    struct Caso {
        const char *nombre;
        Manejo manejo;
        std::string respuesta;
        // The arguments of `envolverLista` as used here are the payload key, an element
        // conversion, keys copied after the data (null when missing), and whether "success" must
        // be a boolean.
        std::string esperado;  // "falla" when the handling raises
    } casos[] = {
        {"other keys are dropped", servidor::envolverLista(), R"({"success":true,"data":[{"a":1}],"total":3})",
         R"({"success":true,"data":[{"a":1}]})"},
        {"named keys follow the data", servidor::envolverLista("data", {}, {"totales", "falta"}),
         R"({"totales":{"x":1},"success":true,"data":[]})", R"({"success":true,"data":[],"totales":{"x":1},"falta":null})"},
        {"a payload under its own key", servidor::envolverLista("clientes"), R"({"success":true,"clientes":[1,2]})",
         R"({"success":true,"data":[1,2]})"},
        {"a refusal comes back unchanged", servidor::envolverLista(), R"({"success":false,"error":"No","data":5})",
         R"({"success":false,"error":"No","data":5})"},
        {"\"success\" as a text is not a success", servidor::envolverLista(), R"({"success":"true","data":[]})",
         R"({"success":"true","data":[]})"},
        {"... unless it must be a boolean", servidor::envolverLista("data", {}, {}, true),
         R"({"success":"true","data":[]})", "falla"},
        {"\"success\" missing where it must be a boolean", servidor::envolverLista("data", {}, {}, true),
         R"({"data":[]})", "falla"},
        {"the payload missing", servidor::envolverLista(), R"({"success":true})", "falla"},
        {"an element the conversion rejects", servidor::envolverLista("data", objeto), R"({"success":true,"data":[{},1]})",
         "falla"},
        {"a list instead of a map", servidor::envolverLista(), R"([{"success":true,"data":[]}])", "falla"},
    };
    for (const auto &c : casos) {
        std::string obtenido;
        try {
            // Only `servidor::Falla` is caught, so any other exception escapes and fails the test.
            obtenido = c.manejo(Json::parse(c.respuesta)).dump();
        } catch (const servidor::Falla &) {
            obtenido = "falla";
        }
        EXPECT_EQ(obtenido, c.esperado) << c.nombre;
    }
}

TEST_F(Familias, ATimeOutWithItsOwnMessageIsWrappedLikeAnyFailure) {
    // `preparar` shrinks the 10 s limit to 100 ms, and the reply is held, so the request times
    // out.
    preparar(TiempoAgotado);
    Peticion p = peticion();
    // The request's own time-out text replaces the platform wording and is wrapped with
    // "Exception: " like any raised failure.
    p.textoTiempoAgotado = QStringLiteral("Tiempo de espera agotado. Verifica tu conexión.");
    EXPECT_EQ(esperar(familia::conexionEnvuelta(std::move(p), familia::DatoFalla::Nulo)).dump(),
              R"({"success":false,"error":"Error de conexión: Exception: Tiempo de espera agotado. Verifica tu conexión.","data":null})");
    // Releases the reply held past the limit.
    soltarTardias();
}

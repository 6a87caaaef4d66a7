// The requests of the draws and prizes against the stand-in server: the
// exact bodies and headers, and the text each failure family gives.
#include "Apoyo.h"

#include "servidor/Nucleo.h"
#include "sorteos/DataSourceSorteos.h"

#include <functional>

using namespace apoyo;

namespace {

// A fixture that declares nothing of its own: the tests below reach the server through what
// ConServidor gives them, as servidor, responderJson, peticionesA, esperar and textoFalla.
class PeticionesSorteos : public ConServidor {};

// One request to check: the label printed when an expectation fails, the script that gets the
// reply and filters the logged requests, the call that starts the request, and the exact body it
// must send.
struct Caso {
    const char *nombre;
    const char *script;
    // A std::function that returns a new Task on each call, so one table entry starts a new
    // request each time it is used.
    std::function<QCoro::Task<Json>()> llamar;
    // The comparison is byte for byte, so key order and number style count: the closing booking's
    // whole 2800 must go out as 2800.0, while ids such as 18 stay whole.
    const char *cuerpo;  // the JSON body as sent, or the query for a GET
};

// Builds the eleven cases on the first call and returns the same list after that. The body's key
// order does not follow the argument order. For example, obtenerDatosCierreSorteo("2026-03-05", 1,
// 7, 4, 2, 9) sends sorteo_id 2 first and numero_extra 1 near the end. revertirSorteo(1, 40) sends
// registro_id 40 before admin_id 1. Two std::nullopt filters send the empty object "{}".
const std::vector<Caso> &lasOnce() {
    // A function-local static is initialised once. Its lambdas capture nothing, so every test that
    // calls lasOnce gets the same list and can use it again.
    static const std::vector<Caso> casos = {
        {"preview", "ganadores.php", [] { return DataSource::calcularPremios(2, 7, QStringLiteral("2026-03-05")); },
         R"({"sorteo_id":2,"numero_ganador":7,"fecha":"2026-03-05"})"},
        {"register", "registrar_sorteo.php",
         [] { return DataSource::registrarSorteo(3, 7, QStringLiteral("2026-03-05"), 1, 9); },
         R"({"sorteo_id":3,"numero_ganador":7,"fecha":"2026-03-05","numero_extra":1,"usuario_id":9})"},
        {"history with empty search", "historial_sorteos.php",
         [] { return DataSource::obtenerHistorialSorteos(QString(), QStringLiteral("2026-02-01"), QStringLiteral("2026-03-03")); },
         R"({"fecha_desde":"2026-02-01","fecha_hasta":"2026-03-03","busqueda":""})"},
        {"closing figures: the number as an integer", "cierre_sorteo.php",
         [] { return DataSource::obtenerDatosCierreSorteo(QStringLiteral("2026-03-05"), 1, 7, 4, 2, 9); },
         R"({"accion":"obtener_datos_cierre","sorteo_id":2,"fecha":"2026-03-05","punto_venta_id":4,"numero_ganador":7,"numero_extra":1,"usuario_id":9})"},
        {"closing booking: the number as typed", "cierre_sorteo.php",
         [] { return DataSource::registrarMovimientoCierreSorteo(18, 4850.5, 2800, 2050.5, QStringLiteral("7"), 2, 9); },
         R"({"accion":"registrar_movimiento_cierre","id_apertura":18,"monto_vendido":4850.5,"monto_premios":2800.0,"ganancia":2050.5,"numero_ganador":"7","sorteo_id":2,"usuario_id":9})"},
        {"revert", "revertir_sorteo.php", [] { return DataSource::revertirSorteo(1, 40); },
         R"({"registro_id":40,"admin_id":1})"},
        {"closing reprint", "cierre_sorteo.php", [] { return DataSource::obtenerCierreSorteoHistorico(40); },
         R"({"accion":"obtener_cierre_historico","sorteo_realizado_id":40})"},
        {"prizes of every point", "obtener_premios_ganadores.php",
         [] { return DataSource::obtenerPremiosGanadores(std::nullopt, std::nullopt); }, "{}"},
        {"prizes of a seller", "obtener_premios_ganadores.php", [] { return DataSource::obtenerPremiosGanadores(1, 7); },
         R"({"punto_venta_id":1,"vendedor_id":7})"},
        {"payment", "boleto_pagado.php", [] { return DataSource::marcarPremioPagado(501, 7, 350, false); },
         R"({"numero_sorteo_id":501,"vendedor_id":7,"monto_premio":350.0,"omitir_caja":false})"},
        {"receipt record", "generar_recibo.php",
         [] {
             // The aggregate fills in field order, which the expected body below follows: 501
             // becomes numero_sorteo_id, 12 becomes vendedor_id, 1 becomes pagado_por_id and 2
             // becomes punto_venta_id. The whole 350 goes out as monto_pagado 350.0.
             DataSource::SolicitudRecibo s{501, QStringLiteral("TKT-1"), 7, 350, 12, QStringLiteral("María"), 1,
                                           QStringLiteral("admin"), 2, QStringLiteral("Norte"), QStringLiteral("Tarde")};
             return DataSource::generarReciboPremioPagado(s);
         },
         R"({"numero_sorteo_id":501,"numero_boleto":"TKT-1","numero_ganador":7,"monto_pagado":350.0,"vendedor_id":12,"vendedor_nombre":"María","pagado_por_id":1,"pagado_por_nombre":"admin","punto_venta_id":2,"punto_venta_nombre":"Norte","sorteo_nombre":"Tarde"})"},
    };
    // Returns a reference to the static, which lives until the program ends, so callers never hold
    // a dangling list.
    return casos;
}

}  // namespace

// For each case this checks that exactly one request reaches the case's script, that it is a POST,
// that it carries one content-type header naming JSON, and that its body matches the expected
// string exactly.
TEST_F(PeticionesSorteos, PostsEachBodyWithItsKeysInOrderAndItsKinds) {
    for (const Caso &c : lasOnce()) {
        // Three cases share cierre_sorteo.php. Without clearing the log, peticionesA would also
        // count the earlier cases' requests, and the size check would see 2 or 3.
        servidor->olvidarPeticiones();
        // Any success reply lets the call finish. Only the outgoing request is checked here, not
        // what the method makes of the reply.
        responderJson(c.script, R"({"success": true})");
        esperar(c.llamar());
        const auto ps = peticionesA(c.script);
        // ASSERT leaves the whole test on failure, so ps[0] below is never read from an empty
        // list.
        ASSERT_EQ(ps.size(), 1u) << c.nombre;
        EXPECT_EQ(ps[0].metodo, "POST") << c.nombre;
        // Counting the entries catches a header sent twice, which a lookup of a single value would
        // not show.
        EXPECT_EQ(ps[0].cabeceras.count("content-type"), 1u) << c.nombre;
        // A prefix check lets parameters such as a charset follow the media type.
        EXPECT_TRUE(ps[0].cabecera("content-type").starts_with("application/json")) << c.nombre;
        EXPECT_EQ(ps[0].cuerpo, c.cuerpo) << c.nombre;
    }
}

// The preview asks for a JSON reply. The box check is the one request here sent as a GET with its
// argument in the query, and its reply comes back as the server sent it.
TEST_F(PeticionesSorteos, PreviewAndRegistrationAcceptJsonAndTheBoxCheckIsAPlainQuery) {
    responderJson("ganadores.php", R"({"success": true})");
    responderJson("verificar_caja_abierta.php", R"({"success": true, "tiene_caja_abierta": false})");
    esperar(DataSource::calcularPremios(1, 5, QStringLiteral("2026-03-05")));
    EXPECT_EQ(peticionesA("ganadores.php").at(0).cabecera("accept"), "application/json");
    const Json r = esperar(DataSource::verificarCajaAbiertav2(7));
    // The reply comes back field for field. The preview and registration replies, by contrast, are
    // rebuilt in the next test.
    EXPECT_EQ(r, json(R"({"success": true, "tiene_caja_abierta": false})"));
    const auto ps = peticionesA("verificar_caja_abierta.php");
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_EQ(ps[0].metodo, "GET");
    // The user id 7 given to verificarCajaAbiertav2 ends up as the only query pair.
    EXPECT_EQ(ps[0].consulta, "usuario_id=7");
}

// The preview and registration methods do not pass their reply through. On success they add a
// default message. On refusal they fill a missing error with "Error desconocido" and force data to
// null. For example, a refusal that carries data {"x": 1} comes back with data null and keeps its
// error text.
TEST_F(PeticionesSorteos, PreviewAndRegistrationRebuildTheReplyWithTheirDefaults) {
    struct CasoR {
        const char *nombre;
        std::function<QCoro::Task<Json>()> llamar;
        const char *script;
        const char *respuesta;
        const char *esperado;
    };
    // Each lambda starts a new request every time it is called, so two cases can share one.
    const auto calcular = [] { return DataSource::calcularPremios(1, 5, QStringLiteral("2026-03-05")); };
    // The extra number 0 and user 1 here are only there to give the call valid arguments; the test
    // checks the rewritten reply, not the request.
    const auto registrar = [] { return DataSource::registrarSorteo(1, 5, QStringLiteral("2026-03-05"), 0, 1); };
    const std::vector<CasoR> casos = {
        {"preview without message", calcular, "ganadores.php", R"({"success": true, "data": {"boletos_ganadores": []}})",
         R"({"success": true, "data": {"boletos_ganadores": []}, "message": "Cálculo completado exitosamente"})"},
        {"preview refused without error", calcular, "ganadores.php", R"({"success": false})",
         R"({"success": false, "error": "Error desconocido", "data": null})"},
        {"registration without message", registrar, "registrar_sorteo.php", R"({"success": true})",
         R"({"success": true, "data": null, "message": "Sorteo registrado exitosamente"})"},
        {"registration refused", registrar, "registrar_sorteo.php",
         R"({"success": false, "error": "Sorteo ya se realizó", "data": {"x": 1}})",
         R"({"success": false, "error": "Sorteo ya se realizó", "data": null})"},
    };
    // responderJson replaces the script's reply for each case, so each call sees only its own
    // canned body.
    for (const CasoR &c : casos) {
        responderJson(c.script, c.respuesta);
        // The whole rebuilt map is compared, so an added key or a missing default fails the case.
        EXPECT_EQ(esperar(c.llamar()), json(c.esperado)) << c.nombre;
    }
}

// Every case gets a 500 status with a success body, so the status alone must decide the outcome.
// The families answer in three shapes. Some return a map with data null. Some return a map without
// data: revert, the closing reprint and the receipt. The rest raise. For example, the closing
// figures raise the preview's error text with one more "Exception: " in front.
TEST_F(PeticionesSorteos, EachFamilyWordsAStatus500ItsOwnWay) {
    struct CasoF {
        const char *nombre;
        const char *script;
        std::function<QCoro::Task<Json>()> llamar;
        const char *error;     // the map's "error"; empty when the method raises
        const char *lanzado;   // the raised text; empty when it answers a map
        bool dataNula;         // the map carries "data": null
    };
    const std::vector<CasoF> casos = {
        {"preview", "ganadores.php", [] { return DataSource::calcularPremios(1, 5, QStringLiteral("x")); },
         "Error de conexión: Exception: Error del servidor: 500", "", true},
        {"registration", "registrar_sorteo.php", [] { return DataSource::registrarSorteo(1, 5, QStringLiteral("x"), 0, 1); },
         "Error de conexión: Exception: Error del servidor: 500", "", true},
        {"history", "historial_sorteos.php",
         [] { return DataSource::obtenerHistorialSorteos(QString(), QStringLiteral("a"), QStringLiteral("b")); },
         "Error de conexión: Exception: Error del servidor: 500", "", true},
        {"closing figures", "cierre_sorteo.php",
         [] { return DataSource::obtenerDatosCierreSorteo(QStringLiteral("x"), 0, 5, 1, 1, 1); }, "",
         "Exception: Error de conexión: Exception: Error del servidor: 500", false},
        {"closing booking", "cierre_sorteo.php",
         [] { return DataSource::registrarMovimientoCierreSorteo(1, 0, 0, 0, QStringLiteral("5"), 1, 1); }, "",
         "Exception: Error de conexión: Exception: Error del servidor: 500", false},
        {"revert", "revertir_sorteo.php", [] { return DataSource::revertirSorteo(1, 2); }, "Error del servidor: 500", "",
         false},
        {"closing reprint", "cierre_sorteo.php", [] { return DataSource::obtenerCierreSorteoHistorico(2); },
         "Error de conexión: Exception: Error del servidor: 500", "", false},
        {"prizes", "obtener_premios_ganadores.php",
         [] { return DataSource::obtenerPremiosGanadores(std::nullopt, std::nullopt); }, "",
         "Exception: Error al obtener premios: 500", false},
        {"box check", "verificar_caja_abierta.php", [] { return DataSource::verificarCajaAbiertav2(7); }, "",
         "Exception: Error: Exception: Error al verificar caja: 500", false},
        {"payment", "boleto_pagado.php", [] { return DataSource::marcarPremioPagado(1, 7, 350, false); },
         "Error de conexión: Exception: Error del servidor: 500", "", true},
        {"receipt record", "generar_recibo.php",
         [] { return DataSource::generarReciboPremioPagado(DataSource::SolicitudRecibo{}); }, "Error en servidor", "",
         false},
    };
    for (const CasoF &c : casos) {
        // The body says success, yet the status 500 must win, so every case below expects a
        // failure.
        responderJson(c.script, R"({"success": true})", 500);
        // Cases with raised text are checked only through textoFalla and skip the map checks.
        if (*c.lanzado) {
            EXPECT_EQ(textoFalla(c.llamar()), QString::fromUtf8(c.lanzado)) << c.nombre;
            continue;
        }
        // On this path the call must finish with a map rather than raise; esperar returns that
        // map.
        const Json r = esperar(c.llamar());
        EXPECT_EQ(r.at("success"), false) << c.nombre;
        EXPECT_EQ(r.at("error"), c.error) << c.nombre;
        EXPECT_EQ(r.contains("data"), c.dataNula) << c.nombre;
        // When data is present it may only be null; any value would carry a failed call's payload.
        if (r.contains("data")) {
            EXPECT_TRUE(r.at("data").is_null()) << c.nombre;
        }
    }
}

// Both limits are cut to a hundredth, and both replies are held, so each request can only end by
// timing out. The preview words its timeout inside the map's error. The revert's text is checked
// only up to its "Error: " prefix.
TEST_F(PeticionesSorteos, TimeLimitsAndTheirTexts) {
    servidor::fijarEscalaDeLimites(0.01);  // 30 s -> 300 ms, 15 s -> 150 ms
    // The replies are held until both limits have run out, however slow the
    // machine: only the limit can end these requests.
    auto compuerta = std::make_shared<prueba::Compuerta>();
    // Both scripts are held by the same gate, so one abrir call at the end releases both.
    responder("ganadores.php", prueba::Respuesta::json(R"({"success": true})").retenida(compuerta));
    responder("revertir_sorteo.php", prueba::Respuesta::json(R"({"success": true})").retenida(compuerta));
    const Json preview = esperar(DataSource::calcularPremios(1, 5, QStringLiteral("x")));
    // The preview's wording embeds the timeout message after its usual "Error de conexión:
    // Exception: " prefix.
    EXPECT_EQ(preview.at("error"), "Error de conexión: Exception: Tiempo de espera agotado. Verifica tu conexión.");
    const Json revert = esperar(DataSource::revertirSorteo(1, 2));
    EXPECT_EQ(revert.at("success"), false);
    // Only the prefix is fixed for the revert; the rest of its text is not checked.
    EXPECT_TRUE(QString::fromStdString(revert.at("error").get<std::string>()).startsWith(QStringLiteral("Error: ")));
    // On a loaded machine a limit this short may run out before its request
    // has reached the stand-in; what must never happen is a second send.
    EXPECT_LE(compuerta->llegadas(), 2);
    // Releases the held replies so nothing is left waiting on the gate once the test ends.
    compuerta->abrir();
}

// A JSON array where an object is expected. The closing figures raise with their "Exception: Error
// de conexión: " prefix, while the closing reprint answers a failure map that has no data key.
TEST_F(PeticionesSorteos, RepliesThatAreNotObjectsFailByTheirFamily) {
    // Both calls below post to cierre_sorteo.php, so this one reply serves both.
    responderJson("cierre_sorteo.php", "[1, 2]");
    EXPECT_TRUE(textoFalla(DataSource::obtenerDatosCierreSorteo(QStringLiteral("x"), 0, 5, 1, 1, 1))
                    .startsWith(QStringLiteral("Exception: Error de conexión: ")));
    const Json r = esperar(DataSource::obtenerCierreSorteoHistorico(2));
    EXPECT_EQ(r.at("success"), false);
    EXPECT_FALSE(r.contains("data"));
}

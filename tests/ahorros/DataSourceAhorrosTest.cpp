// The savings records and the server operations of the savings.
#include "Apoyo.h"
#include "platform/Reloj.h"

#include "ahorros/DataSourceAhorros.h"
#include "servidor/DireccionServidor.h"

#include <functional>

using namespace apoyo;
using servidor::Json;

namespace {

// A complete savings record in the shape the server sends. Its decimals arrive in mixed kinds:
// "total_ahorrado" and "saldo_disponible" as text, "monto_retirado" as a whole number, plus two
// nulls. The reading test alters one key of it per case, and the read tests serve it inside the
// reply envelope.
const char *ahorroCompleto =
    R"({"id": 3, "vendedor_afiliado_id": 11, "coordinador_id": 1, "anio": 2026, "total_ahorrado": "1200.50",
        "monto_retirado": 200, "saldo_disponible": "1000.50", "entregado_diciembre": 0, "fecha_entrega_diciembre": null,
        "activo": 1, "vendedor_nombre": "José", "vendedor_telefono": "9999", "monto_semanal": "50",
        "coordinador_nombre": "Rosa", "created_at": "2026-01-05 08:00:00", "updated_at": null})";

// A complete withdrawal record. "saldo_antes" is a JSON number, while "saldo_despues" and
// "monto_retirado" are text, so both kinds of a decimal are read from one record.
const char *retiroCompleto =
    R"({"id": 9, "vendedor_afiliado_id": 11, "coordinador_id": 1, "anio": 2026, "monto_retirado": "150",
        "motivo": "Emergencia", "autorizado_por_usuario_id": 1, "autorizado_por_nombre": "master",
        "fecha_retiro": "2026-03-02 10:15:00", "saldo_antes": 1150.5, "saldo_despues": "1000.5", "activo": 1,
        "created_at": null})";

// The object with `clave` replaced by `valor` (or removed when valor is empty).
Json conCampo(const char *base, const char *clave, const std::string &valor) {
    // valor is JSON text and is parsed again, so R"("12.5")" sets a string, "7.0" a floating
    // number, "true" a boolean and "null" an explicit null. The base is parsed anew on each call,
    // so every case owns a separate copy.
    Json j = json(base);
    // An empty valor removes the key instead, which lets a case tell a missing key from a null
    // one: "monto_semanal" given "" and given "null" are two separate rows below.
    if (valor.empty())
        j.erase(clave);
    else
        j[clave] = json(valor);
    return j;
}

// Fixes the time seen through reloj for as long as the object lives: the constructor hands
// reloj::fijar a function returning t, and the destructor hands it an empty function.
class Reloj {
public:
    // The lambda captures t by value, so the fixed time stays valid after the constructor's
    // argument is gone.
    explicit Reloj(QDateTime t) { reloj::fijar([t] { return t; }); }
    ~Reloj() { reloj::fijar({}); }
};

}  // namespace

// Each row is one altered copy of the full record. Rows marked falla must make fromJson throw; the
// others are checked on the single field they touch. Numbers and whole numbers may come as text,
// but a whole number must be integral, so 7.0 and true are refused. A missing year, or a null or
// non-numeric balance, is refused. "entregado_diciembre" falls back to 0 and "monto_semanal" to no
// value when absent or null.
TEST(RegistrosAhorro, ReadingRules) {
    struct Caso {
        const char *nombre;
        Json entrada;
        bool falla;
        // Left empty for the failing rows; the loop skips it for them before it would be called.
        std::function<void(const ahorros::AhorroVendedor &)> revisar;
    } casos[] = {
        {"numbers as texts", conCampo(ahorroCompleto, "total_ahorrado", R"("12.5")"), false,
         [](const auto &a) { EXPECT_EQ(a.totalAhorrado, 12.5); }},
        {"a whole number as text", conCampo(ahorroCompleto, "id", R"("7")"), false, [](const auto &a) { EXPECT_EQ(a.id, 7); }},
        {"no December mark reads 0", conCampo(ahorroCompleto, "entregado_diciembre", ""), false,
         [](const auto &a) { EXPECT_EQ(a.entregadoDiciembre, 0); }},
        {"no weekly amount reads none", conCampo(ahorroCompleto, "monto_semanal", ""), false,
         [](const auto &a) { EXPECT_FALSE(a.montoSemanal.has_value()); }},
        {"a null weekly amount reads none", conCampo(ahorroCompleto, "monto_semanal", "null"), false,
         [](const auto &a) { EXPECT_FALSE(a.montoSemanal.has_value()); }},
        {"id 7.0 is not whole", conCampo(ahorroCompleto, "id", "7.0"), true, {}},
        {"id as a boolean", conCampo(ahorroCompleto, "id", "true"), true, {}},
        {"no year", conCampo(ahorroCompleto, "anio", ""), true, {}},
        {"a null balance", conCampo(ahorroCompleto, "saldo_disponible", "null"), true, {}},
        {"a balance that is no number", conCampo(ahorroCompleto, "saldo_disponible", R"("mil")"), true, {}},
        {"a name that is a number", conCampo(ahorroCompleto, "vendedor_nombre", "5"), true, {}},
        {"a weekly amount that is no number", conCampo(ahorroCompleto, "monto_semanal", R"("x")"), true, {}},
    };
    for (const auto &c : casos) {
        if (c.falla) {
            // The case name streamed into the assertion identifies which row failed in the report.
            EXPECT_ANY_THROW(ahorros::AhorroVendedor::fromJson(c.entrada)) << c.nombre;
            continue;
        }
        // Read outside any EXPECT, so an unexpected throw on a passing row ends the test body and
        // GoogleTest reports it as an exception.
        const auto a = ahorros::AhorroVendedor::fromJson(c.entrada);
        c.revisar(a);
    }
    // Written back: the sixteen keys in order, decimals as numbers, absent as null.
    const Json escrito = ahorros::AhorroVendedor::fromJson(json(ahorroCompleto)).toJson();
    // Comparing the dumped text checks key order and number kinds at once: "1200.50" comes back as
    // 1200.5, the whole 200 as 200.0 and the text "50" as 50.0, while "entregado_diciembre" and
    // "activo" stay whole numbers.
    EXPECT_EQ(escrito.dump(),
              R"({"id":3,"vendedor_afiliado_id":11,"coordinador_id":1,"anio":2026,"total_ahorrado":1200.5,)"
              R"("monto_retirado":200.0,"saldo_disponible":1000.5,"entregado_diciembre":0,"fecha_entrega_diciembre":null,)"
              R"("activo":1,"vendedor_nombre":"José","vendedor_telefono":"9999","monto_semanal":50.0,)"
              R"("coordinador_nombre":"Rosa","created_at":"2026-01-05 08:00:00","updated_at":null})");
}

// The same table pattern for withdrawals. Text fields read as empty when missing or null, and the
// amount keeps its sign. The authorising user and the balance before are required.
TEST(RegistrosAhorro, WithdrawalReadingRules) {
    struct Caso {
        const char *nombre;
        Json entrada;
        bool falla;
        std::function<void(const ahorros::RetiroAhorro &)> revisar;
    } casos[] = {
        {"no reason, name or date read empty",
         [] {
             Json j = json(retiroCompleto);
             j.erase("motivo");
             // Set to null rather than erased, so the name is covered in its null form while the
             // reason and date are covered as missing.
             j["autorizado_por_nombre"] = nullptr;
             j.erase("fecha_retiro");
             return j;
         }(),
         false,
         [](const auto &r) {
             EXPECT_EQ(r.motivo, "");
             EXPECT_EQ(r.autorizadoPorNombre, "");
             EXPECT_EQ(r.fechaRetiro, "");
         }},
        {"a negative amount stays negative", conCampo(retiroCompleto, "monto_retirado", "-50"), false,
         [](const auto &r) { EXPECT_EQ(r.montoRetirado, -50); }},
        {"a manual adjustment is marked in the reason",
         conCampo(retiroCompleto, "motivo", R"("Corrección [AJUSTE MANUAL] semana 3")"), false,
         [](const auto &r) { EXPECT_TRUE(r.esAjusteManual()); }},
        {"an ordinary reason", Json(json(retiroCompleto)), false, [](const auto &r) {
             EXPECT_FALSE(r.esAjusteManual());
             // "saldo_despues" arrives as the text "1000.5" and reads as the number 1000.5.
             EXPECT_EQ(r.saldoDespues, 1000.5);
         }},
        {"no authorising user", conCampo(retiroCompleto, "autorizado_por_usuario_id", ""), true, {}},
        {"a balance before that is null", conCampo(retiroCompleto, "saldo_antes", "null"), true, {}},
        {"a reason that is a number", conCampo(retiroCompleto, "motivo", "3"), true, {}},
    };
    for (const auto &c : casos) {
        if (c.falla) {
            EXPECT_ANY_THROW(ahorros::RetiroAhorro::fromJson(c.entrada)) << c.nombre;
            continue;
        }
        c.revisar(ahorros::RetiroAhorro::fromJson(c.entrada));
    }
    // Only the keys are compared, in the order items() yields them, so the values' formatting
    // plays no part in this check.
    const Json escrito = ahorros::RetiroAhorro::fromJson(json(retiroCompleto)).toJson();
    std::vector<std::string> claves;
    for (const auto &[k, v] : escrito.items())
        claves.push_back(k);
    EXPECT_EQ(claves, (std::vector<std::string>{"id", "vendedor_afiliado_id", "coordinador_id", "anio", "monto_retirado",
                                                 "motivo", "autorizado_por_usuario_id", "autorizado_por_nombre",
                                                 "fecha_retiro", "saldo_antes", "saldo_despues", "activo",
                                                 "created_at"}));
}

// An empty subclass, so these tests run on ConServidor's setup and are reported under the name
// DataSourceAhorros.
class DataSourceAhorros : public ConServidor {};

// Every request: its script and its body, keys in order. The year of a
// withdrawal is the clock's, here 2 January of the year after the shown one.
TEST_F(DataSourceAhorros, BodiesCarryTheirKeysInOrder) {
    // Created before any request so both withdrawal bodies take their year from the fixed time; it
    // lives until the end of the test.
    Reloj reloj(QDateTime(QDate(2027, 1, 2), QTime(9, 0)));
    // The rows below show the body rules. The coordinator is left out, not sent as null, when not
    // given. Whole amounts go out as decimals: 150 as 150.0, 40 as 40.0. The independent
    // withdrawal names its user "admin_id" and "admin_nombre". retirar_ahorro_vendedor.php gets
    // neither "accion" nor "anio".
    struct Caso {
        const char *script;
        std::function<void()> enviar;
        const char *cuerpo;
    } casos[] = {
        {"ahorros_crud.php", [] { esperar(DataSource::obtenerAhorroVendedor(11, 2026)); },
         R"({"accion":"obtener_ahorro_vendedor","vendedor_afiliado_id":11,"anio":2026})"},
        {"ahorros_crud.php", [] { esperar(DataSource::historialRetirosAhorro(11, 2026)); },
         R"({"accion":"historial_retiros","vendedor_afiliado_id":11,"anio":2026})"},
        {"ahorros_crud.php", [] { esperar(DataSource::historialGeneracionAhorros(11, 2026, 4)); },
         R"({"accion":"historial_generacion_ahorros","vendedor_afiliado_id":11,"anio":2026,"coordinador_id":4})"},
        {"ahorros_crud.php", [] { esperar(DataSource::historialGeneracionAhorros(11, 2026)); },
         R"({"accion":"historial_generacion_ahorros","vendedor_afiliado_id":11,"anio":2026})"},
        {"ahorros_crud.php", [] { esperar(DataSource::registrarRetiroAhorro(11, 150, "Emergencia", 1, "master")); },
         R"({"accion":"registrar_retiro","vendedor_afiliado_id":11,"monto":150.0,"motivo":"Emergencia","usuario_id":1,"usuario_nombre":"master","anio":2027})"},
        {"ahorros_crud.php", [] { esperar(DataSource::actualizarMontoAhorro(21, 1, "master", 75.5)); },
         R"({"accion":"actualizar_monto","historial_id":21,"usuario_id":1,"usuario_nombre":"master","nuevo_monto":75.5})"},
        {"ahorros_crud.php", [] { esperar(DataSource::eliminarRegistroHistorialAhorro(21, 1, "master")); },
         R"({"accion":"eliminar_registro_historial_ahorro","historial_id":21,"usuario_id":1,"usuario_nombre":"master"})"},
        {"ahorros_crud.php", [] { esperar(DataSource::listarTodosAhorros(2025)); },
         R"({"accion":"listar_todos_ahorros","anio":2025})"},
        {"ahorros_crud.php", [] { esperar(DataSource::entregarAhorrosCoordinador(2025, 4, 1, "master")); },
         R"({"accion":"entregar_ahorros_coordinador","coordinador_id":4,"anio":2025,"usuario_id":1,"usuario_nombre":"master"})"},
        {"ahorros_crud_independientes.php", [] { esperar(DataSource::historialGeneracionAhorrosIndependiente(30, 2026)); },
         R"({"accion":"historial_generacion","usuario_id":30,"anio":2026})"},
        {"ahorros_crud_independientes.php", [] { esperar(DataSource::historialRetirosAhorroIndependiente(30, 2026)); },
         R"({"accion":"historial_retiros","usuario_id":30,"anio":2026})"},
        {"ahorros_crud_independientes.php",
         [] { esperar(DataSource::registrarRetiroAhorroIndependiente(30, 80, "Útiles", 1, "master")); },
         R"({"accion":"registrar_retiro","usuario_id":30,"monto":80.0,"motivo":"Útiles","admin_id":1,"admin_nombre":"master","anio":2027})"},
        {"ahorros_crud_independientes.php",
         [] { esperar(DataSource::actualizarMontoAhorroIndependientes(5, 2, "admin1", 40)); },
         R"({"accion":"actualizar_monto","historial_id":5,"usuario_id":2,"usuario_nombre":"admin1","nuevo_monto":40.0})"},
        {"ahorros_crud_independientes.php",
         [] { esperar(DataSource::eliminarRegistroHistorialAhorroIndependiente(5, 2, "admin1")); },
         R"({"accion":"eliminar_registro_historial","historial_id":5,"usuario_id":2,"usuario_nombre":"admin1"})"},
        {"retirar_ahorro_vendedor.php", [] { esperar(DataSource::retirarAhorroVendedor(30, 99.99, "Viaje", 2)); },
         R"({"vendedor_id":30,"monto":99.99,"motivo":"Viaje","registrado_por":2})"},
    };
    for (const auto &c : casos) {
        // Clears the recorded requests: most rows share a script, and peticionesA would otherwise
        // count the earlier rows' requests too.
        servidor->olvidarPeticiones();
        // A plain success for every row; only what is sent is checked here, not how the reply is
        // read.
        responderJson(c.script, R"({"success": true, "message": "ok", "data": []})");
        c.enviar();
        const auto p = peticionesA(c.script);
        ASSERT_EQ(p.size(), 1u) << c.cuerpo;
        EXPECT_EQ(p[0].metodo, "POST");
        // rfind from position 0 is a starts-with test, so a charset suffix after the media type is
        // accepted.
        EXPECT_EQ(p[0].cabecera("Content-Type").rfind("application/json", 0), 0u);
        // Both sides are parsed and dumped again, so spacing is ignored while key order and number
        // kinds (150.0 against 150) still count.
        EXPECT_EQ(json(p[0].cuerpo).dump(), json(c.cuerpo).dump()) << c.script;
    }
}

TEST_F(DataSourceAhorros, ReadsRebuildTheirRecords) {
    // The envelope carries an extra top-level key, which the rebuilt map must not keep.
    responderJson("ahorros_crud.php", std::string(R"({"success": true, "extra": 1, "data": )") + ahorroCompleto + "}");
    const auto a = esperar(DataSource::obtenerAhorroVendedor(11, 2026));
    ASSERT_TRUE(a.exito());
    ASSERT_TRUE(a.datos.has_value());
    EXPECT_EQ(a.datos->saldoDisponible, 1000.5);
    // The map returned is rebuilt from the record rather than copied from the raw reply, so
    // unknown keys are dropped.
    EXPECT_FALSE(a.mapa.contains("extra"));
    // The record in the map is the one written back by toJson, so the text "1200.50" returns as
    // the number 1200.5.
    EXPECT_EQ(a.mapa["data"]["total_ahorrado"], Json(1200.5));

    // No savings that year.
    responderJson("ahorros_crud.php", R"({"success": true, "data": null})");
    // A null "data" is a success with no record, not a failure.
    const auto nada = esperar(DataSource::obtenerAhorroVendedor(11, 2026));
    EXPECT_TRUE(nada.exito());
    EXPECT_FALSE(nada.datos.has_value());

    responderJson("ahorros_crud.php", std::string(R"({"success": true, "data": [)") + retiroCompleto + "]}");
    const auto r = esperar(DataSource::historialRetirosAhorro(11, 2026));
    ASSERT_EQ(r.datos.size(), 1);
    EXPECT_EQ(r.datos[0].montoRetirado, 150);

    // The generation history is handed back as received: "semana" stays the text "3".
    responderJson("ahorros_crud.php", R"({"success": true, "data": [{"id": 1, "semana": "3", "monto_ahorro": "50"}]})");
    const auto g = esperar(DataSource::historialGeneracionAhorros(11, 2026));
    EXPECT_EQ(g["data"][0]["semana"], Json("3"));

    // "totales" sits beside "data" in the envelope and is carried into the map.
    responderJson("ahorros_crud.php", std::string(R"({"success": true, "data": [)") + ahorroCompleto +
                                          R"(], "totales": {"total_ahorrado": 1200.5}})");
    const auto t = esperar(DataSource::listarTodosAhorros(2026));
    ASSERT_EQ(t.datos.size(), 1);
    EXPECT_EQ(t.mapa["totales"]["total_ahorrado"], Json(1200.5));
    responderJson("ahorros_crud.php", R"({"success": true, "data": []})");
    // With no "totales" in the reply, the key reads as null.
    EXPECT_TRUE(esperar(DataSource::listarTodosAhorros(2026)).mapa["totales"].is_null());
}

// Every failure is a map with an "error" text; no partial list is kept.
TEST_F(DataSourceAhorros, FailuresOfTheReads) {
    using Leer = std::function<Json()>;
    // Each reader is wrapped to yield a map, so one table covers the three record-building reads
    // and the generation history, which already returns Json.
    const Leer obtener = [] { return esperar(DataSource::obtenerAhorroVendedor(11, 2026)).mapa; };
    const Leer retiros = [] { return esperar(DataSource::historialRetirosAhorro(11, 2026)).mapa; };
    const Leer generacion = [] { return esperar(DataSource::historialGeneracionAhorros(11, 2026)); };
    const Leer todos = [] { return esperar(DataSource::listarTodosAhorros(2026)).mapa; };
    // A status failure gives a fixed text whatever the body. "success" given as 1 instead of a
    // boolean is a TypeError. One broken row fails the whole list. Totals are checked against the
    // range of cents even when given as text ("-inf"), and the error names the key. The "id 7.0"
    // row builds its body by dumping the altered record and inserting the envelope's head at
    // position 0.
    struct Caso {
        const char *nombre;
        Leer leer;
        std::string cuerpo;
        int estado;
        const char *error;
    } casos[] = {
        {"status 500", obtener, "{}", 500, "Error en servidor"},
        {"status 500", retiros, "{}", 500, "Error en servidor"},
        {"status 500", generacion, "{}", 500, "Error en servidor"},
        {"status 500", todos, "{}", 500, "Error en servidor"},
        {"success 1", obtener, R"({"success": 1, "data": null})", 200, "TypeError"},
        {"success 1", retiros, R"({"success": 1, "data": []})", 200, "TypeError"},
        {"success 1", generacion, R"({"success": 1, "data": []})", 200, "TypeError"},
        {"id 7.0", obtener, conCampo(ahorroCompleto, "id", "7.0").dump().insert(0, R"({"success": true, "data": )") + "}",
         200, "FormatException"},
        {"data not an object", obtener, R"({"success": true, "data": [1]})", 200, "TypeError"},
        {"data not a list", retiros, R"({"success": true, "data": {}})", 200, "TypeError"},
        {"a record that is not an object", generacion, R"({"success": true, "data": [{"id": 1}, 2]})", 200, "TypeError"},
        {"one broken row", todos,
         std::string(R"({"success": true, "data": [)") + ahorroCompleto + R"(, {"id": 1}]})", 200, "TypeError"},
        {"totals out of range", todos,
         std::string(R"({"success": true, "data": [)") + ahorroCompleto + R"(], "totales": {"total_ahorrado": 1e308}})",
         200, "RangeError: \"total_ahorrado\" no cabe en centavos"},
        {"totals as text out of range", todos,
         R"({"success": true, "data": [], "totales": {"total_ahorrado": 5, "total_disponible": "-inf"}})", 200,
         "RangeError: \"total_disponible\" no cabe en centavos"},
        {"not JSON", retiros, "<html>", 200, ""},
    };
    for (const auto &c : casos) {
        // All four readers post to ahorros_crud.php, so each row replaces the reply the previous
        // row set.
        responderJson("ahorros_crud.php", c.cuerpo, c.estado);
        const Json r = c.leer();
        EXPECT_EQ(r["success"], Json(false)) << c.nombre;
        // No "data" key survives a failure, so a caller cannot read part of a list.
        EXPECT_FALSE(r.contains("data")) << c.nombre;
        const QString error = afiliados::textoRespuesta(r, "error");
        EXPECT_FALSE(error.isEmpty()) << c.nombre;
        // An empty expected prefix always matches, so for the non-JSON row only the non-empty
        // check above says anything.
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << c.nombre << ": " << error.toStdString();
    }
    // A refusal comes back unchanged.
    const std::string rechazo = R"({"success": false, "error": "Vendedor sin ahorro", "codigo": 4})";
    // One refusal serves all four calls below. Each returns it unchanged, "codigo" included,
    // unlike a success, whose extra keys are dropped.
    responderJson("ahorros_crud.php", rechazo);
    EXPECT_EQ(obtener(), json(rechazo));
    EXPECT_EQ(retiros(), json(rechazo));
    EXPECT_EQ(generacion(), json(rechazo));
    EXPECT_EQ(todos(), json(rechazo));
}

// The calls in this table word their status failures by script. ahorros_crud.php and
// ahorros_crud_independientes.php give "Error en servidor" for 500, 404 and 502 alike, while
// retirar_ahorro_vendedor.php puts the code in the text.
TEST_F(DataSourceAhorros, FailuresOfTheWrites) {
    struct Caso {
        const char *script;
        std::function<Json()> enviar;
        int estado;
        const char *error;
    } casos[] = {
        {"ahorros_crud.php", [] { return esperar(DataSource::registrarRetiroAhorro(1, 1, "m", 1, "u")); }, 500,
         "Error en servidor"},
        {"ahorros_crud_independientes.php",
         [] { return esperar(DataSource::eliminarRegistroHistorialAhorroIndependiente(1, 1, "u")); }, 404,
         "Error en servidor"},
        {"ahorros_crud_independientes.php", [] { return esperar(DataSource::historialRetirosAhorroIndependiente(1, 2026)); },
         502, "Error en servidor"},
        {"retirar_ahorro_vendedor.php", [] { return esperar(DataSource::retirarAhorroVendedor(1, 1, "m", 1)); }, 500,
         "Error del servidor: 500"},
        {"retirar_ahorro_vendedor.php", [] { return esperar(DataSource::retirarAhorroVendedor(1, 1, "m", 1)); }, 403,
         "Error del servidor: 403"},
    };
    for (const auto &c : casos) {
        // The body says success, yet the status alone decides: every row must come back as a
        // failure.
        responderJson(c.script, R"({"success": true})", c.estado);
        const Json r = c.enviar();
        EXPECT_EQ(r["success"], Json(false)) << c.script;
        // Compared whole here, not by prefix as in the read failures.
        EXPECT_EQ(afiliados::textoRespuesta(r, "error"), QString::fromUtf8(c.error)) << c.script;
    }
    // Nothing listening: the connection failure's text.
    setUrlGlobal(QStringLiteral("http://127.0.0.1:%1").arg(puertoCerrado()));
    const Json r = esperar(DataSource::retirarAhorroVendedor(1, 1, "m", 1));
    EXPECT_EQ(r["success"], Json(false));
    EXPECT_TRUE(afiliados::textoRespuesta(r, "error").startsWith("Error de conexión: "));
    const Json i = esperar(DataSource::actualizarMontoAhorroIndependientes(1, 1, "u", 2));
    EXPECT_EQ(i["success"], Json(false));
    // Only a non-empty error is required from the independent update; its wording is not fixed
    // here.
    EXPECT_FALSE(afiliados::textoRespuesta(i, "error").isEmpty());
}

// The withdrawal of the savings report reads its reply as UTF-8 whatever it declares.
TEST_F(DataSourceAhorros, ReportWithdrawalReadsUtf8) {
    prueba::Respuesta r = prueba::Respuesta::json(R"({"success": false, "error": "Saldo insuficiente en año"})");
    // The UTF-8 bytes of "año" are declared as ISO-8859-1. Reading by the declared charset would
    // turn the ñ into two characters, and the comparison below would fail.
    r.tipoContenido = "application/json; charset=iso-8859-1";
    responder("retirar_ahorro_vendedor.php", r);
    EXPECT_EQ(afiliados::textoRespuesta(esperar(DataSource::retirarAhorroVendedor(1, 1, "m", 1)), "error"),
              "Saldo insuficiente en año");
}

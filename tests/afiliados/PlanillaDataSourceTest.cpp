// The weekly payroll records and their three requests.
#include "Apoyo.h"

#include "afiliados/PlanillaDataSource.h"
#include "servidor/DireccionServidor.h"

#include <functional>

using namespace apoyo;
using servidor::Json;

namespace {

// Builds one payroll record whose fields mix text, integer and decimal forms, then applies
// `cambios` key by key. The value "<fuera>" deletes that key and any other value replaces or adds
// it. For example, `{"saldo_celvano": "<fuera>"}` yields the record without `saldo_celvano`.
std::string planillaCruda(const std::string &cambios = {}) {
    Json p = json(R"({"id": 12, "coordinador_id": "3", "fecha_inicio": "2025-01-06", "fecha_fin": "2025-01-13",
        "semana": 2, "anio": 2025, "total_ventas": "15000.50", "total_premios": 2000, "total_comisiones": 2250.08,
        "total_ahorros": "300", "saldo_celvano": "10750.42", "porcentaje_comision": "15.00",
        "total_cuotas_prestamos": 100, "observaciones": null, "activo": 1, "coordinador_nombre": "Rosa Paz",
        "total_vendedores": "5", "created_at": "2025-01-14 08:00:00", "updated_at": null,
        "sorteo_inicial_id": "2", "sorteo_final_id": 1, "estado": "cerrada"})");
    if (!cambios.empty()) {
        const Json c = json(cambios);
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.value().is_string() && it.value() == "<fuera>")
                p.erase(it.key());
            else
                p[it.key()] = it.value();
        }
    }
    return p.dump();
}

// Wraps rows in a success envelope whose extra "total" key is expected to be dropped from the
// rebuilt map.
std::string listaCruda(const std::string &filas) { return R"({"success": true, "total": 9, "data": [)" + filas + "]}"; }

// One seller line with its id as text and amounts as text or integers. It has no `es_coordinador`,
// `monto_ahorro` or `created_at`.
const char *linea = R"({"id": "1", "planilla_id": 12, "vendedor_afiliado_id": 11, "total_vendido": "100",
    "total_premios": 0, "total_entregado": 90, "saldo_debe": 10, "comision": 15, "activo": 1,
    "vendedor_nombre": "José"})";

}  // namespace

class PlanillaDataSource : public ConServidor {};

// Each request must produce exactly one POST with a JSON content type. Both bodies are parsed and
// dumped again. The key walk later in this file expects insertion order, so the dump comparison
// also checks key order.
TEST_F(PlanillaDataSource, BodiesCarryTheirKeysInOrder) {
    struct Caso {
        std::function<void()> enviar;
        const char *cuerpo;
    } casos[] = {
        {[] { esperar(DataSource::listarPlanillas(3, 2025)); }, R"({"accion":"listar","coordinador_id":3,"anio":2025})"},
        {[] { esperar(DataSource::generarPlanilla(3, "2025-01-06", "2025-01-13", 2, 1)); },
         R"({"accion":"generar","coordinador_id":3,"fecha_inicio":"2025-01-06","fecha_fin":"2025-01-13","sorteo_inicial_id":2,"sorteo_final_id":1})"},
        {[] { esperar(DataSource::eliminarPlanilla(12)); }, R"({"accion":"eliminar","id":12})"},
    };
    for (const auto &c : casos) {
        // Clears recorded requests so each case counts only its own.
        servidor->olvidarPeticiones();
        responderJson("planillas_crud.php", R"({"success": true, "message": "ok", "data": []})");
        c.enviar();
        const auto p = peticionesA("planillas_crud.php");
        ASSERT_EQ(p.size(), 1u) << c.cuerpo;
        EXPECT_EQ(p[0].metodo, "POST");
        // Taking `rfind` at position 0 checks that the header starts with "application/json", so a
        // charset suffix is allowed.
        EXPECT_EQ(p[0].cabecera("Content-Type").rfind("application/json", 0), 0u);
        EXPECT_EQ(json(p[0].cuerpo).dump(), json(c.cuerpo).dump());
    }
}

TEST_F(PlanillaDataSource, ListingRebuildsRecordsInTheServersOrderAndDropsOtherKeys) {
    // Second row: id 9, no `estado`, `total_ahorros` null, no `total_cuotas_prestamos`, and one
    // seller line.
    responderJson("planillas_crud.php",
                  listaCruda(planillaCruda() + "," + planillaCruda(R"({"id": 9, "estado": "<fuera>", "total_ahorros": null,
                        "total_cuotas_prestamos": "<fuera>", "vendedores": [)" + std::string(linea) + "]}")));
    const auto r = esperar(DataSource::listarPlanillas(3, 2025));
    ASSERT_TRUE(r.exito());
    ASSERT_EQ(r.datos.size(), 2);
    // Only "success" and "data" are rebuilt; the envelope's "total" is not.
    EXPECT_EQ(r.mapa.size(), 2u);  // "success" and "data" only
    const auto &a = r.datos[0];
    EXPECT_EQ(a.id, 12);
    EXPECT_EQ(a.coordinadorId, 3);
    // The text "15000.50" reads as 15000.5 and "3" as the integer 3.
    EXPECT_EQ(a.totalVentas, 15000.5);
    EXPECT_EQ(a.saldoCelvano, 10750.42);
    EXPECT_EQ(a.totalVendedores, 5);
    EXPECT_EQ(a.sorteoInicialId, 2);
    EXPECT_EQ(a.estado, QStringLiteral("cerrada"));
    EXPECT_TRUE(a.cerrada());
    // A record without "vendedores" keeps the optional empty rather than holding an empty list.
    EXPECT_FALSE(a.vendedores.has_value());
    const auto &b = r.datos[1];
    EXPECT_EQ(b.id, 9);
    // A missing `estado` reads as "abierta". Null or missing totals read as 0.
    EXPECT_EQ(b.estado, QStringLiteral("abierta"));
    EXPECT_EQ(b.totalAhorros, 0);
    EXPECT_EQ(b.totalCuotasPrestamos, 0);
    ASSERT_TRUE(b.vendedores.has_value());
    ASSERT_EQ(b.vendedores->size(), 1);
    // Seller fields missing from the line read as 0.
    EXPECT_EQ(b.vendedores->at(0).esCoordinador, 0);
    EXPECT_EQ(b.vendedores->at(0).montoAhorro, 0);
    EXPECT_EQ(b.vendedores->at(0).vendedorNombre, QStringLiteral("José"));

    // Written back with ints as integers, decimals as numbers, no "estado".
    const Json escrito = r.mapa["data"][0];
    std::string claves;
    for (auto it = escrito.begin(); it != escrito.end(); ++it)
        claves += it.key() + ",";
    // The order is fixed by the writer, not the reply. `observaciones` comes before
    // `total_cuotas_prestamos`, `vendedores` follows `total_vendedores`, and `estado` is absent
    // even though the reply had it.
    EXPECT_EQ(claves, "id,coordinador_id,fecha_inicio,fecha_fin,semana,anio,total_ventas,total_premios,"
                      "total_comisiones,total_ahorros,saldo_celvano,porcentaje_comision,observaciones,"
                      "total_cuotas_prestamos,activo,coordinador_nombre,total_vendedores,vendedores,created_at,"
                      "updated_at,sorteo_inicial_id,sorteo_final_id,");
    EXPECT_TRUE(escrito["coordinador_id"].is_number_integer());
    // `total_premios` arrived as the integer 2000 but is written as a floating-point number.
    EXPECT_TRUE(escrito["total_premios"].is_number_float());
    EXPECT_TRUE(escrito["vendedores"].is_null());
    EXPECT_TRUE(escrito["updated_at"].is_null());
    // The seller line gets its id "1" as the integer 1 and each amount as a float such as 100.0.
    // The missing fields are written as 0, 0.0 and null.
    EXPECT_EQ(r.mapa["data"][1]["vendedores"][0].dump(),
              json(R"({"id":1,"planilla_id":12,"vendedor_afiliado_id":11,"es_coordinador":0,"total_vendido":100.0,
                  "total_premios":0.0,"total_entregado":90.0,"saldo_debe":10.0,"comision":15.0,"monto_ahorro":0.0,
                  "activo":1,"vendedor_nombre":"José","created_at":null})").dump());

    // An empty "data" list is still a success with no records.
    responderJson("planillas_crud.php", listaCruda(""));
    const auto vacia = esperar(DataSource::listarPlanillas(3, 2025));
    EXPECT_TRUE(vacia.exito());
    EXPECT_TRUE(vacia.datos.isEmpty());
}

TEST_F(PlanillaDataSource, OneUnreadableRecordFailsTheWholeListing) {
    struct Caso {
        const char *nombre;
        std::string cuerpo;
        // HTTP status the stub replies with. Only the first case uses 500.
        int estado;
    } casos[] = {
        {"status 500", listaCruda(planillaCruda()), 500},
        {"no saldo_celvano", listaCruda(planillaCruda() + "," + planillaCruda(R"({"saldo_celvano": "<fuera>"})")), 200},
        {"null saldo_celvano", listaCruda(planillaCruda(R"({"saldo_celvano": null})")), 200},
        {"id not whole", listaCruda(planillaCruda(R"({"id": 12.0})")), 200},
        {"semana as text not whole", listaCruda(planillaCruda(R"({"semana": "2.0"})")), 200},
        {"text of another kind", listaCruda(planillaCruda(R"({"coordinador_nombre": 5})")), 200},
        {"amount not numeric", listaCruda(planillaCruda(R"({"total_ventas": "mucho"})")), 200},
        {"line without comision", listaCruda(planillaCruda(R"({"vendedores": [{"id": 1}]})")), 200},
        {"data not a list", R"({"success": true, "data": {}})", 200},
        {"success as text", R"({"success": "true", "data": []})", 200},
        {"not JSON", "<html>", 200},
    };
    // Each failure leaves no records and a two-entry map with a non-empty "error". Only the 500
    // case checks the exact text.
    for (const auto &c : casos) {
        responderJson("planillas_crud.php", c.cuerpo, c.estado);
        const auto r = esperar(DataSource::listarPlanillas(3, 2025));
        EXPECT_FALSE(r.exito()) << c.nombre;
        EXPECT_TRUE(r.datos.isEmpty()) << c.nombre;
        EXPECT_EQ(r.mapa.size(), 2u) << c.nombre;
        EXPECT_FALSE(afiliados::textoRespuesta(r.mapa, "error").isEmpty()) << c.nombre;
        if (c.estado == 500) {
            EXPECT_EQ(r.mapa["error"], "Error en servidor");
        }
    }
    // "12" and 12 read alike.
    responderJson("planillas_crud.php", listaCruda(planillaCruda(R"({"id": "12"})")));
    const auto comoTexto = esperar(DataSource::listarPlanillas(3, 2025));
    ASSERT_TRUE(comoTexto.exito());
    EXPECT_EQ(comoTexto.datos[0].id, 12);
}

TEST_F(PlanillaDataSource, WritesAnswerRefusalsUnchangedAndFailuresAsMaps) {
    const std::string rechazo = R"({"success": false, "error": "Ya existe una planilla", "codigo": 7})";
    responderJson("planillas_crud.php", rechazo);
    // A refusal with `success` false comes back as the reply itself, "codigo" included. A success,
    // by contrast, is rebuilt with only two keys.
    EXPECT_EQ(esperar(DataSource::listarPlanillas(3, 2025)).mapa, json(rechazo));
    // Generate and delete return the reply map directly rather than records.
    EXPECT_EQ(esperar(DataSource::generarPlanilla(3, "a", "b", 1, 2)), json(rechazo));
    EXPECT_EQ(esperar(DataSource::eliminarPlanilla(1)), json(rechazo));
    // A non-200 status yields this fixed two-key map, whatever the body.
    responderJson("planillas_crud.php", "{}", 404);
    EXPECT_EQ(esperar(DataSource::eliminarPlanilla(1)), json(R"({"success": false, "error": "Error en servidor"})"));
    // With nothing listening on the port, the call still yields a map with `success` false and
    // some error text. The exact text is not checked.
    setUrlGlobal(QStringLiteral("http://127.0.0.1:%1").arg(puertoCerrado()));
    const auto r = esperar(DataSource::generarPlanilla(3, "a", "b", 1, 2));
    EXPECT_EQ(r["success"], Json(false));
    EXPECT_FALSE(afiliados::textoRespuesta(r, "error").isEmpty());
}

// The week's detail is read figure by figure later on screen; a figure whole
// cents cannot hold, at any depth, fails the load here with its message.
TEST_F(PlanillaDataSource, TheWeeksDetailRefusesAnAmountOutOfRange) {
    // The unchanged sample comes back equal to what was sent.
    const Json muestra = json(leerMuestra("planillas_crud.php.accion=obtener_detalle_semanal.json"));
    responderJson("planillas_crud.php", muestra.dump());
    EXPECT_EQ(esperar(DataSource::obtenerDetalleSemanal(1, "2026-12-01", "2026-12-08")), muestra);

    struct Caso {
        const char *nombre;
        // `cambiar` edits the reply's "data" object. `error` only has to be contained in the error
        // text.
        std::function<void(Json &)> cambiar;
        const char *error;
    } casos[] = {
        {"a draw of the week", [](Json &d) { d["sorteos_generales"][1]["caja"] = 1e308; },
         "RangeError: \"caja\" no cabe en centavos: 1e+308"},
        {"a member's row as text", [](Json &d) { d["vendedores_planilla"][0]["pendiente"] = "-1e308"; },
         "RangeError: \"pendiente\" no cabe en centavos: -1e+308"},
        {"the totals", [](Json &d) { d["totales"]["salario_coordinador"] = "inf"; },
         "RangeError: \"salario_coordinador\" no cabe en centavos: inf"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Json r = muestra;
        // The three edits sit at different depths: inside a list of draws, inside a member row,
        // and in the totals object. They give an out-of-range value as a number, as the text
        // "-1e308" and as the text "inf".
        c.cambiar(r["data"]);
        responderJson("planillas_crud.php", r.dump());
        const Json leido = esperar(DataSource::obtenerDetalleSemanal(1, "2026-12-01", "2026-12-08"));
        EXPECT_EQ(leido["success"], Json(false));
        // A failed read returns no "data" at all, not the partly read reply.
        EXPECT_FALSE(leido.contains("data"));
        EXPECT_TRUE(afiliados::textoRespuesta(leido, "error").contains(QString::fromUtf8(c.error)))
            << afiliados::textoRespuesta(leido, "error").toStdString();
    }
}

// The street vendors' server operations and the sales registry's records.
#include "Apoyo.h"

#include "afiliados/DataSourceAfiliados.h"
#include "registros/Ahorro.h"
#include "servidor/DireccionServidor.h"

#include <functional>

using namespace apoyo;
using servidor::Json;

namespace {

// One row of each kind, as the server writes them.
const char *coordinador = R"({"id": 1, "nombre": "Rosa", "telefono": "99", "porcentaje_comision": "15.00",
                              "salario_base": "3500", "total_vendedores": 4, "activo": 1})";
// The id and "bloqueado" arrive as texts and the row has no "limite_pago_minimo", so the listing
// test sees both texts read as whole numbers and the payment limit filled in as 500.
const char *vendedor = R"({"id": "11", "nombre": "José", "coordinador_id": 1, "bloqueado": "1", "saldo_actual": "600",
                           "activo": 1})";
// The hour carries seconds; the schedule test expects "Tarde - 15:00", so the listed name keeps
// only hours and minutes.
const char *horario = R"({"id": 2, "hora": "15:00:00", "nombre": "Tarde", "activo": 1})";

// Builds one complete sale row; "extra" is pasted just before the closing brace, so any added keys
// must start with a comma or the result is not JSON.
std::string venta(const std::string &extra = {}) {
    return R"({"id": 7, "vendedor_afiliado_id": 11, "coordinador_id": 1, "horario_sorteo_id": 2, "fecha_venta": "2026-12-14",
               "monto_vendido": 1000, "monto_premios": 200, "monto_entregado": 750, "monto_debe": 50,
               "pago_saldo_atrasado": 20, "saldo_pendiente": 30, "observaciones": "ok", "activo": 1)"
        + extra + "}";
}

// Wraps a row, or several rows already joined by commas, in a successful reply whose "total" stays
// 1 whatever the count.
std::string lista(const std::string &fila) { return R"({"success": true, "total": 1, "data": [)" + fila + "]}"; }

}  // namespace

// The fixture adds nothing of its own: the local server, the reply helpers and request inspection
// all come from ConServidor.
class DataSourceAfiliados : public ConServidor {};

// Every request: its script, its body with the keys in order.
TEST_F(DataSourceAfiliados, BodiesCarryTheirKeysInOrder) {
    // One request per entry: the script it must reach, a call that starts it and waits for it, and
    // the exact body expected.
    struct Caso {
        const char *script;
        std::function<void()> enviar;
        const char *cuerpo;
    } casos[] = {
        {"coordinadores_crud.php", [] { esperar(DataSource::listarCoordinadores()); }, R"({"accion":"listar"})"},
        {"vendedores_afiliados_crud.php", [] { esperar(DataSource::listarVendedoresPorCoordinador(3)); },
         R"({"accion":"listar","coordinador_id":3,"incluir_inactivos":false})"},
        {"vendedores_afiliados_crud.php", [] { esperar(DataSource::listarVendedoresPorCoordinador(3, true)); },
         R"({"accion":"listar","coordinador_id":3,"incluir_inactivos":true})"},
        {"coordinadores_crud.php", [] { esperar(DataSource::crearCoordinador("Rosa", "99", 15, 0)); },
         R"({"accion":"crear","nombre":"Rosa","telefono":"99","porcentaje_comision":15.0,"salario_base":0.0})"},
        {"coordinadores_crud.php", [] { esperar(DataSource::editarCoordinador(4, "Rosa", "99", 17.5, 3500.5)); },
         R"({"accion":"editar","id":4,"nombre":"Rosa","telefono":"99","porcentaje_comision":17.5,"salario_base":3500.5})"},
        {"coordinadores_crud.php", [] { esperar(DataSource::eliminarCoordinador(4)); }, R"({"accion":"eliminar","id":4})"},
        {"ventas_vendedores_crud.php", [] { esperar(DataSource::toggleActivoVendedor(11)); },
         R"({"accion":"toggle_activo","vendedor_afiliado_id":11})"},
        {"vendedores_afiliados_crud.php", [] { esperar(DataSource::crearVendedorAfiliado("José", "88", 1, true, 50, false)); },
         R"({"accion":"crear","nombre":"José","telefono":"88","coordinador_id":1,"tiene_ahorro":1,"monto_ahorro":50.0,"es_empresa":0})"},
        {"vendedores_afiliados_crud.php", [] { esperar(DataSource::editarVendedorAfiliado(11, "José", "88", false, 0, true)); },
         R"({"accion":"editar","id":11,"nombre":"José","telefono":"88","tiene_ahorro":0,"monto_ahorro":0.0,"es_empresa":1})"},
        {"vendedores_afiliados_crud.php", [] { esperar(DataSource::actualizarLimitePagoMinimo(11, 500)); },
         R"({"accion":"actualizar_limite_pago","vendedor_id":11,"limite_pago_minimo":500.0})"},
        {"ventas_vendedores_crud.php", [] { esperar(DataSource::cambiarCoordinadorVendedor(11, 2)); },
         R"({"accion":"cambiar_coordinador","vendedor_afiliado_id":11,"nuevo_coordinador_id":2})"},
        {"vendedores_afiliados_crud.php", [] { esperar(DataSource::eliminarVendedorAfiliado(11)); }, R"({"accion":"eliminar","id":11})"},
        {"prestamos_crud.php", [] { esperar(DataSource::otorgarPrestamo(11, 1, 2000, 500, "")); },
         R"({"accion":"crear","vendedor_afiliado_id":11,"coordinador_id":1,"monto_total":2000.0,"monto_cuota_semanal":500.0,"observaciones":""})"},
        {"prestamos_crud.php", [] { esperar(DataSource::listarPrestamosPorVendedor(11)); },
         R"({"accion":"listar_por_vendedor","vendedor_afiliado_id":11})"},
        {"ventas_vendedores_crud.php", [] { esperar(DataSource::listarVentasPorVendedor(11, "2026-12-14", "2026-12-14")); },
         R"({"accion":"listar_por_vendedor","vendedor_afiliado_id":11,"fecha_inicio":"2026-12-14","fecha_fin":"2026-12-14"})"},
        {"ventas_vendedores_crud.php", [] { esperar(DataSource::obtenerResumenVendedor(11, "2026-12-08", "2026-12-14")); },
         R"({"accion":"resumen_vendedor","vendedor_afiliado_id":11,"fecha_inicio":"2026-12-08","fecha_fin":"2026-12-14"})"},
        {"ventas_vendedores_crud.php",
         [] { esperar(DataSource::crearVentaVendedor(11, 1, 2, "2026-12-14", 1000, 200, 750, 20.5, "")); },
         R"({"accion":"crear","vendedor_afiliado_id":11,"coordinador_id":1,"horario_sorteo_id":2,"fecha_venta":"2026-12-14","monto_vendido":1000.0,"monto_premios":200.0,"monto_entregado":750.0,"pago_saldo_atrasado":20.5,"observaciones":""})"},
        {"ventas_vendedores_crud.php", [] { esperar(DataSource::editarVentaVendedor(7, 1000, 200, 800, 0, "nota")); },
         R"({"accion":"editar","id":7,"monto_vendido":1000.0,"monto_premios":200.0,"monto_entregado":800.0,"pago_saldo_atrasado":0.0,"observaciones":"nota"})"},
        {"ventas_vendedores_crud.php", [] { esperar(DataSource::eliminarVentaVendedor(7)); }, R"({"accion":"eliminar","id":7})"},
    };
    // Every entry meets the same reply, so the check is on what is sent, not on how the answer is
    // read.
    for (const auto &c : casos) {
        // Earlier requests are forgotten so that peticionesA sees only this entry's one request.
        servidor->olvidarPeticiones();
        // A success with an empty "data" list lets lists, summaries and writes all finish without
        // a parse failure.
        responderJson(c.script, R"({"success": true, "message": "ok", "data": []})");
        c.enviar();
        const auto p = peticionesA(c.script);
        // Exactly one request per call; the expected body is printed if a call sends none or
        // several.
        ASSERT_EQ(p.size(), 1u) << c.cuerpo;
        EXPECT_EQ(p[0].metodo, "POST");
        // rfind at position 0 checks that the header starts with "application/json", so a charset
        // suffix after it still passes.
        EXPECT_EQ(p[0].cabecera("Content-Type").rfind("application/json", 0), 0u);
        // Comparing dumps checks key order as well as kinds: crearCoordinador is passed 15 and 0
        // but must send 15.0 and 0.0, and an integer and a float dump differently.
        EXPECT_EQ(json(p[0].cuerpo).dump(), json(c.cuerpo).dump()) << c.script;
    }
}

TEST_F(DataSourceAfiliados, SchedulesAreAskedWithoutABody) {
    responderJson("horarios_sorteo_list.php", lista(horario));
    // The list has no "accion" key; the script name alone says what is asked.
    const auto r = esperar(DataSource::listarHorariosSorteo());
    ASSERT_TRUE(r.exito());
    ASSERT_EQ(r.datos.size(), 1);
    // "15:00:00" loses its seconds and is joined to the name with " - ".
    EXPECT_EQ(r.datos[0].nombreCompleto(), "Tarde - 15:00");
    const auto p = peticionesA("horarios_sorteo_list.php");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].metodo, "POST");
    // The body is the empty string, not "{}", even though the header below still declares JSON.
    EXPECT_EQ(p[0].cuerpo, "");
    EXPECT_EQ(p[0].cabecera("Content-Type"), "application/json");
}

// A successful list keeps only "success" and the rebuilt rows; the server's
// other keys go.
TEST_F(DataSourceAfiliados, ListsAreRebuiltFromTheirRows) {
    responderJson("coordinadores_crud.php", lista(coordinador));
    const auto c = esperar(DataSource::listarCoordinadores());
    ASSERT_TRUE(c.exito());
    // Two keys means "success" and "data" only; "total" from the reply is gone.
    EXPECT_EQ(c.mapa.size(), 2u);
    EXPECT_FALSE(c.mapa.contains("total"));
    // The text "15.00" comes back as the number 15.0 inside the rebuilt row, not as the text the
    // server sent.
    EXPECT_EQ(c.mapa["data"][0]["porcentaje_comision"], Json(15.0));
    ASSERT_EQ(c.datos.size(), 1);
    EXPECT_EQ(c.datos[0].totalVendedores, 4);

    responderJson("vendedores_afiliados_crud.php", lista(vendedor));
    const auto v = esperar(DataSource::listarVendedoresPorCoordinador(1));
    ASSERT_EQ(v.datos.size(), 1);
    EXPECT_EQ(v.datos[0].id, 11);
    EXPECT_EQ(v.datos[0].bloqueado, 1);
    // The row has no limit key, so 500 is the default the vendor record takes.
    EXPECT_EQ(v.datos[0].limitePagoMinimo, 500);

    responderJson("vendedores_afiliados_crud.php", R"({"success": true, "data": []})");
    const auto vacio = esperar(DataSource::listarVendedoresPorCoordinador(1));
    EXPECT_TRUE(vacio.exito());
    // An empty list is still a success and is rebuilt to exactly these two keys.
    EXPECT_EQ(vacio.mapa.dump(), R"({"success":true,"data":[]})");
}

TEST_F(DataSourceAfiliados, RefusalsComeBackUnchanged) {
    // "codigo" is not a key the client knows; an equal map shows refusals are passed on whole.
    const std::string rechazo = R"({"success": false, "message": "sin permiso", "codigo": 7})";
    responderJson("coordinadores_crud.php", rechazo);
    EXPECT_EQ(esperar(DataSource::listarCoordinadores()).mapa, json(rechazo));
    responderJson("ventas_vendedores_crud.php", rechazo);
    // One standing reply answers both calls to this script, the listing and the summary.
    EXPECT_EQ(esperar(DataSource::listarVentasPorVendedor(1, "a", "b")).mapa, json(rechazo));
    EXPECT_EQ(esperar(DataSource::obtenerResumenVendedor(1, "a", "b")).mapa, json(rechazo));
    // eliminarVentaVendedor hands back the reply map itself, not a result with "mapa" and "datos".
    EXPECT_EQ(esperar(DataSource::eliminarVentaVendedor(1)), json(rechazo));
}

// Every failure is a map; no row is half kept.
TEST_F(DataSourceAfiliados, FailuresOfTheLookUps) {
    struct Caso {
        const char *nombre;
        std::string cuerpo;
        int estado;
        const char *error;  // the error's start
    } casos[] = {
        {"status other than 200", lista(coordinador), 500, "Error en servidor"},
        {"status 201 too", lista(coordinador), 201, "Error en servidor"},
        {"\"success\" as text", R"({"success": "true", "data": []})", 200, "TypeError"},
        {"\"success\" missing", R"({"data": []})", 200, "TypeError"},
        {"\"data\" not a list", R"({"success": true, "data": {}})", 200, "TypeError"},
        {"one row without an id", lista(std::string(coordinador) + R"(, {"nombre": "X", "activo": 1})"), 200, "TypeError"},
        {"one row with an id that is not whole", lista(R"({"id": "1.5", "activo": 1})"), 200, "FormatException"},
        {"not JSON", "<html>", 200, ""},
    };
    for (const auto &c : casos) {
        responderJson("coordinadores_crud.php", c.cuerpo, c.estado);
        const auto r = esperar(DataSource::listarCoordinadores());
        EXPECT_FALSE(r.exito()) << c.nombre;
        EXPECT_TRUE(r.datos.isEmpty()) << c.nombre;
        // Each failure is shaped as a map whose "success" is false, whichever way it arose.
        EXPECT_EQ(r.mapa["success"], Json(false)) << c.nombre;
        const QString error = afiliados::textoRespuesta(r.mapa, "error");
        EXPECT_FALSE(error.isEmpty()) << c.nombre;
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << c.nombre << ": " << error.toStdString();
    }
    // A closed local port makes the request fail before any reply arrives.
    setUrlGlobal(QStringLiteral("http://127.0.0.1:%1").arg(puertoCerrado()));
    // A toggle returns a bare map, so the connection failure shows up as "success": false plus an
    // error text.
    const auto r = esperar(DataSource::toggleActivoVendedor(1));
    EXPECT_EQ(r["success"], Json(false));
    EXPECT_FALSE(afiliados::textoRespuesta(r, "error").isEmpty());
}

TEST_F(DataSourceAfiliados, TeamChangeAndToggleReadUtf8WhateverTheReplySays) {
    prueba::Respuesta r = prueba::Respuesta::json(R"({"success": true, "message": "Vendedor movido a Peña"})");
    // The reply claims ISO-8859-1 while its body is UTF-8.
    r.tipoContenido = "application/json; charset=iso-8859-1";
    responder("ventas_vendedores_crud.php", r);
    // The team change decodes the body as UTF-8 despite the header, so the "ñ" survives.
    EXPECT_EQ(afiliados::textoRespuesta(esperar(DataSource::cambiarCoordinadorVendedor(1, 2)), "message"),
              "Vendedor movido a Peña");
    EXPECT_EQ(afiliados::textoRespuesta(esperar(DataSource::toggleActivoVendedor(1)), "message"), "Vendedor movido a Peña");
    // The other writes follow the declared charset.
    responder("vendedores_afiliados_crud.php", r);
    // Read as ISO-8859-1, the two UTF-8 bytes of "ñ" become two other characters, so the message
    // differs.
    EXPECT_NE(afiliados::textoRespuesta(esperar(DataSource::eliminarVendedorAfiliado(1)), "message"),
              "Vendedor movido a Peña");
}

TEST_F(DataSourceAfiliados, SaleRecordsReadNumbersSentAsTexts) {
    // Every number is a text, and the date and the remarks are null.
    const std::string comoTextos =
        R"({"id": "7", "vendedor_afiliado_id": "11", "coordinador_id": "1", "horario_sorteo_id": "2", "fecha_venta": null,
            "monto_vendido": "150.50", "monto_premios": "0", "monto_entregado": "150.50", "monto_debe": "0.00",
            "pago_saldo_atrasado": "0", "saldo_pendiente": "0", "observaciones": null, "activo": "1"})";
    // The same sale written with plain numbers, and with the date and remarks left out altogether.
    const std::string comoNumeros =
        R"({"id": 7, "vendedor_afiliado_id": 11, "coordinador_id": 1, "horario_sorteo_id": 2,
            "monto_vendido": 150.5, "monto_premios": 0, "monto_entregado": 150.5, "monto_debe": 0,
            "pago_saldo_atrasado": 0, "saldo_pendiente": 0, "activo": 1})";
    const auto a = afiliados::VentaVendedorAfiliado::fromJson(json(comoTextos));
    const auto b = afiliados::VentaVendedorAfiliado::fromJson(json(comoNumeros));
    // Equal output shows that texts and numbers, and nulls and missing keys, are read alike.
    EXPECT_EQ(a.toJson(), b.toJson());
    EXPECT_EQ(a.id, 7);
    EXPECT_EQ(a.montoVendido, 150.5);
    // A null date becomes the empty string, while null remarks stay unset instead of becoming "".
    EXPECT_EQ(a.fechaVenta, "");
    EXPECT_FALSE(a.observaciones.has_value());

    // Written back with the same keys, in order, with their kinds.
    const Json j = afiliados::VentaVendedorAfiliado::fromJson(json(venta())).toJson();
    // The written object starts with "id", so keys come out in the record's own order, not sorted.
    EXPECT_EQ(j.begin().key(), "id");
    EXPECT_EQ(j["monto_vendido"], Json(1000.0));
    // 1000 arrives as an integer and is written back as a float, while "id" stays an integer.
    EXPECT_TRUE(j["monto_vendido"].is_number_float());
    EXPECT_TRUE(j["id"].is_number_integer());
    EXPECT_EQ(j["observaciones"], Json("ok"));
}

TEST_F(DataSourceAfiliados, OneBrokenSaleFailsTheWholeListing) {
    // A required amount and the id, each removed in turn from the second row only.
    for (const char *clave : {"\"monto_debe\": 50,", "\"id\": 7,"}) {
        std::string fila = venta();
        // The trailing comma goes with the key so that the row is still valid JSON.
        fila.erase(fila.find(clave), std::string(clave).size());
        // One intact sale followed by the broken one: the good row is not kept on its own.
        responderJson("ventas_vendedores_crud.php",
                      R"({"success": true, "data": [)" + venta() + "," + fila + "]}");
        const auto r = esperar(DataSource::listarVentasPorVendedor(11, "2026-12-14", "2026-12-14"));
        EXPECT_FALSE(r.exito()) << clave;
        EXPECT_TRUE(r.datos.isEmpty());
        EXPECT_TRUE(afiliados::textoRespuesta(r.mapa, "error").startsWith("TypeError")) << clave;
    }
    // A required amount that is not a number fails it the same way.
    std::string mala = venta();
    // 16 is the length of `"monto_debe": 50`, so exactly that pair is replaced by a text value.
    mala.replace(mala.find("\"monto_debe\": 50"), 16, "\"monto_debe\": \"x\"");
    responderJson("ventas_vendedores_crud.php", lista(mala));
    EXPECT_FALSE(esperar(DataSource::listarVentasPorVendedor(11, "a", "a")).exito());

    // A 500 on a create yields exactly "Error en servidor", with nothing after it.
    responderJson("ventas_vendedores_crud.php", "{}", 500);
    EXPECT_EQ(afiliados::textoRespuesta(esperar(DataSource::crearVentaVendedor(1, 1, 1, "a", 1, 0, 1, 0, "")), "error"),
              "Error en servidor");
}

TEST_F(DataSourceAfiliados, DaySummaryDefaultsAndItsCount) {
    // The count and total arrive as texts, "saldo_total_pendiente" is not a key the summary keeps,
    // and there is no "total_debe".
    responderJson("ventas_vendedores_crud.php",
                  R"({"success": true, "data": {"total_registros": "3", "total_vendido": "1850.00", "saldo_total_pendiente": 30}})");
    const auto r = esperar(DataSource::obtenerResumenVendedor(11, "a", "a"));
    ASSERT_TRUE(r.exito());
    EXPECT_EQ(r.datos.totalRegistros, 3);
    EXPECT_EQ(r.datos.totalVendido, 1850);
    // A missing amount is 0, while "total_vendedores" stays unset rather than 0.
    EXPECT_EQ(r.datos.totalDebe, 0);
    EXPECT_FALSE(r.datos.totalVendedores.has_value());
    // Only "success" and "data" remain in the map.
    EXPECT_EQ(r.mapa.size(), 2u);

    // A count must be whole: 3.5 fails with a FormatException even though it is a number.
    responderJson("ventas_vendedores_crud.php", R"({"success": true, "data": {"total_registros": 3.5}})");
    const auto f = esperar(DataSource::obtenerResumenVendedor(11, "a", "a"));
    EXPECT_FALSE(f.exito());
    EXPECT_TRUE(afiliados::textoRespuesta(f.mapa, "error").startsWith("FormatException"));
}

// Weeks are the total over the weekly instalment rounded up: 2000/300 = 6.67 gives 7 and
// 1000.01/500 = 2.00002 gives 3; a zero total or a zero instalment gives 0 instead of dividing.
TEST(CalcularSemanas, CeilingOfTotalOverInstalment) {
    struct Caso {
        double total, cuota;
        int semanas;
    } casos[] = {
        {2000, 500, 4}, {2000, 300, 7}, {300, 500, 1}, {500, 500, 1}, {0, 500, 0}, {2000, 0, 0},
        {0.3, 0.1, 3},  // a quotient of reals that reads 2.9999…
        {1000.01, 500, 3},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ahorro::calcularSemanas(c.total, c.cuota), c.semanas) << c.total << " / " << c.cuota;
}

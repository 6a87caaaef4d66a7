// The loan requests against the stand-in server: what goes out (script,
// method, query, body keys in order, whole numbers versus decimals, keys
// left out) and what each failure answers.
#include "Apoyo.h"

#include "ahorros/DataSourcePrestamos.h"
#include "servidor/DireccionServidor.h"
#include "servidor/Nucleo.h"

#include <functional>
#include <memory>
#include <optional>

using namespace apoyo;
using DataSource::CambiosPrestamo;

namespace {

// How a method reports its failures.
enum class Familia {
    // A Crud text is checked only by what it does not start with, as esperarFallaOtra shows.
    Crud,      // status: "Error en servidor"; other failures: their own text
    Simple,    // status: "Error del servidor: " + code; other failures "Error: " + text; 10 s limit
    Conexion,  // status: "Error del servidor: " + code; other failures "Error de conexión: " + text
};

// One row per DataSource loan method, driving all four tests below. consulta is empty for POST
// rows and cuerpo empty for GET rows; both are compared as exact text.
struct Caso {
    const char *nombre;
    // Returns a new task on each call, so one row can be called several times in a test.
    std::function<QCoro::Task<Json>()> llamar;
    std::string script;
    std::string metodo;
    std::string consulta;
    std::string cuerpo;
    Familia familia;
    bool utf8 = false;  // decoded as UTF-8 whatever the reply declares
};

// Sets three of the seven optional changes, and the restructure body must carry only these.
// montoPagado set to 0 still goes out as 0.0, so a zero counts as given.
CambiosPrestamo algunos() {
    CambiosPrestamo c;
    c.totalSemanas = 12;
    c.montoPagado = 0;
    // A non-ASCII character, so the exact body comparison also covers how text is encoded on the
    // way out.
    c.observaciones = QStringLiteral("Ajuste ñ");
    return c;
}

// Sets all seven changes; the expected body tail for it is kTodos.
CambiosPrestamo todos() {
    CambiosPrestamo c;
    c.montoTotal = 2000;
    c.montoCuotaSemanal = 200.5;
    c.totalSemanas = 10;
    c.saldoPendiente = 1500;
    c.montoPagado = 500;
    c.semanasPagadas = 2;
    c.observaciones = QStringLiteral("Concepto");
    return c;
}

// The tail of a full restructure body, closing brace included, appended after a head that ends in
// a comma. Money fields go out as decimals (2000 as 2000.0), while total_semanas and
// semanas_pagadas stay whole.
const char *const kTodos =
    R"("monto_total":2000.0,"monto_cuota_semanal":200.5,"total_semanas":10,"saldo_pendiente":1500.0,"monto_pagado":500.0,"semanas_pagadas":2,"observaciones":"Concepto"})";

// Built afresh on each call. coordinador_id is appended last, and only when given. The GET query
// lists estado_filtro first and leaves out any filter given as nullopt, so point of sale 3 alone
// gives "estado_filtro=activo&punto_venta_id=3".
std::vector<Caso> casos() {
    return {
        {"list without coordinator", [] { return DataSource::listarPrestamosActivos(std::nullopt, "activo"); },
         "prestamos_crud.php", "POST", "", R"({"accion":"listar_activos","estado_filtro":"activo"})", Familia::Crud},
        {"list with coordinator last", [] { return DataSource::listarPrestamosActivos(4, "todos"); },
         "prestamos_crud.php", "POST", "", R"({"accion":"listar_activos","estado_filtro":"todos","coordinador_id":4})",
         Familia::Crud},
        {"payment, whole amount as a decimal", [] { return DataSource::abonarPrestamo(5, 500, "2025-03-05", ""); },
         "prestamos_crud.php", "POST", "",
         R"({"accion":"abonar","prestamo_id":5,"monto_abono":500.0,"fecha_pago":"2025-03-05","observaciones":""})",
         Familia::Crud},
        {"restructure with no field", [] { return DataSource::restructurarPrestamo(5, {}); }, "prestamos_crud.php", "POST",
         "", R"({"accion":"restructurar","prestamo_id":5})", Familia::Simple},
        {"restructure with some fields", [] { return DataSource::restructurarPrestamo(5, algunos()); },
         "prestamos_crud.php", "POST", "",
         R"({"accion":"restructurar","prestamo_id":5,"total_semanas":12,"monto_pagado":0.0,"observaciones":"Ajuste ñ"})",
         Familia::Simple},
        {"restructure with every field", [] { return DataSource::restructurarPrestamo(5, todos()); },
         "prestamos_crud.php", "POST", "", std::string(R"({"accion":"restructurar","prestamo_id":5,)") + kTodos,
         Familia::Simple},
        {"history", [] { return DataSource::obtenerHistorialPagos(9); }, "prestamos_crud.php", "POST", "",
         R"({"accion":"obtener_historial","prestamo_id":9})", Familia::Crud},
        {"payment deletion", [] { return DataSource::eliminarPagoPrestamo(31); }, "prestamos_crud.php", "POST", "",
         R"({"accion":"eliminar_pago","pago_id":31})", Familia::Simple},
        {"payment edit",
         [] { return DataSource::editarPagoPrestamo(31, 250.75, "2025-03-06", "cuota_semanal", "nota"); },
         "prestamos_crud.php", "POST", "",
         R"({"accion":"editar_pago","pago_id":31,"monto":250.75,"fecha_pago":"2025-03-06","tipo_pago":"cuota_semanal","observaciones":"nota"})",
         Familia::Simple},
        {"independent vendors", [] { return DataSource::listarVendedoresIndependientes(); },
         "listar_vendedores_independientes.php", "GET", "", "", Familia::Conexion, true},
        {"independent loans, state only",
         [] { return DataSource::listarPrestamosIndependientes("pagado", std::nullopt, std::nullopt); },
         "listar_prestamos_independientes.php", "GET", "estado_filtro=pagado", "", Familia::Conexion, true},
        {"independent loans, vendor and point of sale",
         [] { return DataSource::listarPrestamosIndependientes("activo", 7, 3); },
         "listar_prestamos_independientes.php", "GET", "estado_filtro=activo&vendedor_id=7&punto_venta_id=3", "",
         Familia::Conexion, true},
        {"independent loans, point of sale only",
         [] { return DataSource::listarPrestamosIndependientes("activo", std::nullopt, 3); },
         "listar_prestamos_independientes.php", "GET", "estado_filtro=activo&punto_venta_id=3", "", Familia::Conexion,
         true},
        {"independent payment", [] { return DataSource::abonarPrestamoIndependiente(5, 500.01, "2025-03-05", "Abono manual"); },
         "abonar_prestamo_independiente.php", "POST", "",
         R"({"prestamo_id":5,"monto_abono":500.01,"fecha_pago":"2025-03-05","observaciones":"Abono manual"})",
         Familia::Simple, true},
        {"independent restructure with no field", [] { return DataSource::restructurarPrestamoIndependiente(5, {}); },
         "restructurar_prestamo_independiente.php", "POST", "", R"({"prestamo_id":5})", Familia::Simple, true},
        {"independent restructure with every field",
         [] { return DataSource::restructurarPrestamoIndependiente(5, todos()); },
         "restructurar_prestamo_independiente.php", "POST", "", std::string(R"({"prestamo_id":5,)") + kTodos,
         Familia::Simple, true},
        {"independent history", [] { return DataSource::obtenerHistorialPagosIndependiente(9); },
         "obtener_historial_pagos_independiente.php", "GET", "prestamo_id=9", "", Familia::Conexion, true},
        {"independent payment deletion", [] { return DataSource::eliminarPagoPrestamoIndependiente(31); },
         "eliminar_pago_prestamo_independiente.php", "POST", "", R"({"pago_id":31})", Familia::Simple, true},
        {"independent payment edit",
         [] { return DataSource::editarPagoPrestamoIndependiente(31, 100, "2025-03-06", "cuota_semanal", ""); },
         "editar_pago_prestamo_independiente.php", "POST", "",
         R"({"pago_id":31,"monto":100.0,"fecha_pago":"2025-03-06","tipo_pago":"cuota_semanal","observaciones":""})",
         Familia::Simple, true},
    };
}

// A missing "success" defaults to true, so it fails the check. An absent or non-text "error" gives
// a marker text, so a later comparison fails with something readable.
QString error(const Json &r) {
    EXPECT_FALSE(r.value("success", true));
    return r.contains("error") && r["error"].is_string() ? QString::fromStdString(r["error"].get<std::string>())
                                                          : QStringLiteral("<sin error>");
}

// A failure other than a status, as each family words it.
void esperarFallaOtra(const Caso &c, const QString &e) {
    switch (c.familia) {
    // Crud accepts any non-empty text that carries neither of the other families' prefixes.
    case Familia::Crud:
        EXPECT_FALSE(e.isEmpty());
        EXPECT_FALSE(e.startsWith("Error: ")) << e.toStdString();
        EXPECT_FALSE(e.startsWith("Error de conexión")) << e.toStdString();
        break;
    case Familia::Simple:
        EXPECT_TRUE(e.startsWith("Error: ")) << e.toStdString();
        break;
    case Familia::Conexion:
        EXPECT_TRUE(e.startsWith("Error de conexión: ")) << e.toStdString();
        break;
    }
}

}  // namespace

class DataSourcePrestamos : public ConServidor {};

TEST_F(DataSourcePrestamos, WhatEachRequestSends) {
    for (const Caso &c : casos()) {
        SCOPED_TRACE(c.nombre);
        servidor->olvidarPeticiones();
        // A float 5.0 and an integer 5 in the reply show whether number kinds survive reading.
        responderJson(c.script, R"({"success": true, "data": [{"monto": 5.0, "n": 5}]})");
        const Json r = esperar(c.llamar());
        // The reply comes back as it was, number kinds included.
        EXPECT_EQ(r.dump(), R"({"success":true,"data":[{"monto":5.0,"n":5}]})");
        const auto ps = peticionesA(c.script);
        ASSERT_EQ(ps.size(), 1u);
        EXPECT_EQ(ps[0].metodo, c.metodo);
        // Exact query text, so parameter order counts.
        EXPECT_EQ(ps[0].consulta, c.consulta);
        // Exact body text: no spacing, keys in order, whole money amounts as 500.0.
        EXPECT_EQ(ps[0].cuerpo, c.cuerpo);
        // Only POST rows send a body, so only they are checked for its content type, charset
        // included.
        if (c.metodo == "POST") {
            EXPECT_EQ(ps[0].cabecera("content-type"), "application/json; charset=utf-8");
        }
    }
}

TEST_F(DataSourcePrestamos, FailuresOfEachMethod) {
    for (const Caso &c : casos()) {
        SCOPED_TRACE(c.nombre);
        // A success body with status 500: the status alone decides, with Crud giving its fixed
        // text and the other two families the code.
        responderJson(c.script, R"({"success": true})", 500);
        EXPECT_EQ(error(esperar(c.llamar())),
                  c.familia == Familia::Crud ? QStringLiteral("Error en servidor") : QStringLiteral("Error del servidor: 500"));

        // A reply that is not JSON, worded by each family's own rule.
        responder(c.script, Respuesta::json("<html>no es json</html>"));
        esperarFallaOtra(c, error(esperar(c.llamar())));
    }
    // With nothing listening, each family's connection failure must match the same rule as a
    // non-JSON reply.
    setUrlGlobal(QStringLiteral("http://127.0.0.1:%1").arg(puertoCerrado()));
    for (const Caso &c : casos()) {
        SCOPED_TRACE(c.nombre);
        esperarFallaOtra(c, error(esperar(c.llamar())));
    }
}

TEST_F(DataSourcePrestamos, WritesGiveUpAfterTenSeconds) {
    servidor::fijarEscalaDeLimites(0.01);  // 10 s become 0.1 s
    // A call whose reply is held until it has ended can only end by its
    // limit. The gate opens afterwards, so the stand-in's workers are not
    // all left waiting.
    const auto sinRespuesta = [this](const std::string &script, const std::function<QCoro::Task<Json>()> &llamar) {
        // Shared between the held reply and this lambda, which opens it once the call has ended.
        auto c = std::make_shared<prueba::Compuerta>();
        responder(script, Respuesta::json(R"({"success": true})").retenida(c));
        // For a Simple write this returns only when its limit has ended the call, since the reply
        // is still held.
        const Json r = esperar(llamar());
        c->abrir();
        return r;
    };
    // Once a write started later has given up, its limit has passed for a
    // call started before it too.
    const auto limitePasado = [] { return DataSource::abonarPrestamoIndependiente(5, 1, "2025-03-05", "x"); };
    for (const Caso &c : casos()) {
        SCOPED_TRACE(c.nombre);
        // Every Simple row must end by its limit, with an "Error: " text.
        if (c.familia == Familia::Simple) {
            const Json r = sinRespuesta(c.script, c.llamar);
            EXPECT_TRUE(error(r).startsWith("Error: ")) << error(r).toStdString();
            continue;
        }
        // No limit: a reply let go only after the writes' limit has passed still arrives.
        auto tarde = std::make_shared<prueba::Compuerta>();
        responder(c.script, Respuesta::json(R"({"success": true})").retenida(tarde));
        auto r = std::make_shared<std::optional<Json>>();
        // The coroutine takes the task and the shared result by value, so both live in its frame
        // after this statement. It is not awaited here.
        [](QCoro::Task<Json> t, std::shared_ptr<std::optional<Json>> r) -> QCoro::Task<> { *r = co_await std::move(t); }(
            c.llamar(), r);
        // Waits for the request to reach the server, so the call has started before the timer
        // write begins.
        ASSERT_TRUE(esperarRetenidas(*tarde));
        EXPECT_TRUE(error(sinRespuesta("abonar_prestamo_independiente.php", limitePasado)).startsWith("Error: "));
        tarde->abrir();
        ASSERT_TRUE(QTest::qWaitFor([&] { return r->has_value(); }));
        EXPECT_TRUE((*r)->value("success", false)) << (*r)->dump();
    }
}

TEST_F(DataSourcePrestamos, IndependentRepliesReadAsUtf8WhateverTheyDeclare) {
    const std::string cuerpo = R"({"success": true, "data": [{"usuario": "Peña"}]})";
    for (const Caso &c : casos()) {
        SCOPED_TRACE(c.nombre);
        Respuesta r = Respuesta::json(cuerpo);
        // text/html with no charset, so only the rows marked utf8 may read the ñ as one character.
        r.tipoContenido = "text/html";
        responder(c.script, r);
        const Json j = esperar(c.llamar());
        ASSERT_TRUE(j.value("success", false));
        // Without a charset, any type but JSON reads as ISO-8859-1 unless the method forces UTF-8.
        EXPECT_EQ(j["data"][0]["usuario"].get<std::string>(), c.utf8 ? "Peña" : "PeÃ±a");
        if (!c.utf8)
            continue;
        // Bytes that are not UTF-8 fail the request.
        Respuesta mala = Respuesta::json(std::string(R"({"success": true, "data": [{"usuario": "Pe)") + "\xF1" + R"(a"}]})");
        responder(c.script, mala);
        esperarFallaOtra(c, error(esperar(c.llamar())));
    }
}

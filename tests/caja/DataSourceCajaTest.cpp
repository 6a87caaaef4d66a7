// The box's requests against the stand-in server: what goes out, key order
// and number kinds included, and what each failure answers.
#include "Apoyo.h"

#include "caja/DataSourceCaja.h"
#include "servidor/DireccionServidor.h"
#include "servidor/Nucleo.h"

#include <functional>

using namespace apoyo;

namespace {

// One row of the table-driven request test: the call to make, the script it must reach, the
// method, query and body the server must record byte for byte, and the exact dumped map that a
// status 500 must produce.
struct CasoPeticion {
    const char *nombre;
    // Held as a std::function so the loop can run the same request twice: once against a success
    // reply and again against a 500.
    std::function<QCoro::Task<Json>()> llamar;
    std::string script;
    std::string metodo;
    std::string consulta;
    std::string cuerpo;
    // What a status 500 answers.
    std::string fallaEstado;
};

// The error fragment shared by every box failure. Each expected failure places it after a success
// false prefix and then ends with a data null key, an empty data array, or just a closing brace.
const std::string kEstado500 = R"("error":"Error de conexión: Exception: Error del servidor: 500")";

// A fresh vector is built on each call. The bodies fix the key order of each request rather than
// sorting it: the opening sends monto_inicial before usuario_id and punto_venta_id. Whole amounts
// go out as decimals, so 500 becomes 500.0 and 2000 becomes 2000.0.
std::vector<CasoPeticion> casos() {
    // The failure shapes differ by request. Summary and opening carry data null, the histories an
    // empty data array, closing and detail no data key, and the loan a fixed text without the
    // status. A missing physical count is sent as null while 0.0 stays 0.0. A missing day drops
    // fecha from the query instead of sending it empty.
    return {
        {"box summary", [] { return DataSource::obtenerResumenCaja(7); }, "resumen_dia.php", "GET", "usuario_id=7", "",
         R"({"success":false,)" + kEstado500 + R"(,"data":null})"},
        {"opening, whole amount as a decimal", [] { return DataSource::aperturarCaja(1, 7, 500); }, "aperturar_caja.php",
         "POST", "", R"({"monto_inicial":500.0,"usuario_id":7,"punto_venta_id":1})",
         R"({"success":false,)" + kEstado500 + R"(,"data":null})"},
        {"withdrawal", [] { return DataSource::registrarMovimientoCaja(8, "RETIRO", 150.25, "Retiro de efectivo"); },
         "registrar_movimiento.php", "POST", "",
         R"({"usuario_id":8,"tipo":"RETIRO","monto":150.25,"concepto":"Retiro de efectivo"})",
         R"({"success":false,)" + kEstado500 + R"(,"data":null})"},
        {"close without count", [] { return DataSource::cerrarCaja(8, "línea 1\nlínea 2", std::nullopt); },
         "cerrar_caja.php", "POST", "", R"({"usuario_id":8,"observaciones":"línea 1\nlínea 2","saldo_fisico":null})",
         R"({"success":false,)" + kEstado500 + "}"},
        {"close with a count of 0", [] { return DataSource::cerrarCaja(8, "", 0.0); }, "cerrar_caja.php", "POST", "",
         R"({"usuario_id":8,"observaciones":"","saldo_fisico":0.0})", R"({"success":false,)" + kEstado500 + "}"},
        {"history without a day", [] { return DataSource::obtenerHistorialCierres(std::nullopt, 0); },
         "obtener_historial_cierres.php", "GET", "usuario_id=0", "", R"({"success":false,)" + kEstado500 + R"(,"data":[]})"},
        {"history of a day",
         [] { return DataSource::obtenerHistorialCierres(QStringLiteral("2025-03-05"), 5); },
         "obtener_historial_cierres.php", "GET", "usuario_id=5&fecha=2025-03-05", "",
         R"({"success":false,)" + kEstado500 + R"(,"data":[]})"},
        {"own history of a day",
         [] { return DataSource::obtenerHistorialCierresUsuario(QStringLiteral("2025-03-05"), 7); },
         "obtener_historial_cierres_usuario.php", "GET", "usuario_id=7&fecha=2025-03-05", "",
         R"({"success":false,)" + kEstado500 + R"(,"data":[]})"},
        {"closing detail", [] { return DataSource::obtenerDetalleCierre(1042); }, "obtener_detalle_cierre.php", "GET",
         "id_cierre=1042", "", R"({"success":false,)" + kEstado500 + "}"},
        {"loan", [] { return DataSource::otorgarPrestamoIndependiente("", 2, 20, 500, 2000); },
         "prestamos_independientes_crud.php", "POST", "",
         R"({"accion":"crear","vendedor_id":20,"punto_venta_id":2,"monto_total":2000.0,"monto_cuota_semanal":500.0,"observaciones":""})",
         R"({"success":false,"error":"Error en servidor"})"},
    };
}

}  // namespace

// The tests below use the servidor, responderJson, esperar and peticionesA helpers it brings.
class DataSourceCaja : public ConServidor {};

// For each case, a success reply must come back unchanged with 5.0 still a float, exactly one
// request must reach the script, and a 500 must map to the case's fixed failure text.
TEST_F(DataSourceCaja, RequestsAndStatusFailures) {
    for (const CasoPeticion &c : casos()) {
        SCOPED_TRACE(c.nombre);
        // Clears the recorded requests so the size check counts only this case. Without it, cases
        // that share a script (the two closes and the two histories) would find two requests.
        servidor->olvidarPeticiones();
        responderJson(c.script, R"({"success": true, "data": {"n": 5.0}})");
        const Json r = esperar(c.llamar());
        EXPECT_EQ(r, json(R"({"success": true, "data": {"n": 5.0}})"));
        // Checks the number's kind apart from the value comparison above, so 5.0 must not come
        // back as the integer 5.
        EXPECT_TRUE(r["data"]["n"].is_number_float());
        const auto ps = peticionesA(c.script);
        ASSERT_EQ(ps.size(), 1u);
        EXPECT_EQ(ps[0].metodo, c.metodo);
        EXPECT_EQ(ps[0].consulta, c.consulta);
        EXPECT_EQ(ps[0].cuerpo, c.cuerpo);
        // POST requests must declare JSON with a UTF-8 charset. GET requests must send no
        // content-type at all.
        if (c.metodo == "POST")
            EXPECT_EQ(ps[0].cabecera("content-type"), "application/json; charset=utf-8");
        else
            EXPECT_FALSE(ps[0].tieneCabecera("content-type"));

        // Same script, now with status 500 and an empty object, so only the status can decide the
        // answer.
        responderJson(c.script, "{}", 500);
        // Compared as dumped text, so the key order and the data shape (null, [] or absent) are
        // checked too.
        EXPECT_EQ(esperar(c.llamar()).dump(), c.fallaEstado);
    }
}

// Failures that never produce an HTTP status: a refused connection first, then a reply that parses
// but is not an object.
TEST_F(DataSourceCaja, ConnectionFailuresAndBadReplies) {
    // Points the global base URL at a port with no listener, so every request is refused.
    setUrlGlobal(QStringLiteral("http://127.0.0.1:%1").arg(puertoCerrado()));
    const Json r = esperar(DataSource::registrarMovimientoCaja(8, "DEPOSITO", 1, "x"));
    EXPECT_FALSE(r["success"].get<bool>());
    EXPECT_TRUE(QString::fromStdString(r["error"].get<std::string>()).startsWith("Error de conexión: "));
    EXPECT_TRUE(r["data"].is_null());
    // The loan request fails with a text that does not begin with "Error", unlike the box movement
    // above.
    const Json p = esperar(DataSource::otorgarPrestamoIndependiente("", 1, 2, 3, 4));
    EXPECT_FALSE(p["success"].get<bool>());
    EXPECT_FALSE(QString::fromStdString(p["error"].get<std::string>()).startsWith("Error"));

    // Points back at the test server before the next step. Otherwise the array reply would never
    // be fetched.
    setUrlGlobal(QString::fromStdString(servidor->base()));
    // A reply that is not an object is a failure of the family, not a reply map.
    responderJson("resumen_dia.php", "[1, 2]");
    const Json lista = esperar(DataSource::obtenerResumenCaja(7));
    EXPECT_FALSE(lista["success"].get<bool>());
    // The array reply takes the same path as a broken connection, prefix included.
    EXPECT_TRUE(QString::fromStdString(lista["error"].get<std::string>()).startsWith("Error de conexión: "));
}

TEST_F(DataSourceCaja, BoxRequestsGiveUpAfterThirtySeconds) {
    // At 1% scale the box limit ends the call quickly while the reply is still held.
    servidor::fijarEscalaDeLimites(0.01);  // 30 s become 0.3 s
    // The reply is held until the limit has passed.
    auto movimiento = retener("registrar_movimiento.php", Respuesta::json(R"({"success": true})"));
    const Json r = esperar(DataSource::registrarMovimientoCaja(8, "DEPOSITO", 1, "x"));
    // Released only after the call has returned, so the timeout decided r, not the reply.
    movimiento->abrir();
    EXPECT_FALSE(r["success"].get<bool>());
    EXPECT_TRUE(QString::fromStdString(r["error"].get<std::string>()).startsWith("Error de conexión: "));
    // A timeout still leaves a data key in the map, like the other box failures.
    EXPECT_TRUE(r.contains("data"));
}

// This request yields a list instead of a reply map. Its failures are read through textoFalla.
TEST_F(DataSourceCaja, UsersOfAPointOfSale) {
    responderJson("usuarios_por_punto_venta.php", R"([{"id": 7, "usuario": "ana"}, {"id": 8, "usuario": "beto"}])");
    const QList<Json> usuarios = esperar(DataSource::obtenerUsuariosPorPuntoVenta(3));
    ASSERT_EQ(usuarios.size(), 2);
    EXPECT_EQ(usuarios[1]["usuario"], "beto");
    const auto ps = peticionesA("usuarios_por_punto_venta.php");
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_EQ(ps[0].consulta, "punto_venta_id=3");
    // This GET sends a content-type of plain application/json with no charset, unlike the box
    // POSTs.
    EXPECT_EQ(ps[0].cabecera("content-type"), "application/json");

    responderJson("usuarios_por_punto_venta.php", "[]", 404);
    // A non-200 status fails with the code in the text instead of giving an empty list.
    EXPECT_EQ(textoFalla(DataSource::obtenerUsuariosPorPuntoVenta(3)), "Exception: Error al obtener usuarios: 404");
    // An id given as a string makes the read fail. Only a non-empty failure text is required.
    responderJson("usuarios_por_punto_venta.php", R"([{"id": "7", "usuario": "ana"}])");
    EXPECT_FALSE(textoFalla(DataSource::obtenerUsuariosPorPuntoVenta(3)).isEmpty());
}

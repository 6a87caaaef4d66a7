/*
 * Checks the warehouse data layer in two parts: the lenient fromJson readers of the record types
 * with their number helpers, then the request functions in ds run against the fixture's local
 * server. The reading tests parse small JSON literals and compare the resulting field, the
 * equality or the thrown servidor::Falla. The request tests, built on ConAlmacen, set a reply per
 * script with responderA, drive the coroutine to completion with esperar and inspect the captured
 * requests through a(script) for method, query, body and content-type. Each table case clears
 * earlier captures first, so it counts only its own request.
 */
#include "ApoyoAlmacen.h"

#include "almacen/AlmacenDataSource.h"
#include "servidor/Familias.h"

#include <QSettings>

#include <functional>

namespace ds = almacen_datasource;
using namespace almacen;
using almacen_prueba::ConAlmacen;
using namespace apoyo;

namespace {

// ---------- Reading rules -------------------------------------------------

struct CasoEntero {
    // JSON source for one Sucursal and the id that reading it must yield.
    const char *json;
    qint64 esperado;
};

// Integers accept a JSON integer or a string of digits. Anything else yields 0, including 7.5,
// 5.0, "7.0", null, text or a missing key. Decimals accept JSON numbers and dot-decimal strings.
TEST(RegistrosAlmacen, NumerosEnterosYDecimalesSeLeenConIndulgencia) {
    const CasoEntero enteros[] = {
        {R"({"id": 7})", 7},      {R"({"id": "7"})", 7}, {R"({"id": "7.0"})", 0}, {R"({"id": 7.5})", 0},
        {R"({"id": null})", 0},   {R"({})", 0},          {R"({"id": "x"})", 0},   {R"({"id": 5.0})", 0},
    };
    // Streaming the JSON text into the assertion names the failing row.
    for (const auto &c : enteros)
        EXPECT_EQ(Sucursal::fromJson(apoyo::json(c.json)).id, c.esperado) << c.json;

    struct CasoDecimal {
        const char *json;
        double esperado;
    };
    // Example: " 12.5 " reads as 12.5 because the spaces are trimmed, while "12,5" reads as 0
    // because a comma is not taken as the decimal separator.
    const CasoDecimal decimales[] = {
        {R"({"disponible": " 12.5 "})", 12.5}, {R"({"disponible": "12,5"})", 0}, {R"({"disponible": 3})", 3},
        {R"({"disponible": 2.25})", 2.25},     {R"({"disponible": null})", 0},  {R"({})", 0},
        {R"({"disponible": "abc"})", 0},
    };
    for (const auto &c : decimales)
        EXPECT_DOUBLE_EQ(InsumoAlmacen::fromJson(apoyo::json(c.json)).disponible, c.esperado) << c.json;
}

// A string field given a number, an array or a boolean throws servidor::Falla instead of being
// coerced. Sucursal and InsumoAlmacen share this rule for nombre.
TEST(RegistrosAlmacen, UnTextoDeOtroTipoHaceFallarLaLectura) {
    // Type-erased readers let one loop feed each bad input to both record types.
    const std::function<void(const Json &)> lectores[] = {
        [](const Json &j) { Sucursal::fromJson(j); },
        [](const Json &j) { InsumoAlmacen::fromJson(j); },
    };
    for (const char *malo : {R"({"nombre": 5})", R"({"nombre": ["a"]})", R"({"nombre": true})"})
        for (const auto &leer : lectores)
            EXPECT_THROW(leer(apoyo::json(malo)), servidor::Falla) << malo;
    // Keys read only for their kind.
    EXPECT_THROW(InsumoSucursal::fromJson(apoyo::json(R"({"unidad": 1})")), servidor::Falla);
    // created_at is checked only by Distribucion, so a number there must fail that reader.
    EXPECT_THROW(Distribucion::fromJson(apoyo::json(R"({"created_at": 1})")), servidor::Falla);
    EXPECT_THROW(InsumoMapping::fromJson(apoyo::json(R"({"nombre_sucursal": 1})")), servidor::Falla);
    // Null is accepted for string keys, so only a present value of the wrong type fails.
    EXPECT_NO_THROW(InsumoMapping::fromJson(apoyo::json(R"({"nombre_sucursal": null, "nombre_insumo": null})")));
    // A line that is not an object fails the distribution.
    EXPECT_THROW(Distribucion::fromJson(apoyo::json(R"({"detalles": [1]})")), servidor::Falla);
}

// activo is true only for the integer 1 or the string "1". The boolean true, 1.0, 0 and a missing
// key all read as false.
TEST(RegistrosAlmacen, ActivoSoloConUnoYDetallesAusentes) {
    const std::pair<const char *, bool> casos[] = {
        {R"({"activo": 1})", true},     {R"({"activo": "1"})", true}, {R"({"activo": true})", false},
        {R"({"activo": 0})", false},    {R"({"activo": 1.0})", false}, {R"({})", false},
    };
    for (const auto &[j, activo] : casos)
        EXPECT_EQ(Sucursal::fromJson(apoyo::json(j)).activo, activo) << j;

    // A missing detalles key gives an empty list rather than a failure.
    EXPECT_TRUE(Distribucion::fromJson(apoyo::json(R"({"sucursal": "A"})")).detalles.isEmpty());
    const Distribucion d = Distribucion::fromJson(apoyo::json(
        R"({"fecha": "2026-12-01 10:00:00", "detalles": [{"insumo": "Azúcar", "cantidad": "2.5", "unidad": "kg"}]})"));
    ASSERT_EQ(d.detalles.size(), 1);
    EXPECT_EQ(d.detalles[0].insumo, QStringLiteral("Azúcar"));
    // The quantity arrives as the string "2.5" and is read through the same lenient decimal rule.
    EXPECT_DOUBLE_EQ(d.detalles[0].cantidad, 2.5);
}

// Equality compares only the identifying key: id for Sucursal and InsumoAlmacen, idinv_insumo for
// InsumoSucursal. Records with different names or stock still compare equal, and "2" equals 2
// because ids are read leniently.
TEST(RegistrosAlmacen, IgualdadSoloPorId) {
    EXPECT_EQ(Sucursal::fromJson(apoyo::json(R"({"id": 2, "nombre": "A"})")),
              Sucursal::fromJson(apoyo::json(R"({"id": "2", "nombre": "B", "activo": 1})")));
    EXPECT_FALSE(Sucursal::fromJson(apoyo::json(R"({"id": 2})")) == Sucursal::fromJson(apoyo::json(R"({"id": 3})")));
    EXPECT_EQ(InsumoAlmacen::fromJson(apoyo::json(R"({"id": 4, "disponible": 1})")),
              InsumoAlmacen::fromJson(apoyo::json(R"({"id": 4, "disponible": 9})")));
    EXPECT_EQ(InsumoSucursal::fromJson(apoyo::json(R"({"idinv_insumo": 8, "nombre": "x"})")),
              InsumoSucursal::fromJson(apoyo::json(R"({"idinv_insumo": "8", "nombre": "y"})")));
}

// Expected cases: 5 against a minimum of 5 and 4 against 5 are low. 5.01 against 5 is above the
// minimum. With a minimum of 0 the stock is never low, whether disponible is 0, -1 or 100.
TEST(RegistrosAlmacen, StockBajoYFormatoDeCantidad) {
    struct {
        double disponible, minimo;
        bool bajo;
    } const bajos[] = {{0, 0, false}, {5, 5, true}, {5.01, 5, false}, {-1, 0, false}, {4, 5, true}, {100, 0, false}};
    for (const auto &c : bajos)
        EXPECT_EQ(stockBajo(c.disponible, c.minimo), c.bajo) << c.disponible << " / " << c.minimo;

    // formatoCantidad groups thousands with commas, rounds to two decimals and drops trailing
    // zeros. So 999.999 rounds to 1000.00 and prints as 1,000, 0.005 rounds up to 0.01, and 12.10
    // prints as 12.1.
    const std::pair<double, const char *> formatos[] = {
        {1234.5, "1,234.5"}, {2.0, "2"},        {0, "0"},           {1234567.891, "1,234,567.89"},
        {0.005, "0.01"},     {12.10, "12.1"},   {-1500, "-1,500"},  {999.999, "1,000"},
    };
    for (const auto &[n, texto] : formatos)
        EXPECT_EQ(formatoCantidad(n), QString::fromUtf8(texto)) << n;

    // leerCantidad trims spaces and falls back to 0 for text or a null QString.
    EXPECT_DOUBLE_EQ(leerCantidad(QStringLiteral(" 2.5 ")), 2.5);
    EXPECT_DOUBLE_EQ(leerCantidad(QStringLiteral("abc")), 0);
    EXPECT_DOUBLE_EQ(leerCantidad(QString()), 0);
}

// ---------- Requests ------------------------------------------------------

class PeticionesAlmacen : public ConAlmacen {};

// One expected request: the call to make, the script it must reach, the HTTP method, and the exact
// query and body.
struct CasoPeticion {
    const char *nombre;
    std::function<QCoro::Task<>()> llamar;
    const char *script;
    const char *metodo;
    const char *consulta;
    const char *cuerpo;  // exact bytes; "" for none
};

// Wraps a task of any result type as Task<> that awaits and discards the value, so calls returning
// lists, bools or Json fit one std::function type in the table.
template<typename T>
std::function<QCoro::Task<>()> descartar(std::function<QCoro::Task<T>()> f) {
    // f is captured by value, so the returned lambda stays usable after descartar returns.
    return [f]() -> QCoro::Task<> { (void)co_await f(); };
}

// New records (nullopt id) go out as POST with "id":null and existing ones as PUT. Actions such as
// entrada or insumos_sucursal travel as a POST body with an accion key. Amounts serialize as
// doubles, so cantidad 10 becomes 10.0, while ids stay integers. getHistorial puts sucursal_id
// first only when a branch is given.
TEST_F(PeticionesAlmacen, MetodoRutaConsultaYCuerpoExactos) {
    const CasoPeticion casos[] = {
        {"getSucursales", descartar<QList<Sucursal>>([] { return ds::getSucursales(); }), "sucursales_crud.php", "GET", "", ""},
        {"saveSucursal nueva", descartar<bool>([] { return ds::saveSucursal(std::nullopt, "Centro", "tav_1"); }),
         "sucursales_crud.php", "POST", "", R"({"id":null,"nombre":"Centro","db_nombre":"tav_1","activo":1})"},
        {"saveSucursal existente", descartar<bool>([] { return ds::saveSucursal(4, "Centro", "tav_1"); }),
         "sucursales_crud.php", "PUT", "", R"({"id":4,"nombre":"Centro","db_nombre":"tav_1","activo":1})"},
        {"getInsumos", descartar<QList<InsumoAlmacen>>([] { return ds::getInsumos(); }), "insumos_crud.php", "GET", "", ""},
        {"getInsumos activos", descartar<QList<InsumoAlmacen>>([] { return ds::getInsumos(true); }), "insumos_crud.php",
         "GET", "activos=1", ""},
        {"saveInsumo nuevo", descartar<bool>([] { return ds::saveInsumo(std::nullopt, "Azúcar", "kg", "", 5); }),
         "insumos_crud.php", "POST", "",
         R"({"id":null,"nombre":"Azúcar","unidad":"kg","codigo":"","stock_minimo":5.0,"activo":1})"},
        {"saveInsumo existente", descartar<bool>([] { return ds::saveInsumo(3, "Sal", "kg", "S-1", 2.5); }),
         "insumos_crud.php", "PUT", "",
         R"({"id":3,"nombre":"Sal","unidad":"kg","codigo":"S-1","stock_minimo":2.5,"activo":1})"},
        {"entradaStock", descartar<bool>([] { return ds::entradaStock(3, 10); }), "insumos_crud.php", "POST", "",
         R"({"accion":"entrada","id":3,"cantidad":10.0})"},
        {"distribuir", descartar<Json>([] { return ds::distribuir(2, 9, "2026-12-14", "", {{1, 2.5}, {4, 3}}); }),
         "distribuir.php", "POST", "",
         R"({"sucursal_id":2,"usuario_id":9,"fecha":"2026-12-14","notas":"","items":[{"alm_insumo_id":1,"cantidad":2.5},{"alm_insumo_id":4,"cantidad":3.0}]})"},
        {"getHistorial todas", descartar<QList<Distribucion>>([] { return ds::getHistorial("2026-12-01", "2026-12-31", std::nullopt); }),
         "historial.php", "GET", "fecha_inicio=2026-12-01&fecha_fin=2026-12-31", ""},
        {"getHistorial una", descartar<QList<Distribucion>>([] { return ds::getHistorial("2026-12-01", "2026-12-31", 7); }),
         "historial.php", "GET", "sucursal_id=7&fecha_inicio=2026-12-01&fecha_fin=2026-12-31", ""},
        {"getMappings", descartar<QList<InsumoMapping>>([] { return ds::getMappings(5); }), "mappings_crud.php", "GET",
         "sucursal_id=5", ""},
        {"getInsumosSucursal", descartar<QList<InsumoSucursal>>([] { return ds::getInsumosSucursal(5); }),
         "mappings_crud.php", "POST", "", R"({"accion":"insumos_sucursal","sucursal_id":5})"},
        {"saveMapping", descartar<bool>([] { return ds::saveMapping(1, 5, 87); }), "mappings_crud.php", "POST", "",
         R"({"alm_insumo_id":1,"sucursal_id":5,"idinv_insumo_local":87})"},
        {"deleteMapping", descartar<bool>([] { return ds::deleteMapping(11); }), "mappings_crud.php", "DELETE", "",
         R"({"id":11})"},
        {"importarInsumos", descartar<bool>([] { return ds::importarInsumos(5); }), "importar_insumos.php", "POST", "",
         R"({"sucursal_id":5})"},
        {"getInsumosSucursalStock", descartar<QList<InsumoSucursalStock>>([] { return ds::getInsumosSucursalStock(5); }),
         "sucursal_reporte.php", "GET", "sucursal_id=5&tipo=insumos", ""},
        {"getVentasRango", descartar<QList<VentaDia>>([] { return ds::getVentasRango(5, "2026-12-01", "2026-12-14"); }),
         "sucursal_reporte.php", "GET", "sucursal_id=5&tipo=ventas_rango&fecha_inicio=2026-12-01&fecha_fin=2026-12-14", ""},
        {"getVentasHoy", descartar<Json>([] { return ds::getVentasHoy(5); }), "sucursal_reporte.php", "GET",
         "sucursal_id=5&tipo=ventas_hoy", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Without this, a(c.script) would still hold requests from earlier rows that share the
        // script.
        servidor->olvidarPeticiones();
        // Every shape this table needs: an object with "success" true and an empty "data".
        responderA(c.script, R"({"success": true, "data": []})");
        esperar(c.llamar());
        const auto p = a(c.script);
        // Exactly one request per call: no retry and no follow-up load.
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].metodo, c.metodo);
        EXPECT_EQ(p[0].consulta, c.consulta);
        EXPECT_EQ(p[0].cuerpo, c.cuerpo);
        // A request without a body must not declare a content-type, and one with a JSON body must
        // declare UTF-8.
        if (std::string(c.cuerpo).empty()) {
            EXPECT_FALSE(p[0].tieneCabecera("content-type"));
        } else {
            EXPECT_EQ(p[0].cabecera("content-type"), "application/json; charset=utf-8");
        }
    }
}

// By default ds::base is the server base plus the fixed warehouse path. After the almacen/base key
// is written to the settings file, the next call returns the new value.
TEST_F(PeticionesAlmacen, LaBaseSaleDeSuPropiaClave) {
    EXPECT_EQ(ds::base(), QString::fromStdString(servidor->base()) + QStringLiteral("/quimora/almacen"));
    QSettings(Configuracion::archivo(), QSettings::IniFormat)
        .setValue(QStringLiteral("almacen/base"), QString::fromStdString(servidor->base()) + QStringLiteral("/otra"));
    EXPECT_EQ(ds::base(), QString::fromStdString(servidor->base()) + QStringLiteral("/otra"));
    // Serving only the new path proves that getSucursales builds its URL from ds::base.
    servidor->responder("/otra/sucursales_crud.php", Respuesta::json("[]"));
    esperar(ds::getSucursales());
    EXPECT_EQ(servidor->peticionesA("/otra/sucursales_crud.php").size(), 1u);
}

// The shape of each reply, per kind of operation: the result, or "falla".
TEST_F(PeticionesAlmacen, FormasDeRespuesta) {
    // One reply text and, for each of the four kinds of call, the expected count, boolean, kept
    // success value or the word falla.
    struct Caso {
        const char *respuesta;
        const char *lista;     // getSucursales: the count
        const char *reporte;   // getInsumosSucursalStock: the count
        const char *escritura; // saveMapping
        const char *mapa;      // getVentasHoy: the "success" kept
    };
    // A bare array is a list for getSucursales but a failure for the report and write calls. An
    // object with success false yields empty lists and false. Writes need the boolean true.
    // getVentasHoy keeps the object as sent, so its raw success survives. An object without data
    // fails the report but not the write. Non-JSON fails all four.
    const Caso casos[] = {
        {R"([{"id": 1}, {"id": 2}])", "2", "falla", "falla", "falla"},
        {R"({"success": false})", "0", "0", "false", "false"},
        {R"({"success": true, "data": [{"nombre": "x"}]})", "0", "1", "true", "true"},
        {R"({"success": 1, "data": [{"nombre": "x"}]})", "0", "0", "false", "1"},
        {R"({"success": "true"})", "0", "0", "false", "\"true\""},
        {R"({"success": true})", "0", "falla", "true", "true"},
        {R"("texto")", "0", "falla", "falla", "falla"},
        {R"(12)", "0", "falla", "falla", "falla"},
        {R"(null)", "0", "falla", "falla", "falla"},
        {R"(no es json)", "falla", "falla", "falla", "falla"},
    };
    // Awaits the task and turns its value into text, mapping a thrown servidor::Falla to "falla"
    // so every column compares as a string.
    auto resultado = [](auto &&tarea, auto &&aTexto) -> std::string {
        try {
            return aTexto(esperar(std::move(tarea)));
        } catch (const servidor::Falla &) {
            return "falla";
        }
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.respuesta);
        // The same reply serves all three scripts, so one row checks every kind of call.
        responderA("sucursales_crud.php", c.respuesta);
        responderA("sucursal_reporte.php", c.respuesta);
        responderA("mappings_crud.php", c.respuesta);
        EXPECT_EQ(resultado(ds::getSucursales(), [](const auto &l) { return std::to_string(l.size()); }), c.lista);
        EXPECT_EQ(resultado(ds::getInsumosSucursalStock(1), [](const auto &l) { return std::to_string(l.size()); }),
                  c.reporte);
        EXPECT_EQ(resultado(ds::saveMapping(1, 2, 3), [](bool b) { return std::string(b ? "true" : "false"); }), c.escritura);
        EXPECT_EQ(resultado(ds::getVentasHoy(1), [](const Json &j) { return j.value("success", Json()).dump(); }), c.mapa);
    }
}

TEST_F(PeticionesAlmacen, ElEstadoNoSeLeeYElTextoSigueSuCharset) {
    // A status other than 200 is read like any reply.
    Respuesta r = Respuesta::json(R"([{"id": 3, "nombre": "Norte"}])", 500);
    servidor->responder(ruta("sucursales_crud.php"), r);
    // The HTTP status is not checked: a 500 with a valid array still yields one branch.
    EXPECT_EQ(esperar(ds::getSucursales()).size(), 1);

    // Latin-1 without a charset on a type other than JSON.
    responderA("sucursales_crud.php", "[{\"nombre\": \"Caf\xe9\"}]", "text/html");
    EXPECT_EQ(esperar(ds::getSucursales()).at(0).nombre, QStringLiteral("Café"));
    // The same bytes declared as JSON are not UTF-8: the request fails.
    responderA("sucursales_crud.php", "[{\"nombre\": \"Caf\xe9\"}]", "application/json");
    EXPECT_FALSE(textoFalla(ds::getSucursales()).isEmpty());

    // A refused connection reaches the caller.
    QSettings(Configuracion::archivo(), QSettings::IniFormat)
        .setValue(QStringLiteral("almacen/base"), QStringLiteral("http://127.0.0.1:%1/quimora/almacen").arg(puertoCerrado()));
    // The base now points at a port nothing listens on, so the write fails and textoFalla returns
    // a non-empty message.
    EXPECT_FALSE(textoFalla(ds::entradaStock(1, 2)).isEmpty());
}

// With the sample replies loaded, the same script answers GET with a list and POST or PUT with
// success. distribuir is refused for branch 2 and accepted for branch 1, and servidor::exito reads
// each returned object's success.
TEST_F(PeticionesAlmacen, LasMuestrasEligenPorMetodo) {
    cargarMuestras();
    EXPECT_EQ(esperar(ds::getSucursales()).size(), 3);
    EXPECT_TRUE(esperar(ds::saveSucursal(std::nullopt, "Nueva", "tav_9")));
    EXPECT_TRUE(esperar(ds::saveSucursal(1, "Centro", "tav_1")));
    EXPECT_EQ(esperar(ds::getMappings(1)).size(), 2);
    EXPECT_EQ(esperar(ds::getInsumosSucursal(1)).size(), 3);
    EXPECT_TRUE(esperar(ds::saveMapping(1, 1, 87)));
    EXPECT_TRUE(esperar(ds::deleteMapping(11)));
    EXPECT_EQ(esperar(ds::getInsumosSucursalStock(1)).size(), 4);
    EXPECT_EQ(esperar(ds::getVentasRango(1, "2026-12-01", "2026-12-14")).size(), 4);
    EXPECT_FALSE(servidor::exito(esperar(ds::distribuir(2, 1, "2026-12-14", "", {{1, 1}}))));
    EXPECT_TRUE(servidor::exito(esperar(ds::distribuir(1, 1, "2026-12-14", "", {{1, 1}}))));
}

}  // namespace

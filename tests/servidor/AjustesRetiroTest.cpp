// Per-draw cash movements: the two records, the listing reader and the six
// server operations.
#include "Apoyo.h"

#include "ahorros/DialogosAjustesRetiro.h"
#include "servidor/AjustesRetiro.h"
#include "servidor/Desenlace.h"

#include <functional>

using namespace apoyo;
using namespace ahorros;
using servidor::Json;

namespace {

// A coordinated row with numeric ids, a space-separated registration time and the draw's name and
// hour.
const char *coordinado =
    R"({"id": 41, "coordinador_id": 1, "horario_sorteo_id": 2, "fecha": "2026-12-07", "tipo": "AJUSTE",
        "monto": 1500, "descripcion": "Caja", "sorteo_nombre": "Mañana", "sorteo_hora": "11:00:00",
        "created_at": "2026-12-07 10:42:00"})";

// An independent row with a null description and a registration time separated by "T".
const char *independiente =
    R"({"id": 7, "vendedor_id": 30, "sorteo_id": 2, "fecha": "2026-12-07", "tipo": "DEPOSITO_PREMIO",
        "monto": 500, "descripcion": null, "created_at": "2026-12-07T15:20:00"})";

// The object with `clave` replaced by `valor` (removed when valor is empty).
Json con(const char *base, const char *clave, const std::string &valor) {
    // Both base and valor are parsed as JSON, so "\"12\"" sets a string, "12.0" a floating number
    // and "null" a null.
    Json j = json(base);
    if (valor.empty())
        j.erase(clave);
    else
        j[clave] = json(valor);
    return j;
}

// Returns false only when f throws servidor::Falla. Any other exception escapes and fails the
// test.
bool lee(const std::function<void()> &f) {
    try {
        f();
        return true;
    } catch (const servidor::Falla &) {
        return false;
    }
}

}  // namespace

// Each mutation is applied to both records. The coordinated reader accepts digit texts for ids and
// numeric texts for amounts, while the independent one wants JSON numbers. Both reject a
// fractional id, a description that is neither text nor null, and a missing or null registration
// time.
TEST(AjustesRetiro, CoordinatedRowsReadFromTextAndIndependentOnesStrictly) {
    struct Caso {
        const char *nombre, *clave, *valor;
        bool leeCoordinado, leeIndependiente;
    } casos[] = {
        {"id as a text of digits", "id", R"("12")", true, false},
        {"id as a decimal number", "id", "12.0", false, false},
        {"id as a text that is not whole", "id", R"("12.5")", false, false},
        {"amount as a numeric text", "monto", R"("150.50")", true, false},
        {"amount as a decimal", "monto", "150.5", true, true},
        {"amount as a word", "monto", R"("mucho")", false, false},
        {"amount missing", "monto", "", false, false},
        {"null description", "descripcion", "null", true, true},
        {"no description", "descripcion", "", true, true},
        {"description not a text", "descripcion", "5", false, false},
        {"kind missing", "tipo", "", false, false},
        {"date missing", "fecha", "", false, false},
        {"registration time missing", "created_at", "", false, false},
        {"registration time null", "created_at", "null", false, false},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(lee([&] { AjusteRetiro::fromJson(con(coordinado, c.clave, c.valor)); }), c.leeCoordinado) << c.nombre;
        EXPECT_EQ(lee([&] { AjusteRetiroIndependiente::fromJson(con(independiente, c.clave, c.valor)); }),
                  c.leeIndependiente)
            << c.nombre;
    }
    // The owner and draw keys: texts pass only in the coordinated record.
    for (const char *clave : {"coordinador_id", "horario_sorteo_id"}) {
        // The text "9" is read as a number and written back as the integer 9.
        EXPECT_EQ(AjusteRetiro::fromJson(con(coordinado, clave, R"("9")")).toJson()[clave], 9) << clave;
        EXPECT_FALSE(lee([&] { AjusteRetiro::fromJson(con(coordinado, clave, "")); })) << clave;
    }
    // In the independent record both the text and the absence of these keys make reading fail.
    for (const char *clave : {"vendedor_id", "sorteo_id"}) {
        EXPECT_FALSE(lee([&] { AjusteRetiroIndependiente::fromJson(con(independiente, clave, R"("9")")); })) << clave;
        EXPECT_FALSE(lee([&] { AjusteRetiroIndependiente::fromJson(con(independiente, clave, "")); })) << clave;
    }

    const AjusteRetiro a = AjusteRetiro::fromJson(con(coordinado, "monto", R"("150.50")"));
    EXPECT_EQ(a.monto, 150.5);
    EXPECT_EQ(a.sorteoHora, "11:00:00");
    // toJson writes back only these seven keys in this order. The draw's name and hour and the
    // registration time are not written.
    EXPECT_EQ(a.toJson().dump(),
              R"({"id":41,"coordinador_id":1,"horario_sorteo_id":2,"fecha":"2026-12-07","tipo":"AJUSTE","monto":150.5,)"
              R"("descripcion":"Caja"})");
    // An absent description is written as null.
    EXPECT_EQ(AjusteRetiro::fromJson(con(coordinado, "descripcion", "")).toJson()["descripcion"], nullptr);
    EXPECT_EQ(AjusteRetiro::fromJson(con(coordinado, "id", R"("12")")).id, 12);
    const AjusteRetiroIndependiente i = AjusteRetiroIndependiente::fromJson(json(independiente));
    EXPECT_EQ(i.monto, 500.0);
    // A null description is read as an empty optional.
    EXPECT_FALSE(i.descripcion.has_value());
}

// Kind matching is exact and case-sensitive. For the coordinated record only "AJUSTE" is a
// deposit, and everything else, DEPOSITO_PREMIO included, reads "Retiro". The independent record
// counts both AJUSTE and DEPOSITO_PREMIO as deposits. In both records esRetiro holds only for
// "RETIRO".
TEST(AjustesRetiro, KindsLabelAndCountByFamily) {
    struct Caso {
        const char *tipo;
        const char *textoCoordinado;
        bool depositoCoordinado;
        const char *textoIndependiente;
        bool depositoIndependiente;
        bool retiro;
    } casos[] = {
        {"AJUSTE", "Depósito", true, "Ajuste", true, false},
        {"RETIRO", "Retiro", false, "Retiro", false, true},
        {"DEPOSITO_PREMIO", "Retiro", false, "Depósito Premio", true, false},
        {"ajuste", "Retiro", false, "Retiro", false, false},
        {"PRESTAMO", "Retiro", false, "Retiro", false, false},
    };
    for (const auto &c : casos) {
        // Dumping the kind produces a quoted JSON string, which con parses back into a string
        // value.
        const AjusteRetiro a = AjusteRetiro::fromJson(con(coordinado, "tipo", Json(c.tipo).dump()));
        const AjusteRetiroIndependiente i =
            AjusteRetiroIndependiente::fromJson(con(independiente, "tipo", Json(c.tipo).dump()));
        EXPECT_EQ(a.tipoTexto(), QString::fromUtf8(c.textoCoordinado)) << c.tipo;
        EXPECT_EQ(a.esAjuste(), c.depositoCoordinado) << c.tipo;
        EXPECT_EQ(a.esRetiro(), c.retiro) << c.tipo;
        EXPECT_EQ(i.tipoTexto(), QString::fromUtf8(c.textoIndependiente)) << c.tipo;
        EXPECT_EQ(i.esAjuste(), c.depositoIndependiente) << c.tipo;
        EXPECT_EQ(i.esRetiro(), c.retiro) << c.tipo;
    }
}

TEST(AjustesRetiro, ListingRepliesReadWholeOrFail) {
    // A refusal is no list; a reply without "data" is an empty one.
    EXPECT_FALSE(leerMovimientos<AjusteRetiro>(json(R"({"success": false, "error": "x"})")).has_value());
    for (const char *r : {R"({"success": true})", R"({"success": true, "data": null})", R"({"success": true, "data": []})"})
        EXPECT_EQ(leerMovimientos<AjusteRetiroIndependiente>(json(r))->size(), 0) << r;
    // Rows keep the server's order: the row with id 42 is second.
    const auto dos = leerMovimientos<AjusteRetiro>(
        json(std::string(R"({"success": true, "data": [)") + coordinado + "," +
             con(coordinado, "id", "42").dump() + "]}"));
    ASSERT_EQ(dos->size(), 2);
    EXPECT_EQ(dos->at(1).id, 42);

    // A row whose id is text, which the independent reader rejects.
    const std::string malo = con(independiente, "id", R"("12")").dump();
    // Each of these throws instead of returning. That covers success as text, no success key, data
    // as an object, a non-object element, a top-level array, and one bad row among good ones, so
    // no partial list is ever returned.
    for (const std::string &r : {std::string(R"({"success": "true", "data": []})"), std::string(R"({"data": []})"),
                                 std::string(R"({"success": true, "data": {}})"),
                                 std::string(R"({"success": true, "data": [1]})"),
                                 std::string(R"({"success": true, "data": [)") + independiente + "," + malo + "]}",
                                 std::string("[]")})
        EXPECT_FALSE(lee([&] { leerMovimientos<AjusteRetiroIndependiente>(json(r)); })) << r;
}

TEST(AjustesRetiro, RegistrationTimesAndTotals) {
    // A time with a space or a "T" separator becomes day/month/year hours:minutes. Seconds are
    // cut, not rounded: 08:05:59 gives 08:05. Text that does not parse is returned unchanged.
    EXPECT_EQ(fechaHoraMovimiento("2026-12-07 10:42:00"), "07/12/2026 10:42");
    EXPECT_EQ(fechaHoraMovimiento("2026-12-07T08:05:59"), "07/12/2026 08:05");
    EXPECT_EQ(fechaHoraMovimiento("ayer"), "ayer");

    // Builds a movement from its two flags and its amount only.
    auto m = [](bool deposito, bool retiro, double monto) {
        MovimientoSorteo x;
        x.deposito = deposito;
        x.retiro = retiro;
        x.monto = monto;
        return x;
    };
    // A movement with neither flag counts nowhere, like the 999 row. neto is deposits minus
    // retiros, so 100 and 250 give -150. In the last row 0.1 + 0.2 against 0.3 relies on
    // EXPECT_DOUBLE_EQ's tolerance.
    struct Caso {
        QList<MovimientoSorteo> lista;
        double depositos, retiros, neto;
    } casos[] = {
        {{}, 0, 0, 0},
        {{m(true, false, 100), m(false, true, 250)}, 100, 250, -150},
        {{m(true, false, 500), m(true, false, 200), m(false, false, 999)}, 700, 0, 700},
        {{m(true, false, 0.1), m(true, false, 0.2), m(false, true, 0.3)}, 0.3, 0.3, 0},
    };
    for (const auto &c : casos) {
        const TotalesMovimientos t = totalesMovimientos(c.lista);
        EXPECT_DOUBLE_EQ(t.depositos, c.depositos);
        EXPECT_DOUBLE_EQ(t.retiros, c.retiros);
        EXPECT_DOUBLE_EQ(t.neto, c.neto);
    }
}

class PeticionesAjustes : public ConServidor {};

TEST_F(PeticionesAjustes, BodiesInOrder) {
    responderJson("ajustes_retiros_crud.php", R"({"success": true, "data": []})");
    responderJson("listar_ajustes_retiros_independiente.php", R"({"success": true, "data": []})");
    responderJson("insertar_ajuste_retiro_independiente.php", R"({"success": true})");
    responderJson("eliminar_ajuste_retiro_independiente.php", R"({"success": true})");
    // The four coordinated operations share one script and are told apart by the "accion" key
    // leading each body.
    esperar(DataSource::listarAjustesRetirosPorSorteo(1, 2, "2026-12-07"));
    esperar(DataSource::insertarAjusteRetiro(1, 2, "2026-12-07", "RETIRO", 5000, std::nullopt, "CAJA"));
    esperar(DataSource::insertarAjusteRetiro(1, 2, "2026-12-07", "AJUSTE", 12.5, QString("Cubre"), "RESERVA"));
    esperar(DataSource::eliminarAjusteRetiro(41));
    esperar(DataSource::listarAjustesRetirosIndependientePorSorteo(30, 2, "2026-12-07"));
    esperar(DataSource::insertarAjusteRetiroIndependiente(30, 2, "2026-12-07", "AJUSTE", 200, std::nullopt));
    esperar(DataSource::insertarAjusteRetiroIndependiente(30, 2, "2026-12-07", "DEPOSITO_PREMIO", 500.25,
                                                          QString("Depósito para premio")));
    esperar(DataSource::eliminarAjusteRetiroIndependiente(7));

    const auto crud = peticionesA("ajustes_retiros_crud.php");
    ASSERT_EQ(crud.size(), 4u);
    // An absent description is sent as "" here but as null in the independent insert. Amounts such
    // as 5000 are written as 5000.0, and "origen" follows the description.
    const char *esperados[] = {
        R"({"accion":"listar_por_sorteo","coordinador_id":1,"horario_sorteo_id":2,"fecha":"2026-12-07"})",
        R"({"accion":"insertar","coordinador_id":1,"horario_sorteo_id":2,"fecha":"2026-12-07","tipo":"RETIRO","monto":5000.0,"descripcion":"","origen":"CAJA"})",
        R"({"accion":"insertar","coordinador_id":1,"horario_sorteo_id":2,"fecha":"2026-12-07","tipo":"AJUSTE","monto":12.5,"descripcion":"Cubre","origen":"RESERVA"})",
        R"({"accion":"eliminar","id":41})",
    };
    for (size_t i = 0; i < crud.size(); ++i) {
        EXPECT_EQ(crud[i].cuerpo, esperados[i]);
        EXPECT_EQ(crud[i].metodo, "POST");
        // rfind at position 0 checks that the header begins with application/json, so a charset
        // may follow.
        EXPECT_EQ(crud[i].cabecera("content-type").rfind("application/json", 0), 0u);
    }
    EXPECT_EQ(peticionesA("listar_ajustes_retiros_independiente.php")[0].cuerpo,
              R"({"vendedor_id":30,"sorteo_id":2,"fecha":"2026-12-07"})");
    const auto ins = peticionesA("insertar_ajuste_retiro_independiente.php");
    ASSERT_EQ(ins.size(), 2u);
    EXPECT_EQ(ins[0].cuerpo,
              R"({"vendedor_id":30,"sorteo_id":2,"fecha":"2026-12-07","tipo":"AJUSTE","monto":200.0,"descripcion":null})");
    EXPECT_EQ(json(ins[1].cuerpo)["descripcion"], "Depósito para premio");
    EXPECT_EQ(peticionesA("eliminar_ajuste_retiro_independiente.php")[0].cuerpo, R"({"id":7})");
}

TEST_F(PeticionesAjustes, FailureTextsByFamily) {
    using Tarea = std::function<QCoro::Task<Json>()>;
    struct Caso {
        const char *nombre, *script;
        Tarea tarea;
        const char *textoEstado;
        // The coordinated family reports status 500 as "Error en servidor". The independent ones
        // say "Error del servidor", and only the insert adds the status code.
        const char *prefijoNoObjeto;  // a reply of status 200 that is not an object
    } casos[] = {
        {"list coordinated", "ajustes_retiros_crud.php",
         [] { return DataSource::listarAjustesRetirosPorSorteo(1, 2, "f"); }, "Error en servidor", "TypeError"},
        {"insert coordinated", "ajustes_retiros_crud.php",
         [] { return DataSource::insertarAjusteRetiro(1, 2, "f", "AJUSTE", 1, std::nullopt, "CAJA"); },
         "Error en servidor", "TypeError"},
        {"delete coordinated", "ajustes_retiros_crud.php", [] { return DataSource::eliminarAjusteRetiro(1); },
         "Error en servidor", "TypeError"},
        {"list independent", "listar_ajustes_retiros_independiente.php",
         [] { return DataSource::listarAjustesRetirosIndependientePorSorteo(30, 2, "f"); }, "Error del servidor",
         "Error: TypeError"},
        {"insert independent", "insertar_ajuste_retiro_independiente.php",
         [] { return DataSource::insertarAjusteRetiroIndependiente(30, 2, "f", "RETIRO", 1, std::nullopt); },
         "Error del servidor: 500", "Error: TypeError"},
        {"delete independent", "eliminar_ajuste_retiro_independiente.php",
         [] { return DataSource::eliminarAjusteRetiroIndependiente(7); }, "Error del servidor", "Error: TypeError"},
    };
    for (const auto &c : casos) {
        responderJson(c.script, R"({"success": true})", 500);
        Json r = esperar(c.tarea());
        // The whole reply is compared, so a status failure carries exactly these two keys.
        EXPECT_EQ(r.dump(), Json({{"success", false}, {"error", c.textoEstado}}).dump()) << c.nombre;
        responderJson(c.script, "[1, 2]");
        r = esperar(c.tarea());
        EXPECT_FALSE(r["success"].get<bool>()) << c.nombre;
        EXPECT_TRUE(QString::fromStdString(r["error"].get<std::string>()).startsWith(c.prefijoNoObjeto))
            << c.nombre << " " << r.dump();
        // A refusal comes back as the server wrote it.
        responderJson(c.script, R"({"success": false, "error": "No existe", "codigo": 4})");
        // Extra keys such as "codigo" survive, because a refusal is not rebuilt.
        EXPECT_EQ(esperar(c.tarea()).dump(), R"({"success":false,"error":"No existe","codigo":4})") << c.nombre;
    }
}

TEST_F(PeticionesAjustes, IndependentOperationsGiveUpAfterTenSecondsWithAnUnknownOutcome) {
    servidor::fijarEscalaDeLimites(0.01);  // 10 s become 0.1 s
    // The replies are held until every limit has passed: only the limit can end the calls.
    auto sinRespuesta = std::make_shared<prueba::Compuerta>();
    const char *scripts[] = {"listar_ajustes_retiros_independiente.php", "insertar_ajuste_retiro_independiente.php",
                             "eliminar_ajuste_retiro_independiente.php"};
    for (const char *s : scripts)
        responder(s, Respuesta::json(R"({"success": true})").retenida(sinRespuesta));
    // The three calls run one after another, and each ends only through its own limit.
    const Json r[] = {esperar(DataSource::listarAjustesRetirosIndependientePorSorteo(30, 2, "f")),
                      esperar(DataSource::insertarAjusteRetiroIndependiente(30, 2, "f", "AJUSTE", 5, std::nullopt)),
                      esperar(DataSource::eliminarAjusteRetiroIndependiente(7))};
    // The gate opens after all three results are in, so none of them can have come from a reply.
    sinRespuesta->abrir();
    for (const Json &x : r) {
        EXPECT_FALSE(x["success"].get<bool>()) << x.dump();
        EXPECT_TRUE(QString::fromStdString(x["error"].get<std::string>()).startsWith("Error: ")) << x.dump();
        // Beyond failing, each result is marked by desenlaceIncierto as having an outcome that
        // cannot be known.
        EXPECT_TRUE(servidor::desenlaceIncierto(x)) << x.dump();
    }
}

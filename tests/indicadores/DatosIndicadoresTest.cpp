// The indicators' request methods: where each one goes and what it sends,
// how replies become records, and which replies fail the call.
#include "ApoyoIndicadores.h"

#include "indicadores/IndicadoresDataSource.h"
#include "shell/Configuracion.h"

#include <functional>

using namespace apoyo;
using servidor::Json;

namespace {

const std::string raiz = "/quimora/indicadores/";

// Adds only the helper below. The server comes from ConServidor and the settings file from
// ConIndicadores.
class DatosIndicadores : public ConIndicadores {
protected:
    void responder(const std::string &script, const std::string &cuerpo, int estado = 200) {
        servidor->responder(raiz + script, prueba::Respuesta::json(cuerpo, estado));
    }
};

}  // namespace

TEST_F(DatosIndicadores, EachMethodSendsItsAddressAndBody) {
    struct Caso {
        const char *nombre;
        std::string script;
        std::function<void()> llamar;
        const char *metodo;
        const char *consulta;
        const char *cuerpo;
    };
    // One record that tests number formatting in the body: 2000 is written as 2000.0, and fields
    // left unset appear as 0.0 or null.
    RegistroDiario r;
    r.ubicacionId = 3;
    r.usuarioId = 41;
    r.fecha = QStringLiteral("2026-12-14");
    r.ventaTotalCaja = 15000.5;
    r.transferencia = 2000;
    r.efectivoCajero = 13000.5;
    r.saldoAnterior = 120.25;
    // Each case gives the call, then the method, query and exact body expected. Bodies are
    // compared as strings, so key order matters as well.
    const Caso casos[] = {
        {"crear ubicación", "ubicaciones_crud.php",
         [] { esperar(IndicadoresDataSource::guardarUbicacion(std::nullopt, QStringLiteral("Batalla"), QString(), true, 0)); },
         "POST", "", R"({"accion":"crear","nombre":"Batalla","descripcion":"","activo":true,"meta":0.0})"},
        {"editar ubicación", "ubicaciones_crud.php",
         [] { esperar(IndicadoresDataSource::guardarUbicacion(9, QStringLiteral("Limón"), QStringLiteral("Centro"), false, 15000.5)); },
         "POST", "", R"({"accion":"editar","id":9,"nombre":"Limón","descripcion":"Centro","activo":false,"meta":15000.5})"},
        {"eliminar ubicación", "ubicaciones_crud.php", [] { esperar(IndicadoresDataSource::eliminarUbicacion(9)); },
         "POST", "", R"({"accion":"eliminar","id":9})"},
        {"obtener registro", "registros_crud.php",
         [] { esperar(IndicadoresDataSource::obtenerRegistro(3, QStringLiteral("2026-12-14"))); }, "GET",
         "ubicacion_id=3&fecha=2026-12-14", ""},
        {"guardar registro", "registros_crud.php", [&r] { esperar(IndicadoresDataSource::guardarRegistro(r)); }, "POST", "",
         R"({"ubicacion_id":3,"usuario_id":41,"fecha":"2026-12-14","venta_total_caja":15000.5,"transferencia":2000.0,)"
         R"("efectivo_cajero":13000.5,"entregas_saldo":0.0,"inventario_inicio":null,"inventario_final":null,)"
         R"("saldo_anterior":120.25,"imagen_cierre":null,"accion":"guardar"})"},
        {"listar registros con ambos ids", "listar_registros.php",
         [] { esperar(IndicadoresDataSource::listarRegistros(QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), 3, 41)); },
         "GET", "ubicacion_id=3&usuario_id=41&fecha_inicio=2026-12-01&fecha_fin=2026-12-31", ""},
        {"listar registros sin ids", "listar_registros.php",
         [] { esperar(IndicadoresDataSource::listarRegistros(QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), std::nullopt, std::nullopt)); },
         "GET", "fecha_inicio=2026-12-01&fecha_fin=2026-12-31", ""},
        {"reporte semanal", "reporte_semanal.php",
         [] { esperar(IndicadoresDataSource::reporteSemanal(3, QStringLiteral("2026-12-08"), QStringLiteral("2026-12-14"))); },
         "GET", "ubicacion_id=3&fecha_inicio=2026-12-08&fecha_fin=2026-12-14", ""},
        {"reporte mensual", "reporte_mensual.php",
         [] { esperar(IndicadoresDataSource::reporteMensual(QStringLiteral("2026-12-01"), QStringLiteral("2026-12-28"))); },
         "GET", "fecha_inicio=2026-12-01&fecha_fin=2026-12-28", ""},
        {"registrar retiro", "retiros_crud.php",
         [] { esperar(IndicadoresDataSource::registrarRetiro(3, QStringLiteral("2026-12-14"), 500, 41, QStringLiteral("Depósito \"banco\""))); },
         "POST", "", R"({"accion":"guardar","ubicacion_id":3,"fecha":"2026-12-14","monto":500.0,"usuario_id":41,"notas":"Depósito \"banco\""})"},
        {"eliminar retiro", "retiros_crud.php", [] { esperar(IndicadoresDataSource::eliminarRetiro(12)); }, "POST", "",
         R"({"accion":"eliminar","id":12})"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clears what earlier cases sent, so the single request counted below belongs to this
        // case.
        servidor->olvidarPeticiones();
        // Each method reads a reply of its own shape.
        const std::string s = c.script;
        // Listing reads a list, a GET of registros_crud.php reads null (no record that day), and
        // every other call reads an object. For example, 'obtener registro' gets "null", while
        // 'guardar registro', a POST to the same script, gets "{}".
        responder(s, s == "listar_registros.php" ? "[]" : s == "registros_crud.php" && *c.metodo == 'G' ? "null" : "{}");
        c.llamar();
        const auto p = servidor->peticionesA(raiz + c.script);
        // Exactly one request per call; a retry or a second request fails here.
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].metodo, c.metodo);
        EXPECT_EQ(p[0].consulta, c.consulta);
        EXPECT_EQ(p[0].cuerpo, c.cuerpo);
        // The content type is checked only on POSTs, which carry a body; the GETs send their
        // arguments in the query.
        if (std::string(c.metodo) == "POST") {
            EXPECT_EQ(p[0].cabecera("content-type"), "application/json; charset=utf-8");
        }
        // No request, GET or POST, may carry a cookie or an authorization header.
        EXPECT_FALSE(p[0].tieneCabecera("cookie"));
        EXPECT_FALSE(p[0].tieneCabecera("authorization"));
    }
}

TEST_F(DatosIndicadores, ADayReadsAsNoneARecordOrAFailure) {
    struct Caso {
        const char *cuerpo;
        enum { Ninguno, Registro, Falla } esperado;
    };
    // Blank text and null, even with padding around it, mean no record, and any other non-object
    // fails. The object shows the loose reading: ids and amounts given as strings are parsed, a
    // null required amount becomes 0, and an unreadable optional such as "x" stays empty.
    const Caso casos[] = {
        {"null", Caso::Ninguno},      {"  null \r\n", Caso::Ninguno}, {"", Caso::Ninguno},
        {"[]", Caso::Falla},          {"\"x\"", Caso::Falla},         {"<html>", Caso::Falla},
        {R"({"id": 5, "ubicacion_id": "3", "usuario_id": 41, "fecha": "2026-12-14", "venta_total_caja": "1500.50",
             "transferencia": 200, "efectivo_cajero": null, "inventario_inicio": "x", "saldo_anterior": "20",
             "imagen_cierre": "uploads/indicadores/3_2026-12-14.jpg"})",
         Caso::Registro},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cuerpo);
        responder("registros_crud.php", c.cuerpo);
        // A failure shows as a non-empty failure text, so the call is not awaited for a value.
        if (c.esperado == Caso::Falla) {
            EXPECT_NE(textoFalla(IndicadoresDataSource::obtenerRegistro(3, QStringLiteral("2026-12-14"))), "");
            continue;
        }
        const auto r = esperar(IndicadoresDataSource::obtenerRegistro(3, QStringLiteral("2026-12-14")));
        // Ninguno expects an empty optional and Registro a filled one.
        ASSERT_EQ(r.has_value(), c.esperado == Caso::Registro);
        if (!r)
            continue;
        EXPECT_EQ(r->ubicacionId, 3);
        EXPECT_EQ(r->usuarioId, 41);
        EXPECT_DOUBLE_EQ(r->ventaTotalCaja, 1500.5);
        EXPECT_DOUBLE_EQ(r->transferencia, 200);
        // efectivo_cajero was null in the reply, so this required amount reads as 0.
        EXPECT_DOUBLE_EQ(r->efectivoCajero, 0);
        EXPECT_FALSE(r->inventarioInicio.has_value());  // unreadable optional stays empty
        // inventario_final is absent from the reply altogether.
        EXPECT_FALSE(r->inventarioFinal.has_value());
        // "20", given as a string, still reads as the optional number 20.
        EXPECT_EQ(r->saldoAnterior, std::optional<double>(20));
        EXPECT_EQ(r->imagenCierre, std::optional<QString>(QStringLiteral("uploads/indicadores/3_2026-12-14.jpg")));
    }
}

// A default record writes all eleven keys in this fixed order: ids 0, an empty date, 0.0 for the
// amounts and null for the four optional fields.
TEST_F(DatosIndicadores, ARecordWritesElevenKeysInOrderWithNulls) {
    RegistroDiario r;
    EXPECT_EQ(r.toJson().dump(),
              R"({"ubicacion_id":0,"usuario_id":0,"fecha":"","venta_total_caja":0.0,"transferencia":0.0,)"
              R"("efectivo_cajero":0.0,"entregas_saldo":0.0,"inventario_inicio":null,"inventario_final":null,)"
              R"("saldo_anterior":null,"imagen_cierre":null})");
    // Once set, an optional writes its value instead of null.
    r.inventarioInicio = 1;
    r.imagenCierre = QStringLiteral("a.jpg");
    const Json j = r.toJson();
    // 1 is written as a float, like the 0.0 of the other amounts.
    EXPECT_TRUE(j["inventario_inicio"].is_number_float());
    EXPECT_EQ(j["imagen_cierre"], "a.jpg");
}

TEST_F(DatosIndicadores, HistoryWeeklyAndMonthlyRepliesReadByShape) {
    // History: rows read with their location; a non-list reply is an empty list.
    responder("listar_registros.php", R"([{"id": 1, "ubicacion_id": "3", "fecha": "2026-12-14", "venta_total_caja": "10",
        "imagen_cierre": null, "nombre_usuario": "ana", "nombre_ubicacion": "Batalla", "created_at": "2026-12-14 20:00:00"}])");
    // The dates passed are arbitrary, since this part checks only how the reply is read.
    const auto filas = esperar(IndicadoresDataSource::listarRegistros(QStringLiteral("a"), QStringLiteral("b"), std::nullopt, std::nullopt));
    ASSERT_EQ(filas.size(), 1);
    // The id "3" is read from a string as 3.
    EXPECT_EQ(filas[0].ubicacionId, 3);
    EXPECT_EQ(filas[0].nombreUsuario, QStringLiteral("ana"));
    EXPECT_DOUBLE_EQ(filas[0].ventaTotalCaja, 10);
    // A null imagen_cierre stays empty.
    EXPECT_FALSE(filas[0].imagenCierre.has_value());
    // An object, a null or a string reads as no rows rather than as an error.
    for (const char *cuerpo : {R"({"success": false, "error": "x"})", "null", "\"x\""}) {
        responder("listar_registros.php", cuerpo);
        EXPECT_TRUE(esperar(IndicadoresDataSource::listarRegistros(QStringLiteral("a"), QStringLiteral("b"), 1, 2)).isEmpty()) << cuerpo;
    }
    // A list with a row that is not an object, or with a wrongly typed field, fails the call
    // instead.
    for (const char *cuerpo : {R"([{"created_at": 5}])", "[1]", R"([{"nombre_usuario": true}])"}) {
        responder("listar_registros.php", cuerpo);
        EXPECT_NE(textoFalla(IndicadoresDataSource::listarRegistros(QStringLiteral("a"), QStringLiteral("b"), 1, 2)), "") << cuerpo;
    }

    // Weekly: totals come from "totales"; a bare object gives zeros and empty lists.
    responder("reporte_semanal.php", R"({"ubicacion_id": 3, "ubicacion_nombre": "Batalla", "meta": "50000",
        "registros": [{"fecha": "2026-12-14", "venta_total_caja": 100}],
        "totales": {"venta_total_caja": 100, "transferencia": "20", "efectivo_cajero": 80, "total_retiros": 30,
                    "saldo_disponible": 50, "promedio_diario": 100, "dias_registrados": 1, "logro_porcentaje": 0.2,
                    "entregas_saldo": 0},
        "retiros": [{"id": "4", "fecha": "2026-12-14", "monto": "30", "notas": "banco", "nombre_usuario": null}]})");
    const ResumenSemanal s = esperar(IndicadoresDataSource::reporteSemanal(3, QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_EQ(s.ubicacionNombre, QStringLiteral("Batalla"));
    EXPECT_DOUBLE_EQ(s.meta, 50000);
    ASSERT_EQ(s.registros.size(), 1);
    // "20" inside totales reads as 20, as the other loose numbers do.
    EXPECT_DOUBLE_EQ(s.transferencia, 20);
    EXPECT_DOUBLE_EQ(s.saldoDisponible, 50);
    EXPECT_EQ(s.diasRegistrados, 1);
    EXPECT_DOUBLE_EQ(s.logroPorcentaje, 0.2);
    ASSERT_EQ(s.retiros.size(), 1);
    // The withdrawal's id "4" is read from a string.
    EXPECT_EQ(s.retiros[0].id, 4);
    EXPECT_DOUBLE_EQ(s.retiros[0].monto, 30);
    // A null totales and registros, with no retiros key at all, read as zeros and empty lists.
    responder("reporte_semanal.php", R"({"totales": null, "registros": null})");
    const ResumenSemanal vacio = esperar(IndicadoresDataSource::reporteSemanal(3, QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_DOUBLE_EQ(vacio.ventaTotalCaja, 0);
    EXPECT_EQ(vacio.diasRegistrados, 0);
    EXPECT_TRUE(vacio.registros.isEmpty() && vacio.retiros.isEmpty());
    // Each of these fails on a wrong type: a string day count, totales as a list, registros as an
    // object, a string ubicacion_id at the top level, a bad row in retiros, or a list as the whole
    // reply. Unlike inside a record, a string id at the top level is not accepted.
    for (const char *cuerpo : {R"({"totales": {"dias_registrados": "5"}})", R"({"totales": []})", R"({"registros": {}})",
                               R"({"ubicacion_id": "3"})", R"({"retiros": [{"created_at": 1}]})", "[]"}) {
        responder("reporte_semanal.php", cuerpo);
        EXPECT_NE(textoFalla(IndicadoresDataSource::reporteSemanal(3, QStringLiteral("a"), QStringLiteral("b"))), "") << cuerpo;
    }

    // Monthly: the object unchanged; its four keys checked when present.
    responder("reporte_mensual.php", R"({"ubicaciones": [], "totales": {"total": "5"}, "extra": 1})");
    // The monthly reply comes back as the object itself, with unknown keys and string totals left
    // as they came.
    EXPECT_EQ(esperar(IndicadoresDataSource::reporteMensual(QStringLiteral("a"), QStringLiteral("b"))).dump(),
              R"({"ubicaciones":[],"totales":{"total":"5"},"extra":1})");
    // Each of these has a checked key of the wrong type, or is not an object at all.
    for (const char *cuerpo : {R"({"ubicaciones": {}})", R"({"semanas_rango": 1})", R"({"promedios": []})", "[]"}) {
        responder("reporte_mensual.php", cuerpo);
        EXPECT_NE(textoFalla(IndicadoresDataSource::reporteMensual(QStringLiteral("a"), QStringLiteral("b"))), "") << cuerpo;
    }
}

TEST_F(DatosIndicadores, WritesReturnTheReplyWhateverTheStatusAndFailOnNonObjects) {
    responder("retiros_crud.php", R"({"success": false, "error": "x"})", 500);
    // A status of 500 with an object body still returns that object, so the caller reads success
    // from the body.
    EXPECT_EQ(esperar(IndicadoresDataSource::registrarRetiro(3, QStringLiteral("a"), 1, 2, QString())).dump(),
              R"({"success":false,"error":"x"})");
    // A list, HTML or a bare boolean fails both writes.
    for (const char *cuerpo : {"[]", "<html>", "true"}) {
        responder("retiros_crud.php", cuerpo);
        EXPECT_NE(textoFalla(IndicadoresDataSource::eliminarRetiro(1)), "") << cuerpo;
        responder("ubicaciones_crud.php", cuerpo);
        EXPECT_NE(textoFalla(IndicadoresDataSource::eliminarUbicacion(1)), "") << cuerpo;
    }
}

TEST(NombreArchivoEnParte, EscapesQuoteAndLineBreaksAndKeepsTheLastSegment) {
    const std::pair<const char *, const char *> casos[] = {
        {"/tmp/cierre.jpg", "cierre.jpg"},
        {"/tmp/a\"b.jpg", "a%22b.jpg"},
        {"/tmp/a\r\nb.png", "a%0D%0Ab.png"},
        {"/tmp/carpeta/", ""},
        {"foto ñ.jpeg", "foto ñ.jpeg"},
    };
    // Per the cases: a quote becomes %22 and CR LF become %0D%0A. Only the part after the last
    // slash is kept, which is empty for a trailing slash. Spaces and non-ASCII letters pass
    // unchanged.
    for (const auto &[ruta, esperado] : casos)
        EXPECT_EQ(IndicadoresDataSource::nombreArchivoEnParte(QString::fromUtf8(ruta)), QByteArray(esperado)) << ruta;
}

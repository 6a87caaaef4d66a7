// The two shared look-ups against the stand-in server.
#include "Apoyo.h"

#include "servidor/DataSource.h"

using namespace apoyo;

class Lookups : public ConServidor {};

TEST_F(Lookups, PuntosVentaReadsTheListInReplyOrder) {
    // The second element has a null id, a decimal limit, activo given as text and a date with a
    // 'T' separator; the test expects both elements back, in reply order, without a failure.
    responderJson("puntos_venta.php", R"([
        {"id": 2, "nombre": "Norte", "codigo": "PV00002", "telefono": "1", "direccion": "d", "encargado": "e",
         "limite_venta_diario": 10, "activo": 1, "fecha_creacion": "2026-01-05 08:00:00"},
        {"id": null, "nombre": "Sur", "codigo": "PV00003", "telefono": "2", "direccion": "d", "encargado": "e",
         "limite_venta_diario": 12.5, "activo": "1", "fecha_creacion": "2026-01-05T08:00:00"}])");
    const auto puntos = esperar(DataSource::obtenerPuntosVenta());
    ASSERT_EQ(puntos.size(), 2);
    EXPECT_EQ(puntos[0].nombre, "Norte");
    EXPECT_TRUE(puntos[0].activo);
    // A null id reads as an empty optional rather than failing the whole list.
    EXPECT_FALSE(puntos[1].id.has_value());
    EXPECT_FALSE(puntos[1].activo);  // "1" as text is not active

    const auto p = peticionesA("puntos_venta.php");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].metodo, "GET");
    // An empty query means no "?" was sent, since this lookup takes no parameters.
    EXPECT_EQ(p[0].consulta, "");
    // Even without a body, this GET carries the JSON content type.
    EXPECT_EQ(p[0].cabecera("Content-Type"), "application/json");
}

TEST_F(Lookups, PuntosVentaStatusOtherThan200Raises) {
    // Only 200 counts: 201, itself a success status, still fails, and the status number ends the
    // failure text.
    responderJson("puntos_venta.php", "[]", 201);
    EXPECT_EQ(textoFalla(DataSource::obtenerPuntosVenta()), "Exception: Error al obtener puntos de venta: 201");
}

TEST_F(Lookups, PuntosVentaFailuresReachTheCallerUnchanged) {
    struct Caso {
        const char *nombre;
        std::string cuerpo;
        const char *inicio;  // the failure text's start
    } casos[] = {
        {"an object instead of a list", R"({"success": true, "data": []})", "TypeError: se esperaba una lista"},
        {"an element that is not an object", R"([1])", "TypeError: se esperaba un objeto"},
        {"a required text that is null",
         R"([{"id": 1, "nombre": "N", "codigo": "PV00001", "telefono": null, "direccion": "d", "encargado": "e",
             "limite_venta_diario": 10, "fecha_creacion": "2026-01-05 08:00:00"}])",
         "TypeError: \"telefono\""},
        {"an invalid UTF-8 byte, whatever the header says", "[{\"nombre\": \"\xF1\"}]",
         "FormatException: secuencia UTF-8"},
    };
    for (const auto &c : casos) {
        Respuesta r = Respuesta::json(c.cuerpo);
        // Every case declares ISO-8859-1 in the header; the invalid-byte case shows the body is
        // decoded as UTF-8 regardless.
        r.tipoContenido = "application/json; charset=iso-8859-1";
        responder("puntos_venta.php", r);
        const QString texto = textoFalla(DataSource::obtenerPuntosVenta());
        // Only the start of the failure text is fixed; the rest may carry details the test does
        // not pin down.
        EXPECT_TRUE(texto.startsWith(c.inicio)) << c.nombre << ": " << texto.toStdString();
    }
    // A well-formed empty list still reads as an empty result after the failures.
    responderJson("puntos_venta.php", "[]");
    EXPECT_TRUE(esperar(DataSource::obtenerPuntosVenta()).isEmpty());
}

TEST_F(Lookups, HorariosKeepReplyOrderAndInactiveDraws) {
    responderJson("horarios_sorteo.php", R"([
        {"id": 3, "hora": "21:00:00", "nombre": "Noche", "activo": 1},
        {"id": 1, "hora": "9:05", "nombre": "Mañana", "activo": 0},
        {"id": 2, "hora": "15:00", "nombre": "Tarde", "activo": 1}])");
    const auto h = esperar(DataSource::obtenerHorariosSorteo());
    ASSERT_EQ(h.size(), 3);
    EXPECT_EQ(h[0].nombreCompleto(), "Noche - 21:00");
    // The hour "9:05" is zero-padded to "09:05", and the seconds in "21:00:00" are dropped.
    EXPECT_EQ(h[1].nombreCompleto(), "Mañana - 09:05");
    // An inactive draw is kept rather than filtered out.
    EXPECT_EQ(h[1].activo, 0);
    EXPECT_EQ(h[2].id, 2);
    const auto p = peticionesA("horarios_sorteo.php");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].cabecera("Content-Type"), "application/json");

    responderJson("horarios_sorteo.php", "[]", 404);
    // This lookup's status failure uses its own wording, unlike the points-of-sale text.
    EXPECT_EQ(textoFalla(DataSource::obtenerHorariosSorteo()), "Exception: Error al obtener los horarios: 404");
}

// The two shared look-ups against the stand-in server.
#include "Apoyo.h"

#include "servidor/DataSource.h"

using namespace apoyo;

class Lookups : public ConServidor {};

TEST_F(Lookups, PuntosVentaReadsTheListInReplyOrder) {
    responderJson("puntos_venta.php", R"([
        {"id": 2, "nombre": "Norte", "codigo": "PV00002", "telefono": "1", "direccion": "d", "encargado": "e",
         "limite_venta_diario": 10, "activo": 1, "fecha_creacion": "2026-01-05 08:00:00"},
        {"id": null, "nombre": "Sur", "codigo": "PV00003", "telefono": "2", "direccion": "d", "encargado": "e",
         "limite_venta_diario": 12.5, "activo": "1", "fecha_creacion": "2026-01-05T08:00:00"}])");
    const auto puntos = esperar(DataSource::obtenerPuntosVenta());
    ASSERT_EQ(puntos.size(), 2);
    EXPECT_EQ(puntos[0].nombre, "Norte");
    EXPECT_TRUE(puntos[0].activo);
    EXPECT_FALSE(puntos[1].id.has_value());
    EXPECT_FALSE(puntos[1].activo);  // "1" as text is not active

    const auto p = peticionesA("puntos_venta.php");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].metodo, "GET");
    EXPECT_EQ(p[0].consulta, "");
    EXPECT_EQ(p[0].cabecera("Content-Type"), "application/json");
}

TEST_F(Lookups, PuntosVentaStatusOtherThan200Raises) {
    responderJson("puntos_venta.php", "[]", 201);
    EXPECT_EQ(textoFalla(DataSource::obtenerPuntosVenta()), "Exception: Error al obtener puntos de venta: 201");
}

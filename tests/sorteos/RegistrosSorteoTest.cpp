// Reading the records of draws and prizes from reply objects.
#include "Apoyo.h"

#include "sorteos/RegistrosSorteo.h"

using namespace apoyo;

// Each row of casos is parsed as a winner line and checked field by field; the row's text is
// streamed into every failure message, so a failing expectation names its own row.
TEST(RegistrosSorteo, WinnerLinesFallBackOnTheirDefaults) {
    struct Caso {
        const char *fila;
        QString cliente, simbolo, vendedor;
        double monto, premio;
    };
    // The expected values trace the defaults: number 55 with no simbolo key still expects "Olas",
    // 7 expects "Navaja" and 40 expects "Sin símbolo"; cliente expects "Ana", the vendedor_nombre
    // value, since no cliente key is sent; the string "25.00" reads as 25, the number 700 as 700,
    // and "abc", null or a missing amount as 0.
    const std::vector<Caso> casos = {
        {R"({"numero_jugado": 55, "vendedor_nombre": "Ana", "simbolo": "Olas", "monto_por_sorteo": "25.00", "premio_total": "1750.00"})",
         "Ana", "Olas", "Ana", 25, 1750},
        {R"({"numero_jugado": 55})", "Cliente N/A", "Olas", "Vendedor N/A", 0, 0},
        {R"({"numero_jugado": 7, "premio_total": 700})", "Cliente N/A", "Navaja", "Vendedor N/A", 0, 700},
        {R"({"numero_jugado": 40, "premio_total": "abc", "monto_por_sorteo": null})", "Cliente N/A", "Sin símbolo",
         "Vendedor N/A", 0, 0},
    };
    for (const Caso &c : casos) {
        const Ganador g = Ganador::fromJson(json(c.fila));
        EXPECT_EQ(g.cliente, c.cliente) << c.fila;
        EXPECT_EQ(g.simbolo, c.simbolo) << c.fila;
        EXPECT_EQ(g.vendedorNombre, c.vendedor) << c.fila;
        EXPECT_DOUBLE_EQ(g.montoPorSorteo, c.monto) << c.fila;
        EXPECT_DOUBLE_EQ(g.premio, c.premio) << c.fila;
    }
    // Unlike the amounts, a string or missing numero_jugado, or a non-string simbolo or
    // vendedor_nombre, throws instead of falling back.
    for (const char *mala : {R"({"numero_jugado": "7"})", R"({})", R"({"numero_jugado": 7, "simbolo": 3})",
                             R"({"numero_jugado": 7, "vendedor_nombre": 12})"})
        EXPECT_THROW(Ganador::fromJson(json(mala)), std::exception) << mala;
    // 0.1 + 0.2 is not exactly 0.3 in binary doubles; EXPECT_DOUBLE_EQ accepts a difference of a
    // few units in the last place, so the sum still matches.
    EXPECT_DOUBLE_EQ(totalPremios({Ganador::fromJson(json(R"({"numero_jugado": 1, "premio_total": 0.1})")),
                                   Ganador::fromJson(json(R"({"numero_jugado": 1, "premio_total": 0.2})"))}),
                     0.3);
}

TEST(RegistrosSorteo, RegisteredDrawsReadTheirLooseKeys) {
    // A numeric numero_ganador 7 is kept as the string "7"; with no numero_extra, insignia pads to
    // two digits and appends a bare "+", and titulo falls back to "Sorteo " plus sorteo_id.
    const SorteoRealizado a = SorteoRealizado::fromJson(json(
        R"({"id": 39, "sorteo_id": 3, "numero_ganador": 7, "fecha_sorteo": "2026-12-13", "fecha_registro": "2026-12-13 11:08:02"})"));
    EXPECT_EQ(a.numeroGanador, "7");
    EXPECT_FALSE(a.numeroExtra);
    EXPECT_EQ(a.insignia(), "07+");
    EXPECT_EQ(a.titulo(), "Sorteo 3");
    EXPECT_EQ(a.totalGanadores, 0);
    // Both the date-only and the space-separated date-time forms parse.
    EXPECT_EQ(a.fechaSorteo.date(), QDate(2026, 12, 13));
    EXPECT_EQ(a.fechaRegistro.time(), QTime(11, 8, 2));
    // Here the ISO "T" form parses too, numero_extra 4 completes the badge as "23+4", and
    // sorteo_nombre replaces the fallback title.
    const SorteoRealizado b = SorteoRealizado::fromJson(json(
        R"({"id": 40, "sorteo_id": 2, "numero_ganador": "23", "numero_extra": 4, "fecha_sorteo": "2026-12-13T00:00:00",
            "total_ganadores": 1, "fecha_registro": "2026-12-13 15:12:40", "sorteo_nombre": "Tarde", "registrado_por": "admin"})"));
    EXPECT_EQ(b.insignia(), "23+4");
    EXPECT_EQ(b.titulo(), "Tarde");
    EXPECT_EQ(b.registradoPor, QStringLiteral("admin"));
    // A missing id, an unreadable fecha_sorteo ("ayer") or a missing fecha_registro each throw.
    for (const char *mala : {R"({"sorteo_id": 2, "numero_ganador": 1, "fecha_sorteo": "2026-12-13", "fecha_registro": "2026-12-13"})",
                             R"({"id": 1, "sorteo_id": 2, "numero_ganador": 1, "fecha_sorteo": "ayer", "fecha_registro": "2026-12-13"})",
                             R"({"id": 1, "sorteo_id": 2, "numero_ganador": 1, "fecha_sorteo": "2026-12-13"})"})
        EXPECT_THROW(SorteoRealizado::fromJson(json(mala)), std::exception) << mala;
}

TEST(RegistrosSorteo, NewClosingIsStrictReprintIsLenient) {
    const Json nuevo = json(R"({"success": true, "punto_venta": {"nombre": "Central", "codigo": "PV1", "direccion": "Centro"},
        "monto_vendido": 4850.5, "monto_premios": 2800, "ganancia": 2050.5, "total_boletos": 96, "total_numeros": 143,
        "total_ganadores": 3, "id_apertura": 18})");
    const DatosCierreSorteo d = DatosCierreSorteo::deCierre(nuevo);
    EXPECT_EQ(d.puntoVentaNombre, "Central");
    EXPECT_DOUBLE_EQ(d.montoPremios, 2800);
    EXPECT_DOUBLE_EQ(d.saldoCaja, 0);  // absent
    EXPECT_EQ(d.idApertura, 18);
    // dump checks the exact output: punto_venta is flattened into prefixed keys, doubles keep a
    // decimal point (2800 becomes 2800.0), saldo_caja is written as 0.0 although absent, and
    // success is not echoed.
    EXPECT_EQ(d.toJson().dump(),
              R"({"punto_venta_nombre":"Central","punto_venta_codigo":"PV1","punto_venta_direccion":"Centro","monto_vendido":4850.5,"monto_premios":2800.0,"ganancia":2050.5,"total_boletos":96,"total_numeros":143,"total_ganadores":3,"saldo_caja":0.0,"id_apertura":18})");
    // deCierre throws on a missing punto_venta, a numeric codigo, a string amount or a fractional
    // id_apertura.
    for (const char *malo : {R"({"success": true})",
                             R"({"punto_venta": {"nombre": "C", "codigo": 1, "direccion": "D"}})",
                             R"({"punto_venta": {"nombre": "C", "codigo": "1", "direccion": "D"}, "monto_vendido": "10"})",
                             R"({"punto_venta": {"nombre": "C", "codigo": "1", "direccion": "D"}, "id_apertura": 1.5})"})
        EXPECT_THROW(DatosCierreSorteo::deCierre(json(malo)), std::exception) << malo;

    // deHistorico accepts the same kind of input loosely: "1500.5" converts to 1500.5, "abc"
    // becomes 0, a missing punto_venta yields "N/A" and a missing id_apertura yields 0.
    const DatosCierreSorteo r = DatosCierreSorteo::deHistorico(
        json(R"({"monto_vendido": "1500.5", "monto_premios": "abc", "ganancia": 20, "total_ganadores": 1})"));
    EXPECT_EQ(r.puntoVentaNombre, "N/A");
    EXPECT_EQ(r.puntoVentaDireccion, "N/A");
    EXPECT_DOUBLE_EQ(r.montoVendido, 1500.5);
    EXPECT_DOUBLE_EQ(r.montoPremios, 0);
    EXPECT_DOUBLE_EQ(r.ganancia, 20);
    EXPECT_EQ(r.totalGanadores, 1);
    EXPECT_EQ(r.idApertura, 0);
}

TEST(RegistrosSorteo, PrizeLinesReadEachKeyByItsRule) {
    // An empty object throws nothing; every field takes its default.
    const PremioGanador vacio = PremioGanador::fromJson(json("{}"));
    EXPECT_EQ(vacio.vendedorNombre, "Vendedor N/A");
    EXPECT_EQ(vacio.vendedorTelefono, "0000-0000");
    EXPECT_EQ(vacio.simbolo, "Sin símbolo");
    EXPECT_EQ(vacio.puntoVentaNombre, "N/A");
    EXPECT_EQ(vacio.numeroBoleto, "");
    EXPECT_FALSE(vacio.premioPagado);

    struct Caso {
        const char *valor;
        bool pagado;
    };
    // Only the number 1, written as 1 or 1.0, counts as paid; the string "1", true, null and 2 all
    // read as unpaid.
    for (const Caso &c : std::vector<Caso>{{"1", true}, {"1.0", true}, {"0", false}, {"\"1\"", false}, {"true", false},
                                           {"null", false}, {"2", false}})
        EXPECT_EQ(PremioGanador::fromJson(json(std::string(R"({"premio_pagado": )") + c.valor + "}")).premioPagado,
                  c.pagado)
            << c.valor;

    // vendedor_id and premio convert from strings, and text that cannot be read as a number
    // becomes 0.
    const PremioGanador p = PremioGanador::fromJson(json(R"({"vendedor_id": "12", "premio": "1500.50"})"));
    EXPECT_EQ(p.vendedorId, 12);
    EXPECT_DOUBLE_EQ(p.premio, 1500.5);
    const PremioGanador q = PremioGanador::fromJson(json(R"({"vendedor_id": "doce", "premio": "mucho"})"));
    EXPECT_EQ(q.vendedorId, 0);
    EXPECT_DOUBLE_EQ(q.premio, 0);
    // These keys throw when given the wrong JSON type, unlike vendedor_id and premio above.
    for (const char *malo : {R"({"numero_sorteo_id": "5"})", R"({"numero_boleto": 5})", R"({"numero_jugado": "7"})",
                             R"({"punto_venta_id": "1"})", R"({"vendedor_nombre": 3})"})
        EXPECT_THROW(PremioGanador::fromJson(json(malo)), std::exception) << malo;
}

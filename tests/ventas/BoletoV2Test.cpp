// The day's ticket records and the requests that bring them.
#include "Apoyo.h"

#include "servidor/Nucleo.h"
#include "ventas/DataSourceVentas.h"
#include "ventas/DataSourceVentasDia.h"
#include "ventas/ReimpresionBoleto.h"

using namespace apoyo;

namespace {

// One ticket object with every required key; `cambios` is merged over it
// (a null in `cambios` removes the key).
Json boleto(const Json &cambios = Json::object()) {
    // The single line pays 10 per draw over 3 draws, which makes the 30 that total_pagado states;
    // the complete case checks both through totalPagado and detalles[0].total().
    Json b = json(R"({"id": 9, "numero_boleto": "TKT-20251002-00092", "fecha": "2025-10-02", "hora": "14:05",
                      "vendedor_id": 7, "vendedor_nombre": "Ana", "total_pagado": 30, "punto_venta_id": 3,
                      "punto_venta_nombre": "Centro", "estado": 1,
                      "detalles": [{"numero_jugado": 7, "simbolo": "Navaja", "monto_por_sorteo": 10,
                                    "cantidad_sorteos": 3}]})");
    // Keys missing from the base are added. A key already there is replaced whole, so a "detalles"
    // change swaps the entire line list rather than editing the one line.
    for (const auto &[k, v] : cambios.items()) {
        if (v.is_null())
            b.erase(k);
        else
            b[k] = v;
    }
    return b;
}

}  // namespace

// Each case lays its changes over the base ticket and then checks only the fields that case is
// about. SCOPED_TRACE names the failing case in the report.
TEST(BoletoV2, ReadsTicketsByTheirRules) {
    struct Caso {
        const char *nombre;
        Json cambios;
        std::function<void(const BoletoV2 &)> revisar;
    };
    // In the offset case, 23:30 at minus three hours is 02:30 UTC on the next day, so the read day
    // moves from 2 to 3. State 2 shows that only 0 counts as cancelled.
    const std::vector<Caso> casos = {
        {"complete", Json::object(),
         [](const BoletoV2 &b) {
             EXPECT_EQ(b.id, 9);
             EXPECT_EQ(b.numeroBoleto, "TKT-20251002-00092");
             EXPECT_EQ(b.fecha, QDate(2025, 10, 2));
             EXPECT_EQ(b.hora, QTime(14, 5));
             EXPECT_EQ(b.vendedorNombre, "Ana");
             EXPECT_DOUBLE_EQ(b.totalPagado, 30.0);
             EXPECT_EQ(b.estado, 1);
             // ASSERT returns from the lambda, so an empty list stops here before detalles[0] is
             // indexed.
             ASSERT_EQ(b.detalles.size(), 1);
             EXPECT_EQ(b.detalles[0].numeroJugado, 7);
             EXPECT_EQ(b.detalles[0].simbolo, "Navaja");
             EXPECT_DOUBLE_EQ(b.detalles[0].total(), 30.0);
         }},
        {"names absent", json(R"({"vendedor_nombre": null, "punto_venta_nombre": null})"),
         [](const BoletoV2 &b) {
             // A missing seller or point-of-sale name reads as "Sin nombre". A missing symbol on a
             // line reads as empty text instead, as the next case shows.
             EXPECT_EQ(b.vendedorNombre, "Sin nombre");
             EXPECT_EQ(b.puntoVentaNombre, "Sin nombre");
         }},
        {"no lines", json(R"({"detalles": null})"), [](const BoletoV2 &b) { EXPECT_TRUE(b.detalles.isEmpty()); }},
        {"amounts as text, date-time, seconds",
         json(R"({"total_pagado": "45.50", "fecha": "2025-10-02 08:00:00", "hora": "09:07:59",
                  "detalles": [{"numero_jugado": 0, "monto_por_sorteo": "7.25", "cantidad_sorteos": 2}]})"),
         [](const BoletoV2 &b) {
             // total_pagado and monto_por_sorteo accept numbers written as text, such as "45.50"
             // read as 45.5. A date-time in fecha keeps only its day.
             EXPECT_DOUBLE_EQ(b.totalPagado, 45.5);
             EXPECT_EQ(b.fecha, QDate(2025, 10, 2));
             // The seconds are dropped rather than rounded, so 09:07:59 reads as 9:07, not 9:08.
             EXPECT_EQ(b.hora, QTime(9, 7));
             EXPECT_EQ(b.detalles[0].simbolo, "");
             EXPECT_DOUBLE_EQ(b.detalles[0].montoPorSorteo, 7.25);
         }},
        {"padded date", json(R"({"fecha": " 2025-10-02 "})"),
         [](const BoletoV2 &b) { EXPECT_EQ(b.fecha, QDate(2025, 10, 2)); }},
        {"date with an offset is the day in UTC", json(R"({"fecha": "2025-10-02T23:30:00-03:00"})"),
         [](const BoletoV2 &b) { EXPECT_EQ(b.fecha, QDate(2025, 10, 3)); }},
        {"cancelled", json(R"({"estado": 0})"), [](const BoletoV2 &b) { EXPECT_TRUE(b.anulado()); }},
        {"state 2 is neither", json(R"({"estado": 2})"), [](const BoletoV2 &b) { EXPECT_FALSE(b.anulado()); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The ticket is read fresh for each case from the base with that case's changes.
        c.revisar(BoletoV2::fromJson(boleto(c.cambios)));
    }
}

TEST(BoletoV2, BrokenTicketsFail) {
    // estado and cantidad_sorteos must be real numbers, and numeric text such as "1" fails, unlike
    // the amounts that accept text. A day past its month's end, such as February 30, fails instead
    // of rolling over.
    const std::vector<std::pair<const char *, Json>> casos = {
        {"no estado", json(R"({"estado": null})")},
        {"estado as text", json(R"({"estado": "1"})")},
        {"no id", json(R"({"id": null})")},
        {"total not a number", json(R"({"total_pagado": "treinta"})")},
        {"total absent", json(R"({"total_pagado": null})")},
        {"bad hour", json(R"({"hora": "catorce"})")},
        {"bad date", json(R"({"fecha": "ayer"})")},
        {"day out of its month", json(R"({"fecha": "2025-02-30"})")},
        {"line without amount", json(R"({"detalles": [{"numero_jugado": 1, "cantidad_sorteos": 1}]})")},
        {"line with draws as text", json(R"({"detalles": [{"numero_jugado": 1, "monto_por_sorteo": 5,
                                                            "cantidad_sorteos": "1"}]})")},
    };
    for (const auto &[nombre, cambios] : casos) {
        SCOPED_TRACE(nombre);
        // Any exception derived from std::exception passes; the failure text is not checked here.
        EXPECT_THROW(BoletoV2::fromJson(boleto(cambios)), std::exception);
    }
}

TEST(BoletoV2, ChangingTheStateKeepsEverythingElse) {
    const BoletoV2 b = BoletoV2::fromJson(boleto());
    // conEstado is called on a const ticket and returns a changed copy, leaving b as it was.
    const BoletoV2 anulado = b.conEstado(0);
    EXPECT_TRUE(anulado.anulado());
    EXPECT_EQ(anulado.numeroBoleto, b.numeroBoleto);
    EXPECT_EQ(anulado.detalles.size(), b.detalles.size());
    EXPECT_EQ(anulado.detalles[0].simbolo, b.detalles[0].simbolo);
}

// The day's total is summed in whole cents: 0.10 + 0.20 is 0.30, as the
// same total from the server would read.
TEST(BoletoV2, TheDaysTotalIsSummedInCents) {
    QList<BoletoV2> boletos;
    // In cents these are 10 + 20 + 70 + 123456 = 123556, which is exactly 1235.56. The exact
    // EXPECT_EQ relies on that, since plain double sums drift.
    for (const double pagado : {0.1, 0.2, 0.7, 1234.56}) {
        boletos.append(BoletoV2::fromJson(boleto()));
        boletos.last().totalPagado = pagado;
    }
    // This cancelled copy of the 1234.56 ticket counts neither in the total nor in the ticket
    // count, which stays 4.
    boletos.append(boletos.last().conEstado(BoletoV2::estadoAnulado));
    const ResumenVentas r = ResumenVentas::de(boletos);
    EXPECT_EQ(r.totalVendido, 1235.56);
    EXPECT_EQ(r.boletos, 4);
    // This removes positions 2, 3 and 4, the 0.7 ticket, the 1234.56 ticket and the cancelled
    // copy. Only 0.1 and 0.2 remain, and in cents they sum to exactly 0.3.
    boletos.remove(2, 3);
    EXPECT_EQ(ResumenVentas::de(boletos).totalVendido, 0.3);
}

class BoletoV2Peticiones : public ConServidor {};

TEST_F(BoletoV2Peticiones, DaySalesQueryLeavesOutTheIdsNotGiven) {
    struct Caso {
        std::optional<qint64> pv, horario, vendedor;
        std::string consulta;
    };
    // An absent id leaves its parameter out of the query. The parameters that are present keep the
    // order fecha, punto_venta_id, horario_id, vendedor_id.
    const std::vector<Caso> casos = {
        {3, 2, 7, "fecha=2025-10-02&punto_venta_id=3&horario_id=2&vendedor_id=7"},
        {{}, {}, {}, "fecha=2025-10-02"},
        {3, {}, 7, "fecha=2025-10-02&punto_venta_id=3&vendedor_id=7"},
        {{}, 2, {}, "fecha=2025-10-02&horario_id=2"},
    };
    // One reply registered before the loop serves all four requests.
    responderJson("ventas_del_dia.php", "[]");
    for (const Caso &c : casos) {
        // Clearing the recorded requests lets each case find exactly its own single request.
        servidor->olvidarPeticiones();
        esperar(DataSource::obtenerVentasDelDia(QDate(2025, 10, 2), c.pv, c.horario, c.vendedor));
        const auto p = peticionesA("ventas_del_dia.php");
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].metodo, "GET");
        EXPECT_EQ(p[0].consulta, c.consulta);
        // The GET carries a JSON Content-Type header even though it has no body.
        EXPECT_EQ(p[0].cabecera("Content-Type"), "application/json");
    }
}

TEST_F(BoletoV2Peticiones, DaySalesKeepsReplyOrderAndFailsWhole) {
    Json dos = Json::array({boleto(json(R"({"id": 2, "numero_boleto": "B"})")), boleto(json(R"({"id": 1})"))});
    responderJson("ventas_del_dia.php", dos.dump());
    // The first ticket in the reply has id 2 and the second has id 1. The list keeps that order,
    // so it is not sorted by id.
    const auto lista = esperar(DataSource::obtenerVentasDelDia(QDate(2025, 10, 2))).boletos;
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].numeroBoleto, "B");
    EXPECT_EQ(lista[1].id, 1);

    struct Caso {
        const char *nombre;
        prueba::Respuesta respuesta;
        QString esperado;  // empty: any failure text
    };
    // One good ticket followed by one without estado. The whole call must fail, so no partial list
    // comes back.
    Json uno_roto = Json::array({boleto(), boleto(json(R"({"estado": null})"))});
    // The UTF-8 case fails even though the header names iso-8859-1, so the declared charset does
    // not make the lone byte acceptable.
    const std::vector<Caso> casos = {
        {"status 500", prueba::Respuesta::json("[]", 500), "Exception: Error al obtener ventas del día: 500"},
        {"an object", prueba::Respuesta::json("{}"), {}},
        {"one broken ticket", prueba::Respuesta::json(uno_roto.dump()), {}},
        {"malformed UTF-8", prueba::Respuesta{200, "application/json; charset=iso-8859-1", "[\"\xF1\"]", {}, {}}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        responder("ventas_del_dia.php", c.respuesta);
        const QString texto = textoFalla(DataSource::obtenerVentasDelDia(QDate(2025, 10, 2)));
        EXPECT_FALSE(texto.isEmpty());
        if (!c.esperado.isEmpty()) {
            EXPECT_EQ(texto, c.esperado);
        }
    }
}

namespace {

// Every field of two tickets alike.
bool mismoBoleto(const BoletoV2 &a, const BoletoV2 &b) {
    // The line counts are compared first so the loop below never indexes past the shorter list.
    if (a.detalles.size() != b.detalles.size())
        return false;
    for (qsizetype i = 0; i < a.detalles.size(); ++i) {
        const DetalleBoleto &x = a.detalles[i];
        const DetalleBoleto &y = b.detalles[i];
        if (x.numeroJugado != y.numeroJugado || x.simbolo != y.simbolo || x.montoPorSorteo != y.montoPorSorteo
            || x.cantidadSorteos != y.cantidadSorteos)
            return false;
    }
    // Amounts are compared with ==, so a ticket read in parts must give the very same doubles as a
    // ticket read alone.
    return a.id == b.id && a.numeroBoleto == b.numeroBoleto && a.fecha == b.fecha && a.hora == b.hora
        && a.vendedorId == b.vendedorId && a.vendedorNombre == b.vendedorNombre && a.totalPagado == b.totalPagado
        && a.puntoVentaId == b.puntoVentaId && a.puntoVentaNombre == b.puntoVentaNombre && a.estado == b.estado;
}

// The tickets as one reply, with blanks of several kinds between them.
std::string listaDe(const std::vector<std::string> &boletos) {
    std::string s = "[";
    for (size_t k = 0; k < boletos.size(); ++k)
        s += (k == 0 ? "" : k % 2 ? ",\n\t" : " , ") + boletos[k];
    // The closing "\r\n]\n" is four characters, which is why the trailing-comma case cuts size() -
    // 4 before adding its comma.
    return s + "\r\n]\n";
}

template<typename F>
QString textoAlFallar(F hacer) {
    try {
        hacer();
    } catch (const std::exception &e) {
        // Only a throw yields text. A call that succeeds returns an empty string, which the
        // big-day cases refuse at their ASSERT.
        return servidor::textoDe(e);
    }
    return {};
}

}  // namespace

// A day of thousands of tickets is read in parts at once: the tickets still
// come in reply order, each read as it is read alone, and a fault anywhere
// fails the whole list with the very text that fault always gave.
TEST_F(BoletoV2Peticiones, BigDaysKeepReplyOrderAndFailAsAlways) {
    constexpr int kBoletos = 3000;
    std::vector<std::string> piezas;
    for (int i = 0; i < kBoletos; ++i) {
        Json cambios = Json::object();
        cambios["id"] = i + 1;
        cambios["numero_boleto"] = "TKT-" + std::to_string(i + 1);
        // Quotes, backslashes, brackets and commas inside texts are no separators.
        cambios["vendedor_nombre"] = i % 3 == 0 ? std::string("a\\\"],{[\\") : "Ana \\ " + std::to_string(i);
        // Each total is numeric text, such as "12.50" for ticket 12, so the amount is parsed from
        // text on every ticket.
        cambios["total_pagado"] = std::to_string(i) + ".50";
        piezas.push_back(boleto(cambios).dump());
    }
    const std::string cuerpo = listaDe(piezas);
    QList<BoletoV2> unoAUno;
    // The reference list comes from parsing the whole body at once and reading each element alone.
    for (const Json &e : Json::parse(cuerpo))
        unoAUno.append(BoletoV2::fromJson(e));

    for (const auto &[nombre, bytes] : std::vector<std::pair<const char *, std::string>>{
             {"plain", cuerpo}, {"after a byte-order mark", "\xEF\xBB\xBF" + cuerpo}}) {
        SCOPED_TRACE(nombre);
        responderJson("ventas_del_dia.php", bytes);
        const auto lista = esperar(DataSource::obtenerVentasDelDia(QDate(2025, 10, 2))).boletos;
        // ASSERT stops the loop below from indexing past a short list.
        ASSERT_EQ(lista.size(), kBoletos);
        for (int k = 0; k < kBoletos; ++k)
            ASSERT_TRUE(mismoBoleto(lista[k], unoAUno[k])) << "ticket " << k;
    }

    // The first broken ticket in reply order is the one that speaks.
    std::vector<std::string> rotos = piezas;
    // Two tickets are broken in different ways. The expected text is the id fault at position 700,
    // since it comes before the estado fault at 2500.
    rotos[700] = boleto(json(R"({"id": null})")).dump();
    rotos[2500] = boleto(json(R"({"estado": null})")).dump();
    std::vector<std::string> sinComa = piezas;
    // Ticket 1801 is glued onto 1800 with only a blank between them, and then erased so that
    // listaDe does not write it a second time. The result is a list missing one comma deep inside.
    sinComa[1800] += " " + sinComa[1801];
    sinComa.erase(sinComa.begin() + 1801);
    std::string utf8Roto = cuerpo;
    // The search starts halfway through the body, so the bad byte sits past the first part of the
    // reply rather than near its start.
    utf8Roto.replace(utf8Roto.find("Centro", cuerpo.size() / 2), 6, "Centr\xF1");
    const auto alLeer = [](const std::string &bytes) {
        // The expected text for each syntax fault is whatever servidor::parsear gives for the
        // whole body at once. Reading in parts must reproduce that text exactly.
        return textoAlFallar([&] { servidor::parsear(QString::fromStdString(bytes)); });
    };
    struct Caso {
        const char *nombre;
        std::string cuerpo;
        QString esperado;
    };
    const std::vector<Caso> casos = {
        {"broken tickets", listaDe(rotos),
         textoAlFallar([] { BoletoV2::fromJson(boleto(json(R"({"id": null})"))); })},
        {"a missing comma", listaDe(sinComa), alLeer(listaDe(sinComa))},
        {"a comma after the last ticket", cuerpo.substr(0, cuerpo.size() - 4) + ",\r\n]\n",
         alLeer(cuerpo.substr(0, cuerpo.size() - 4) + ",\r\n]\n")},
        {"something after the list", cuerpo + "x", alLeer(cuerpo + "x")},
        {"cut off", cuerpo.substr(0, cuerpo.size() / 2), alLeer(cuerpo.substr(0, cuerpo.size() / 2))},
        {"malformed UTF-8", utf8Roto, "FormatException: secuencia UTF-8 inválida en la respuesta"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A non-empty expectation proves the body really fails when read whole, so an equal text
        // below is not two empty strings.
        ASSERT_FALSE(c.esperado.isEmpty());
        responderJson("ventas_del_dia.php", c.cuerpo);
        EXPECT_EQ(textoFalla(DataSource::obtenerVentasDelDia(QDate(2025, 10, 2))), c.esperado);
    }
}

// A big day holds a few names thousands of times: each is held once and
// shared by the tickets that carry it, and a number the server writes in
// capitals is its own search key.
TEST_F(BoletoV2Peticiones, ABigDayHoldsEachRepeatedTextOnce) {
    std::vector<std::string> piezas;
    for (int i = 0; i < 1000; ++i) {
        Json cambios = Json::object();
        cambios["id"] = i + 1;
        cambios["numero_boleto"] = "TKT-20251002-" + std::to_string(10000 + i);
        // Names alternate by parity, so tickets k and k - 2 always carry the same seller name.
        cambios["vendedor_nombre"] = i % 2 ? "Ana" : "Beto";
        piezas.push_back(boleto(cambios).dump());
    }
    responderJson("ventas_del_dia.php", listaDe(piezas));
    const FilasVentas filas = esperar(DataSource::obtenerVentasDelDia(QDate(2025, 10, 2)));
    ASSERT_EQ(filas.boletos.size(), 1000);
    // Read on several threads: a text is shared at least within each one's runs.
    qsizetype compartidos = 0;
    // The 1000 tickets give 998 pairs. Each pair compares a ticket with the one two places
    // earlier, because neighbours differ in name.
    for (qsizetype k = 2; k < filas.boletos.size(); ++k) {
        const BoletoV2 &a = filas.boletos[k - 2];
        const BoletoV2 &b = filas.boletos[k];
        ASSERT_EQ(a.vendedorNombre, b.vendedorNombre);
        // isSharedWith holds only when both strings point at the same storage, not merely at equal
        // text. A pair counts only when all three texts share.
        compartidos += a.vendedorNombre.isSharedWith(b.vendedorNombre) && a.puntoVentaNombre.isSharedWith(b.puntoVentaNombre)
            && a.detalles[0].simbolo.isSharedWith(b.detalles[0].simbolo);
        // claves runs parallel to boletos, and each key shares storage with that ticket's number.
        ASSERT_TRUE(filas.claves[k].isSharedWith(filas.boletos[k].numeroBoleto)) << k;
    }
    // More than 900 of the 998 pairs must share. This leaves room for pairs that straddle two
    // threads' runs.
    EXPECT_GT(compartidos, 900);
    EXPECT_EQ(filas.claves[0], "TKT-20251002-10000");
}

TEST_F(BoletoV2Peticiones, VendorsListAndItsStatusText) {
    responderJson("vendedores.php", R"([{"idusuario": 7, "usuario": "ana", "punto_venta_id": 3}])");
    const auto v = esperar(DataSource::obtenerVendedores_v2());
    ASSERT_EQ(v.size(), 1);
    EXPECT_EQ(v[0].usuario, "ana");
    // The vendors request sends no query string at all.
    EXPECT_EQ(peticionesA("vendedores.php")[0].consulta, "");
    EXPECT_EQ(peticionesA("vendedores.php")[0].cabecera("Content-Type"), "application/json");

    responderJson("vendedores.php", "[]", 404);
    // A non-200 status fails with the status number in the text.
    EXPECT_EQ(textoFalla(DataSource::obtenerVendedores_v2()), "Exception: Error al obtener vendedores: 404");
}

TEST_F(BoletoV2Peticiones, TicketForReprintNeverRaises) {
    responderJson("obtener_boleto_completo.php", R"({"success": true, "boleto": {}, "numeros": []})");
    auto r = esperar(DataSource::obtenerDatosBoletoPorNumero(QStringLiteral("TKT-1")));
    EXPECT_EQ(r["success"], true);
    const auto p = peticionesA("obtener_boleto_completo.php");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].metodo, "POST");
    // Both bodies are parsed before comparing, so key order and spacing in the POST body do not
    // matter.
    EXPECT_EQ(json(p[0].cuerpo), json(R"({"numero_boleto": "TKT-1"})"));

    responderJson("obtener_boleto_completo.php", "{}", 500);
    r = esperar(DataSource::obtenerDatosBoletoPorNumero(QStringLiteral("TKT-1")));
    // A status of 500 does not throw. It comes back as an object with success false and the nested
    // failure text in error.
    EXPECT_EQ(r, json(R"({"success": false, "error": "Error de conexión: Exception: Error del servidor: 500"})"));
}

TEST_F(BoletoV2Peticiones, SampleRepliesServeTheDaysSalesAndStatistics) {
    // From here on, the sample replies answer every request in this test.
    servidor->cargarMuestras(QUIMORA_MUESTRAS);
    const auto todos = esperar(DataSource::obtenerVentasDelDia(QDate(2026, 12, 14))).boletos;
    EXPECT_GT(todos.size(), 20);
    EXPECT_TRUE(std::any_of(todos.cbegin(), todos.cend(), [](const BoletoV2 &b) { return b.anulado(); }));
    // The ids are point of sale 1, no schedule and vendor 7. Every ticket returned must belong to
    // vendor 7.
    const auto propios = esperar(DataSource::obtenerVentasDelDia(QDate(2026, 12, 14), 1, {}, 7)).boletos;
    ASSERT_FALSE(propios.isEmpty());
    EXPECT_TRUE(std::all_of(propios.cbegin(), propios.cend(), [](const BoletoV2 &b) { return b.vendedorId == 7; }));
    EXPECT_FALSE(esperar(DataSource::obtenerVendedores_v2()).isEmpty());
    const auto boleto = esperar(DataSource::obtenerDatosBoletoPorNumero(QStringLiteral("TKT-20261214-00040")));
    EXPECT_EQ(boleto["success"], true);
    // The reprint data read from this reply must parse without throwing.
    EXPECT_NO_THROW(DatosReimpresion::leer(boleto["boleto"], boleto["numeros"], false));
    EXPECT_EQ(esperar(DataSource::anularBoleto(QStringLiteral("TKT-20261214-00040"), 1)),
              json(R"({"success": true, "numero_boleto": "TKT-20261214-00040", "monto_anulado": "135.00"})"));
    // The statistics calls are tried for both the "hoy" and "año" periods, each with empty
    // remaining filter fields.
    for (const QString &periodo : {QStringLiteral("hoy"), QStringLiteral("año")}) {
        const DataSource::FiltroEstadisticas f{periodo, {}, {}};
        EXPECT_FALSE(esperar(DataSource::obtenerNumerosPopulares(f)).empty());
        EXPECT_FALSE(esperar(DataSource::obtenerEstadisticasVentas(f)).empty());
        EXPECT_FALSE(esperar(DataSource::obtenerHistorialGanadores(f)).empty());
        EXPECT_FALSE(esperar(DataSource::obtenerResumenGeneral(f)).empty());
    }
}

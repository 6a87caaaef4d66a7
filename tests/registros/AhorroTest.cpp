// Savings states, the lenient reading of a row's money and a loan's weeks.
#include "Apoyo.h"

#include "registros/Ahorro.h"

using namespace apoyo;
using ahorro::EstadoAhorro;

// Only the JSON boolean true confirms; the number 1, the text "true", false and a missing key all
// count as unconfirmed. estadoSemana maps that to Proyectado, while estadoCierre, which reads the
// same object under "ahorro", maps it to NoGenerado.
TEST(Ahorro, OnlyTheJsonTrueConfirms) {
    struct Caso {
        const char *json;
        EstadoAhorro semana;
        std::optional<EstadoAhorro> cierre;  // the same object under "ahorro" of a close reply
    };
    const std::vector<Caso> casos = {
        {R"({"ahorro_confirmado": true})", EstadoAhorro::Confirmado, EstadoAhorro::Confirmado},
        {R"({"ahorro_confirmado": false})", EstadoAhorro::Proyectado, EstadoAhorro::NoGenerado},
        {R"({"ahorro_confirmado": 1})", EstadoAhorro::Proyectado, EstadoAhorro::NoGenerado},
        {R"({"ahorro_confirmado": "true"})", EstadoAhorro::Proyectado, EstadoAhorro::NoGenerado},
        {R"({})", EstadoAhorro::Proyectado, EstadoAhorro::NoGenerado},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(ahorro::estadoSemana(json(c.json)), c.semana);
        Json data = Json::object();
        data["ahorro"] = json(c.json);
        EXPECT_EQ(ahorro::estadoCierre(data), c.cierre);
    }
    // When "ahorro" is null or absent, estadoCierre answers no state at all, unlike an object
    // under "ahorro" that lacks the flag.
    EXPECT_EQ(ahorro::estadoCierre(json(R"({"ahorro": null})")), std::nullopt);
    EXPECT_EQ(ahorro::estadoCierre(json(R"({"diferencia": 0})")), std::nullopt);
    // The second argument names the key to read in place of ahorro_confirmado.
    EXPECT_EQ(ahorro::estadoSemana(json(R"({"prestamo_confirmado": true})"), "prestamo_confirmado"), EstadoAhorro::Confirmado);
    EXPECT_EQ(ahorro::textoChip(EstadoAhorro::Confirmado), "✅ Confirmado");
    EXPECT_EQ(ahorro::textoChip(EstadoAhorro::Proyectado), "🔶 Proyectado");
    EXPECT_EQ(ahorro::textoPlanilla(EstadoAhorro::Proyectado), "Ahorro Proyectado");
}

// Numbers and numeric text, with surrounding spaces trimmed, are read as values; null, booleans,
// other text, "Infinity", text with thousands separators and a missing key all give 0.
TEST(Ahorro, RowMoneyReadsNumbersAndNumericText) {
    const Json fila = json(R"({"a": 1500, "b": 12.5, "c": "1500.50", "d": " -40 ", "e": "abc", "f": null,
                               "g": true, "h": "Infinity", "i": "1,500.00"})");
    const std::vector<std::pair<const char *, double>> casos = {
        {"a", 1500}, {"b", 12.5}, {"c", 1500.5}, {"d", -40}, {"e", 0}, {"f", 0}, {"g", 0}, {"h", 0}, {"i", 0}, {"ausente", 0}};
    for (const auto &[clave, valor] : casos) {
        SCOPED_TRACE(clave);
        EXPECT_DOUBLE_EQ(ahorro::_toDouble(fila, clave), valor);
    }
}

// The cases expect a ceiling division in whole cents: 495.55 / 45.05 becomes 49555 / 4505, exactly
// 11, and 100 / 33.33 becomes 10000 / 3333, just over 3, so 4. A zero total or a zero cuota gives
// 0, and a cuota larger than the total still takes 1 week.
TEST(Ahorro, LoanWeeksCountInWholeCents) {
    struct Caso {
        double total, cuota;
        int semanas;
    };
    const std::vector<Caso> casos = {
        {2000, 500, 4}, {2000, 600, 4}, {2000, 2000, 1}, {495.55, 45.05, 11}, {0.3, 0.1, 3},
        {100, 33.33, 4}, {0, 500, 0}, {2000, 0, 0}, {500, 1000, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.total) + " / " + std::to_string(c.cuota));
        EXPECT_EQ(ahorro::calcularSemanas(c.total, c.cuota), c.semanas);
    }
}

// The rules of the sales settings that need no screen: time texts, closing
// times, typed numbers, and the prize table with the allowed amounts.
#include "sorteos/LotterySettingsReglas.h"

#include <gtest/gtest.h>

using namespace ajustesVenta;

// Each case gives a draw time and a cut-off in minutes. formatTime must give the 12-hour text, and
// horaCierre must give the draw minus those minutes, wrapping back past midnight. For example,
// 0:10 with 30 minutes gives 11:40 PM, and 1:00 with 1500 minutes (25 hours) gives 0:00, shown as
// 12:00 AM.
TEST(ConfiguracionReglas, TimeTextsAndClosingTimes) {
    struct Caso {
        QTime sorteo;
        int minutos;
        const char *hora;
        const char *cierre;
    };
    const std::vector<Caso> casos = {
        {QTime(9, 5), 0, "9:05 AM", "9:05 AM"},
        {QTime(12, 0), 2, "12:00 PM", "11:58 AM"},
        {QTime(0, 30), 0, "12:30 AM", "12:30 AM"},
        {QTime(21, 0), 2, "9:00 PM", "8:58 PM"},
        {QTime(0, 10), 30, "12:10 AM", "11:40 PM"},
        {QTime(15, 0), 60, "3:00 PM", "2:00 PM"},
        {QTime(0, 5), 60, "12:05 AM", "11:05 PM"},
        {QTime(13, 0), 0, "1:00 PM", "1:00 PM"},
        // A server value above an hour subtracts all of it.
        {QTime(11, 0), 90, "11:00 AM", "9:30 AM"},
        {QTime(1, 0), 1500, "1:00 AM", "12:00 AM"},
    };
    for (const auto &c : casos) {
        // Labels any failure with the draw's text so the failing row can be told apart.
        SCOPED_TRACE(c.hora);
        EXPECT_EQ(formatTime(c.sorteo), QString::fromUtf8(c.hora));
        EXPECT_EQ(formatTime(horaCierre(c.sorteo, c.minutos)), QString::fromUtf8(c.cierre));
    }
    // lineaCierre joins both formatted times with an arrow, using the same wrap as horaCierre.
    EXPECT_EQ(lineaCierre(QTime(0, 10), 30), QStringLiteral("Sorteo 12:10 AM → Cierre 11:40 PM"));
}

// The same texts go to both readers. leerMinutosCierre takes only whole numbers from 0 to 60 and
// trims spaces. leerDecimal takes any finite number, exponent form included, but refuses a comma
// as the decimal mark and "inf". Empty text and letters give no value from either reader.
TEST(ConfiguracionReglas, TypedNumbers) {
    struct Caso {
        const char *texto;
        std::optional<int> minutos;
        std::optional<double> decimal;
    };
    // "61" shows the range edge: it is a valid decimal but not a valid cut-off, so the upper bound
    // is 60 inclusive.
    const std::vector<Caso> casos = {
        {"0", 0, 0}, {"60", 60, 60}, {" 15 ", 15, 15}, {"61", {}, 61}, {"75", {}, 75}, {"-1", {}, -1},
        {"", {}, {}}, {"abc", {}, {}}, {"7.5", {}, 7.5}, {"1e2", {}, 100}, {"5,0", {}, {}}, {"inf", {}, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(leerMinutosCierre(QString::fromUtf8(c.texto)), c.minutos);
        EXPECT_EQ(leerDecimal(QString::fromUtf8(c.texto)), c.decimal);
    }
    // textoDecimal keeps at least one decimal, dosDecimales always two, textoChip prefixes "L.",
    // and textoCopias uses the singular only for 1.
    EXPECT_EQ(textoDecimal(5), QStringLiteral("5.0"));
    EXPECT_EQ(textoDecimal(10000), QStringLiteral("10000.0"));
    EXPECT_EQ(textoDecimal(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(dosDecimales(35000), QStringLiteral("35000.00"));
    EXPECT_EQ(textoChip(500), QStringLiteral("L.500"));
    EXPECT_EQ(textoCopias(1), QStringLiteral("1 copia"));
    EXPECT_EQ(textoCopias(3), QStringLiteral("3 copias"));
}

// The default table has 10 rows, running from 5→350 to 500→35000, which is each amount times 70.
TEST(ConfiguracionReglas, PrizeTableFollowsTheAllowedAmounts) {
    const TablaPremios porDefecto = tablaPorDefecto();
    ASSERT_EQ(porDefecto.size(), 10);
    EXPECT_EQ(porDefecto.first(), qMakePair(5.0, 350.0));
    EXPECT_EQ(porDefecto.last(), qMakePair(500.0, 35000.0));

    // A loaded table with other amounts: allowed rows recomputed in place or
    // appended, the others left alone.
    TablaPremios t{{10, 1}, {7, 99}, {5, 2}};
    // With multiplier 0, rows 10 and 5 are rewritten to 0 where they stand, 7 is kept at 99
    // because it is not in the list, and 20 is missing so it is appended at the end.
    aplicarMultiplicador(t, {5, 10, 20}, 0);
    EXPECT_EQ(t, (TablaPremios{{10, 0}, {7, 99}, {5, 0}, {20, 0}}));

    QList<double> montos = montosPorDefecto();
    t = porDefecto;
    // agregarMonto inserts 35 in sorted place and appends a row of 35×70 = 2450. A second call
    // with the existing 50 returns false and changes neither list, so both sizes stay at 11.
    EXPECT_TRUE(agregarMonto(montos, t, 35, 70));
    EXPECT_EQ(montos.indexOf(35), 6);  // between 30 and 40
    EXPECT_EQ(t.last(), qMakePair(35.0, 2450.0));
    EXPECT_FALSE(agregarMonto(montos, t, 50, 70));
    EXPECT_EQ(montos.size(), 11);
    EXPECT_EQ(t.size(), 11);

    // Both the amount and every table row with that amount are removed.
    quitarMonto(montos, t, 500);
    EXPECT_FALSE(montos.contains(500));
    EXPECT_TRUE(std::none_of(t.begin(), t.end(), [](const auto &f) { return f.first == 500; }));

    // Whole amounts 35 and 5 pass. 12, a negative, zero and a fraction are refused.
    for (const auto &[monto, valido] : std::vector<std::pair<double, bool>>{{35, true}, {5, true}, {12, false}, {-5, false}, {0, false}, {7.5, false}})
        EXPECT_EQ(montoPermitidoValido(monto), valido) << monto;

    // The name match ignores case, as the lower-case "p3l" shows.
    for (const auto &[nombre, recibo] : std::vector<std::pair<const char *, bool>>{
             {"Custom P3L", true}, {"EPSON THERMAL", true}, {"Pos-58", true}, {"p3l", true}, {"HP LaserJet", false}, {"Microsoft Print to PDF", false}})
        EXPECT_EQ(esImpresoraRecibo(QString::fromUtf8(nombre)), recibo) << nombre;
}

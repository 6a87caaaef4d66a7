// The figures the deliveries table and its dialogs work out from the rows:
// running balance, totals, weekday cells, size bands, the row delivery's
// status and commission, pending amounts and their preview.

#include "Apoyo.h"

#include "caja/CalculosEntregas.h"

#include <gtest/gtest.h>

namespace {

using namespace entregas;
using apoyo::json;
using servidor::Json;

// Parses the text as a JSON array and copies its elements in order into the QList the calculation
// functions take.
QList<Json> filas(const std::string &lista) {
    QList<Json> r;
    for (const Json &f : json(lista))
        r.append(f);
    return r;
}

TEST(CalculosEntregas, RunningBalanceSumsSalesLessPrizesInOrderAndMarksWhetherItRose) {
    struct Caso {
        const char *nombre;
        std::string filas;
        QList<double> valores;
        QList<bool> sube;
    };
    // First case traced: 100 less 150 gives -50 and the balance falls. 80 less 80 adds 0 and still
    // counts as rising. The text "300.50" adds 300.5, which gives 250.5.
    const Caso casos[] = {
        {"first row with more prizes falls; equal sales and prizes count as rising",
         R"([{"total_vendido": 100, "total_premios": 150}, {"total_vendido": 80, "total_premios": 80},
             {"total_vendido": "300.50", "total_premios": 0}])",
         {-50, -50, 250.5}, {false, true, true}},
        {"a zero first row rises; null, text and absent amounts count 0",
         R"([{"total_vendido": 0, "total_premios": 0}, {"total_vendido": null, "total_premios": "abc"},
             {"total_premios": 10}])",
         {0, 0, -10}, {true, true, false}},
        {"sums in cents: 0.1 + 0.2 is 0.3",
         R"([{"total_vendido": 0.1, "total_premios": 0}, {"total_vendido": 0.2, "total_premios": 0}])", {0.1, 0.3},
         {true, true}},
        {"no rows", "[]", {}, {}},
    };
    for (const Caso &c : casos) {
        // Compares the value and the rising flag row by row, after checking that the counts match.
        const auto a = acumulados(filas(c.filas));
        ASSERT_EQ(a.size(), c.valores.size()) << c.nombre;
        for (int i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].valor, c.valores[i]) << c.nombre << " row " << i;
            EXPECT_EQ(a[i].sube, c.sube[i]) << c.nombre << " row " << i;
        }
    }
}

TEST(CalculosEntregas, PeriodTotalsSumTheRowsButTakeDebtAndBoxFromTheLastRow) {
    const auto t = totalesPeriodo(filas(R"([
        {"total_vendido": 1000, "total_premios": 200, "entregado": 0.1, "total_deposito_premio": 50, "falto": 10,
         "total_ajustes": 100, "total_retiros": 0, "deuda_acumulada": 900, "caja_acumulada": 5000},
        {"total_vendido": "500.25", "total_premios": null, "entregado": 0.2, "total_deposito_premio": "x", "falto": 5,
         "total_ajustes": 0, "total_retiros": 100, "deuda_acumulada": 0, "caja_acumulada": -120.5}])"));
    // Sold is 1000 plus the text "500.25", which gives 1500.25. The null prizes and the text "x"
    // deposit count as 0.
    EXPECT_EQ(t.vendido, 1500.25);
    EXPECT_EQ(t.premios, 200);
    // 0.1 plus 0.2 must come out exactly 0.3 under EXPECT_EQ, so the sum cannot be a plain double
    // addition, which gives 0.30000000000000004.
    EXPECT_EQ(t.entregado, 0.3);
    EXPECT_EQ(t.depositoPremio, 50);
    EXPECT_EQ(t.falto, 15);
    EXPECT_EQ(t.netoAcciones, 0);  // adjustments and withdrawals cancel out
    // The final running balance is 1500.25 sold less 200 in prizes. Debt and box are read from the
    // last row alone and are not summed.
    EXPECT_EQ(t.acumuladoFinal, 1300.25);
    EXPECT_EQ(t.deudaFinal, 0);
    EXPECT_EQ(t.cajaFinal, -120.5);

    // With no rows, every total is 0, since there is no last row to read debt or box from.
    const auto vacio = totalesPeriodo({});
    EXPECT_EQ(vacio.acumuladoFinal, 0);
    EXPECT_EQ(vacio.cajaFinal, 0);
}

TEST(CalculosEntregas, WeekdayShowsOnTheFirstRowOfEachRunOfOneDate) {
    const auto f = filas(R"([{"fecha": "2026-12-14"}, {"fecha": "2026-12-14"}, {"fecha": "2026-12-15"},
                             {"fecha": "2026-12-14"}, {"fecha": "2026-12-14"}])");
    // A row shows its weekday when its date differs from the row before it. The fourth row shows
    // again because the date returned after a different one.
    EXPECT_EQ(muestraDia(f), QList<bool>({true, false, true, true, false}));
    const std::pair<const char *, const char *> dias[] = {
        {"2026-12-14", "LUNES"},  {"2026-12-15", "MARTES"}, {"2026-12-16", "MIÉRCOLES"}, {"2026-12-17", "JUEVES"},
        {"2026-12-18", "VIERNES"}, {"2026-12-19", "SÁBADO"}, {"2026-12-20", "DOMINGO"}, {"no es fecha", ""}};
    // Text that is not a date yields an empty weekday.
    for (const auto &[texto, dia] : dias)
        EXPECT_EQ(diaSemana(fecha(Json{{"fecha", texto}})), QString::fromUtf8(dia)) << texto;
    EXPECT_TRUE(esHoy(Json{{"fecha", "2026-12-14"}}, QDate(2026, 12, 14)));
    EXPECT_FALSE(esHoy(Json{{"fecha", "2026-12-15"}}, QDate(2026, 12, 14)));
}

TEST(CalculosEntregas, WeekdayColoursAndGreyForAnyOtherText) {
    const std::pair<const char *, QRgb> casos[] = {
        {"LUNES", 0x1976D2},  {"MARTES", 0x388E3C},  {"MIÉRCOLES", 0x7B1FA2}, {"JUEVES", 0xF57C00},
        {"VIERNES", 0xD32F2F}, {"SÁBADO", 0x00796B}, {"DOMINGO", 0xC2185B},  {"lunes", 0x616161}, {"", 0x616161}};
    for (const auto &[dia, color] : casos)
        EXPECT_EQ(_getColorDia(QString::fromUtf8(dia)).rgb() & 0xFFFFFF, color) << dia;
}

TEST(CalculosEntregas, SizeBandsTakeTheSmallerValueAtEachExactStep) {
    // Traced from the cases: up to 768 the third argument is used, up to 1200 the second, up to
    // 1440 the first, and above that the fourth. The argument order therefore does not follow
    // width.
    const std::pair<int, double> casos[] = {{320, 3},  {599, 3},  {768, 3},  {769, 2},  {1200, 2},
                                            {1201, 1}, {1440, 1}, {1441, 4}, {2560, 4}};
    for (const auto &[ancho, esperado] : casos)
        EXPECT_EQ(_responsiveValue(ancho, 1, 2, 3, 4), esperado) << ancho;
    // The table form starts at 600, the same edge the day box screen uses.
    EXPECT_FALSE(formaTabla(599));
    EXPECT_TRUE(formaTabla(600));
}

TEST(CalculosEntregas, RowDeliveryStatusPendingDisplayAndAcceptedAmount) {
    struct Caso {
        const char *tecleado;
        double debe;
        const char *texto;
        bool completa;
        double faltante;
    };
    // When nothing is due (-50), the row counts as complete even with nothing typed. A lone "."
    // counts as nothing typed. 2000 less 1234.56 must give exactly 765.44.
    const Caso casos[] = {
        {"", 500, "Ingresa el monto a entregar", false, 500},
        {"300", 500, "Quedará un faltante de L. 200.00 en este sorteo", false, 200},
        {"500", 500, "Entrega completa de este sorteo ✓", true, 0},
        {"650", 500, "Entrega completa de este sorteo ✓", true, 0},
        {"", -50, "Ingresa el monto a entregar", true, 0},  // green: nothing is due
        {"-50.00", -50, "Entrega completa de este sorteo ✓", true, 0},
        {"1234.56", 2000, "Quedará un faltante de L. 765.44 en este sorteo", false, 765.44},
        {".", 10, "Ingresa el monto a entregar", false, 10},
    };
    for (const Caso &c : casos) {
        const auto e = estadoEntrega(QString::fromUtf8(c.tecleado), c.debe);
        EXPECT_EQ(e.texto, QString::fromUtf8(c.texto)) << c.tecleado << " / " << c.debe;
        EXPECT_EQ(e.completa, c.completa) << c.tecleado << " / " << c.debe;
        EXPECT_EQ(e.faltante, c.faltante) << c.tecleado << " / " << c.debe;
    }

    // The pending display starts at due less delivered, never below 0.
    EXPECT_EQ(pendienteInicialEntrega(500, 300), 200);
    EXPECT_EQ(pendienteInicialEntrega(500, 0), 500);
    EXPECT_EQ(pendienteInicialEntrega(500, 650), 0);
    EXPECT_EQ(pendienteInicialEntrega(-50, 0), 0);
    EXPECT_EQ(pendienteInicialEntrega(0.3, 0.1), 0.2);

    // Digits with an optional point are accepted, with either side of the point allowed to be
    // empty. A lone point, empty text or a minus sign give no amount.
    const std::pair<const char *, std::optional<double>> montos[] = {
        {"5.", 5}, {".5", 0.5}, {"0", 0}, {"650", 650}, {".", std::nullopt}, {"", std::nullopt}, {"-50.00", std::nullopt}};
    for (const auto &[texto, esperado] : montos)
        EXPECT_EQ(montoEntregaFila(QString::fromUtf8(texto)), esperado) << texto;
}

TEST(CalculosEntregas, RowCommissionIsRoundedOnceToWholeCentsAndZeroWithTheSwitchOff) {
    struct Caso {
        Json venta;
        double porcentaje;
        bool cobra;
        double esperado;
    };
    // The result is sale times percentage over 100, rounded to cents. For example, "2345.67" at
    // 8.5 gives 199.38195, which becomes 199.38. A null sale or the switch off gives 0.
    const Caso casos[] = {
        {1000, 10, true, 100},
        {1100, 7, true, 77},  // 77.00000000000001 unrounded
        {"2345.67", 8.5, true, 199.38},
        {1000, 10, false, 0},
        {nullptr, 10, true, 0},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(comisionFila(Json{{"total_vendido", c.venta}}, c.porcentaje, c.cobra), c.esperado) << c.venta.dump();
}

TEST(CalculosEntregas, PendingDialogOpeningRuleRemainingAndPreview) {
    const Json sinPendiente = json(R"({"pendiente": 0, "caja_acumulada": 1000})");
    const Json parcial = json(R"({"pendiente": 500, "total_abonos": 200, "caja_acumulada": 1000})");
    const Json pagado = json(R"({"pendiente": "500", "total_abonos": 500, "caja_acumulada": 1000})");
    const Json sobrepagado = json(R"({"pendiente": 100, "total_abonos": 150})");
    const Json centavos = json(R"({"pendiente": 0.3, "total_abonos": 0.1, "caja_acumulada": 0})");

    // Any pending amount other than 0, negative included, opens in Abono. A zero or absent pending
    // amount opens in Pendiente.
    EXPECT_EQ(tipoInicialPendiente(sinPendiente), TipoPendiente::Pendiente);
    EXPECT_EQ(tipoInicialPendiente(json("{}")), TipoPendiente::Pendiente);
    EXPECT_EQ(tipoInicialPendiente(parcial), TipoPendiente::Abono);
    EXPECT_EQ(tipoInicialPendiente(json(R"({"pendiente": -5})")), TipoPendiente::Abono);
    // The remaining balance is pending less payments, floored at 0: 500 less 200 is 300, and 100
    // less 150 becomes 0.
    EXPECT_EQ(saldoPendiente(parcial), 300);
    EXPECT_EQ(saldoPendiente(pagado), 0);
    EXPECT_EQ(saldoPendiente(sobrepagado), 0);
    EXPECT_EQ(saldoPendiente(centavos), 0.2);

    const Json caja = json(R"({"pendiente": 300, "caja_acumulada": 1000})");
    // A new pending amount takes the amount out of the box (1000 less 400 is 900), and a payment
    // puts it back (1000 plus 100 is 1100). Empty or zero input gives no preview.
    EXPECT_EQ(cajaTrasEntrada(TipoPendiente::Pendiente, caja, QStringLiteral("400")), 900);
    EXPECT_EQ(cajaTrasEntrada(TipoPendiente::Abono, caja, QStringLiteral("100")), 1100);
    EXPECT_EQ(cajaTrasEntrada(TipoPendiente::Abono, caja, QStringLiteral("")), std::nullopt);
    EXPECT_EQ(cajaTrasEntrada(TipoPendiente::Pendiente, caja, QStringLiteral("0.00")), std::nullopt);

    struct Rechazo {
        TipoPendiente tipo;
        Json fila;
        const char *tecleado;
        const char *texto;
    };
    // An empty string means accepted. Pendiente only needs an amount above 0. Abono is refused
    // above the remaining balance, and the message quotes that balance with two decimals.
    const Rechazo rechazos[] = {
        {TipoPendiente::Pendiente, sinPendiente, "", "Ingrese un monto válido"},
        {TipoPendiente::Pendiente, sinPendiente, ".", "Ingrese un monto válido"},
        {TipoPendiente::Pendiente, sinPendiente, "0.00", "Ingrese un monto válido"},
        {TipoPendiente::Pendiente, sinPendiente, "99999", ""},  // no upper bound
        {TipoPendiente::Abono, parcial, "500.00", "El abono no puede ser mayor al saldo pendiente (L. 300.00)"},
        {TipoPendiente::Abono, parcial, "300.00", ""},
        {TipoPendiente::Abono, pagado, "1", "El abono no puede ser mayor al saldo pendiente (L. 0.00)"},
        {TipoPendiente::Abono, centavos, "0.20", ""},  // 0.30 less 0.10 in floating point refuses this
        {TipoPendiente::Abono, centavos, "0.21", "El abono no puede ser mayor al saldo pendiente (L. 0.20)"},
    };
    for (const Rechazo &r : rechazos)
        EXPECT_EQ(rechazoPendiente(r.tipo, r.fila, QString::fromUtf8(r.tecleado)), QString::fromUtf8(r.texto))
            << r.tecleado << " " << r.fila.dump();
}

TEST(CalculosEntregas, ValuesShownAsReceivedAndChipAmounts) {
    const Json f = json(R"({"jornada": 3, "numero_ganador": "07", "hora": null, "real": 2.5})");
    // Numbers and strings are shown as they arrive, so "07" keeps its leading zero. A null or
    // missing key gives the fallback.
    EXPECT_EQ(textoDe(f, "jornada"), QStringLiteral("3"));
    EXPECT_EQ(textoDe(f, "numero_ganador"), QStringLiteral("07"));
    EXPECT_EQ(textoDe(f, "hora", QStringLiteral("--")), QStringLiteral("--"));
    EXPECT_EQ(textoDe(f, "falta", QStringLiteral("--")), QStringLiteral("--"));
    EXPECT_EQ(textoDe(f, "real"), QStringLiteral("2.5"));
    // The chip rounds to whole units with thousands separators, puts no space after "L.", and puts
    // the minus sign after the prefix.
    EXPECT_EQ(montoChip(1234.5), QStringLiteral("L.1,235"));
    EXPECT_EQ(montoChip(-200), QStringLiteral("L.-200"));
    // The description is trimmed. Blank input gives the default text.
    EXPECT_EQ(descripcionDeposito(QStringLiteral("   ")), QStringLiteral("Depósito para premio"));
    EXPECT_EQ(descripcionDeposito(QStringLiteral("  envío noche ")), QStringLiteral("envío noche"));
}

}  // namespace

// The weekly totals card: the pay lines of each payment scheme, the savings
// and loan lines, the client's own three figures and the formula line.
#include "Apoyo.h"

#include "Accesibilidad.h"
#include "caja/TotalesSemanales.h"

#include <QLabel>

using namespace apoyo;

namespace {

// Checks what caja::TotalesSemanales shows and what caja::calcularPago returns for the totals
// JSON, and sometimes the rows, set in a ContextoEntregas. Each case calls mostrar and finds
// labels by name: etiqueta reads a label's text, or "<ninguna>" when it is missing so a failed
// match shows the absence, hay reports whether the label exists, and filas parses row strings in
// order. The cases cover the pay lines of each scheme, the formula text, the savings note, the
// received and final balances taken from the rows, the projected-savings mark and the hidden card
// for empty totals.
QString etiqueta(const QWidget &w, const QString &nombre) {
    auto *l = w.findChild<QLabel *>(nombre);
    return l ? l->text() : QStringLiteral("<ninguna>");
}

// Checks presence only; it is used for lines that must be absent or whose text varies.
bool hay(const QWidget &w, const QString &nombre) { return w.findChild<QLabel *>(nombre) != nullptr; }

// Keeps the given order, so the last string becomes the period's last row.
QList<Json> filas(std::initializer_list<const char *> lista) {
    QList<Json> l;
    for (const char *f : lista)
        l.append(Json::parse(f));
    return l;
}

}  // namespace

TEST(TotalesSemanales, PayLinesOfEachScheme) {
    struct Caso {
        const char *nombre;
        const char *totales;
        QStringList lineas;     // pay lines shown
        QStringList ausentes;   // lines that must not show
        const char *formula;
        const char *notaAhorro; // nullptr: none
    };
    // First case: with no tipo_pago the card behaves as commission. The formula takes the
    // available commission 60, less savings 0, debt 5 and the unconfirmed loan's projected fee 25,
    // giving 30.
    const std::vector<Caso> casos = {
        {"no scheme counts as commission, with commission kept at the draws",
         R"({"total_vendido": 1000, "porcentaje_comision": 10, "comision_ganada": 100, "total_comision_cobrada": "40",
             "comision_disponible": 60, "ahorro_semanal": 0, "deuda_acumulada": 5, "cuota_proyectada_prestamo": 25,
             "a_pagar": 30})",
         {"Comisión 10.0%", "notaComisionCobrada", "Abono Préstamo"}, {"Salario Fijo Semanal"},
         "L. 60.00 - L. 0.00 - L. 5.00 - L. 25.00 = L. 30.00", "Vendedor no ahorra"},
        {"mixed scheme with nothing earned shows no pay line",
         R"({"tipo_pago": "mixto", "salario_fijo": 0, "comision_ganada": 0, "comision_disponible": 12.5,
             "ahorro_semanal": 2, "ahorro_confirmado": true, "a_pagar": 10.5})",
         {}, {"Salario Fijo Semanal", "Comisión 0.0%", "notaComisionCobrada", "Abono Préstamo"},
         "L. 12.50 - L. 2.00 - L. 0.00 = L. 10.50", nullptr},
        {"mixed scheme with both", R"({"tipo_pago": "mixto", "salario_fijo": 1200, "porcentaje_comision": "7.5",
             "comision_ganada": 75, "comision_disponible": 75, "a_pagar": 75, "ahorro_semanal": 0})",
         {"Salario Fijo Semanal", "Comisión 7.5%"}, {"notaComisionCobrada"}, "L. 75.00 - L. 0.00 - L. 0.00 = L. 75.00",
         "Sin ventas registradas - ahorro no aplica"},
        {"fixed salary, a confirmed loan without payments",
         R"({"tipo_pago": "salario_fijo", "salario_fijo": 2500, "comision_disponible": 99, "prestamo_confirmado": true,
             "total_abonos_prestamo": 0, "cuota_proyectada_prestamo": 300, "ahorro_semanal": 150, "a_pagar": 2350})",
         {"Salario Fijo Semanal"}, {"Abono Préstamo", "Comisión 0.0%"}, "L. 2,500.00 - L. 150.00 - L. 0.00 = L. 2,350.00",
         nullptr},
        {"a confirmed loan with payments",
         R"({"tipo_pago": "salario_fijo", "salario_fijo": 2500, "prestamo_confirmado": true, "total_abonos_prestamo": 300,
             "cuota_proyectada_prestamo": 999, "ahorro_semanal": 150, "a_pagar": 2050})",
         {"Salario Fijo Semanal", "Abono Préstamo"}, {}, "L. 2,500.00 - L. 150.00 - L. 0.00 - L. 300.00 = L. 2,050.00", nullptr},
    };
    // In case four, the fixed salary 2500 replaces the available commission 99, and a confirmed
    // loan with no payments subtracts nothing; case five subtracts the 300 paid, not the projected
    // 999.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        {
            // A fresh widget for each case, destroyed at the end of the block, so no label carries
            // over to the next case.
            caja::TotalesSemanales w;
            entregas::ContextoEntregas ctx;
            ctx.totales = Json::parse(c.totales);
            w.mostrar(ctx);
            for (const QString &l : c.lineas)
                EXPECT_TRUE(hay(w, l)) << l.toStdString();
            for (const QString &l : c.ausentes)
                EXPECT_FALSE(hay(w, l)) << l.toStdString();
            EXPECT_EQ(etiqueta(w, "formulaPago"), QString::fromUtf8(c.formula));
            // Both presence and text are checked: cases two, four and five have no note, and the
            // others must show exactly the given sentence.
            EXPECT_EQ(hay(w, "notaAhorro"), c.notaAhorro != nullptr);
            if (c.notaAhorro) {
                EXPECT_EQ(etiqueta(w, "notaAhorro"), QString::fromUtf8(c.notaAhorro));
            }
            EXPECT_TRUE(apoyo::sinNombreAccesible(&w).isEmpty());
        }
    }
}

TEST(TotalesSemanales, ReceivedAndFinalBalancesAreTheClientsOwn) {
    struct Caso {
        const char *aPagar;
        QList<Json> filas;
        const char *recibido, *cajaFinal, *saldoFinal;
        bool saldoNegativo;
    };
    // Received is the sum of total_deposito_premio: "0.10" + 0.2 + null taken as 0 = 0.30. Caja
    // final is the last row's "2500", so the 9000 and the unreadable "abc" of earlier rows do not
    // count.
    const QList<Json> periodo = filas({R"({"total_deposito_premio": "0.10", "caja_acumulada": 9000})",
                                       R"({"total_deposito_premio": 0.2, "caja_acumulada": "abc"})",
                                       R"({"total_deposito_premio": null, "caja_acumulada": "2500"})"});
    // The final balance is caja final less a_pagar: 2500 - 1800 = 700, 2500 - 3000 = -500, and
    // with no rows 0 - 1800 = -1800.
    for (const Caso &c : {Caso{"1800", periodo, "L. 0.30", "L. 2,500.00", "L. 700.00", false},
                          Caso{"3000", periodo, "L. 0.30", "L. 2,500.00", "L. -500.00", true},
                          Caso{"1800", {}, "L. 0.00", "L. 0.00", "L. -1,800.00", true}}) {
        SCOPED_TRACE(c.aPagar + std::string(" ") + std::to_string(c.filas.size()));
        caja::TotalesSemanales w;
        entregas::ContextoEntregas ctx;
        ctx.totales = Json::parse(std::string(R"({"a_pagar": )") + c.aPagar + "}");
        ctx.entregas = c.filas;
        // The payee label shows usuarioSeleccionado as is.
        ctx.usuarioSeleccionado = QStringLiteral("rosa");
        w.mostrar(ctx);
        EXPECT_EQ(etiqueta(w, "Total Recibido"), c.recibido);
        EXPECT_EQ(etiqueta(w, "SALDO CAJA FINAL"), c.cajaFinal);
        EXPECT_EQ(etiqueta(w, "SALDO FINAL"), c.saldoFinal);
        EXPECT_EQ(etiqueta(w, "vendedorPago"), "rosa");
        // calcularPago must give the same sign as the balance the card shows.
        const caja::CalculoPago p = caja::calcularPago(ctx.totales, ctx.entregas);
        EXPECT_EQ(p.saldoFinal < 0, c.saldoNegativo);
    }
    // Savings flagged 1 or "true" are only projected.
    for (const char *bandera : {"1", "\"true\"", "false"}) {
        caja::TotalesSemanales w;
        entregas::ContextoEntregas ctx;
        ctx.totales = Json::parse(std::string(R"({"ahorro_semanal": 10, "ahorro_confirmado": )") + bandera + "}");
        w.mostrar(ctx);
        bool proyectado = false;
        for (auto *l : w.findChildren<QLabel *>())
            proyectado = proyectado || l->text() == QStringLiteral("🔶 Proyectado");
        EXPECT_TRUE(proyectado) << bandera;
    }
    // Empty totals show nothing.
    caja::TotalesSemanales w;
    // A default context has no totals, so the card is hidden and no formula line is built.
    w.mostrar({});
    EXPECT_TRUE(w.isHidden());
    EXPECT_FALSE(hay(w, "formulaPago"));
}

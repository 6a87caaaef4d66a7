// The loan card: progress ratio, clamping, colour thresholds and the
// percentage text; badge, progress block and actions by state and viewer;
// the payment kinds and date texts of the history.
#include "Apoyo.h"
#include "Accesibilidad.h"

#include "ahorros/ReportesPrestamosPiezas.h"
#include "platform/Reloj.h"

#include <QLabel>
#include <QPushButton>

using namespace apoyo;
using namespace prestamos;

namespace {

// The figures mix text and numbers so the card must read both. Weeks paid, total weeks and state
// vary per case.
Json prestamo(const std::string &estado = "activo", Json pagadas = 3, Json total = 10) {
    return {{"id", 5},
            {"vendedor_nombre", "Ana Peña"},
            {"vendedor_afiliado_id", "7"},
            {"monto_total", "2000.00"},
            {"monto_cuota_semanal", 200},
            {"monto_pagado", "600"},
            {"saldo_pendiente", 1400.5},
            {"semanas_pagadas", pagadas},
            {"total_semanas", total},
            {"estado", estado},
            {"observaciones", nullptr},
            {"fecha_solicitud", "2025-01-06"}};
}

// Reference colours for the progress thresholds and payment kinds.
const QColor kVerde(0x38, 0x8E, 0x3C), kAzul(0x19, 0x76, 0xD2), kNaranja(0xF5, 0x7C, 0x00);

// Returns "<ninguna>" when there is no such label, which lets tests check that a label is absent.
QString etiqueta(QWidget *w, const char *nombre) {
    auto *l = w->findChild<QLabel *>(QString::fromLatin1(nombre));
    return l ? l->text() : QStringLiteral("<ninguna>");
}

}  // namespace

// The cases pin the rules: a zero total gives 0, the ratio is clamped to 0..1, 0.75 and above is
// green, 0.5 and above blue, and anything lower orange.
TEST(TarjetaPrestamo, ProgressByWeeks) {
    struct Caso {
        Json pagadas, total;
        double relleno;
        QColor color;
        const char *porcentaje;
    };
    const Caso casos[] = {
        {0, 0, 0.0, kNaranja, "0.0% completado"},           // no weeks due
        {3, 0, 0.0, kNaranja, "0.0% completado"},
        {12, 10, 1.0, kVerde, "100.0% completado"},         // more paid than due
        {3, 4, 0.75, kVerde, "75.0% completado"},           // exact thresholds
        {1, 2, 0.5, kAzul, "50.0% completado"},
        {49, 100, 0.49, kNaranja, "49.0% completado"},
        {3, 8, 0.375, kNaranja, "37.5% completado"},
        {"3", "8", 0.375, kNaranja, "37.5% completado"},    // numeric texts read the same
        {-1, 10, 0.0, kNaranja, "0.0% completado"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.porcentaje);
        const Avance a = avance(prestamo("activo", c.pagadas, c.total));
        EXPECT_DOUBLE_EQ(a.relleno, c.relleno);
        EXPECT_EQ(a.color, c.color);
        EXPECT_EQ(a.porcentaje, c.porcentaje);
    }
    // The weeks text shows the raw figures, unclamped, even at 12 of 10.
    EXPECT_EQ(avance(prestamo("activo", 12, 10)).semanas, "12 / 10 semanas");
}

// A paid loan hides the progress and the pay button. Restructure shows only in the Master rows.
// The independent coordinator row gets neither action, while every row keeps the history button.
TEST(TarjetaPrestamo, StateAndViewerDecideWhatShows) {
    struct Caso {
        const char *nombre;
        std::string estado;
        Vista vista;
        bool progreso, restructurar, abonar;
    };
    const Caso casos[] = {
        {"active, Master", "activo", {false, true, false}, true, true, true},
        {"active, other user", "activo", {false, false, false}, true, false, true},
        {"paid, Master", "pagado", {false, true, false}, false, true, false},
        {"paid, other user", "pagado", {false, false, false}, false, false, false},
        {"independent active, coordinator", "activo", {true, false, true}, true, false, false},
        {"independent active, Master", "activo", {true, true, false}, true, true, true},
        {"independent active, other user", "activo", {true, false, false}, true, false, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        TarjetaPrestamo t(prestamo(c.estado), c.vista);
        // The badge is the state in upper case.
        EXPECT_EQ(etiqueta(&t, "estadoPrestamo"), QString::fromStdString(c.estado).toUpper());
        EXPECT_EQ(t.findChild<QLabel *>(QStringLiteral("porcentajePrestamo")) != nullptr, c.progreso);
        ASSERT_NE(t.botonHistorial(), nullptr);
        EXPECT_EQ(t.botonRestructurar() != nullptr, c.restructurar);
        EXPECT_EQ(t.botonAbonar() != nullptr, c.abonar);
        // The start-date label appears only on independent cards.
        EXPECT_EQ(etiqueta(&t, "inicioPrestamo") != "<ninguna>", c.vista.independiente);
        EXPECT_TRUE(sinNombreAccesible(&t).isEmpty()) << sinNombreAccesible(&t).join('\n').toStdString();
    }
}

TEST(TarjetaPrestamo, AmountsConceptAndStartDay) {
    TarjetaPrestamo t(prestamo(), Vista{true, false, false});
    // Amounts show the L prefix, thousands commas and two decimals, whether they came as text or
    // as numbers.
    EXPECT_EQ(etiqueta(&t, "montoTotal"), "L2,000.00");
    EXPECT_EQ(etiqueta(&t, "montoCuota"), "L200.00");
    EXPECT_EQ(etiqueta(&t, "montoPagado"), "L600.00");
    EXPECT_EQ(etiqueta(&t, "montoSaldo"), "L1,400.50");
    EXPECT_EQ(etiqueta(&t, "conceptoPrestamo"), "Sin concepto");
    EXPECT_EQ(etiqueta(&t, "inicioPrestamo"), "Inicio: 06/01/2025");
    EXPECT_EQ(etiqueta(&t, "semanasPrestamo"), "3 / 10 semanas");

    Json vacio = prestamo();
    vacio["observaciones"] = "";
    // A null remark shows "Sin concepto", but an empty one shows empty text.
    EXPECT_EQ(etiqueta(std::make_unique<TarjetaPrestamo>(vacio, Vista{}).get(), "conceptoPrestamo"), "");

    struct Caso {
        Json fecha;
        const char *texto;
    };
    // The start date keeps its date part, shows "-" for null and shows an unreadable text
    // unchanged.
    const Caso fechas[] = {{"2025-01-06 10:30:00", "Inicio: 06/01/2025"}, {nullptr, "Inicio: -"}, {"pronto", "Inicio: pronto"}};
    for (const Caso &c : fechas) {
        Json p = prestamo();
        p["fecha_solicitud"] = c.fecha;
        EXPECT_EQ(textoInicio(p), c.texto);
    }
}

TEST(TarjetaPrestamo, PaymentKindsAndDates) {
    struct Caso {
        Json tipo;
        bool independiente;
        const char *etiqueta;
        QColor color;
    };
    // Coordinated histories know two kinds, and anything else, primer_pago included, reads as
    // Abono manual. Independent histories know four, and unknown or null kinds fall back to Abono
    // manual.
    const Caso casos[] = {
        {"cuota_semanal", false, "Cuota semanal", kAzul},
        {"abono_manual", false, "Abono manual", kVerde},
        {nullptr, false, "Abono manual", kVerde},
        {"primer_pago", false, "Abono manual", kVerde},
        {"cuota_automatica", true, "Cuota automática", QColor(0x0D, 0x47, 0xA1)},
        {"cuota_semanal", true, "Cuota semanal", QColor(0x4A, 0x14, 0x8C)},
        {"primer_pago", true, "Primer pago", QColor(0x00, 0x4D, 0x40)},
        {"otro", true, "Abono manual", QColor(0x1B, 0x5E, 0x20)},
        {nullptr, true, "Abono manual", QColor(0x1B, 0x5E, 0x20)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo.dump());
        const TipoPago t = tipoPago(c.tipo, c.independiente);
        EXPECT_EQ(t.etiqueta, c.etiqueta);
        EXPECT_EQ(t.color, c.color);
    }
    EXPECT_EQ(tipoPago("primer_pago", true).icono, "estrella");

    EXPECT_EQ(textoFechaPago("2024-03-05 14:20:00"), "05/03/2024");
    EXPECT_EQ(textoFechaPago("2024-03-05"), "05/03/2024");
    // An unreadable payment date is shown unchanged.
    EXPECT_EQ(textoFechaPago("5/3/24"), "5/3/24");
    EXPECT_EQ(fechaInicialEdicion("2024-03-05 14:20:00"), QDate(2024, 3, 5));
    // A date it cannot read starts the editor on the program's today.
    reloj::fijar([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); });
    EXPECT_EQ(fechaInicialEdicion("5/3/24"), QDate(2026, 12, 14));
    reloj::fijar({});
}

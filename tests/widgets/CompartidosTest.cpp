// The shared amount reader and filter, the one date picker and the one range picker.

#include "Accesibilidad.h"
#include "Apoyo.h"
#include "registros/Ahorro.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "widgets/FiltroMonto.h"
#include "widgets/SelectorFecha.h"
#include "widgets/SelectorRangoFechas.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace {

TEST(Montos, LeeSoloDecimalesSimples) {
    struct Caso {
        const char *texto;
        std::optional<double> esperado;
    };
    const Caso casos[] = {
        {"1500", 1500.0},     {" 1500.50 ", 1500.5}, {".5", 0.5},          {"12.", 12.0},
        {"0", 0.0},           {"", std::nullopt},    {"  ", std::nullopt}, {".", std::nullopt},
        {"1,500.00", std::nullopt}, {"1e3", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
        {"Infinity", std::nullopt}, {"-5", std::nullopt},  {"+5", std::nullopt}, {"1.2.3", std::nullopt},
        {"abc", std::nullopt}, {"5 0", std::nullopt},
        // The largest amount whole cents hold, and the cent after it.
        {"90071992547409.91", 90071992547409.91}, {"90071992547409.92", std::nullopt},
        {"100000000000000", std::nullopt},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(montos::leerMonto(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

TEST(Montos, SumaEnCentavos) {
    EXPECT_EQ(montos::aCentavos(0.1) + montos::aCentavos(0.2), montos::aCentavos(0.3));
    EXPECT_EQ(montos::aCentavos(495.55), 49555);
    EXPECT_EQ(montos::aCentavos(45.05), 4505);
    EXPECT_EQ(montos::aCentavos(-1.005), -100);  // binary 1.005 is just under
    EXPECT_TRUE(montos::igualesEnCentavos(1384.5, 1384.499999));
    EXPECT_DOUBLE_EQ(montos::deCentavos(49555), 495.55);
}

// A reply amount whole cents cannot hold does not read: the readers that
// raise refuse it, the lenient one reads it as it reads any unreadable figure,
// and the conversion to cents, should one ever get there, holds it at the limit.
TEST(Montos, LasCifrasFueraDeRangoNoSeLeen) {
    using apoyo::json;
    constexpr std::int64_t kMax = montos::kCentavosMaximos;
    struct Caso {
        const char *valor;                 // the JSON value of "m"
        std::optional<std::int64_t> centavos;  // nullopt: refused
    };
    const Caso casos[] = {
        {"1e308", std::nullopt},
        {"-1e308", std::nullopt},
        // The JSON reader refuses 1e400 itself; as text, infinity reads.
        {"\"inf\"", std::nullopt},
        {"\"-inf\"", std::nullopt},
        {"\"1e308\"", std::nullopt},
        {"90071992547409.91", kMax},
        {"-90071992547409.91", -kMax},
        {"\"90071992547409.91\"", kMax},
        {"90071992547409.92", std::nullopt},
        {"1500.5", 150050},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valor);
        const servidor::Json o = json(std::string(R"({"m": )") + c.valor + "}");
        const std::optional<double> leido = lector::decimalDeValor(o["m"]);
        ASSERT_TRUE(leido);
        EXPECT_EQ(montos::cabeEnCentavos(*leido), c.centavos.has_value());
        if (c.centavos) {
            EXPECT_EQ(montos::aCentavos(lector::montoOCero(o, "m")), *c.centavos);
            EXPECT_EQ(montos::aCentavos(lector::decimalDeTexto(o, "m", QString())), *c.centavos);
            EXPECT_EQ(montos::aCentavos(ahorro::_toDouble(o, "m")), *c.centavos);
            EXPECT_EQ(lector::decimalDeTextoONulo(o, "m"), leido);
            if (o["m"].is_number()) {
                EXPECT_EQ(montos::aCentavos(lector::numero(o, "m")), *c.centavos);
            }
            continue;
        }
        const auto refusa = [&](auto leer) {
            try {
                leer();
            } catch (const servidor::Falla &f) {
                return f.texto().startsWith(QStringLiteral("RangeError: \"m\" no cabe en centavos: "));
            }
            return false;
        };
        EXPECT_TRUE(refusa([&] { return lector::montoOCero(o, "m"); }));
        EXPECT_TRUE(refusa([&] { return lector::decimalDeTexto(o, "m", QString()); }));
        EXPECT_TRUE(refusa([&] { lector::exigirMontos(o); }));
        if (o["m"].is_number()) {
            EXPECT_TRUE(refusa([&] { return lector::numero(o, "m"); }));
            EXPECT_TRUE(refusa([&] { return lector::numeroONulo(o, "m"); }));
        }
        EXPECT_EQ(lector::decimalDeTextoONulo(o, "m"), std::nullopt);
        EXPECT_EQ(ahorro::_toDouble(o, "m"), 0.0);
        // Held at the limit of its sign, so a few of them still sum.
        EXPECT_EQ(montos::aCentavos(*leido), *leido > 0 ? kMax : -kMax);
    }
    EXPECT_EQ(montos::aCentavos(std::numeric_limits<double>::quiet_NaN()), 0);
    // A map with a figure out of range anywhere is refused; text and flags are not figures.
    EXPECT_NO_THROW(lector::exigirMontos(json(R"({"a": 1, "b": "abc", "c": true, "d": null, "e": "2026-12-14"})")));
    EXPECT_THROW(lector::exigirMontos(json(R"({"a": 1, "b": "abc", "z": -1e308})")), servidor::Falla);
}

// A percentage of an amount is worked out in whole cents and rounded once,
// half away from zero, where the product in floating point falls just short.
TEST(Montos, PorcentajeEnCentavosRedondeaUnaVez) {
    constexpr std::int64_t kMax = montos::kCentavosMaximos;
    struct Caso {
        std::int64_t centavos;
        double porcentaje;
        std::int64_t esperado;
    };
    const Caso casos[] = {
        {50100, 7.5, 3758},   {-50100, 7.5, -3758}, {50100, -7.5, -3758}, {1010, 15, 152},
        {-1010, 15, -152},    {333, 50, 167},       {-333, 50, -167},     {234567, 8.5, 19938},
        {1, 50, 1},           {1, 49.99, 0},        {110000, 7, 7700},    {100000, 10, 10000},
        {50100, 0, 0},        {0, 7.5, 0},          {12345, 100, 12345},  {101, 12.5, 13},
        {kMax, 100, kMax},    {kMax, 200, kMax},    {-kMax, 200, -kMax},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.centavos) + " at " + std::to_string(c.porcentaje));
        EXPECT_EQ(montos::porcentajeEnCentavos(c.centavos, c.porcentaje), c.esperado);
    }
}

TEST(FiltroMonto, DejaEscribirSoloLoQueEncaja) {
    struct Caso {
        const char *texto;
        bool aceptado;
    };
    const Caso casos[] = {{"", true},   {"12", true},  {"12.", true},  {"12.5", true}, {".25", true},
                          {"12.345", false}, {"1.2.", false}, {"a", false}, {"-1", false}, {"1,0", false}};
    FiltroMonto filtro;
    for (const Caso &c : casos) {
        QString t = QString::fromUtf8(c.texto);
        int pos = int(t.size());
        EXPECT_EQ(filtro.validate(t, pos) == QValidator::Acceptable, c.aceptado) << c.texto;
    }
    QLineEdit campo;
    FiltroMonto::instalar(&campo);
    campo.setFocus();
    QTest::keyClicks(&campo, QStringLiteral("12a.3.45"));
    EXPECT_EQ(campo.text(), QStringLiteral("12.34"));
}

// The dialog that is open now (the picker opens window-modal).
QDialog *dialogoAbierto() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

TEST(SelectorFecha, AceptaCancelaYRespetaLosLimites) {
    QWidget ventana;
    ventana.show();
    OpcionesFecha op;
    op.inicial = QDate(2026, 12, 31);
    op.primero = QDate(2026, 12, 1);
    op.ultimo = QDate(2026, 12, 14);

    std::optional<std::optional<QDate>> resultado;
    auto tarea = [&]() -> QCoro::Task<> { resultado = co_await seleccionarFecha(&ventana, op); };
    tarea();
    ASSERT_TRUE(QTest::qWaitFor([] { return dialogoAbierto() != nullptr; }));
    QDialog *d = dialogoAbierto();
    EXPECT_TRUE(apoyo::sinNombreAccesible(d).isEmpty()) << apoyo::sinNombreAccesible(d).join('\n').toStdString();
    auto *cal = d->findChild<QCalendarWidget *>();
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(cal->selectedDate(), QDate(2026, 12, 14));  // clamped to the last day
    cal->setSelectedDate(QDate(2026, 11, 20));            // before the first day: refused
    EXPECT_EQ(cal->selectedDate(), QDate(2026, 12, 1));
    for (QPushButton *b : d->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("Aceptar"))
            b->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return resultado.has_value(); }));
    EXPECT_EQ(*resultado, QDate(2026, 12, 1));

    resultado.reset();
    tarea();
    ASSERT_TRUE(QTest::qWaitFor([] { return dialogoAbierto() != nullptr; }));
    dialogoAbierto()->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return resultado.has_value(); }));
    EXPECT_EQ(*resultado, std::nullopt);
}

void pulsar(QDialog *d, const QString &texto) {
    for (QPushButton *b : d->findChildren<QPushButton *>())
        if (b->text() == texto)
            b->click();
}

TEST(SelectorRangoFechas, PreseleccionaAcotaYNuncaTerminaAntesDeEmpezar) {
    QWidget ventana;
    ventana.show();
    OpcionesRango op;
    op.inicial = RangoFechas{QDate(2023, 12, 20), QDate(2027, 1, 5)};
    op.primero = QDate(2024, 1, 1);
    op.ultimo = QDate(2026, 12, 15);
    op.ayuda = QStringLiteral("Selecciona 28 días (4 semanas)");

    std::optional<std::optional<RangoFechas>> resultado;
    auto tarea = [&]() -> QCoro::Task<> { resultado = co_await seleccionarRangoFechas(&ventana, op); };
    tarea();
    ASSERT_TRUE(QTest::qWaitFor([] { return dialogoAbierto() != nullptr; }));
    QDialog *d = dialogoAbierto();
    EXPECT_TRUE(apoyo::sinNombreAccesible(d).isEmpty()) << apoyo::sinNombreAccesible(d).join('\n').toStdString();
    auto *ayuda = d->findChild<QLabel *>(QStringLiteral("ayuda"));
    ASSERT_NE(ayuda, nullptr);
    EXPECT_EQ(ayuda->text(), op.ayuda);
    auto *desde = d->findChild<QCalendarWidget *>(QStringLiteral("desde"));
    auto *hasta = d->findChild<QCalendarWidget *>(QStringLiteral("hasta"));
    ASSERT_TRUE(desde && hasta);
    // The preselected range is clamped into the bounds.
    EXPECT_EQ(desde->selectedDate(), QDate(2024, 1, 1));
    EXPECT_EQ(hasta->selectedDate(), QDate(2026, 12, 15));
    // A first day after the last drags the last day along; the last day
    // cannot then go back before it.
    desde->setSelectedDate(QDate(2026, 12, 15));
    EXPECT_EQ(hasta->selectedDate(), QDate(2026, 12, 15));
    desde->setSelectedDate(QDate(2026, 11, 2));
    hasta->setSelectedDate(QDate(2026, 10, 1));
    EXPECT_EQ(hasta->selectedDate(), QDate(2026, 11, 2));
    hasta->setSelectedDate(QDate(2026, 11, 29));
    pulsar(d, QStringLiteral("Aceptar"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return resultado.has_value(); }));
    EXPECT_EQ(*resultado, (RangoFechas{QDate(2026, 11, 2), QDate(2026, 11, 29)}));

    resultado.reset();
    tarea();
    ASSERT_TRUE(QTest::qWaitFor([] { return dialogoAbierto() != nullptr; }));
    pulsar(dialogoAbierto(), QStringLiteral("Cancelar"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return resultado.has_value(); }));
    EXPECT_EQ(*resultado, std::nullopt);
}

}  // namespace

// The shared amount reader and filter, the one date picker and the one range picker.

#include "Accesibilidad.h"
#include "Apoyo.h"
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

// The 21-draw period of a payroll: end date, end draw and count from every
// start position of schedules of several sizes.

#include "registros/PeriodoPlanilla.h"

#include <gtest/gtest.h>

namespace {

using planilla::calcularPeriodo;

TEST(PlanillaPeriodo, EveryStartOfEveryScheduleSizeCovers21DrawsUpTo21ADay) {
    const QDate inicio(2025, 1, 6);
    for (int n : {1, 2, 3, 5, 7, 20, 21}) {
        for (int a = 0; a < n; ++a) {
            SCOPED_TRACE(testing::Message() << "n=" << n << " a=" << a);
            const auto p = calcularPeriodo(n, inicio, a);
            EXPECT_EQ(p.total, 21);
            EXPECT_TRUE(p.valido());
            // Counting draw by draw from the start lands on the same end.
            const int ultimo = a + 20;
            EXPECT_EQ(p.fechaFinal, inicio.addDays(ultimo / n));
            EXPECT_EQ(p.indiceFinal, ultimo % n);
        }
    }
}

TEST(PlanillaPeriodo, KnownEnds) {
    struct Caso {
        int n, a;
        QDate fin;
        int indiceFinal, total;
    };
    const QDate lunes(2025, 1, 6);
    const Caso casos[] = {
        {3, 0, QDate(2025, 1, 12), 2, 21},  // six days later at the last draw
        {3, 1, QDate(2025, 1, 13), 0, 21},  // Monday 13/01 at the first
        {3, 2, QDate(2025, 1, 13), 1, 21},
        {1, 0, QDate(2025, 1, 26), 0, 21},  // 20 days later
        {21, 0, lunes, 20, 21},             // the same day
        {22, 0, QDate(2025, 1, 7), 20, 43}, // more than 21 a day: refused
        {22, 1, lunes, 21, 21},
        {25, 2, QDate(2025, 1, 7), 22, 46},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << "n=" << c.n << " a=" << c.a);
        const auto p = calcularPeriodo(c.n, lunes, c.a);
        EXPECT_EQ(p.fechaFinal, c.fin);
        EXPECT_EQ(p.indiceFinal, c.indiceFinal);
        EXPECT_EQ(p.total, c.total);
        EXPECT_EQ(p.valido(), c.total == 21);
    }
}

TEST(PlanillaPeriodo, FindsADrawByTheFirstEntryWithItsId) {
    QList<HorarioSorteo> h(4);
    h[0].id = 9;
    h[1].id = 3;
    h[2].id = 9;
    h[3].id = 1;
    EXPECT_EQ(planilla::indiceDeSorteo(h, 9), 0);
    EXPECT_EQ(planilla::indiceDeSorteo(h, 1), 3);
    EXPECT_EQ(planilla::indiceDeSorteo(h, 7), -1);
    EXPECT_EQ(calcularPeriodo(0, QDate(2025, 1, 6), 0).total, 0);
}

}  // namespace

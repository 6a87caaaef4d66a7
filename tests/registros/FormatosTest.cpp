// The shared money and time-of-day texts.
#include "registros/Formatos.h"

#include <gtest/gtest.h>

// formatCurrency puts the minus sign before the L with no space, while formatearMonto always
// starts with "L. " and puts the minus after it; both round to two decimals and group thousands
// with commas.
TEST(Formato, MoneyInBothFormsDiffersOnlyInThePrefix) {
    struct Caso {
        double monto;
        const char *currency;  // formatCurrency
        const char *monto2;    // formatearMonto
    } casos[] = {
        {1234.5, "L1,234.50", "L. 1,234.50"},
        {0, "L0.00", "L. 0.00"},
        {1000000, "L1,000,000.00", "L. 1,000,000.00"},
        {1234567.891, "L1,234,567.89", "L. 1,234,567.89"},
        {999.999, "L1,000.00", "L. 1,000.00"},  // rounding carries into the grouping
        {999.994, "L999.99", "L. 999.99"},
        {0.005, "L0.01", "L. 0.01"},
        {-25, "-L25.00", "L. -25.00"},
        {-1234.5, "-L1,234.50", "L. -1,234.50"},
        {-0.001, "L0.00", "L. 0.00"},  // rounds to zero: no minus sign
        {12, "L12.00", "L. 12.00"},
        {1e9, "L1,000,000,000.00", "L. 1,000,000,000.00"},
    };
    // Each amount is checked against both functions, and the amount is printed with any failure to
    // show which case broke.
    for (const auto &c : casos) {
        EXPECT_EQ(formatCurrency(c.monto), c.currency) << c.monto;
        EXPECT_EQ(formatearMonto(c.monto), c.monto2) << c.monto;
    }
}

// Both overloads pad the hour and the minute to two digits; the QTime form also drops the seconds,
// 45 in every case here.
TEST(Formato, TimeOfDayHasTwoDigitsEach) {
    struct Caso {
        int hora, minuto;
        const char *texto;
    } casos[] = {{0, 0, "00:00"}, {8, 5, "08:05"}, {23, 30, "23:30"}, {12, 0, "12:00"}, {9, 59, "09:59"}};
    for (const auto &c : casos) {
        EXPECT_EQ(formatearHora(c.hora, c.minuto), c.texto);
        EXPECT_EQ(formatearHora(QTime(c.hora, c.minuto, 45)), c.texto);
    }
}

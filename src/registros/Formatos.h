#pragma once
// The shared money and time-of-day texts.

#include <QString>
#include <QTime>

// "L#,##0.00" in en_US conventions: 1234.5 -> "L1,234.50", -25 -> "-L25.00".
QString formatCurrency(double monto);

// "L. " + "#,##0.00" in en_US conventions: 1234.5 -> "L. 1,234.50", -25 -> "L. -25.00".
QString formatearMonto(double monto);

// "#,##0.00" in en_US conventions, the number part of both money forms.
QString formatearNumero(double monto, int decimales = 2);

// Hours and minutes, two digits each: 8:05 -> "08:05".
QString formatearHora(const QTime &hora);
QString formatearHora(int hora, int minuto);

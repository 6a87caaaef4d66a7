#pragma once
// The server base address and the shared money and time formats.

#include <QString>
#include <QTime>

class Constans {
public:
    Constans() = delete;

    // The application server's base address: scheme and host, no trailing "/".
    static QString url_global();
    static void setUrlGlobal(const QString &url);

    // "L#,##0.00" in en_US conventions: 1234.5 -> "L1,234.50", -25 -> "-L25.00".
    static QString formatCurrency(double monto);
    // Hours and minutes, two digits each: 8:05 -> "08:05".
    static QString formatearHora(const QTime &hora);
    static QString formatearHora(int hora, int minuto);
};

// "L. " + "#,##0.00" in en_US conventions: 1234.5 -> "L. 1,234.50", -25 -> "L. -25.00".
QString formatearMonto(double monto);

// "#,##0.00" in en_US conventions, the number part of both money forms.
QString formatearNumero(double monto, int decimales = 2);

// A diagnostic line on the console; nothing is written to a file.
void trazaConsola(const QString &linea);

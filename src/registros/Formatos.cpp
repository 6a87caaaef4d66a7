/*
 * Formats money and clock times with fixed en_US grouping whatever the user's locale is; both
 * money forms build on formatearNumero.
 */
#include "registros/Formatos.h"

#include <QLocale>

#include <cmath>

QString formatearNumero(double monto, int decimales) {
    QLocale en(QLocale::English, QLocale::UnitedStates);
    // Round first so that 999.999 carries into the integer part and its grouping.
    const double factor = std::pow(10.0, decimales);
    double redondeado = std::round(monto * factor) / factor;
    // -0.001 rounds to -0.0, which compares equal to 0.0; assigning plain zero drops the sign.
    if (redondeado == 0.0)
        redondeado = 0.0;  // no "-0.00"
    return en.toString(redondeado, 'f', decimales);
}

QString formatCurrency(double monto) {
    const QString numero = formatearNumero(std::abs(monto));
    // The sign comes from the rounded text, so -0.004 prints "L0.00", not "-L0.00".
    const bool negativo = formatearNumero(monto).startsWith(QLatin1Char('-'));
    return (negativo ? QStringLiteral("-L") : QStringLiteral("L")) + numero;
}

QString formatearHora(const QTime &hora) { return formatearHora(hora.hour(), hora.minute()); }

QString formatearHora(int hora, int minuto) {
    return QStringLiteral("%1:%2").arg(hora, 2, 10, QLatin1Char('0')).arg(minuto, 2, 10, QLatin1Char('0'));
}

QString formatearMonto(double monto) { return QStringLiteral("L. ") + formatearNumero(monto); }

/*
 * Implements the screen-free rules of the sales settings: 12-hour time texts and the closing time
 * before a draw, reading typed numbers, and the prize table kept as pairs of amount and prize.
 * fijarPremio is the only place a row is set. aplicarMultiplicador and agregarMonto both go
 * through it, so an amount already in the table keeps its row and a new one is appended.
 * quitarMonto removes an amount from the allowed list and from the table in one step.
 */
#include "sorteos/LotterySettingsReglas.h"

#include "servidor/Peticion.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace ajustesVenta {

QString formatTime(const QTime &t) {
    const int h = t.hour();
    // Hour 0 becomes 12 and hours 13 to 23 become 1 to 11. The AM/PM test is on the 24-hour value,
    // so 0:30 gives "12:30 AM" and 12:00 gives "12:00 PM".
    const int h12 = h == 0 ? 12 : (h > 12 ? h - 12 : h);
    return QStringLiteral("%1:%2 %3")
        .arg(h12)
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(h < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QTime horaCierre(const QTime &sorteo, int minutos) {
    constexpr int dia = 24 * 60;
    const long long total = sorteo.hour() * 60LL + sorteo.minute() - minutos;
    // The total can be negative or span several days, so the double modulo folds it into 0..1439.
    // Example: 0:01 minus 2 minutes gives total -1, then (-1 % 1440) + 1440 = 1439, which is
    // 23:59.
    const int m = static_cast<int>(((total % dia) + dia) % dia);
    return QTime(m / 60, m % 60);
}

QString lineaCierre(const QTime &sorteo, int minutos) {
    return QStringLiteral("Sorteo ") + formatTime(sorteo) + QStringLiteral(" → Cierre ")
        + formatTime(horaCierre(sorteo, minutos));
}

std::optional<double> leerDecimal(const QString &texto) {
    bool ok = false;
    // The C locale reads a point as the decimal mark whatever the system language is. The
    // finiteness check refuses infinite and NaN results even when the parse itself succeeded.
    const double v = QLocale::c().toDouble(texto.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int> leerMinutosCierre(const QString &texto) {
    bool ok = false;
    // Surrounding blanks are dropped before the base-10 parse, so " 5 " gives 5. The range check
    // then refuses 61 and -1.
    const int v = texto.trimmed().toInt(&ok);
    if (!ok || v < 0 || v > 60)
        return std::nullopt;
    return v;
}

// The text is the JSON library's serialization of the double.
QString textoDecimal(double v) { return QString::fromStdString(servidor::Json(v).dump()); }

QString dosDecimales(double v) { return QString::number(v, 'f', 2); }

QString textoChip(double monto) { return QStringLiteral("L.") + QString::number(monto, 'f', 0); }

TablaPremios tablaPorDefecto() {
    TablaPremios t;
    aplicarMultiplicador(t, montosPorDefecto(), 70);
    return t;
}

void fijarPremio(TablaPremios &tabla, double monto, double premio) {
    // Amounts are matched by exact double equality, so a row is found only for the identical
    // value.
    auto it = std::find_if(tabla.begin(), tabla.end(), [monto](const auto &f) { return f.first == monto; });
    if (it != tabla.end())
        it->second = premio;
    else
        tabla.append({monto, premio});
}

void aplicarMultiplicador(TablaPremios &tabla, const QList<double> &montos, double multiplicador) {
    for (double m : montos)
        fijarPremio(tabla, m, m * multiplicador);
}

// Negative amounts and zero fail the first test. The remainder must be exactly zero, so 10 passes
// while 12.5 and 7 fail.
bool montoPermitidoValido(double monto) { return monto > 0 && std::fmod(monto, 5.0) == 0; }

bool agregarMonto(QList<double> &montos, TablaPremios &tabla, double monto, double multiplicador) {
    if (montos.contains(monto))
        return false;
    montos.append(monto);
    // Sorting after the append keeps the list ascending. Example: adding 35 to {5, 10, 40} gives
    // {5, 10, 35, 40}.
    std::sort(montos.begin(), montos.end());
    fijarPremio(tabla, monto, monto * multiplicador);
    return true;
}

void quitarMonto(QList<double> &montos, TablaPremios &tabla, double monto) {
    // Both removals drop every entry equal to the amount, not just the first.
    montos.removeAll(monto);
    tabla.erase(std::remove_if(tabla.begin(), tabla.end(), [monto](const auto &f) { return f.first == monto; }),
                tabla.end());
}

QString textoCopias(int copias) {
    return QString::number(copias) + (copias == 1 ? QStringLiteral(" copia") : QStringLiteral(" copias"));
}

bool esImpresoraRecibo(const QString &nombre) {
    const QString n = nombre.toLower();
    // The test is a case-insensitive substring match, so any name containing one of the four
    // fragments counts as a receipt printer.
    return n.contains(QLatin1String("custom")) || n.contains(QLatin1String("p3l")) || n.contains(QLatin1String("thermal"))
        || n.contains(QLatin1String("pos"));
}

}  // namespace ajustesVenta

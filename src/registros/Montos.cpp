#include "registros/Montos.h"

#include <algorithm>
#include <cmath>

namespace montos {

namespace {

// Wide enough for any amount in cents times any percentage held like one.
__extension__ typedef __int128 Entero128;

// The rounded cents of an amount, still as a double: finite or not, never
// converted to an integer here.
double centavosRedondeados(double monto) { return std::round(monto * 100.0); }

std::int64_t acotados(double centavos) {
    if (std::isnan(centavos))
        return 0;
    const double tope = static_cast<double>(kCentavosMaximos);
    return static_cast<std::int64_t>(std::clamp(centavos, -tope, tope));
}

}  // namespace

bool cabeEnCentavos(double monto) {
    const double c = centavosRedondeados(monto);
    return std::isfinite(c) && std::fabs(c) <= static_cast<double>(kCentavosMaximos);
}

std::optional<double> leerMonto(const QString &texto) {
    const QString t = texto.trimmed();
    bool hayDigito = false;
    int puntos = 0;
    for (const QChar c : t) {
        if (c == QLatin1Char('.')) {
            if (++puntos > 1)
                return std::nullopt;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            hayDigito = true;
        } else {
            return std::nullopt;
        }
    }
    if (!hayDigito)
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !cabeEnCentavos(v))
        return std::nullopt;
    return v;
}

std::int64_t aCentavos(double monto) { return acotados(centavosRedondeados(monto)); }

double deCentavos(std::int64_t centavos) { return static_cast<double>(centavos) / 100.0; }

std::int64_t porcentajeEnCentavos(std::int64_t centavos, double porcentaje) {
    // The percentage in ten-thousandths of a percent: 7.5 % is 75000, and the
    // share is centavos * 75000 / 1,000,000. Held like any amount first, so
    // the product below always fits in 128 bits.
    constexpr Entero128 kEscala = 1'000'000;
    const std::int64_t c = std::clamp(centavos, -kCentavosMaximos, kCentavosMaximos);
    const std::int64_t p = acotados(std::round(porcentaje * 10'000.0));
    const Entero128 producto = static_cast<Entero128>(c) * p;
    const Entero128 magnitud = producto < 0 ? -producto : producto;
    const Entero128 redondeado = (magnitud + kEscala / 2) / kEscala;
    const Entero128 tope = kCentavosMaximos;
    const Entero128 r = std::min(redondeado, tope);
    return static_cast<std::int64_t>(producto < 0 ? -r : r);
}

}  // namespace montos

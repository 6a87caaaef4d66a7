#include "registros/Montos.h"

#include <cmath>

namespace montos {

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
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::int64_t aCentavos(double monto) { return static_cast<std::int64_t>(std::llround(monto * 100.0)); }

double deCentavos(std::int64_t centavos) { return static_cast<double>(centavos) / 100.0; }

}  // namespace montos

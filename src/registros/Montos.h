#pragma once
// Money as the program reads, sums and compares it: typed amounts read one
// way everywhere, and sums and comparisons done in whole cents so that
// 0.1 + 0.2 never differs from 0.3.

#include <QString>

#include <cstdint>
#include <optional>

namespace montos {

// A typed amount: digits with at most one decimal point ("1500", "1500.5",
// ".5", "12."), blanks around it ignored. Anything else does not read: a
// thousands comma, a sign, an exponent, "inf" or "nan", an empty text.
std::optional<double> leerMonto(const QString &texto);

// The amount in whole cents, rounded half away from zero.
std::int64_t aCentavos(double monto);
double deCentavos(std::int64_t centavos);

// True when both amounts are the same number of cents.
inline bool igualesEnCentavos(double a, double b) { return aCentavos(a) == aCentavos(b); }

}  // namespace montos

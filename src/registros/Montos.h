#pragma once
// Money as the program reads, sums and compares it: typed amounts read one
// way everywhere, and sums and comparisons done in whole cents so that
// 0.1 + 0.2 never differs from 0.3.

#include <QString>

#include <cstdint>
#include <optional>

namespace montos {

// The largest number of cents an amount may carry, either sign: every count
// up to it is exact in a double, and a thousand such amounts still sum
// without leaving a 64-bit integer. That is L. 90,071,992,547,409.91.
inline constexpr std::int64_t kCentavosMaximos = (std::int64_t{1} << 53) - 1;

// True when the amount, rounded to cents, is within kCentavosMaximos either
// way; infinities and NaN never are. An amount beyond it does not read.
bool cabeEnCentavos(double monto);

// A typed amount: digits with at most one decimal point ("1500", "1500.5",
// ".5", "12."), blanks around it ignored. Anything else does not read: a
// thousands comma, a sign, an exponent, "inf" or "nan", an empty text, an
// amount whole cents cannot hold.
std::optional<double> leerMonto(const QString &texto);

// The amount in whole cents, rounded half away from zero. Readers refuse an
// amount that does not fit, so it should never come here; if one does, it is
// held at kCentavosMaximos of its sign, and NaN gives 0, so no sum of a few
// of them can overflow.
std::int64_t aCentavos(double monto);
double deCentavos(std::int64_t centavos);

// `porcentaje` percent of `centavos`, in whole cents, rounded once half away
// from zero (7.5 % of 501.00 is 37.58, not the 37.57 that a product in
// floating point rounds to). The percentage is taken to four decimals and
// the product is worked out in integers; the result is held like aCentavos.
std::int64_t porcentajeEnCentavos(std::int64_t centavos, double porcentaje);

// True when both amounts are the same number of cents.
inline bool igualesEnCentavos(double a, double b) { return aCentavos(a) == aCentavos(b); }

}  // namespace montos

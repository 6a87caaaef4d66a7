#pragma once
// Savings and loan figures that several lines of work show alike: the state
// of a week's (or a box close's) savings, the lenient reading of a money
// value of a reply row, and the number of weekly instalments of a loan.

#include "registros/Json.h"

#include <QString>

#include <optional>

namespace ahorro {

// The server decides the state; the client only shows it.
enum class EstadoAhorro {
    Confirmado,    // the flag is the JSON value true
    Proyectado,    // a week whose flag is anything else
    NoGenerado,    // a box close whose savings block is not confirmed
};

// Only the JSON value true confirms: 1, "true" or an absent flag do not.
bool confirmado(const servidor::Json &objeto, const char *bandera = "ahorro_confirmado");

// A week's savings in the weekly totals (or a loan instalment, with its own flag).
EstadoAhorro estadoSemana(const servidor::Json &totales, const char *bandera = "ahorro_confirmado");
// The savings of a box close, from the reply's "data"; none when it carries
// no "ahorro" block (absent or null).
std::optional<EstadoAhorro> estadoCierre(const servidor::Json &data);

// The two-state chip of the weekly totals: "✅ Confirmado" / "🔶 Proyectado".
QString textoChip(EstadoAhorro estado);
// The wording of a payroll: "Ahorro Confirmado" / "Ahorro Proyectado".
QString textoPlanilla(EstadoAhorro estado);

// A money value of a reply row: a number as it is; anything else read from
// its text form as a decimal number (a sign and a fraction allowed); absent,
// null, unreadable or one whole cents cannot hold (montos::cabeEnCentavos): 0.
// It never raises; a load refuses an amount out of range with lector::montoOCero
// or lector::exigirMontos.
double _toDouble(const servidor::Json &valor);
// The same for a key of an object; an absent key reads 0.
double _toDouble(const servidor::Json &objeto, const char *clave);

// Weekly instalments to repay `total` by `cuota`: the smallest whole number
// of weeks not below total / cuota, worked out in whole cents; 0 unless both
// are above 0.
int calcularSemanas(double total, double cuota);

}  // namespace ahorro

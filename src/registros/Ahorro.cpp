#include "registros/Ahorro.h"

#include "registros/LectorJson.h"
#include "registros/Montos.h"

namespace ahorro {

using servidor::Json;

bool confirmado(const Json &objeto, const char *bandera) {
    if (!objeto.is_object())
        return false;
    const auto it = objeto.find(bandera);
    return it != objeto.end() && it->is_boolean() && it->get<bool>();
}

EstadoAhorro estadoSemana(const Json &totales, const char *bandera) {
    return confirmado(totales, bandera) ? EstadoAhorro::Confirmado : EstadoAhorro::Proyectado;
}

std::optional<EstadoAhorro> estadoCierre(const Json &data) {
    if (!data.is_object())
        return std::nullopt;
    const auto it = data.find("ahorro");
    if (it == data.end() || it->is_null())
        return std::nullopt;
    return confirmado(*it) ? EstadoAhorro::Confirmado : EstadoAhorro::NoGenerado;
}

QString textoChip(EstadoAhorro estado) {
    return estado == EstadoAhorro::Confirmado ? QStringLiteral("✅ Confirmado") : QStringLiteral("🔶 Proyectado");
}

QString textoPlanilla(EstadoAhorro estado) {
    return estado == EstadoAhorro::Confirmado ? QStringLiteral("Ahorro Confirmado") : QStringLiteral("Ahorro Proyectado");
}

double _toDouble(const Json &valor) {
    // Read while drawing as well as while loading, so it never raises: an
    // amount out of range reads like any unreadable one. The loads that keep
    // their replies as maps refuse such an amount before it gets here
    // (lector::exigirMontos).
    const auto n = lector::decimalDeValor(valor);
    return n && montos::cabeEnCentavos(*n) ? *n : 0;
}

double _toDouble(const Json &objeto, const char *clave) {
    if (!objeto.is_object())
        return 0;
    const auto it = objeto.find(clave);
    return it == objeto.end() ? 0 : _toDouble(*it);
}

int calcularSemanas(double total, double cuota) {
    const std::int64_t t = montos::aCentavos(total);
    const std::int64_t c = montos::aCentavos(cuota);
    if (t <= 0 || c <= 0)
        return 0;
    return static_cast<int>((t + c - 1) / c);
}

}  // namespace ahorro

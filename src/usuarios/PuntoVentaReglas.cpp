/*
 * Implements the point-of-sale form rules. The clock reads the system time in milliseconds, the
 * code is built from such a count, and the three checks each answer a message or an empty text.
 * Stored numbers are turned back into text for the form's fields.
 */
#include "usuarios/PuntoVentaReglas.h"

#include "registros/Montos.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace puntos_venta {

RelojMs relojDelSistema() {
    return [] { return QDateTime::currentMSecsSinceEpoch(); };
}

QString generarCodigo(qint64 milisegundos) { return QStringLiteral("PV") + QString::number(milisegundos).mid(8); }

QString validarRequerido(const QString &texto, const QString &palabra) {
    return texto.trimmed().isEmpty() ? palabra + QStringLiteral(" es requerido") : QString();
}

QString validarTelefono(const QString &texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QStringLiteral("Teléfono es requerido");
    if (t.size() < 8)
        return QStringLiteral("Teléfono debe tener al menos 8 dígitos");
    return {};
}

QString validarLimiteVenta(const QString &texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QStringLiteral("Límite de venta es requerido");
    // An amount that leerMonto can't read gives no value, and it shares one message with zero and
    // negative amounts.
    const auto v = montos::leerMonto(t);
    if (!v || *v <= 0)
        return QStringLiteral("Debe ser un valor válido mayor a 0");
    return {};
}

QString textoDecimal(double valor) {
    // Whole numbers under 1e15 in size get a fixed form plus ".0", so -3 gives "-3.0". Fractional,
    // larger or non-finite values take the shortest text that reads back exactly, so 1e15 gives
    // "1e+15".
    if (std::isfinite(valor) && std::floor(valor) == valor && std::abs(valor) < 1e15)
        return QString::number(valor, 'f', 0) + QStringLiteral(".0");
    return QString::number(valor, 'g', QLocale::FloatingPointShortest);
}

}  // namespace puntos_venta

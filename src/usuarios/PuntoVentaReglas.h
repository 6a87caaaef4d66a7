#pragma once
// The rules of the point-of-sale form: the generated code, the field checks
// and how stored numbers are written back as text.

#include <QString>

#include <functional>

namespace puntos_venta {

// Milliseconds since 1970-01-01 00:00 UTC; tests fix it.
using RelojMs = std::function<qint64()>;
RelojMs relojDelSistema();

// "PV" and the millisecond count without its first eight digits (from 2001
// to 2286: its last five).
QString generarCodigo(qint64 milisegundos);

// Each answers the message under its field, or an empty text when it passes.
// `palabra` names the field: "Nombre es requerido".
QString validarRequerido(const QString &texto, const QString &palabra);
QString validarTelefono(const QString &texto);
QString validarLimiteVenta(const QString &texto);

// A decimal number with at least one decimal place and no grouping:
// 5000 -> "5000.0", 2500.5 -> "2500.5".
QString textoDecimal(double valor);

}  // namespace puntos_venta

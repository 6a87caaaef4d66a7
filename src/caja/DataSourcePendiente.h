#pragma once
// The pending amount of an independent vendor's delivery, and the partial
// payments made against it.

#include "servidor/DataSource.h"

#include <QString>

namespace DataSource {

// Sets the delivery's pending amount ("PENDIENTE") or records a partial
// payment ("ABONO"). The reply is read as UTF-8, whatever it declares, like
// every other reply of the deliveries tab. Never raises: a bad status gives
// {"success": false, "error": "Error del servidor: " + code}, any other
// failure (the 10 s limit included) "Error: " + its text.
QCoro::Task<servidor::RespuestaServidor> registrarPendienteIndependiente(qint64 entregaId, QString tipo,
                                                                         qint64 vendedorId, double monto);

}  // namespace DataSource

#pragma once
// The history of a vendor's closing-balance actions on one box opening:
// list and delete.

#include "servidor/DataSource.h"

namespace DataSource {

// Never raise: a bad status gives "Error HTTP " + code, every other failure
// (a reply that is not an object included) "Error de conexión: " + its text.
QCoro::Task<servidor::RespuestaServidor> listarAccionesPuntoVenta(qint64 vendedorId, qint64 idApertura);
QCoro::Task<servidor::RespuestaServidor> eliminarAccionPuntoVenta(qint64 id);

}  // namespace DataSource

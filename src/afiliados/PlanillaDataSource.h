#pragma once
// The server operations of the weekly payrolls ("planillas_crud.php"). Each
// answers a reply map and never raises: a status other than 200 gives
// {"success": false, "error": "Error en servidor"}, any other failure its
// own text as "error".

#include "afiliados/DataSourceAfiliados.h"
#include "afiliados/PlanillaRegistros.h"

namespace DataSource {

// The payrolls of a coordinator and year, in the server's order. One
// unreadable record fails the whole listing.
QCoro::Task<ConDatos<QList<afiliados::PlanillaSemanal>>> listarPlanillas(qint64 coordinadorId, qint64 anio);
// Asks the server to generate the payroll of a period; days as "yyyy-MM-dd".
QCoro::Task<servidor::RespuestaServidor> generarPlanilla(qint64 coordinadorId, QString fechaInicio, QString fechaFin,
                                                         qint64 sorteoInicialId, qint64 sorteoFinalId);
QCoro::Task<servidor::RespuestaServidor> eliminarPlanilla(qint64 id);

}  // namespace DataSource

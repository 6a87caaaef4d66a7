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

// A payroll's whole detail for a coordinator and period: the draws with their
// cash, the members' rows and the week's totals, as the server sends them.
QCoro::Task<servidor::RespuestaServidor> obtenerDetalleSemanal(qint64 coordinadorId, QString fechaInicio,
                                                               QString fechaFin);
// Closes the payroll, which confirms its savings. A status other than 200
// reads "Error de servidor: " and the code; any other failure
// "Error de conexión: " and its text.
QCoro::Task<servidor::RespuestaServidor> cerrarPlanilla(qint64 planillaId);
// A member's loan payments between two days ("total", a number or its text),
// on "prestamos_crud.php".
QCoro::Task<servidor::RespuestaServidor> obtenerPagosPrestamoSemanaVendedor(qint64 vendedorId, QString fechaInicio,
                                                                          QString fechaFin);

}  // namespace DataSource

#pragma once
// The server operations of the savings report of independent vendors and of
// the two weekly summaries (point of sale, coordinators) with their
// closing-balance actions.

#include "servidor/DataSource.h"

#include <optional>

namespace reportes {

// The period a summary asks for: two "yyyy-MM-dd" days and the first and
// last draw (1, 2 or 3). A summary without one asks for its live figures.
struct PeriodoConsulta {
    QString fechaInicio;
    QString fechaFin;
    int sorteoInicio = 1;
    int sorteoFin = 3;
};

}  // namespace reportes

namespace DataSource {

// The year's savings of independent vendors, of every point of sale or of
// one. Never raises: a bad status gives "Error del servidor", every other
// failure (the 10-second limit included) "Error: " + its text.
QCoro::Task<servidor::RespuestaServidor> obtenerReporteAhorrosIndependientes(int anio, std::optional<qint64> puntoVentaId);

// The week (or the period) of one point of sale. Never raises: a bad status
// gives "Error del servidor: " + code, every other failure "Error de
// conexión: " + its text.
QCoro::Task<servidor::RespuestaServidor> obtenerResumenPuntoVenta(qint64 puntoVentaId,
                                                                 std::optional<reportes::PeriodoConsulta> periodo);
// A deposit or withdrawal on a vendor's closing balance. Never raises: a bad
// status gives "Error HTTP " + code, every other failure "Error de conexión: "
// + its text.
QCoro::Task<servidor::RespuestaServidor> registrarAccionPuntoVenta(qint64 puntoVentaId, qint64 vendedorId, QString tipo,
                                                                  double monto, QString concepto, qint64 registradoPor);

// The coordinators' weekly payrolls by group. Never raises: a bad status
// gives "Error en servidor", every other failure its own text.
QCoro::Task<servidor::RespuestaServidor> obtenerResumenCoordinadores(std::optional<reportes::PeriodoConsulta> periodo);
// The actions on one payroll's closing balance: register, list, delete.
// Same failures as the summary.
QCoro::Task<servidor::RespuestaServidor> registrarAccionResumenCoordinador(qint64 coordinadorId, qint64 planillaId,
                                                                          QString tipo, double monto, QString concepto,
                                                                          qint64 registradoPor);
QCoro::Task<servidor::RespuestaServidor> listarAccionesResumenCoordinador(qint64 coordinadorId, qint64 planillaId);
QCoro::Task<servidor::RespuestaServidor> eliminarAccionResumenCoordinador(qint64 id);

}  // namespace DataSource

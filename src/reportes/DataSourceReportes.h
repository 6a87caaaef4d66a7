#pragma once
// The server operations of the sales report and of the numbers sold
// against their limits.

#include "reportes/RegistrosReportes.h"
#include "servidor/DataSource.h"

#include <optional>

namespace DataSource {

// The vendor filter's entries in "data". Never raises: every failure ends as
// {"success": false, "error": "Error de conexión: " + text, "data": []}.
QCoro::Task<servidor::RespuestaServidor> obtenerVendedores();

// The figures of a period ("yyyy-MM-dd" dates) for every vendor (none) or
// one. Never raises: every failure ends as {"success": false, "error":
// "Error de conexión: " + text, "data": null}.
QCoro::Task<servidor::RespuestaServidor> generarReporte(QString desde, QString hasta, std::optional<qint64> vendedorId);

// The query of the numbers report: "usuario_id" only for a user id above 0.
servidor::Peticion peticionReportePorPV(qint64 puntoVentaId, qint64 horarioId, const QDate &fecha,
                                        std::optional<qint64> usuarioId);
// The numbers of a point of sale, draw and day in reply order. Raises on
// every failure.
QCoro::Task<QList<reportes::LimiteNumero>> obtenerReportePorPV(qint64 puntoVentaId, qint64 horarioId, QDate fecha,
                                                             std::optional<qint64> usuarioId);

}  // namespace DataSource

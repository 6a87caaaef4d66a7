#pragma once
// The server operations of the day cash box: its users, summary, opening,
// movements, close, closings history and detail, and the loan grant.

#include "servidor/DataSource.h"

#include <QList>
#include <QString>

#include <optional>

namespace DataSource {

// The users of a point of sale as maps ("id" an integer, "usuario"). A bad
// status raises "Exception: Error al obtener usuarios: " + code; every other
// failure, a map without an integer "id" included, reaches the caller unchanged.
QCoro::Task<QList<servidor::Json>> obtenerUsuariosPorPuntoVenta(qint64 puntoVentaId);

// These answer the reply map and never raise: a bad status or any other
// failure ends as {"success": false, "error": "Error de conexión: " + text},
// with "data" null, an empty list or absent as each one notes.

// The shown user's day box ("data" null on failure).
QCoro::Task<servidor::RespuestaServidor> obtenerResumenCaja(qint64 usuarioId);
// Opens a box with its initial amount ("data" null on failure).
QCoro::Task<servidor::RespuestaServidor> aperturarCaja(qint64 puntoVentaId, qint64 usuarioId, double montoInicial);
// Posts a "DEPOSITO" or "RETIRO" into the user's open box ("data" null on failure).
QCoro::Task<servidor::RespuestaServidor> registrarMovimientoCaja(qint64 usuarioId, QString tipo, double monto,
                                                                 QString concepto);
// Closes the user's box; no count travels as null (no "data" on failure).
QCoro::Task<servidor::RespuestaServidor> cerrarCaja(qint64 usuarioId, QString observaciones,
                                                    std::optional<double> saldoFisico);
// Closings, of every user the id may see or of the user alone, optionally of
// one day "yyyy-MM-dd" ("data" an empty list on failure).
QCoro::Task<servidor::RespuestaServidor> obtenerHistorialCierres(std::optional<QString> fecha, qint64 usuarioId);
QCoro::Task<servidor::RespuestaServidor> obtenerHistorialCierresUsuario(std::optional<QString> fecha, qint64 usuarioId);
// One closing with its sheet, "cierre" and "planilla" at the top (no "data" on failure).
QCoro::Task<servidor::RespuestaServidor> obtenerDetalleCierre(qint64 idCierre);

// A loan among those of independent vendors. A bad status gives
// {"success": false, "error": "Error en servidor"}; any other failure its own text.
QCoro::Task<servidor::RespuestaServidor> otorgarPrestamoIndependiente(QString observaciones, qint64 puntoVentaId,
                                                                      qint64 vendedorId, double montoCuotaSemanal,
                                                                      double montoTotal);

}  // namespace DataSource

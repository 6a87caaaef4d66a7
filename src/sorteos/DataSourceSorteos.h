#pragma once
// The server operations of the draw registration, the draw closing and its
// history, and the prize payment.

#include "servidor/DataSource.h"

#include <optional>

namespace DataSource {

// The winners that a winning number pays for a draw and date. Never raises:
// {"success": true, "data", "message"} or {"success": false, "error",
// "data": null}; every failure reads "Error de conexión: " + its text.
QCoro::Task<servidor::RespuestaServidor> calcularPremios(qint64 sorteoId, qint64 numeroGanador, QString fecha);

// Records a draw's result under the user. Never raises; the same two forms.
QCoro::Task<servidor::RespuestaServidor> registrarSorteo(qint64 sorteoId, qint64 numeroGanador, QString fecha,
                                                         qint64 numeroExtra, qint64 usuarioId);

// The registered draws of a date window. Never raises: a failure reads
// "Error de conexión: " + its text, with "data" null.
QCoro::Task<servidor::RespuestaServidor> obtenerHistorialSorteos(QString busqueda, QString fechaDesde,
                                                                 QString fechaHasta);

// The figures of a new closing. Raises "Exception: Error de conexión: " +
// the inner failure's text.
QCoro::Task<servidor::RespuestaServidor> obtenerDatosCierreSorteo(QString fecha, qint64 numeroExtra,
                                                                  qint64 numeroGanador, qint64 puntoVentaId,
                                                                  qint64 sorteoId, qint64 usuarioId);

// Books a closing into the open cash box. `numeroGanador` is the number as
// typed, a text. Raises like obtenerDatosCierreSorteo.
QCoro::Task<servidor::RespuestaServidor> registrarMovimientoCierreSorteo(qint64 idApertura, double montoVendido,
                                                                         double montoPremios, double ganancia,
                                                                         QString numeroGanador, qint64 sorteoId,
                                                                         qint64 usuarioId);

// Reverts a registered draw. Never raises: "Error del servidor: " + code, or
// "Error: " + the failure's text.
QCoro::Task<servidor::RespuestaServidor> revertirSorteo(qint64 adminId, qint64 registroId);

// The kept figures of an earlier closing. Never raises: a failure reads
// "Error de conexión: " + its text, without "data".
QCoro::Task<servidor::RespuestaServidor> obtenerCierreSorteoHistorico(qint64 sorteoRealizadoId);

// The winning lines of a point of sale and vendor (each only when given).
// A bad status raises "Exception: Error al obtener premios: " + code; every
// other failure reaches the caller unchanged.
QCoro::Task<servidor::RespuestaServidor> obtenerPremiosGanadores(std::optional<qint64> puntoVentaId,
                                                                 std::optional<qint64> vendedorId);

// Whether the user has an open cash box, the reply whole. Raises
// "Exception: Error: " + the failure's text.
QCoro::Task<servidor::RespuestaServidor> verificarCajaAbiertav2(qint64 usuarioId);

// Marks a prize paid. Never raises: a failure reads "Error de conexión: " +
// its text, with "data" null.
QCoro::Task<servidor::RespuestaServidor> marcarPremioPagado(qint64 numeroSorteoId, qint64 vendedorId,
                                                            double montoPremio, bool omitirCaja);

// The receipt record of a paid prize.
struct SolicitudRecibo {
    qint64 numeroSorteoId = 0;
    QString numeroBoleto;
    qint64 numeroGanador = 0;
    double montoPagado = 0;
    qint64 vendedorId = 0;
    QString vendedorNombre;
    qint64 pagadoPorId = 0;
    QString pagadoPorNombre;
    qint64 puntoVentaId = 0;
    QString puntoVentaNombre;
    QString sorteoNombre;
};
// Never raises: a bad status reads "Error en servidor", any other failure its own text.
QCoro::Task<servidor::RespuestaServidor> generarReciboPremioPagado(SolicitudRecibo s);

}  // namespace DataSource

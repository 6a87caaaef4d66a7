#pragma once
// The server operations on loans of street vendors: the coordinated
// vendors' loans go through the one loans script with an "accion"; the
// independent vendors' loans have one script per operation, read as UTF-8.
// Every method answers a reply map and never raises.

#include "servidor/Familias.h"

#include <QString>

#include <optional>

namespace DataSource {

// The figures of a restructuring; only those given travel, in this order.
struct CambiosPrestamo {
    std::optional<double> montoTotal;
    std::optional<double> montoCuotaSemanal;
    std::optional<qint64> totalSemanas;
    std::optional<double> saldoPendiente;
    std::optional<double> montoPagado;
    std::optional<qint64> semanasPagadas;
    std::optional<QString> observaciones;
};

// Coordinated vendors. A bad status gives "Error en servidor" (list,
// payment, history) or "Error del servidor: " + code (restructuring and the
// payment corrections, which also give up after 10 seconds with "Error: ").
QCoro::Task<servidor::RespuestaServidor> listarPrestamosActivos(std::optional<qint64> coordinadorId, QString estadoFiltro);
QCoro::Task<servidor::RespuestaServidor> abonarPrestamo(qint64 prestamoId, double monto, QString fechaPago,
                                                        QString observaciones);
QCoro::Task<servidor::RespuestaServidor> restructurarPrestamo(qint64 prestamoId, CambiosPrestamo cambios);
QCoro::Task<servidor::RespuestaServidor> obtenerHistorialPagos(qint64 prestamoId);
QCoro::Task<servidor::RespuestaServidor> eliminarPagoPrestamo(qint64 pagoId);
QCoro::Task<servidor::RespuestaServidor> editarPagoPrestamo(qint64 pagoId, double monto, QString fechaPago,
                                                            QString tipoPago, QString observaciones);

// Independent vendors. The lists and the history answer "Error del
// servidor: " + code or "Error de conexión: " + text; the writes answer as
// the coordinated corrections do.
QCoro::Task<servidor::RespuestaServidor> listarVendedoresIndependientes();
QCoro::Task<servidor::RespuestaServidor> listarPrestamosIndependientes(QString estadoFiltro,
                                                                       std::optional<qint64> vendedorId,
                                                                       std::optional<qint64> puntoVentaId);
QCoro::Task<servidor::RespuestaServidor> abonarPrestamoIndependiente(qint64 prestamoId, double monto, QString fechaPago,
                                                                     QString observaciones);
QCoro::Task<servidor::RespuestaServidor> restructurarPrestamoIndependiente(qint64 prestamoId, CambiosPrestamo cambios);
QCoro::Task<servidor::RespuestaServidor> obtenerHistorialPagosIndependiente(qint64 prestamoId);
QCoro::Task<servidor::RespuestaServidor> eliminarPagoPrestamoIndependiente(qint64 pagoId);
QCoro::Task<servidor::RespuestaServidor> editarPagoPrestamoIndependiente(qint64 pagoId, double monto,
                                                                         QString fechaPago, QString tipoPago,
                                                                         QString observaciones);

}  // namespace DataSource

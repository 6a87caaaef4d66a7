#pragma once
// The server operations of ticket sales.

#include "servidor/DataSource.h"
#include "ventas/CartItem.h"

namespace DataSource {

// The draws open for sale now: {"success": true, "sorteos": [{unique_key, id, label}]}.
QCoro::Task<servidor::RespuestaServidor> obtenerSorteosDisponibles();

// True when the user has an open cash box. Every failure raises
// "Exception: Error: " + the inner failure's text.
QCoro::Task<bool> verificarCajaAbierta(qint64 usuarioId);

// The prize table of a seller at a point of sale: {"success", "configuracion": [{apuesta, premio}]}.
QCoro::Task<servidor::RespuestaServidor> obtenerConfiguracionPremiosV2(qint64 puntoVentaId, qint64 usuarioId);

// The next-draw text; raises when there is none or on a bad status.
QCoro::Task<QString> obtenerProximoSorteo();

// May this point of sale sell now? "success", or "error", "tipo" and limits.
QCoro::Task<servidor::RespuestaServidor> validarPuntoVenta(qint64 puntoVentaId);

// Creates one ticket with every cart line: "numero_boleto" and "fecha".
QCoro::Task<servidor::RespuestaServidor> crearBoletoMultiple(qint64 vendedorId, qint64 puntoVentaId,
                                                             QList<CartItem> lineas);

// A ticket's data for duplication; raises "Exception: Error de conexion: " + text on failure.
QCoro::Task<servidor::RespuestaServidor> obtenerDatosBoleto(QString numeroBoleto);

// Cancels a ticket: "numero_boleto" and "monto_anulado", or "error".
QCoro::Task<servidor::RespuestaServidor> anularBoleto(QString numeroBoleto, qint64 usuarioId);

}  // namespace DataSource

#pragma once
// The server operations of the savings: a coordinated vendor's year, his
// withdrawals and weekly records and their changes; every vendor's savings
// of a year and their delivery; an independent vendor's histories and their
// changes. None raises: every failure comes back as "success" false with an
// "error" text.

#include "afiliados/DataSourceAfiliados.h"
#include "ahorros/AhorroRegistros.h"

#include <QList>

#include <optional>

namespace DataSource {

// Coordinated vendors ("ahorros_crud.php"). A record that cannot be read
// fails the whole reply; "success" must then be a boolean.
// No savings that year: success with no record.
QCoro::Task<afiliados::ConDatos<std::optional<ahorros::AhorroVendedor>>> obtenerAhorroVendedor(qint64 vendedorId,
                                                                                              int anio);
QCoro::Task<afiliados::ConDatos<QList<ahorros::RetiroAhorro>>> historialRetirosAhorro(qint64 vendedorId, int anio);
// The weekly records as the server's objects; without a coordinator the key
// is left out.
QCoro::Task<servidor::RespuestaServidor> historialGeneracionAhorros(qint64 vendedorId, int anio,
                                                                    std::optional<qint64> coordinadorId = std::nullopt);
// Booked to the current year of the clock, whatever year the screen shows.
QCoro::Task<servidor::RespuestaServidor> registrarRetiroAhorro(qint64 vendedorId, double monto, QString motivo,
                                                               qint64 usuarioId, QString usuarioNombre);
QCoro::Task<servidor::RespuestaServidor> actualizarMontoAhorro(qint64 historialId, qint64 usuarioId,
                                                               QString usuarioNombre, double nuevoMonto);
QCoro::Task<servidor::RespuestaServidor> eliminarRegistroHistorialAhorro(qint64 historialId, qint64 usuarioId,
                                                                         QString usuarioNombre);

// Every savings of a year; on success the map also carries the server's
// "totales" (null when it sent none).
QCoro::Task<afiliados::ConDatos<QList<ahorros::AhorroVendedor>>> listarTodosAhorros(int anio);
QCoro::Task<servidor::RespuestaServidor> entregarAhorrosCoordinador(int anio, qint64 coordinadorId, qint64 usuarioId,
                                                                    QString usuarioNombre);

// Independent vendors ("ahorros_crud_independientes.php"); replies unchanged.
QCoro::Task<servidor::RespuestaServidor> historialGeneracionAhorrosIndependiente(qint64 usuarioId, int anio);
QCoro::Task<servidor::RespuestaServidor> historialRetirosAhorroIndependiente(qint64 usuarioId, int anio);
// The vendor travels as "usuario_id", the acting user as "admin_id"/"admin_nombre".
QCoro::Task<servidor::RespuestaServidor> registrarRetiroAhorroIndependiente(qint64 usuarioIdVendedor, double monto,
                                                                            QString motivo, qint64 adminId,
                                                                            QString adminNombre);
QCoro::Task<servidor::RespuestaServidor> actualizarMontoAhorroIndependientes(qint64 historialId, qint64 usuarioId,
                                                                             QString usuarioNombre, double nuevoMonto);
QCoro::Task<servidor::RespuestaServidor> eliminarRegistroHistorialAhorroIndependiente(qint64 historialId,
                                                                                      qint64 usuarioId,
                                                                                      QString usuarioNombre);

// The withdrawal of the savings report ("retirar_ahorro_vendedor.php"): a
// bad status reads "Error del servidor: " + code, any other failure
// "Error de conexión: " + its text.
QCoro::Task<servidor::RespuestaServidor> retirarAhorroVendedor(qint64 vendedorId, double monto, QString motivo,
                                                               qint64 registradoPor);

}  // namespace DataSource

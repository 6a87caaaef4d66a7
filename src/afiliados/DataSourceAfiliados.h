#pragma once
// The server operations of the street vendors: coordinators, their vendors,
// the draw schedules, loans and the sales registry. Every one answers a
// reply map and never raises: a status other than 200 gives
// {"success": false, "error": "Error en servidor"}, any other failure the
// failure's own text as "error".

#include "afiliados/RegistrosVentas.h"
#include "registros/Registros.h"
#include "servidor/Familias.h"

#include <QList>

namespace afiliados {

// A reply map and, when its "success" is true, the records it was rebuilt
// from. On success the map holds exactly "success" and "data" (the records
// written back); otherwise it is the server's refusal unchanged or the
// failure map.
template<typename T>
struct ConDatos {
    servidor::RespuestaServidor mapa;
    T datos{};
    bool exito() const { return servidor::exito(mapa); }
};

// The reply's text under `clave`, or `porDefecto` when it is absent, null or
// empty.
QString textoRespuesta(const servidor::Json &r, const char *clave, const QString &porDefecto = {});

}  // namespace afiliados

namespace DataSource {

using afiliados::ConDatos;

// Look-ups. A row that cannot be read fails the whole list; a "success" that
// is not a boolean is a failure too.
QCoro::Task<ConDatos<QList<Coordinador>>> listarCoordinadores();
QCoro::Task<ConDatos<QList<VendedorAfiliado>>> listarVendedoresPorCoordinador(qint64 coordinadorId,
                                                                              bool incluirInactivos = false);
QCoro::Task<ConDatos<QList<HorarioSorteo>>> listarHorariosSorteo();

// Coordinators.
QCoro::Task<servidor::RespuestaServidor> crearCoordinador(QString nombre, QString telefono, double porcentajeComision,
                                                          double salarioBase);
QCoro::Task<servidor::RespuestaServidor> editarCoordinador(qint64 id, QString nombre, QString telefono,
                                                           double porcentajeComision, double salarioBase);
QCoro::Task<servidor::RespuestaServidor> eliminarCoordinador(qint64 id);

// Vendors. The server switches the state itself: no target state is sent.
QCoro::Task<servidor::RespuestaServidor> toggleActivoVendedor(qint64 vendedorAfiliadoId);
QCoro::Task<servidor::RespuestaServidor> crearVendedorAfiliado(QString nombre, QString telefono, qint64 coordinadorId,
                                                               bool tieneAhorro, double montoAhorro, bool esEmpresa);
// An edit never moves the vendor to another team.
QCoro::Task<servidor::RespuestaServidor> editarVendedorAfiliado(qint64 id, QString nombre, QString telefono,
                                                                bool tieneAhorro, double montoAhorro, bool esEmpresa);
QCoro::Task<servidor::RespuestaServidor> actualizarLimitePagoMinimo(qint64 vendedorId, double limitePagoMinimo);
QCoro::Task<servidor::RespuestaServidor> cambiarCoordinadorVendedor(qint64 vendedorAfiliadoId,
                                                                    qint64 nuevoCoordinadorId);
QCoro::Task<servidor::RespuestaServidor> eliminarVendedorAfiliado(qint64 id);

// Loans. The list answers "data" as the server's loan maps, no record built.
QCoro::Task<servidor::RespuestaServidor> otorgarPrestamo(qint64 vendedorAfiliadoId, qint64 coordinadorId,
                                                         double montoTotal, double montoCuotaSemanal,
                                                         QString observaciones);
QCoro::Task<servidor::RespuestaServidor> listarPrestamosPorVendedor(qint64 vendedorAfiliadoId);

// Sales registry; days travel as "yyyy-MM-dd".
QCoro::Task<ConDatos<QList<afiliados::VentaVendedorAfiliado>>> listarVentasPorVendedor(qint64 vendedorAfiliadoId,
                                                                                      QString fechaInicio,
                                                                                      QString fechaFin);
QCoro::Task<ConDatos<afiliados::ResumenVentas>> obtenerResumenVendedor(qint64 vendedorAfiliadoId, QString fechaInicio,
                                                                      QString fechaFin);
// The server derives what is owed and what stays pending: neither is sent.
QCoro::Task<servidor::RespuestaServidor> crearVentaVendedor(qint64 vendedorAfiliadoId, qint64 coordinadorId,
                                                            qint64 horarioSorteoId, QString fechaVenta,
                                                            double montoVendido, double montoPremios,
                                                            double montoEntregado, double pagoSaldoAtrasado,
                                                            QString observaciones);
// Vendor, coordinator, draw and day of a sale never change.
QCoro::Task<servidor::RespuestaServidor> editarVentaVendedor(qint64 id, double montoVendido, double montoPremios,
                                                             double montoEntregado, double pagoSaldoAtrasado,
                                                             QString observaciones);
QCoro::Task<servidor::RespuestaServidor> eliminarVentaVendedor(qint64 id);

}  // namespace DataSource

namespace afiliados {

// After a write: true when the screen reloads what the write changes, which
// is after a success and after a failure whose outcome is unknown (the
// server may have stored it).
bool recargarTrasEscritura(const servidor::Json &respuesta);
// The red text of a failed write: the reply's "error" (or `porDefecto`),
// followed by the advice to check first when the outcome is unknown.
QString textoFallaEscritura(const servidor::Json &respuesta, const QString &porDefecto = {});

}  // namespace afiliados

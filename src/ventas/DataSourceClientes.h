#pragma once
// The server operations of the clients register, all on "clientes.php",
// which takes the operation in "accion". Every failure is raised as
// "Exception: Error de conexión: " + the inner failure's text; none returns
// a failure map.

#include "servidor/DataSource.h"

#include <optional>

namespace DataSource {

// The clients of a point of sale in the server's order. filtroActivo: 1
// active, 0 inactive, none every client (sent as null). A reply whose
// "success" is false raises its "error".
QCoro::Task<QList<Cliente>> listarClientes(std::optional<int> filtroActivo, qint64 puntoVentaId, qint64 userId);

// The reply map as the server sent it ("success", "mensaje" or "error").
QCoro::Task<servidor::RespuestaServidor> crearCliente(QString nombre, QString identidad, QString telefono,
                                                      QString correo, bool activo, qint64 userId,
                                                      qint64 puntoVentaId);
// An update carries neither the point of sale nor the user.
QCoro::Task<servidor::RespuestaServidor> actualizarCliente(qint64 id, QString nombre, QString identidad,
                                                           QString telefono, QString correo, bool activo);
QCoro::Task<servidor::RespuestaServidor> eliminarCliente(qint64 id);

}  // namespace DataSource

#pragma once
// DataSource: the server's operations, one asynchronous function each. This
// header holds the login and the two look-ups every line of work shares;
// each feature folder declares its own operations in the same namespace.

#include "registros/Registros.h"
#include "registros/UserModel.h"
#include "servidor/Familias.h"

#include <QList>

namespace DataSource {

// Never raises: every failure ends as the result's error text.
QCoro::Task<UserValidationResult> validarUsuario(QString usuario, QString clave);

// Raise "Exception: Error al obtener puntos de venta: " + code on a bad
// status; every other failure reaches the caller unchanged.
QCoro::Task<QList<PuntoVenta>> obtenerPuntosVenta();
// In reply order, inactive draws included.
QCoro::Task<QList<HorarioSorteo>> obtenerHorariosSorteo();

// The whole daily schedule a sales period is picked on (every entry, active
// or not, in reply order), or the text a screen shows when it could not be
// loaded. Never raises.
struct HorariosPeriodo {
    QList<HorarioSorteo> horarios;
    QString error;  // empty when loaded
};
QCoro::Task<HorariosPeriodo> horariosDelPeriodo();

// The per-number sales limits of a point of sale, in the server's order.
// Raises "Exception: Error de conexión: " + the inner failure's text on every
// failure: a bad status ("Exception: Error del servidor: " + code), a reply
// whose "success" is not true (its "error"), a broken record.
QCoro::Task<QList<NumerosLimite>> listarLimitesNumeros(qint64 puntoVentaId);

}  // namespace DataSource

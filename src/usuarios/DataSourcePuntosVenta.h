#pragma once
// The server operations that write points of sale. Each answers the reply
// map and never raises: a bad status, a time-out, no connection or a reply
// that is not a JSON object end as {"success": false, "error": "Error de
// conexión: " + the failure's text}.

#include "servidor/DataSource.h"

namespace DataSource {

// The values of a point of sale that the form writes.
struct DatosPuntoVenta {
    QString nombre;
    QString codigo;
    QString telefono;
    QString direccion;
    QString encargado;
    double limiteVentaDiario = 0;
    bool activo = true;
    bool bloqueado = false;
    bool independiente = false;
    bool automatico = false;
};

// The body of a create (no id) or an edit (the id first).
servidor::Json cuerpoPuntoVenta(const DatosPuntoVenta &d, std::optional<qint64> id = std::nullopt);

QCoro::Task<servidor::RespuestaServidor> crearPuntoVenta(DatosPuntoVenta datos);
QCoro::Task<servidor::RespuestaServidor> editarPuntoVenta(qint64 id, DatosPuntoVenta datos);
QCoro::Task<servidor::RespuestaServidor> eliminarPuntoVenta(qint64 id);

}  // namespace DataSource

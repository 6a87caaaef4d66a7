#pragma once
// The server operations behind the day's sales, the ticket reprint and the
// sales statistics.

#include "servidor/DataSource.h"
#include "ventas/BoletoV2.h"
#include "ventas/FilasVentas.h"

#include <QDate>

#include <optional>

namespace DataSource {

// The tickets of one day, narrowed by the ids that are given, in reply
// order, with their search keys and summary. A bad status raises "Exception: Error al obtener ventas del día: " +
// code; every other failure (bad bytes, not a list, one broken ticket)
// reaches the caller unchanged. The reply is read and prepared off the
// window's thread, so a day of thousands of tickets does not freeze it.
QCoro::Task<FilasVentas> obtenerVentasDelDia(QDate fecha, std::optional<qint64> puntoVentaId = {},
                                             std::optional<qint64> horarioId = {},
                                             std::optional<qint64> vendedorId = {});

// Every vendor; raises "Exception: Error al obtener vendedores: " + code.
QCoro::Task<QList<Vendedor>> obtenerVendedores_v2();

// A sold ticket with its stored lines: "boleto" and "numeros". Never raises:
// every failure ends as {"success": false, "error": "Error de conexión: " + text}.
QCoro::Task<servidor::RespuestaServidor> obtenerDatosBoletoPorNumero(QString numeroBoleto);

// The statistics of a period ("hoy", "semana", "mes", "trimestre", "año"),
// optionally for one point of sale and one draw. Each answers the payload of
// a reply whose "success" is true: a list of objects (absent or null: empty)
// or, for the summary, one object (absent or null: empty). Every failure
// raises "Exception: Error de red: " + the inner failure's text.
struct FiltroEstadisticas {
    QString periodo = QStringLiteral("hoy");
    std::optional<qint64> puntoVentaId;
    std::optional<qint64> sorteoId;
};
QCoro::Task<servidor::Json> obtenerNumerosPopulares(FiltroEstadisticas filtro);
QCoro::Task<servidor::Json> obtenerEstadisticasVentas(FiltroEstadisticas filtro);
QCoro::Task<servidor::Json> obtenerHistorialGanadores(FiltroEstadisticas filtro);
QCoro::Task<servidor::Json> obtenerResumenGeneral(FiltroEstadisticas filtro);

}  // namespace DataSource

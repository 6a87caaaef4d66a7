#pragma once
// The server operations of the sales settings: the sales cut-off, the prize
// table of a point of sale and storing its per-number limits.

#include "servidor/DataSource.h"

#include <QList>
#include <QPair>

namespace DataSource {

// A point of sale's prize table in the server's order: bet amount -> prize.
using TablaPremios = QList<QPair<double, double>>;

// These three raise "Exception: Error: " + the inner failure's text on every
// failure; a bad status is the inner "Exception: " + a message of their own.
// The minutes before a draw at which its sales close ("data"."time").
QCoro::Task<int> obtenerCierreVentas();
// The reply's "success".
QCoro::Task<bool> actualizarCierreVentas(int minutos);
// An amount listed twice keeps its first place and takes the later prize.
QCoro::Task<TablaPremios> obtenerConfiguracionPremios(qint64 puntoVentaId);

// The reply's "success"; raises like the three above.
QCoro::Task<bool> guardarConfiguracionPremios(qint64 puntoVentaId, TablaPremios tabla);

// One number's limit as it is stored.
struct LimiteNumero {
    qint64 numero = 0;
    double limite = 0;
    qint64 puntoVentaId = 0;
};
// Raises like listarLimitesNumeros.
QCoro::Task<> guardarLimitesNumeros(QList<LimiteNumero> limites);

}  // namespace DataSource

#pragma once
// The warehouse's requests: one stateless operation per request, each a few
// declarative lines on the propagated failure style. Every failure (no
// connection, a body that is not JSON, a reply of the wrong shape, a record
// that does not read) reaches the caller unchanged; a refusal the server
// writes in its reply comes back as false, an empty list or the reply map.

#include "almacen/RegistrosAlmacen.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <optional>

namespace almacen_datasource {

using almacen::Json;

// The warehouse's base address (the "almacen/base" setting).
QString base();

QCoro::Task<QList<almacen::Sucursal>> getSucursales();
QCoro::Task<bool> saveSucursal(std::optional<qint64> id, QString nombre, QString dbNombre);
QCoro::Task<QList<almacen::InsumoAlmacen>> getInsumos(bool soloActivos = false);
QCoro::Task<bool> saveInsumo(std::optional<qint64> id, QString nombre, QString unidad, QString codigo, double stockMinimo);
QCoro::Task<bool> entradaStock(qint64 insumoId, double cantidad);

struct ItemDistribucion {
    qint64 almInsumoId;
    double cantidad;
};
QCoro::Task<Json> distribuir(qint64 sucursalId, qint64 usuarioId, QString fecha, QString notas,
                             QList<ItemDistribucion> items);
QCoro::Task<QList<almacen::Distribucion>> getHistorial(QString fechaInicio, QString fechaFin,
                                                       std::optional<qint64> sucursalId);

QCoro::Task<QList<almacen::InsumoMapping>> getMappings(qint64 sucursalId);
QCoro::Task<QList<almacen::InsumoSucursal>> getInsumosSucursal(qint64 sucursalId);
QCoro::Task<bool> saveMapping(qint64 almInsumoId, qint64 sucursalId, qint64 idinvInsumoLocal);
QCoro::Task<bool> deleteMapping(qint64 id);
QCoro::Task<bool> importarInsumos(qint64 sucursalId);

QCoro::Task<QList<almacen::InsumoSucursalStock>> getInsumosSucursalStock(qint64 sucursalId);
QCoro::Task<QList<almacen::VentaDia>> getVentasRango(qint64 sucursalId, QString fechaInicio, QString fechaFin);
QCoro::Task<Json> getVentasHoy(qint64 sucursalId);

}  // namespace almacen_datasource

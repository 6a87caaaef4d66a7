/*
 * Wraps the warehouse server's scripts as coroutine calls. Each public function builds a Peticion,
 * and one of four readers in the anonymous namespace sends it through pedir and shapes the JSON
 * reply. lista accepts any reply and keeps only arrays. listaDeReporte, escritura and mapa each
 * require an object and raise a TypeError-style platform failure otherwise. Saves choose POST or
 * PUT by whether an id is given.
 */
#include "almacen/AlmacenDataSource.h"

#include "platform/Falla.h"
#include "servidor/FamiliaPropagada.h"
#include "servidor/Familias.h"
#include "shell/Configuracion.h"

namespace almacen_datasource {

using namespace almacen;
using servidor::Falla;
using servidor::Pares;
using servidor::Peticion;

namespace {

const QString kSucursales = QStringLiteral("sucursales_crud.php");
const QString kInsumos = QStringLiteral("insumos_crud.php");
const QString kMappings = QStringLiteral("mappings_crud.php");
const QString kReporte = QStringLiteral("sucursal_reporte.php");

// Formats a number as text for query pairs.
QString n(qint64 v) { return QString::number(v); }

// A new record sends JSON null for its id.
Json idONulo(std::optional<qint64> id) { return id ? Json(*id) : Json(nullptr); }

Falla formaInesperada(const char *que) {
    return Falla::plataforma(QStringLiteral("TypeError: respuesta inesperada (%1)").arg(QLatin1String(que)));
}

// The base address is set here on every request, so callers never set it and a changed setting
// applies to the next call.
QCoro::Task<Json> pedir(Peticion p) {
    p.base = base();
    co_return co_await servidor::familia::propagada(std::move(p));
}

Peticion conMetodo(Peticion p, const char *metodo) {
    p.metodo = metodo;
    return p;
}

// POST when there is no id yet, PUT when there is one.
Peticion guardado(const QString &script, std::optional<qint64> id, Json cuerpo) {
    return conMetodo(Peticion::postJson(script, std::move(cuerpo)), id ? "PUT" : "POST");
}

// A bare list read: an array gives one record per element; anything else an empty list.
template<typename T>
QCoro::Task<QList<T>> lista(Peticion p) {
    const Json r = co_await pedir(std::move(p));
    QList<T> out;
    // A non-array reply, such as an error object, and an empty array both come back as an empty
    // list.
    if (r.is_array())
        for (const Json &e : r)
            out.append(T::fromJson(e));
    co_return out;
}

// A report list: an object whose "success" is true carries the records in "data".
template<typename T>
QCoro::Task<QList<T>> listaDeReporte(Peticion p) {
    const Json r = co_await pedir(std::move(p));
    if (!r.is_object())
        throw formaInesperada("se esperaba un objeto");
    QList<T> out;
    // When "success" is not true, the result is an empty list without reading "data".
    if (!servidor::exito(r))
        co_return out;
    const auto d = r.find("data");
    // "data" is checked only after success, and it must then be an array.
    if (d == r.end() || !d->is_array())
        throw formaInesperada("\"data\" no es una lista");
    for (const Json &e : *d)
        out.append(T::fromJson(e));
    co_return out;
}

// A write: true only when "success" is the JSON value true.
QCoro::Task<bool> escritura(Peticion p) {
    const Json r = co_await pedir(std::move(p));
    if (!r.is_object())
        throw formaInesperada("se esperaba un objeto");
    // Only the reply's shape and its "success" flag are checked.
    co_return servidor::exito(r);
}

QCoro::Task<Json> mapa(Peticion p) {
    Json r = co_await pedir(std::move(p));
    if (!r.is_object())
        throw formaInesperada("se esperaba un objeto");
    co_return r;
}

}  // namespace

QString base() { return Configuracion::baseAlmacen(); }

QCoro::Task<QList<Sucursal>> getSucursales() { return lista<Sucursal>(Peticion::get(kSucursales)); }

QCoro::Task<bool> saveSucursal(std::optional<qint64> id, QString nombre, QString dbNombre) {
    // "activo" is always sent as 1, both on creation and on update.
    return escritura(guardado(kSucursales, id,
                              {{"id", idONulo(id)}, {"nombre", nombre.toStdString()},
                               {"db_nombre", dbNombre.toStdString()}, {"activo", 1}}));
}

QCoro::Task<QList<InsumoAlmacen>> getInsumos(bool soloActivos) {
    return lista<InsumoAlmacen>(
        Peticion::get(kInsumos, soloActivos ? Pares{{QStringLiteral("activos"), QStringLiteral("1")}} : Pares{}));
}

QCoro::Task<bool> saveInsumo(std::optional<qint64> id, QString nombre, QString unidad, QString codigo, double stockMinimo) {
    return escritura(guardado(kInsumos, id,
                              {{"id", idONulo(id)}, {"nombre", nombre.toStdString()}, {"unidad", unidad.toStdString()},
                               {"codigo", codigo.toStdString()}, {"stock_minimo", stockMinimo}, {"activo", 1}}));
}

QCoro::Task<bool> entradaStock(qint64 insumoId, double cantidad) {
    // Posted to the insumos script, distinguished from a save by its "accion" field.
    return escritura(Peticion::postJson(kInsumos, {{"accion", "entrada"}, {"id", insumoId}, {"cantidad", cantidad}}));
}

QCoro::Task<Json> distribuir(qint64 sucursalId, qint64 usuarioId, QString fecha, QString notas,
                             QList<ItemDistribucion> items) {
    // Items become an array of alm_insumo_id and cantidad objects in list order; an empty list
    // sends an empty array.
    Json lineas = Json::array();
    for (const ItemDistribucion &i : items)
        lineas.push_back({{"alm_insumo_id", i.almInsumoId}, {"cantidad", i.cantidad}});
    // The reply object is returned whole, for the caller to read.
    return mapa(Peticion::postJson(QStringLiteral("distribuir.php"),
                                   {{"sucursal_id", sucursalId}, {"usuario_id", usuarioId},
                                    {"fecha", fecha.toStdString()}, {"notas", notas.toStdString()},
                                    {"items", std::move(lineas)}}));
}

QCoro::Task<QList<Distribucion>> getHistorial(QString fechaInicio, QString fechaFin, std::optional<qint64> sucursalId) {
    Pares q;
    // sucursal_id is sent only when given; both dates are always sent as passed.
    if (sucursalId)
        q.append({QStringLiteral("sucursal_id"), n(*sucursalId)});
    q.append({QStringLiteral("fecha_inicio"), fechaInicio});
    q.append({QStringLiteral("fecha_fin"), fechaFin});
    return lista<Distribucion>(Peticion::get(QStringLiteral("historial.php"), q));
}

QCoro::Task<QList<InsumoMapping>> getMappings(qint64 sucursalId) {
    return lista<InsumoMapping>(Peticion::get(kMappings, {{QStringLiteral("sucursal_id"), n(sucursalId)}}));
}

QCoro::Task<QList<InsumoSucursal>> getInsumosSucursal(qint64 sucursalId) {
    // This read uses a POST body with an "accion" field on the mappings script, but its reply is
    // read like a plain list.
    return lista<InsumoSucursal>(
        Peticion::postJson(kMappings, {{"accion", "insumos_sucursal"}, {"sucursal_id", sucursalId}}));
}

QCoro::Task<bool> saveMapping(qint64 almInsumoId, qint64 sucursalId, qint64 idinvInsumoLocal) {
    return escritura(Peticion::postJson(
        kMappings, {{"alm_insumo_id", almInsumoId}, {"sucursal_id", sucursalId}, {"idinv_insumo_local", idinvInsumoLocal}}));
}

QCoro::Task<bool> deleteMapping(qint64 id) {
    // The id goes in a JSON body and the method is overridden to DELETE.
    return escritura(conMetodo(Peticion::postJson(kMappings, {{"id", id}}), "DELETE"));
}

QCoro::Task<bool> importarInsumos(qint64 sucursalId) {
    return escritura(Peticion::postJson(QStringLiteral("importar_insumos.php"), {{"sucursal_id", sucursalId}}));
}

QCoro::Task<QList<InsumoSucursalStock>> getInsumosSucursalStock(qint64 sucursalId) {
    // The reply is unwrapped from "data" only when "success" is true.
    return listaDeReporte<InsumoSucursalStock>(Peticion::get(
        kReporte, {{QStringLiteral("sucursal_id"), n(sucursalId)}, {QStringLiteral("tipo"), QStringLiteral("insumos")}}));
}

QCoro::Task<QList<VentaDia>> getVentasRango(qint64 sucursalId, QString fechaInicio, QString fechaFin) {
    return listaDeReporte<VentaDia>(Peticion::get(kReporte, {{QStringLiteral("sucursal_id"), n(sucursalId)},
                                                             {QStringLiteral("tipo"), QStringLiteral("ventas_rango")},
                                                             {QStringLiteral("fecha_inicio"), fechaInicio},
                                                             {QStringLiteral("fecha_fin"), fechaFin}}));
}

QCoro::Task<Json> getVentasHoy(qint64 sucursalId) {
    // The whole reply object is returned, unlike the range report, whose records are unwrapped
    // from "data".
    return mapa(Peticion::get(
        kReporte, {{QStringLiteral("sucursal_id"), n(sucursalId)}, {QStringLiteral("tipo"), QStringLiteral("ventas_hoy")}}));
}

}  // namespace almacen_datasource

/*
 * Turns point-of-sale data into JSON bodies and posts them. Create, edit and delete all pass
 * through one helper that limits each write and wraps failures, so every call answers a reply map
 * instead of raising.
 */
#include "usuarios/DataSourcePuntosVenta.h"

#include "registros/LectorJson.h"

using namespace servidor;
using namespace std::chrono_literals;

namespace DataSource {

namespace {

QCoro::Task<RespuestaServidor> escribir(const QString &script, Json cuerpo) {
    // Each write is capped at thirty seconds; a time-out then ends as a failed reply map like any
    // other failure.
    Peticion p = Peticion::postJson(script, std::move(cuerpo)).conLimite(30s);
    co_return co_await familia::conexionEnvuelta(std::move(p), familia::DatoFalla::Ninguno, soloObjeto);
}

}  // namespace

Json cuerpoPuntoVenta(const DatosPuntoVenta &d, std::optional<qint64> id) {
    Json j = Json::object();
    // Only an edit carries the id; a create leaves the key out entirely instead of sending null.
    if (id)
        j["id"] = *id;
    j["nombre"] = lector::s(d.nombre);
    j["codigo"] = lector::s(d.codigo);
    j["telefono"] = lector::s(d.telefono);
    j["direccion"] = lector::s(d.direccion);
    j["encargado"] = lector::s(d.encargado);
    // Always a decimal number: 3000 travels as 3000.0.
    j["limite_venta_diario"] = d.limiteVentaDiario;
    j["activo"] = d.activo;
    j["bloqueado"] = d.bloqueado;
    j["independiente"] = d.independiente;
    j["automatico"] = d.automatico;
    return j;
}

QCoro::Task<RespuestaServidor> crearPuntoVenta(DatosPuntoVenta datos) {
    co_return co_await escribir(QStringLiteral("crear_punto_venta.php"), cuerpoPuntoVenta(datos));
}

QCoro::Task<RespuestaServidor> editarPuntoVenta(qint64 id, DatosPuntoVenta datos) {
    co_return co_await escribir(QStringLiteral("editar_punto_venta.php"), cuerpoPuntoVenta(datos, id));
}

QCoro::Task<RespuestaServidor> eliminarPuntoVenta(qint64 id) {
    Json cuerpo = Json::object();
    cuerpo["id"] = id;
    co_return co_await escribir(QStringLiteral("eliminar_punto_venta.php"), std::move(cuerpo));
}

}  // namespace DataSource

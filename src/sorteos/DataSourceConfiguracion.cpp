/*
 * Client calls to the server scripts for the sales cut-off time, the prize table of a point of
 * sale and the number limits. Most calls build a Peticion and an error text from
 * familia::sinCodigo. They send these through familia::lanzadaConManejo with a handler that checks
 * the JSON reply. The coroutine then reads the Json that the handler returns. The limits call goes
 * through familia::conexionRelanzada instead.
 */
#include "sorteos/DataSourceConfiguracion.h"

#include "registros/LectorJson.h"

#include <algorithm>
#include <limits>
#include <memory>

using namespace servidor;

namespace DataSource {

namespace {

// A reply whose "success" is not true raises its "message".
void exigirExito(const Json &r) {
    // A missing or null "message" becomes the literal text "null". Any other value is turned into
    // text by lector::textoDeValor.
    if (!lector::booleano(r, "success")) {
        const auto m = r.find("message");
        throw Falla::mensaje(m == r.end() || m->is_null() ? QStringLiteral("null") : lector::textoDeValor(*m));
    }
}

// "success" must be a boolean; it is the result.
Json exitoBooleano(Json r) { return Json(lector::booleano(lector::objeto(r), "success")); }

}  // namespace

QCoro::Task<int> obtenerCierreVentas() {
    // Handlers are named before the await: a temporary inside a co_await
    // expression is not safe with every compiler.
    Manejo leer = [](Json r) -> Json {
        exigirExito(lector::objeto(r));
        // "time" is read as a 64-bit integer from the object under "data".
        const qint64 t = lector::entero(lector::objeto(r["data"]), "time");
        // The check stops values from wrapping in the int cast below. For example, 3000000000 is
        // above 2147483647, so it raises a RangeError instead.
        if (t < std::numeric_limits<int>::min() || t > std::numeric_limits<int>::max())
            throw Falla::plataforma(QStringLiteral("RangeError: \"time\" fuera de rango"));
        return Json(t);
    };
    familia::MensajeEstado estado = familia::sinCodigo(QStringLiteral("Error al cargar tiempo de cierre"));
    const Json minutos = co_await familia::lanzadaConManejo(Peticion::get(QStringLiteral("obtener_cierre_ventas.php")),
                                                            std::move(estado), std::move(leer));
    // The handler has already bounded the value to int, so the cast keeps it unchanged.
    co_return static_cast<int>(minutos.get<qint64>());
}

QCoro::Task<bool> actualizarCierreVentas(int minutos) {
    Json cuerpo = Json::object();
    // The body sent is `{"time": minutos}`.
    cuerpo["time"] = minutos;
    familia::MensajeEstado estado = familia::sinCodigo(QStringLiteral("Error al actualizar tiempo de cierre"));
    const Json r = co_await familia::lanzadaConManejo(
        Peticion::postJson(QStringLiteral("actualizar_cierre_ventas.php"), std::move(cuerpo)), std::move(estado),
        exitoBooleano);
    // The result is the boolean that exitoBooleano extracted from "success".
    co_return r.get<bool>();
}

QCoro::Task<TablaPremios> obtenerConfiguracionPremios(qint64 puntoVentaId) {
    // The handler returns the raw reply, not the table. It fills this shared table, which the
    // coroutine still holds after the await.
    auto tabla = std::make_shared<TablaPremios>();
    Manejo leer = [tabla](Json r) -> Json {
        exigirExito(lector::objeto(r));
        const auto data = r.find("data");
        if (data == r.end())
            throw Falla::plataforma(QStringLiteral("TypeError: falta \"data\" en la respuesta"));
        for (const Json &e : lector::lista(*data)) {
            const double apuesta = lector::numero(lector::objeto(e), "apuesta");
            const double premio = lector::numero(e, "premio");
            // The match is an exact double comparison. A repeated stake overwrites the earlier
            // prize and keeps the first position, so (5,100), (10,200), (5,150) gives [(5,150),
            // (10,200)].
            auto it = std::find_if(tabla->begin(), tabla->end(), [&](const auto &f) { return f.first == apuesta; });
            if (it != tabla->end())
                it->second = premio;
            else
                tabla->append({apuesta, premio});
        }
        return r;
    };
    Peticion p = Peticion::get(QStringLiteral("obtener_configuracion_premios.php"),
                               {{QStringLiteral("punto_venta_id"), QString::number(puntoVentaId)}});
    familia::MensajeEstado estado = familia::sinCodigo(QStringLiteral("Error al cargar configuración de premios"));
    co_await familia::lanzadaConManejo(std::move(p), std::move(estado), std::move(leer));
    // The table is moved out because the shared pointer has no further use after this point.
    co_return std::move(*tabla);
}

QCoro::Task<bool> guardarConfiguracionPremios(qint64 puntoVentaId, TablaPremios tabla) {
    Json configuraciones = Json::array();
    // The array keeps the table's order, one object per stake/prize pair.
    for (const auto &[apuesta, premio] : tabla) {
        Json e = Json::object();
        // Doubles are written with their fraction (5.0), as the script expects.
        e["apuesta"] = apuesta;
        e["premio"] = premio;
        configuraciones.push_back(std::move(e));
    }
    Json cuerpo = Json::object();
    cuerpo["punto_venta_id"] = puntoVentaId;
    cuerpo["configuraciones"] = std::move(configuraciones);
    familia::MensajeEstado estado = familia::sinCodigo(QStringLiteral("Error al guardar configuración"));
    const Json r = co_await familia::lanzadaConManejo(
        Peticion::postJson(QStringLiteral("guardar_configuracion_premios.php"), std::move(cuerpo)), std::move(estado),
        exitoBooleano);
    co_return r.get<bool>();
}

QCoro::Task<> guardarLimitesNumeros(QList<LimiteNumero> limites) {
    Json lista = Json::array();
    for (const LimiteNumero &l : limites) {
        Json e = Json::object();
        e["numero"] = l.numero;
        e["limite"] = l.limite;
        e["punto_venta_id"] = l.puntoVentaId;
        lista.push_back(std::move(e));
    }
    Json cuerpo = Json::object();
    // The save goes to the listing script and is told apart by `"accion": "guardar"`.
    cuerpo["accion"] = "guardar";
    cuerpo["limites"] = std::move(lista);
    // The reply is awaited but not read, and the coroutine returns nothing to its caller.
    co_await familia::conexionRelanzada(Peticion::postJson(QStringLiteral("listar_limites.php"), std::move(cuerpo)),
                                        true, QStringLiteral("Error de conexión: "), soloObjeto);
}

}  // namespace DataSource

/*
 * Builds the JSON request for each draw, closing and prize-payment operation and sends it to its
 * server script through one of the `familia` wrappers. The wrapper and its arguments set how
 * failures come back. Draw calculation and registration rebuild the reply through `resultado`,
 * which keeps only a fixed set of keys. The closing figures, the closing booking and the historic
 * closing all post to the one `kCierre` script and are told apart by the body's "accion". Nothing
 * is kept between calls, so the operations can run in any order.
 */
#include "sorteos/DataSourceSorteos.h"

#include "registros/LectorJson.h"

#include <chrono>

using namespace servidor;
using namespace std::chrono_literals;

namespace DataSource {

namespace {

// One script serves three operations; each body's "accion" picks the operation on the server.
const QString kCierre = QStringLiteral("cierre_sorteo.php");

// Text fields go into the JSON bodies as the UTF-8 `std::string` from `toStdString`.
std::string s(const QString &t) { return t.toStdString(); }

// The reply's value under `clave` as text; the default when absent or null.
std::string textoO(const Json &r, const char *clave, const char *porDefecto) {
    // A key holding null counts as absent, so {"message": null} yields the default too.
    const auto it = r.find(clave);
    if (it == r.end() || it->is_null())
        return porDefecto;
    // A value that is not a string keeps its JSON form: a number 5 gives "5" and an object gives
    // its serialized text, not an error.
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// A preview or registration reply rebuilt: "success" true with "data" and
// "message", or "success" false with "error" and "data" null.
Manejo resultado(const char *mensajePorDefecto) {
    // Only the captured pointer is kept, so each call passes a string literal, which outlives the
    // returned handler.
    return [mensajePorDefecto](Json r) -> Json {
        // Runs before `exito` reads the reply, so the key lookups below work on an object.
        soloObjeto(r);
        Json m = Json::object();
        // Any key besides "data", "message" and "error" is dropped from the caller's view.
        if (exito(r)) {
            m["success"] = true;
            const auto d = r.find("data");
            // A successful reply without "data" still gets the key, set to null, so callers can
            // always read it.
            m["data"] = d == r.end() ? Json(nullptr) : *d;
            m["message"] = textoO(r, "message", mensajePorDefecto);
        } else {
            m["success"] = false;
            m["error"] = textoO(r, "error", "Error desconocido");
            m["data"] = nullptr;
        }
        return m;
    };
}

// Only the calculation and registration requests ask for JSON this way; the others post without
// the header.
Peticion conAccept(Peticion p) {
    return std::move(p).conCabecera("Accept", "application/json");
}

}  // namespace

// The date goes to the server as given, with no parsing or reformatting here.
QCoro::Task<RespuestaServidor> calcularPremios(qint64 sorteoId, qint64 numeroGanador, QString fecha) {
    Json cuerpo = Json::object();
    cuerpo["sorteo_id"] = sorteoId;
    cuerpo["numero_ganador"] = numeroGanador;
    cuerpo["fecha"] = s(fecha);
    Peticion p = conAccept(Peticion::postJson(QStringLiteral("ganadores.php"), std::move(cuerpo)).conLimite(30s));
    // Among these operations only the calculation sets its own timeout text; the others keep
    // whatever the wrapper uses.
    p.textoTiempoAgotado = QStringLiteral("Tiempo de espera agotado. Verifica tu conexión.");
    co_return co_await familia::conexionEnvuelta(std::move(p), familia::DatoFalla::Nulo,
                                                 resultado("Cálculo completado exitosamente"));
}

QCoro::Task<RespuestaServidor> registrarSorteo(qint64 sorteoId, qint64 numeroGanador, QString fecha,
                                               qint64 numeroExtra, qint64 usuarioId) {
    Json cuerpo = Json::object();
    cuerpo["sorteo_id"] = sorteoId;
    cuerpo["numero_ganador"] = numeroGanador;
    cuerpo["fecha"] = s(fecha);
    cuerpo["numero_extra"] = numeroExtra;
    cuerpo["usuario_id"] = usuarioId;
    Peticion p = conAccept(Peticion::postJson(QStringLiteral("registrar_sorteo.php"), std::move(cuerpo)).conLimite(30s));
    co_return co_await familia::conexionEnvuelta(std::move(p), familia::DatoFalla::Nulo,
                                                 resultado("Sorteo registrado exitosamente"));
}

// All three filters are sent even when empty, as "" strings, so the script receives every key.
QCoro::Task<RespuestaServidor> obtenerHistorialSorteos(QString busqueda, QString fechaDesde, QString fechaHasta) {
    Json cuerpo = Json::object();
    cuerpo["fecha_desde"] = s(fechaDesde);
    cuerpo["fecha_hasta"] = s(fechaHasta);
    cuerpo["busqueda"] = s(busqueda);
    co_return co_await familia::conexionEnvuelta(
        Peticion::postJson(QStringLiteral("historial_sorteos.php"), std::move(cuerpo)).conLimite(30s),
        familia::DatoFalla::Nulo, soloObjeto);
}

// The closing and its booking keep no time limit of their own: a wait cut
// short could report as failed a closing that the server recorded.
QCoro::Task<RespuestaServidor> obtenerDatosCierreSorteo(QString fecha, qint64 numeroExtra, qint64 numeroGanador,
                                                        qint64 puntoVentaId, qint64 sorteoId, qint64 usuarioId) {
    Json cuerpo = Json::object();
    cuerpo["accion"] = "obtener_datos_cierre";
    cuerpo["sorteo_id"] = sorteoId;
    cuerpo["fecha"] = s(fecha);
    cuerpo["punto_venta_id"] = puntoVentaId;
    cuerpo["numero_ganador"] = numeroGanador;
    cuerpo["numero_extra"] = numeroExtra;
    cuerpo["usuario_id"] = usuarioId;
    // This and the booking below pass no `conLimite`, unlike the other POSTs here.
    co_return co_await familia::conexionRelanzada(Peticion::postJson(kCierre, std::move(cuerpo)), false,
                                                  QStringLiteral("Error de conexión: "), soloObjeto);
}

QCoro::Task<RespuestaServidor> registrarMovimientoCierreSorteo(qint64 idApertura, double montoVendido,
                                                               double montoPremios, double ganancia,
                                                               QString numeroGanador, qint64 sorteoId,
                                                               qint64 usuarioId) {
    Json cuerpo = Json::object();
    cuerpo["accion"] = "registrar_movimiento_cierre";
    cuerpo["id_apertura"] = idApertura;
    cuerpo["monto_vendido"] = montoVendido;
    cuerpo["monto_premios"] = montoPremios;
    cuerpo["ganancia"] = ganancia;
    // The winning number travels as a string here, while the other operations send it as an
    // integer.
    cuerpo["numero_ganador"] = s(numeroGanador);
    cuerpo["sorteo_id"] = sorteoId;
    cuerpo["usuario_id"] = usuarioId;
    co_return co_await familia::conexionRelanzada(Peticion::postJson(kCierre, std::move(cuerpo)), false,
                                                  QStringLiteral("Error de conexión: "), soloObjeto);
}

// The only operation with a 15 s limit and a UTF-8 request together with the `conCodigo` option.
QCoro::Task<RespuestaServidor> revertirSorteo(qint64 adminId, qint64 registroId) {
    Json cuerpo = Json::object();
    cuerpo["registro_id"] = registroId;
    cuerpo["admin_id"] = adminId;
    familia::OpcionesSimple op;
    op.conCodigo = true;
    co_return co_await familia::simple(
        Peticion::postJson(QStringLiteral("revertir_sorteo.php"), std::move(cuerpo)).utf8().conLimite(15s), op,
        soloObjeto);
}

QCoro::Task<RespuestaServidor> obtenerCierreSorteoHistorico(qint64 sorteoRealizadoId) {
    Json cuerpo = Json::object();
    cuerpo["accion"] = "obtener_cierre_historico";
    cuerpo["sorteo_realizado_id"] = sorteoRealizadoId;
    // Uses `DatoFalla::Ninguno`, where the other wrapped calls use `Nulo`.
    co_return co_await familia::conexionEnvuelta(Peticion::postJson(kCierre, std::move(cuerpo)).conLimite(30s),
                                                 familia::DatoFalla::Ninguno, soloObjeto);
}

QCoro::Task<RespuestaServidor> obtenerPremiosGanadores(std::optional<qint64> puntoVentaId,
                                                       std::optional<qint64> vendedorId) {
    Json cuerpo = Json::object();
    // An absent filter leaves its key out entirely; with neither given the body is {}.
    if (puntoVentaId)
        cuerpo["punto_venta_id"] = *puntoVentaId;
    if (vendedorId)
        cuerpo["vendedor_id"] = *vendedorId;
    Peticion p = Peticion::postJson(QStringLiteral("obtener_premios_ganadores.php"), std::move(cuerpo)).utf8();
    familia::MensajeEstado estado = familia::conCodigo(QStringLiteral("Error al obtener premios: "));
    // No reply handler is passed, so the reply is not run through `soloObjeto` as in most other
    // operations.
    co_return co_await familia::lanzada(std::move(p), std::move(estado));
}

QCoro::Task<RespuestaServidor> verificarCajaAbiertav2(qint64 usuarioId) {
    // The only GET here: the user id travels in the query as decimal text, e.g. 42 becomes "42".
    Pares consulta{{QStringLiteral("usuario_id"), QString::number(usuarioId)}};
    Peticion p = Peticion::get(QStringLiteral("verificar_caja_abierta.php"), std::move(consulta)).utf8();
    familia::MensajeEstado estado = familia::conCodigo(QStringLiteral("Error al verificar caja: "));
    co_return co_await familia::lanzadaConManejo(std::move(p), std::move(estado));
}

QCoro::Task<RespuestaServidor> marcarPremioPagado(qint64 numeroSorteoId, qint64 vendedorId, double montoPremio,
                                                  bool omitirCaja) {
    Json cuerpo = Json::object();
    cuerpo["numero_sorteo_id"] = numeroSorteoId;
    cuerpo["vendedor_id"] = vendedorId;
    cuerpo["monto_premio"] = montoPremio;
    // Sent as a JSON true or false, not a number.
    cuerpo["omitir_caja"] = omitirCaja;
    co_return co_await familia::conexionEnvuelta(
        Peticion::postJson(QStringLiteral("boleto_pagado.php"), std::move(cuerpo)).conLimite(30s),
        familia::DatoFalla::Nulo, soloObjeto);
}

// Every receipt field goes into the body, names as UTF-8 strings; no field is checked or left out
// when empty or zero.
QCoro::Task<RespuestaServidor> generarReciboPremioPagado(SolicitudRecibo r) {
    Json cuerpo = Json::object();
    cuerpo["numero_sorteo_id"] = r.numeroSorteoId;
    cuerpo["numero_boleto"] = s(r.numeroBoleto);
    cuerpo["numero_ganador"] = r.numeroGanador;
    cuerpo["monto_pagado"] = r.montoPagado;
    cuerpo["vendedor_id"] = r.vendedorId;
    cuerpo["vendedor_nombre"] = s(r.vendedorNombre);
    cuerpo["pagado_por_id"] = r.pagadoPorId;
    cuerpo["pagado_por_nombre"] = s(r.pagadoPorNombre);
    cuerpo["punto_venta_id"] = r.puntoVentaId;
    cuerpo["punto_venta_nombre"] = s(r.puntoVentaNombre);
    cuerpo["sorteo_nombre"] = s(r.sorteoNombre);
    // Posted through `crud` with no time limit of its own.
    co_return co_await familia::crud(Peticion::postJson(QStringLiteral("generar_recibo.php"), std::move(cuerpo)),
                                     soloObjeto);
}

}  // namespace DataSource

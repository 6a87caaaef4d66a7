/*
 * Builds the server requests for the day box screens and hands each one to a familia helper, which
 * sends it and returns the reply. The reads go out as GET with query parameters: the users of a
 * point of sale, the day summary, the closing histories and a closing's detail. The writes go out
 * as POST with a JSON body: the opening, movements, the closing and an independent loan. Every
 * request carries a 30 s limit except the users list and the loan. The DatoFalla chosen varies by
 * call: Nulo for the summary, opening and movement, ListaVacia for both histories, and Ninguno for
 * the closing and a closing's detail.
 */
#include "caja/DataSourceCaja.h"

#include "registros/LectorJson.h"

#include <chrono>

using namespace servidor;
using namespace std::chrono_literals;

namespace DataSource {

namespace {

QString n(qint64 v) { return QString::number(v); }

// Both closing-history reads share this: the same usuario_id parameter, an optional fecha and a 30
// s limit.
Peticion historial(const char *script, std::optional<QString> fecha, qint64 usuarioId) {
    return Peticion::get(QString::fromLatin1(script), {{QStringLiteral("usuario_id"), n(usuarioId)}})
        .opcional(QStringLiteral("fecha"), fecha)
        .conLimite(30s);
}

}  // namespace

QCoro::Task<QList<Json>> obtenerUsuariosPorPuntoVenta(qint64 puntoVentaId) {
    // (Request and message are made in their own statements: GCC 12
    // mishandles the lambdas of QStringLiteral inside a co_await expression.)
    Peticion p = Peticion::get(QStringLiteral("usuarios_por_punto_venta.php"),
                               {{QStringLiteral("punto_venta_id"), n(puntoVentaId)}})
                     .tipoJson()
                     .utf8();
    familia::MensajeEstado mensaje = familia::conCodigo(QStringLiteral("Error al obtener usuarios: "));
    const Json j = co_await familia::lanzada(std::move(p), std::move(mensaje));
    QList<Json> usuarios;
    // The reply is walked as a list, and each entry is read as an object with an integer "id"; the
    // id's value is not used, and the whole entry is appended as received.
    for (const Json &e : lector::lista(j)) {
        lector::entero(lector::objeto(e), "id");
        usuarios.append(e);
    }
    co_return usuarios;
}

QCoro::Task<RespuestaServidor> obtenerResumenCaja(qint64 usuarioId) {
    Peticion p = Peticion::get(QStringLiteral("resumen_dia.php"), {{QStringLiteral("usuario_id"), n(usuarioId)}}).conLimite(30s);
    co_return co_await familia::conexionEnvuelta(std::move(p), familia::DatoFalla::Nulo, soloObjeto);
}

QCoro::Task<RespuestaServidor> aperturarCaja(qint64 puntoVentaId, qint64 usuarioId, double montoInicial) {
    Json cuerpo = Json::object();
    // Each key is set on its own line of an empty object, so every value goes as its own JSON
    // number.
    cuerpo["monto_inicial"] = montoInicial;
    cuerpo["usuario_id"] = usuarioId;
    cuerpo["punto_venta_id"] = puntoVentaId;
    Peticion p = Peticion::postJson(QStringLiteral("aperturar_caja.php"), std::move(cuerpo)).conLimite(30s);
    co_return co_await familia::conexionEnvuelta(std::move(p), familia::DatoFalla::Nulo, soloObjeto);
}

QCoro::Task<RespuestaServidor> registrarMovimientoCaja(qint64 usuarioId, QString tipo, double monto, QString concepto) {
    Json cuerpo = Json::object();
    cuerpo["usuario_id"] = usuarioId;
    // The movement type is sent as the caller's text, with no check here.
    cuerpo["tipo"] = tipo.toStdString();
    cuerpo["monto"] = monto;
    cuerpo["concepto"] = concepto.toStdString();
    Peticion p = Peticion::postJson(QStringLiteral("registrar_movimiento.php"), std::move(cuerpo)).conLimite(30s);
    co_return co_await familia::conexionEnvuelta(std::move(p), familia::DatoFalla::Nulo, soloObjeto);
}

QCoro::Task<RespuestaServidor> cerrarCaja(qint64 usuarioId, QString observaciones, std::optional<double> saldoFisico) {
    Json cuerpo = Json::object();
    cuerpo["usuario_id"] = usuarioId;
    cuerpo["observaciones"] = observaciones.toStdString();
    // With no count, saldo_fisico is sent as JSON null, so the key is always in the body.
    cuerpo["saldo_fisico"] = saldoFisico ? Json(*saldoFisico) : Json(nullptr);
    Peticion p = Peticion::postJson(QStringLiteral("cerrar_caja.php"), std::move(cuerpo)).conLimite(30s);
    co_return co_await familia::conexionEnvuelta(std::move(p), familia::DatoFalla::Ninguno, soloObjeto);
}

QCoro::Task<RespuestaServidor> obtenerHistorialCierres(std::optional<QString> fecha, qint64 usuarioId) {
    Peticion p = historial("obtener_historial_cierres.php", std::move(fecha), usuarioId);
    co_return co_await familia::conexionEnvuelta(std::move(p), familia::DatoFalla::ListaVacia, soloObjeto);
}

QCoro::Task<RespuestaServidor> obtenerHistorialCierresUsuario(std::optional<QString> fecha, qint64 usuarioId) {
    Peticion p = historial("obtener_historial_cierres_usuario.php", std::move(fecha), usuarioId);
    co_return co_await familia::conexionEnvuelta(std::move(p), familia::DatoFalla::ListaVacia, soloObjeto);
}

QCoro::Task<RespuestaServidor> obtenerDetalleCierre(qint64 idCierre) {
    Peticion p = Peticion::get(QStringLiteral("obtener_detalle_cierre.php"), {{QStringLiteral("id_cierre"), n(idCierre)}})
                     .conLimite(30s);
    co_return co_await familia::conexionEnvuelta(std::move(p), familia::DatoFalla::Ninguno, soloObjeto);
}

QCoro::Task<RespuestaServidor> otorgarPrestamoIndependiente(QString observaciones, qint64 puntoVentaId,
                                                            qint64 vendedorId, double montoCuotaSemanal,
                                                            double montoTotal) {
    Json cuerpo = Json::object();
    // The CRUD script's action is set to "crear" in the same body as the loan's figures.
    cuerpo["accion"] = "crear";
    cuerpo["vendedor_id"] = vendedorId;
    cuerpo["punto_venta_id"] = puntoVentaId;
    cuerpo["monto_total"] = montoTotal;
    cuerpo["monto_cuota_semanal"] = montoCuotaSemanal;
    cuerpo["observaciones"] = observaciones.toStdString();
    Peticion p = Peticion::postJson(QStringLiteral("prestamos_independientes_crud.php"), std::move(cuerpo));
    // This goes through familia::crud rather than conexionEnvuelta, with no time limit set here.
    co_return co_await familia::crud(std::move(p), soloObjeto);
}

}  // namespace DataSource

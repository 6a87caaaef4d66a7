/*
 * Each call picks one helper of familia, with its own failure text or options. GET requests put
 * ids in the query as text, and POST requests send a JSON body. verificarCajaAbierta and
 * obtenerProximoSorteo turn the reply into a plain value here. The other calls return the reply
 * object.
 */
#include "ventas/DataSourceVentas.h"

#include "registros/LectorJson.h"

#include <chrono>

using namespace servidor;
using namespace std::chrono_literals;

namespace DataSource {

namespace {
// Query values are text, so ids are written as decimal numbers.
QString n(qint64 v) { return QString::number(v); }
}  // namespace

QCoro::Task<RespuestaServidor> obtenerSorteosDisponibles() {
    familia::OpcionesCrud op;
    op.textoEstado = QStringLiteral("Error del servidor");
    co_return co_await familia::crud(Peticion::get(QStringLiteral("obtener_sorteos_disponibles.php")), soloObjeto, op);
}

QCoro::Task<bool> verificarCajaAbierta(qint64 usuarioId) {
    Peticion p = Peticion::get(QStringLiteral("verificar_caja_abierta.php"), {{QStringLiteral("usuario_id"), n(usuarioId)}});
    // Named before the wait: the compiler destroys a lambda made inside an awaited expression twice.
    const Manejo leer = [](Json r) -> Json {
        // A reply without a true "success" raises its "message", or the text "null" when it is
        // absent or null: {"success": false} raises "null".
        if (!lector::booleano(r, "success")) {
            const auto m = r.find("message");
            throw Falla::mensaje(m == r.end() || m->is_null() ? QStringLiteral("null") : lector::textoDeValor(*m));
        }
        const auto abierta = r.find("tiene_caja_abierta");  // absent or null: no open box
        return abierta == r.end() || abierta->is_null() ? Json(false) : Json(lector::booleano(r, "tiene_caja_abierta"));
    };
    const Json abierta =
        co_await familia::lanzadaConManejo(std::move(p), familia::sinCodigo(QStringLiteral("Error al verificar caja")), leer);
    // Both branches of the reading step yield a JSON boolean, so get<bool> never meets another
    // type.
    co_return abierta.get<bool>();
}

QCoro::Task<RespuestaServidor> obtenerConfiguracionPremiosV2(qint64 puntoVentaId, qint64 usuarioId) {
    Peticion p = Peticion::get(QStringLiteral("obtener_configuracion_premios_v2.php"),
                               {{QStringLiteral("punto_venta_id"), n(puntoVentaId)}, {QStringLiteral("usuario_id"), n(usuarioId)}});
    // The status code is ignored: every bad status gets the same text.
    const std::function<QString(int)> textoEstado = [](int) { return QStringLiteral("Error al cargar configuración"); };
    co_return co_await familia::conexionDirecta(std::move(p), soloObjeto, textoEstado);
}

QCoro::Task<QString> obtenerProximoSorteo() {
    const Json r = co_await familia::lanzada(Peticion::get(QStringLiteral("proximo_sorteo.php")).tipoJson().utf8(),
                                             familia::conCodigo(QStringLiteral("Error al obtener los horarios: ")));
    // Only a successful object with a non-null "mensaje" yields text. A false flag or a missing or
    // null message falls through to the same "no active draw" failure.
    if (exito(lector::objeto(r))) {
        if (const auto m = r.find("mensaje"); m != r.end() && !m->is_null())
            co_return lector::texto(r, "mensaje");
    }
    throw Falla::mensaje(QStringLiteral("No se encontró ningún sorteo activo"));
}

QCoro::Task<RespuestaServidor> validarPuntoVenta(qint64 puntoVentaId) {
    Peticion p = Peticion::get(QStringLiteral("validar_punto_venta.php"), {{QStringLiteral("punto_venta_id"), n(puntoVentaId)}});
    // This request carries its own 30-second limit.
    co_return co_await familia::conexionEnvuelta(std::move(p).conLimite(30s), familia::DatoFalla::Ninguno, soloObjeto);
}

QCoro::Task<RespuestaServidor> crearBoletoMultiple(qint64 vendedorId, qint64 puntoVentaId, QList<CartItem> lineas) {
    Json cuerpo = Json::object();
    cuerpo["vendedor_id"] = vendedorId;
    // Every cart line goes into one array, in cart order, so a single ticket covers them all.
    Json items = Json::array();
    for (const CartItem &l : lineas)
        items.push_back(l.toJson());
    cuerpo["cart_items"] = std::move(items);
    cuerpo["punto_venta_id"] = puntoVentaId;
    co_return co_await familia::redMapa(Peticion::postJson(QStringLiteral("crear_boleto.php"), std::move(cuerpo)),
                                        false, soloObjeto);
}

QCoro::Task<RespuestaServidor> obtenerDatosBoleto(QString numeroBoleto) {
    Json cuerpo = Json::object();
    // The number is trimmed before sending, so " 123 " asks for "123"; anularBoleto sends its
    // number untrimmed.
    cuerpo["numero_boleto"] = numeroBoleto.trimmed().toStdString();
    co_return co_await familia::conexionRelanzada(Peticion::postJson(QStringLiteral("obtener_datos_boleto.php"), std::move(cuerpo)),
                                                  false, QStringLiteral("Error de conexion: "), soloObjeto);
}

QCoro::Task<RespuestaServidor> anularBoleto(QString numeroBoleto, qint64 usuarioId) {
    Json cuerpo = Json::object();
    cuerpo["numero_boleto"] = numeroBoleto.toStdString();
    cuerpo["usuario_id"] = usuarioId;
    co_return co_await familia::redMapa(Peticion::postJson(QStringLiteral("anular_boleto.php"), std::move(cuerpo)), true,
                                        soloObjeto);
}

}  // namespace DataSource

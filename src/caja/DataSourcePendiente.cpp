/*
 * Builds the JSON body for one pending amount or partial payment and posts it to
 * registrar_pendiente_independiente.php, reading the reply as UTF-8 with a 10 s limit.
 * familia::simple sends the request and its reply map is returned unchanged.
 */
#include "caja/DataSourcePendiente.h"

#include <chrono>

using namespace servidor;
using namespace std::chrono_literals;

namespace DataSource {

QCoro::Task<RespuestaServidor> registrarPendienteIndependiente(qint64 entregaId, QString tipo, qint64 vendedorId,
                                                               double monto) {
    Json cuerpo = Json::object();
    cuerpo["entrega_id"] = entregaId;
    cuerpo["vendedor_id"] = vendedorId;
    cuerpo["monto"] = monto;
    cuerpo["tipo"] = tipo.toStdString();
    // The body always carries an empty description.
    cuerpo["descripcion"] = "";
    Peticion p = Peticion::postJson(QStringLiteral("registrar_pendiente_independiente.php"), std::move(cuerpo))
                     .utf8()
                     .conLimite(10s);
    // Bound before the wait: the compiler destroys a braced temporary inside an awaited expression twice.
    familia::OpcionesSimple op;
    op.conCodigo = true;
    co_return co_await familia::simple(std::move(p), op);
}

}  // namespace DataSource

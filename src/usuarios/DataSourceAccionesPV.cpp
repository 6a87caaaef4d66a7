/*
 * Builds the two requests for a vendor's closing-balance actions: a GET carrying the vendor and
 * opening ids as query text, and a JSON POST carrying only the id to delete. Both are answered
 * through familia::http with soloObjeto.
 */
#include "usuarios/DataSourceAccionesPV.h"

using namespace servidor;

namespace DataSource {

QCoro::Task<RespuestaServidor> listarAccionesPuntoVenta(qint64 vendedorId, qint64 idApertura) {
    Peticion p = Peticion::get(QStringLiteral("listar_acciones_punto_venta.php"),
                               {{QStringLiteral("vendedor_id"), QString::number(vendedorId)},
                                {QStringLiteral("id_apertura"), QString::number(idApertura)}});
    co_return co_await familia::http(std::move(p), soloObjeto);
}

QCoro::Task<RespuestaServidor> eliminarAccionPuntoVenta(qint64 id) {
    Json cuerpo = Json::object();
    cuerpo["id"] = id;
    co_return co_await familia::http(Peticion::postJson(QStringLiteral("eliminar_accion_punto_venta.php"), std::move(cuerpo)),
                                     soloObjeto);
}

}  // namespace DataSource

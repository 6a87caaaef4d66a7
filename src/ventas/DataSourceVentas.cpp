#include "ventas/DataSourceVentas.h"

#include "registros/LectorJson.h"

using namespace servidor;

namespace DataSource {

QCoro::Task<bool> verificarCajaAbierta(qint64 usuarioId) {
    Peticion p = Peticion::get(QStringLiteral("verificar_caja_abierta.php"),
                               {{QStringLiteral("usuario_id"), QString::number(usuarioId)}});
    const Json abierta = co_await familia::lanzadaConManejo(
        std::move(p),
        familia::sinCodigo(QStringLiteral("Error al verificar caja")), [](Json r) -> Json {
            if (!lector::booleano(r, "success")) {
                const auto m = r.find("message");
                throw Falla::mensaje(m == r.end() || m->is_null() ? QStringLiteral("null") : lector::textoDeValor(*m));
            }
            return r.contains("tiene_caja_abierta") ? Json(lector::booleano(r, "tiene_caja_abierta")) : Json(false);
        });
    co_return abierta.get<bool>();
}

}  // namespace DataSource

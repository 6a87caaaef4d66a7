/*
 * Builds the requests of the sales report and of the numbers-against-limits report and hands them
 * to the servidor layer's request families. The vendor list and the sales report go through
 * familia::conexionEnvuelta, which is given the "data" to put in a failure reply (an empty list or
 * null). The numbers report instead goes through familia::lanzada, so it raises, and its "numeros"
 * array is read into LimiteNumero values in reply order.
 */
#include "reportes/DataSourceReportes.h"

#include "registros/LectorJson.h"

using namespace servidor;
using namespace std::chrono_literals;

namespace DataSource {

QCoro::Task<RespuestaServidor> obtenerVendedores() {
    Peticion p = Peticion::get(QStringLiteral("obtener_vendedores.php")).conLimite(30s);
    co_return co_await familia::conexionEnvuelta(std::move(p), familia::DatoFalla::ListaVacia, soloObjeto);
}

QCoro::Task<RespuestaServidor> generarReporte(QString desde, QString hasta, std::optional<qint64> vendedorId) {
    Json cuerpo = Json::object();
    cuerpo["fecha_desde"] = lector::s(desde);
    cuerpo["fecha_hasta"] = lector::s(hasta);
    // A missing vendor id is sent as JSON null rather than left out; "punto_venta_id" is null on
    // every request.
    cuerpo["vendedor_id"] = vendedorId ? Json(*vendedorId) : Json(nullptr);
    cuerpo["punto_venta_id"] = nullptr;
    Peticion p = Peticion::postJson(QStringLiteral("generar_reportes.php"), std::move(cuerpo)).conLimite(30s);
    co_return co_await familia::conexionEnvuelta(std::move(p), familia::DatoFalla::Nulo, soloObjeto);
}

Peticion peticionReportePorPV(qint64 puntoVentaId, qint64 horarioId, const QDate &fecha,
                              std::optional<qint64> usuarioId) {
    // An id of 0 or below counts as no user, so the key is left out rather than sent: usuarioId 0
    // gives a query with only the three fixed keys.
    const bool conUsuario = usuarioId && *usuarioId > 0;
    return Peticion::get(QStringLiteral("reporte_limites_pv.php"),
                         {{QStringLiteral("punto_venta_id"), QString::number(puntoVentaId)},
                          {QStringLiteral("horario_id"), QString::number(horarioId)},
                          {QStringLiteral("fecha"), reportes::fechaReporte(fecha)}})
        .opcional(QStringLiteral("usuario_id"), conUsuario ? std::optional(QString::number(*usuarioId)) : std::nullopt)
        .tipoJson()
        .utf8();
}

QCoro::Task<QList<reportes::LimiteNumero>> obtenerReportePorPV(qint64 puntoVentaId, qint64 horarioId, QDate fecha,
                                                             std::optional<qint64> usuarioId) {
    // familia::conCodigo is given the prefix that starts the text of a failed request.
    const Json r = co_await familia::lanzada(peticionReportePorPV(puntoVentaId, horarioId, fecha, usuarioId),
                                             familia::conCodigo(QStringLiteral("Error al obtener el reporte: ")));
    // A reply that is not an object points at r.end(), so the one check below rejects it together
    // with a failed reply and a missing or null list.
    const auto numeros = r.is_object() ? r.find("numeros") : r.end();
    if (!exito(r) || numeros == r.end() || numeros->is_null())
        throw Falla::mensaje(QStringLiteral("No se encontró información para el punto de venta y horario seleccionado"));
    QList<reportes::LimiteNumero> out;
    // Each element of the list goes through LimiteNumero::fromJson.
    for (const Json &e : lector::lista(*numeros))
        out.append(reportes::LimiteNumero::fromJson(e));
    co_return out;
}

}  // namespace DataSource

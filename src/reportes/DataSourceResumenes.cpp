/*
 * Builds the requests of the savings report, the point-of-sale summary and the coordinator summary
 * with its actions, each on its own family of the servidor layer, and that family decides how a
 * failure becomes a reply. Both summaries take an optional PeriodoConsulta. With one, all four
 * period keys are sent; without one, none are. The coordinator actions all post to one script and
 * name what to do in an "accion" key, which cuerpoAccion puts first in each body.
 */
#include "reportes/DataSourceResumenes.h"

#include "registros/LectorJson.h"

using namespace servidor;
using namespace std::chrono_literals;
using lector::s;

namespace DataSource {

QCoro::Task<RespuestaServidor> obtenerReporteAhorrosIndependientes(int anio, std::optional<qint64> puntoVentaId) {
    Pares consulta{{QStringLiteral("anio"), QString::number(anio)}};
    // Without a point of sale the key is left out and the report covers every point of sale.
    if (puntoVentaId)
        consulta.append({QStringLiteral("punto_venta_id"), QString::number(*puntoVentaId)});
    // The limit here is 10 seconds, against 30 seconds in the sales report.
    Peticion p = Peticion::get(QStringLiteral("obtener_reporte_ahorros_independientes.php"), consulta).utf8().conLimite(10s);
    const familia::OpcionesSimple op;
    co_return co_await familia::simple(std::move(p), op, soloObjeto);
}

QCoro::Task<RespuestaServidor> obtenerResumenPuntoVenta(qint64 puntoVentaId, std::optional<reportes::PeriodoConsulta> periodo) {
    Pares consulta{{QStringLiteral("punto_venta_id"), QString::number(puntoVentaId)}};
    // All four keys go together or not at all, so the server never gets a half period.
    if (periodo) {
        consulta.append({QStringLiteral("fecha_inicio"), periodo->fechaInicio});
        consulta.append({QStringLiteral("fecha_fin"), periodo->fechaFin});
        consulta.append({QStringLiteral("sorteo_inicio"), QString::number(periodo->sorteoInicio)});
        // The draws travel as query text here, while the coordinator summary sends them as JSON
        // numbers.
        consulta.append({QStringLiteral("sorteo_fin"), QString::number(periodo->sorteoFin)});
    }
    Peticion p = Peticion::getCodificada(QStringLiteral("obtener_resumen_punto_venta.php"), consulta).utf8();
    co_return co_await familia::conexionDirecta(std::move(p), soloObjeto);
}

QCoro::Task<RespuestaServidor> registrarAccionPuntoVenta(qint64 puntoVentaId, qint64 vendedorId, QString tipo, double monto,
                                                        QString concepto, qint64 registradoPor) {
    Json cuerpo = Json::object();
    cuerpo["punto_venta_id"] = puntoVentaId;
    cuerpo["vendedor_id"] = vendedorId;
    cuerpo["tipo"] = s(tipo);
    // The amount goes out as the double it was given, with no rounding here.
    cuerpo["monto"] = monto;
    cuerpo["concepto"] = s(concepto);
    cuerpo["registrado_por"] = registradoPor;
    Peticion p = Peticion::postJson(QStringLiteral("registrar_accion_punto_venta.php"), std::move(cuerpo));
    // This script's replies name no charset and are Latin-1, whatever their type says.
    p.decodificacion = Decodificacion::CharsetOLatin1;
    co_return co_await familia::http(std::move(p), soloObjeto);
}

namespace {

// The one script that registers, lists and deletes coordinator actions; the coordinator summary
// itself posts to planillas_crud.php instead.
const QString kAccionesCoordinador = QStringLiteral("acciones_resumen_coordinador_crud.php");

// Every coordinator body starts as an object holding only the action name; each caller then adds
// its own keys.
Json cuerpoAccion(const char *accion) {
    Json cuerpo = Json::object();
    cuerpo["accion"] = accion;
    return cuerpo;
}

}  // namespace

QCoro::Task<RespuestaServidor> obtenerResumenCoordinadores(std::optional<reportes::PeriodoConsulta> periodo) {
    // This body asks planillas_crud.php for the summary. With no period it holds only the action
    // name.
    Json cuerpo = cuerpoAccion("obtener_resumen_coordinadores");
    if (periodo) {
        cuerpo["fecha_inicio"] = s(periodo->fechaInicio);
        cuerpo["fecha_fin"] = s(periodo->fechaFin);
        cuerpo["sorteo_inicio"] = periodo->sorteoInicio;
        cuerpo["sorteo_fin"] = periodo->sorteoFin;
    }
    co_return co_await familia::crud(Peticion::postJson(QStringLiteral("planillas_crud.php"), std::move(cuerpo)), soloObjeto);
}

QCoro::Task<RespuestaServidor> registrarAccionResumenCoordinador(qint64 coordinadorId, qint64 planillaId, QString tipo,
                                                                double monto, QString concepto, qint64 registradoPor) {
    Json cuerpo = cuerpoAccion("registrar");
    cuerpo["coordinador_id"] = coordinadorId;
    cuerpo["planilla_id"] = planillaId;
    cuerpo["tipo"] = s(tipo);
    cuerpo["monto"] = monto;
    cuerpo["concepto"] = s(concepto);
    cuerpo["registrado_por"] = registradoPor;
    // The kind and the note pass through lector::s like the point-of-sale action, and the same six
    // values are sent, with the payroll id in place of the vendor.
    co_return co_await familia::crud(Peticion::postJson(kAccionesCoordinador, std::move(cuerpo)), soloObjeto);
}

QCoro::Task<RespuestaServidor> listarAccionesResumenCoordinador(qint64 coordinadorId, qint64 planillaId) {
    Json cuerpo = cuerpoAccion("listar");
    cuerpo["coordinador_id"] = coordinadorId;
    // Both ids are needed to list the actions of one payroll.
    cuerpo["planilla_id"] = planillaId;
    co_return co_await familia::crud(Peticion::postJson(kAccionesCoordinador, std::move(cuerpo)), soloObjeto);
}

QCoro::Task<RespuestaServidor> eliminarAccionResumenCoordinador(qint64 id) {
    Json cuerpo = cuerpoAccion("eliminar");
    // A deletion names only the action id, with no coordinator or payroll.
    cuerpo["id"] = id;
    co_return co_await familia::crud(Peticion::postJson(kAccionesCoordinador, std::move(cuerpo)), soloObjeto);
}

}  // namespace DataSource

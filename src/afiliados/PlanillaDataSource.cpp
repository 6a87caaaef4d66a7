/*
 * Builds one JSON POST body per payroll action, each naming its operation under "accion", and
 * sends it through familia::crud. The close is the exception: it goes through
 * familia::conexionDirecta with its own status text. The loan query is also different because it
 * targets a separate endpoint. Each reply passes through a handler before it reaches the caller.
 * Plain replies use soloObjeto. The listing uses a list wrapper that also collects parsed records.
 * The weekly detail uses detalleLeible, which checks every figure nested in its data.
 */
#include "afiliados/PlanillaDataSource.h"

#include "registros/LectorJson.h"

#include <memory>

using namespace servidor;

namespace DataSource {

namespace {

const QString planillas = QStringLiteral("planillas_crud.php");

// Starts every request body as an object holding only the action name. Callers then add their own
// fields.
Json accion(const char *nombre) {
    Json j = Json::object();
    j["accion"] = nombre;
    return j;
}

// Every object of the detail, at any depth, holds its figures in whole cents:
// the screen reads them one by one later, and one that cannot be held fails
// the load here with the family's message.
void exigirMontosEnTodo(const Json &j) {
    // Recurses through objects and arrays alike. Scalars at any level end the walk with nothing to
    // check.
    if (j.is_object()) {
        lector::exigirMontos(j);
        for (const auto &[clave, v] : j.items())
            exigirMontosEnTodo(v);
    } else if (j.is_array()) {
        for (const Json &v : j)
            exigirMontosEnTodo(v);
    }
}

// Requires the reply to be an object. Nested figures are checked only when exito holds and a
// "data" key exists, so a failed reply passes through unchecked with its error intact.
Json detalleLeible(Json r) {
    lector::objeto(r);
    if (exito(r)) {
        const auto d = r.find("data");
        if (d != r.end())
            exigirMontosEnTodo(*d);
    }
    return r;
}

}  // namespace

QCoro::Task<ConDatos<QList<afiliados::PlanillaSemanal>>> listarPlanillas(qint64 coordinadorId, qint64 anio) {
    Json c = accion("listar");
    c["coordinador_id"] = coordinadorId;
    c["anio"] = anio;
    // Shared, because the row lambda is copied into the handler and this coroutine must read the
    // same list after the wait.
    auto leidas = std::make_shared<QList<afiliados::PlanillaSemanal>>();
    Manejo manejo = envolverLista(
        "data",
        [leidas](const Json &fila) {
            // Each row is parsed into a record and the lambda answers that record written back by
            // toJson. A row that cannot be parsed raises inside the handler.
            leidas->append(afiliados::PlanillaSemanal::fromJson(fila));
            return leidas->last().toJson();
        },
        {}, true);
    ConDatos<QList<afiliados::PlanillaSemanal>> out;
    out.mapa = co_await familia::crud(Peticion::postJson(planillas, std::move(c)), std::move(manejo));
    // The parsed records are handed over only on success. Otherwise datos keeps its default value
    // and mapa carries the failure.
    if (out.exito())
        out.datos = std::move(*leidas);
    co_return out;
}

QCoro::Task<RespuestaServidor> generarPlanilla(qint64 coordinadorId, QString fechaInicio, QString fechaFin,
                                               qint64 sorteoInicialId, qint64 sorteoFinalId) {
    Json c = accion("generar");
    c["coordinador_id"] = coordinadorId;
    c["fecha_inicio"] = lector::s(fechaInicio);
    c["fecha_fin"] = lector::s(fechaFin);
    c["sorteo_inicial_id"] = sorteoInicialId;
    c["sorteo_final_id"] = sorteoFinalId;
    co_return co_await familia::crud(Peticion::postJson(planillas, std::move(c)), soloObjeto);
}

QCoro::Task<RespuestaServidor> eliminarPlanilla(qint64 id) {
    Json c = accion("eliminar");
    c["id"] = id;
    co_return co_await familia::crud(Peticion::postJson(planillas, std::move(c)), soloObjeto);
}

QCoro::Task<RespuestaServidor> obtenerDetalleSemanal(qint64 coordinadorId, QString fechaInicio, QString fechaFin) {
    Json c = accion("obtener_detalle_semanal");
    c["coordinador_id"] = coordinadorId;
    c["fecha_inicio"] = lector::s(fechaInicio);
    c["fecha_fin"] = lector::s(fechaFin);
    co_return co_await familia::crud(Peticion::postJson(planillas, std::move(c)), detalleLeible);
}

QCoro::Task<RespuestaServidor> cerrarPlanilla(qint64 planillaId) {
    Json c = accion("cerrar_planilla");
    c["planilla_id"] = planillaId;
    // Named before the wait: a lambda made inside an awaited call is
    // destroyed twice by our compiler.
    const std::function<QString(int)> mensajeEstado = [](int codigo) {
        // Maps a non-200 status to the text shown. For example, status 500 gives "Error de
        // servidor: 500".
        return QStringLiteral("Error de servidor: ") + QString::number(codigo);
    };
    co_return co_await familia::conexionDirecta(Peticion::postJson(planillas, std::move(c)), soloObjeto,
                                                mensajeEstado);
}

QCoro::Task<RespuestaServidor> obtenerPagosPrestamoSemanaVendedor(qint64 vendedorId, QString fechaInicio,
                                                                  QString fechaFin) {
    Json c = accion("obtener_pagos_semana_vendedor");
    c["vendedor_id"] = vendedorId;
    c["fecha_inicio"] = lector::s(fechaInicio);
    c["fecha_fin"] = lector::s(fechaFin);
    // Same body shape as the payroll calls, but this is the only request here sent to the loans
    // endpoint.
    co_return co_await familia::crud(Peticion::postJson(QStringLiteral("prestamos_crud.php"), std::move(c)),
                                     soloObjeto);
}

}  // namespace DataSource

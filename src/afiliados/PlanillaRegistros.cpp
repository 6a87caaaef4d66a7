/*
 * Converts a weekly payroll and its vendor lines between the server's JSON and plain structs,
 * reading each field through the lector helpers. Each fromJson first requires an object, then
 * reads fields by key. Required figures and ids must be present. Some figures fall back to the
 * text "0" when absent, and optional texts and ids become empty optionals. PlanillaSemanal parses
 * its nested "vendedores" rows through DetalleVendedorPlanilla::fromJson, and toJson writes them
 * back the same way. toJson uses the same keys and writes empty optionals as null. The one
 * exception is estado, which PlanillaSemanal::toJson does not write.
 */
#include "afiliados/PlanillaRegistros.h"

#include "registros/LectorJson.h"

using servidor::Json;
using namespace lector;

namespace afiliados {

namespace {

// Maps an empty optional to JSON null. For example, an unset totalVendedores gives null, while 12
// gives 12.
Json numeroONulo(const std::optional<qint64> &n) { return n ? Json(*n) : Json(); }

}  // namespace

DetalleVendedorPlanilla DetalleVendedorPlanilla::fromJson(const Json &j) {
    objeto(j);
    DetalleVendedorPlanilla d;
    d.id = enteroDeTexto(j, "id");
    d.planillaId = enteroDeTexto(j, "planilla_id");
    d.vendedorAfiliadoId = enteroDeTexto(j, "vendedor_afiliado_id");
    // A missing es_coordinador is read from the text "0", so it counts as 0.
    d.esCoordinador = enteroDeTextoO(j, "es_coordinador", QStringLiteral("0"));
    d.totalVendido = decimalDeTextoRequerido(j, "total_vendido");
    d.totalPremios = decimalDeTextoRequerido(j, "total_premios");
    d.totalEntregado = decimalDeTextoRequerido(j, "total_entregado");
    d.saldoDebe = decimalDeTextoRequerido(j, "saldo_debe");
    d.comision = decimalDeTextoRequerido(j, "comision");
    // monto_ahorro may be absent and then reads as 0. The five figures above it must be present.
    d.montoAhorro = decimalDeTexto(j, "monto_ahorro", QStringLiteral("0"));
    d.activo = enteroDeTexto(j, "activo");
    d.vendedorNombre = textoONulo(j, "vendedor_nombre");
    d.createdAt = textoONulo(j, "created_at");
    return d;
}

Json DetalleVendedorPlanilla::toJson() const {
    Json j = Json::object();
    j["id"] = id;
    j["planilla_id"] = planillaId;
    j["vendedor_afiliado_id"] = vendedorAfiliadoId;
    j["es_coordinador"] = esCoordinador;
    j["total_vendido"] = totalVendido;
    j["total_premios"] = totalPremios;
    j["total_entregado"] = totalEntregado;
    j["saldo_debe"] = saldoDebe;
    j["comision"] = comision;
    j["monto_ahorro"] = montoAhorro;
    j["activo"] = activo;
    j["vendedor_nombre"] = textoONulo(vendedorNombre);
    j["created_at"] = textoONulo(createdAt);
    return j;
}

PlanillaSemanal PlanillaSemanal::fromJson(const Json &j) {
    objeto(j);
    PlanillaSemanal p;
    p.id = enteroDeTexto(j, "id");
    p.coordinadorId = enteroDeTexto(j, "coordinador_id");
    // Missing dates become empty strings rather than failing the parse.
    p.fechaInicio = textoO(j, "fecha_inicio", QString());
    p.fechaFin = textoO(j, "fecha_fin", QString());
    p.semana = enteroDeTexto(j, "semana");
    p.anio = enteroDeTexto(j, "anio");
    p.totalVentas = decimalDeTextoRequerido(j, "total_ventas");
    p.totalPremios = decimalDeTextoRequerido(j, "total_premios");
    p.totalComisiones = decimalDeTextoRequerido(j, "total_comisiones");
    p.totalAhorros = decimalDeTexto(j, "total_ahorros", QStringLiteral("0"));
    p.saldoCelvano = decimalDeTextoRequerido(j, "saldo_celvano");
    p.porcentajeComision = decimalDeTextoRequerido(j, "porcentaje_comision");
    p.totalCuotasPrestamos = decimalDeTexto(j, "total_cuotas_prestamos", QStringLiteral("0"));
    p.observaciones = textoONulo(j, "observaciones");
    p.activo = enteroDeTexto(j, "activo");
    p.coordinadorNombre = textoONulo(j, "coordinador_nombre");
    // total_vendedores is optional. The listing card shows an absent count as 0.
    p.totalVendedores = enteroDeTextoONulo(j, "total_vendedores");
    const auto v = j.find("vendedores");
    // A missing or null "vendedores" leaves the optional empty, which is distinct from an empty
    // list. toJson keeps that difference by writing null in one case and [] in the other.
    if (v != j.end() && !v->is_null()) {
        QList<DetalleVendedorPlanilla> lineas;
        // lista requires an array. A single unreadable line raises out of this loop, so the whole
        // payroll fails to parse.
        for (const Json &fila : lista(*v))
            lineas.append(DetalleVendedorPlanilla::fromJson(fila));
        p.vendedores = std::move(lineas);
    }
    p.createdAt = textoONulo(j, "created_at");
    p.updatedAt = textoONulo(j, "updated_at");
    p.sorteoInicialId = enteroDeTextoONulo(j, "sorteo_inicial_id");
    p.sorteoFinalId = enteroDeTextoONulo(j, "sorteo_final_id");
    // An absent estado counts as open, matching the field's default, so cerrada() is false.
    p.estado = textoO(j, "estado", QStringLiteral("abierta"));
    return p;
}

Json PlanillaSemanal::toJson() const {
    Json j = Json::object();
    j["id"] = id;
    j["coordinador_id"] = coordinadorId;
    j["fecha_inicio"] = s(fechaInicio);
    j["fecha_fin"] = s(fechaFin);
    j["semana"] = semana;
    j["anio"] = anio;
    j["total_ventas"] = totalVentas;
    j["total_premios"] = totalPremios;
    j["total_comisiones"] = totalComisiones;
    j["total_ahorros"] = totalAhorros;
    j["saldo_celvano"] = saldoCelvano;
    j["porcentaje_comision"] = porcentajeComision;
    j["observaciones"] = textoONulo(observaciones);
    j["total_cuotas_prestamos"] = totalCuotasPrestamos;
    j["activo"] = activo;
    j["coordinador_nombre"] = textoONulo(coordinadorNombre);
    j["total_vendedores"] = numeroONulo(totalVendedores);
    // Lines are written back in the order they were read, each through its own toJson.
    if (vendedores) {
        Json l = Json::array();
        for (const auto &d : *vendedores)
            l.push_back(d.toJson());
        j["vendedores"] = std::move(l);
    } else {
        j["vendedores"] = nullptr;
    }
    j["created_at"] = textoONulo(createdAt);
    j["updated_at"] = textoONulo(updatedAt);
    j["sorteo_inicial_id"] = numeroONulo(sorteoInicialId);
    j["sorteo_final_id"] = numeroONulo(sorteoFinalId);
    return j;
}

}  // namespace afiliados

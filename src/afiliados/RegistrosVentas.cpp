/*
 * Converts the sales registry's two records to and from their server JSON. Each fromJson runs
 * objeto on the input and then reads every field by its key, and each toJson writes the same keys
 * back. A sale needs every id and amount, so one bad field fails the whole read. The summary fills
 * absent totals with zero. On output, absent optional texts and an absent vendor count become JSON
 * null.
 */
#include "afiliados/RegistrosVentas.h"

#include "registros/LectorJson.h"

using namespace lector;
using servidor::Json;

namespace afiliados {

// Only the date and the optional texts may be missing; every id, amount and activo must be
// present.
VentaVendedorAfiliado VentaVendedorAfiliado::fromJson(const Json &j) {
    objeto(j);
    VentaVendedorAfiliado v;
    v.id = enteroDeTexto(j, "id");
    v.vendedorAfiliadoId = enteroDeTexto(j, "vendedor_afiliado_id");
    v.coordinadorId = enteroDeTexto(j, "coordinador_id");
    v.horarioSorteoId = enteroDeTexto(j, "horario_sorteo_id");
    // A missing date becomes an empty string, so filasSemana never places that sale in any day's
    // row.
    v.fechaVenta = textoO(j, "fecha_venta", QString());
    v.montoVendido = decimalDeTextoRequerido(j, "monto_vendido");
    v.montoPremios = decimalDeTextoRequerido(j, "monto_premios");
    v.montoEntregado = decimalDeTextoRequerido(j, "monto_entregado");
    v.montoDebe = decimalDeTextoRequerido(j, "monto_debe");
    v.pagoSaldoAtrasado = decimalDeTextoRequerido(j, "pago_saldo_atrasado");
    v.saldoPendiente = decimalDeTextoRequerido(j, "saldo_pendiente");
    v.observaciones = textoONulo(j, "observaciones");
    // activo is read as required, so the struct's default of 1 applies only to sales built in
    // code, never to parsed ones.
    v.activo = enteroDeTexto(j, "activo");
    v.vendedorNombre = textoONulo(j, "vendedor_nombre");
    v.coordinadorNombre = textoONulo(j, "coordinador_nombre");
    v.sorteoNombre = textoONulo(j, "sorteo_nombre");
    v.sorteoHora = textoONulo(j, "sorteo_hora");
    v.createdAt = textoONulo(j, "created_at");
    v.updatedAt = textoONulo(j, "updated_at");
    return v;
}

// Ids and amounts go out as JSON numbers, one of the two forms fromJson accepts, so a written sale
// reads back the same way.
Json VentaVendedorAfiliado::toJson() const {
    Json j = Json::object();
    j["id"] = id;
    j["vendedor_afiliado_id"] = vendedorAfiliadoId;
    j["coordinador_id"] = coordinadorId;
    j["horario_sorteo_id"] = horarioSorteoId;
    j["fecha_venta"] = s(fechaVenta);
    j["monto_vendido"] = montoVendido;
    j["monto_premios"] = montoPremios;
    j["monto_entregado"] = montoEntregado;
    j["monto_debe"] = montoDebe;
    j["pago_saldo_atrasado"] = pagoSaldoAtrasado;
    j["saldo_pendiente"] = saldoPendiente;
    j["observaciones"] = textoONulo(observaciones);
    j["activo"] = activo;
    j["vendedor_nombre"] = textoONulo(vendedorNombre);
    j["coordinador_nombre"] = textoONulo(coordinadorNombre);
    j["sorteo_nombre"] = textoONulo(sorteoNombre);
    j["sorteo_hora"] = textoONulo(sorteoHora);
    j["created_at"] = textoONulo(createdAt);
    j["updated_at"] = textoONulo(updatedAt);
    return j;
}

ResumenVentas ResumenVentas::fromJson(const Json &j) {
    objeto(j);
    // Each total falls back to the text "0" and is read like a value the server sent, so a day
    // with no sales still parses to zeros.
    const QString cero = QStringLiteral("0");
    ResumenVentas r;
    r.totalRegistros = enteroDeTextoO(j, "total_registros", cero);
    r.totalVendido = decimalDeTexto(j, "total_vendido", cero);
    r.totalPremios = decimalDeTexto(j, "total_premios", cero);
    r.totalEntregado = decimalDeTexto(j, "total_entregado", cero);
    r.totalDebe = decimalDeTexto(j, "total_debe", cero);
    r.totalPagosAtrasados = decimalDeTexto(j, "total_pagos_atrasados", cero);
    r.saldoTotalPendiente = decimalDeTexto(j, "saldo_total_pendiente", cero);
    // The vendor count has no fallback: when absent it stays empty instead of becoming 0.
    r.totalVendedores = enteroDeTextoONulo(j, "total_vendedores");
    return r;
}

Json ResumenVentas::toJson() const {
    Json j = Json::object();
    j["total_registros"] = totalRegistros;
    j["total_vendido"] = totalVendido;
    j["total_premios"] = totalPremios;
    j["total_entregado"] = totalEntregado;
    j["total_debe"] = totalDebe;
    j["total_pagos_atrasados"] = totalPagosAtrasados;
    j["saldo_total_pendiente"] = saldoTotalPendiente;
    // Matches the optional read, so an absent vendor count goes out as null and stays apart from a
    // real count of zero.
    j["total_vendedores"] = totalVendedores ? Json(*totalVendedores) : Json(nullptr);
    return j;
}

}  // namespace afiliados

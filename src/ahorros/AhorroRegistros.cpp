/*
 * Converts a vendor's yearly savings and its withdrawal records between server JSON and structs,
 * and gives the current year from the platform clock. fromJson reads ids and amounts through the
 * lector text-to-number helpers: required decimals go through decimalDeTextoRequerido, and
 * optional texts become empty optionals. toJson writes numbers as JSON numbers and empty optionals
 * as null, so a record written out keeps the same keys it was read from.
 */
#include "ahorros/AhorroRegistros.h"

#include "platform/Reloj.h"
#include "registros/LectorJson.h"

namespace ahorros {

using servidor::Json;
using namespace lector;

namespace {

// An empty optional becomes JSON null, and a present one becomes a JSON string.
Json textoONuloJson(const std::optional<QString> &t) { return t ? Json(s(*t)) : Json(nullptr); }

// A decimal that may be absent or null; when present it must read as one.
std::optional<double> decimalOpcional(const Json &o, const char *clave) {
    const auto it = o.find(clave);
    // A missing key and an explicit null are treated the same. Any other value must parse as a
    // decimal.
    if (it == o.end() || it->is_null())
        return std::nullopt;
    return decimalDeTextoRequerido(o, clave);
}

}  // namespace

AhorroVendedor AhorroVendedor::fromJson(const Json &entrada) {
    const Json &j = objeto(entrada);
    AhorroVendedor a;
    a.id = enteroDeTexto(j, "id");
    a.vendedorAfiliadoId = enteroDeTexto(j, "vendedor_afiliado_id");
    a.coordinadorId = enteroDeTexto(j, "coordinador_id");
    a.anio = enteroDeTexto(j, "anio");
    a.totalAhorrado = decimalDeTextoRequerido(j, "total_ahorrado");
    a.montoRetirado = decimalDeTextoRequerido(j, "monto_retirado");
    a.saldoDisponible = decimalDeTextoRequerido(j, "saldo_disponible");
    // A missing field defaults to "0".
    a.entregadoDiciembre = enteroDeTextoO(j, "entregado_diciembre", QStringLiteral("0"));
    a.fechaEntregaDiciembre = textoONulo(j, "fecha_entrega_diciembre");
    a.activo = enteroDeTexto(j, "activo");
    a.vendedorNombre = textoONulo(j, "vendedor_nombre");
    a.vendedorTelefono = textoONulo(j, "vendedor_telefono");
    // Unlike the three required amounts, the weekly amount may be absent or null.
    a.montoSemanal = decimalOpcional(j, "monto_semanal");
    a.coordinadorNombre = textoONulo(j, "coordinador_nombre");
    a.createdAt = textoONulo(j, "created_at");
    a.updatedAt = textoONulo(j, "updated_at");
    return a;
}

Json AhorroVendedor::toJson() const {
    Json j = Json::object();
    j["id"] = id;
    j["vendedor_afiliado_id"] = vendedorAfiliadoId;
    j["coordinador_id"] = coordinadorId;
    j["anio"] = anio;
    j["total_ahorrado"] = totalAhorrado;
    j["monto_retirado"] = montoRetirado;
    j["saldo_disponible"] = saldoDisponible;
    j["entregado_diciembre"] = entregadoDiciembre;
    j["fecha_entrega_diciembre"] = textoONuloJson(fechaEntregaDiciembre);
    j["activo"] = activo;
    j["vendedor_nombre"] = textoONuloJson(vendedorNombre);
    j["vendedor_telefono"] = textoONuloJson(vendedorTelefono);
    // Writes null for an empty weekly amount, mirroring how decimalOpcional reads it.
    j["monto_semanal"] = montoSemanal ? Json(*montoSemanal) : Json(nullptr);
    j["coordinador_nombre"] = textoONuloJson(coordinadorNombre);
    j["created_at"] = textoONuloJson(createdAt);
    j["updated_at"] = textoONuloJson(updatedAt);
    return j;
}

RetiroAhorro RetiroAhorro::fromJson(const Json &entrada) {
    const Json &j = objeto(entrada);
    RetiroAhorro r;
    r.id = enteroDeTexto(j, "id");
    r.vendedorAfiliadoId = enteroDeTexto(j, "vendedor_afiliado_id");
    r.coordinadorId = enteroDeTexto(j, "coordinador_id");
    r.anio = enteroDeTexto(j, "anio");
    r.montoRetirado = decimalDeTextoRequerido(j, "monto_retirado");
    // Motive, approver name and date default to empty text when missing. toJson then writes them
    // as strings, never as null.
    r.motivo = textoO(j, "motivo", QString());
    r.autorizadoPorUsuarioId = enteroDeTexto(j, "autorizado_por_usuario_id");
    r.autorizadoPorNombre = textoO(j, "autorizado_por_nombre", QString());
    r.fechaRetiro = textoO(j, "fecha_retiro", QString());
    r.saldoAntes = decimalDeTextoRequerido(j, "saldo_antes");
    r.saldoDespues = decimalDeTextoRequerido(j, "saldo_despues");
    r.activo = enteroDeTexto(j, "activo");
    r.createdAt = textoONulo(j, "created_at");
    return r;
}

Json RetiroAhorro::toJson() const {
    Json j = Json::object();
    j["id"] = id;
    j["vendedor_afiliado_id"] = vendedorAfiliadoId;
    j["coordinador_id"] = coordinadorId;
    j["anio"] = anio;
    j["monto_retirado"] = montoRetirado;
    j["motivo"] = s(motivo);
    j["autorizado_por_usuario_id"] = autorizadoPorUsuarioId;
    j["autorizado_por_nombre"] = s(autorizadoPorNombre);
    j["fecha_retiro"] = s(fechaRetiro);
    j["saldo_antes"] = saldoAntes;
    j["saldo_despues"] = saldoDespues;
    j["activo"] = activo;
    j["created_at"] = textoONuloJson(createdAt);
    return j;
}


// Taken from reloj::hoy. The screen uses it for its year list and to offer withdrawals only in the
// current year.
int anioActual() { return reloj::hoy().year(); }

}  // namespace ahorros

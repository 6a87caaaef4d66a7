/*
 * Builds JSON request bodies, each with an "accion" field, and sends them through familia::crud to
 * four PHP scripts, plus a sale-schedules endpoint with no body. List calls rebuild each row with
 * the record type's fromJson and hand back both the parsed records and the response map. Write
 * calls return the response object untouched. The helpers at the top turn a response into error
 * text and decide whether a write should be followed by a reload.
 */
#include "afiliados/DataSourceAfiliados.h"

#include "registros/LectorJson.h"
#include "servidor/Desenlace.h"
#include "platform/Falla.h"

#include <memory>

using namespace servidor;
using lector::s;

namespace afiliados {

// Falls back to porDefecto when the response is not an object, or when the key is missing, null or
// turns into empty text.
QString textoRespuesta(const Json &r, const char *clave, const QString &porDefecto) {
    if (!r.is_object())
        return porDefecto;
    const auto it = r.find(clave);
    if (it == r.end() || it->is_null())
        return porDefecto;
    const QString t = lector::textoDeValor(*it);
    return t.isEmpty() ? porDefecto : t;
}

// A reload follows a success, and also a response that desenlaceIncierto flags, since the write
// may then have happened.
bool recargarTrasEscritura(const Json &respuesta) { return exito(respuesta) || desenlaceIncierto(respuesta); }

QString textoFallaEscritura(const Json &respuesta, const QString &porDefecto) {
    QString t = textoRespuesta(respuesta, "error", porDefecto);
    // The notice is joined with a space only when there is text before it; with an empty default
    // and no "error" key, the result is just the notice.
    if (desenlaceIncierto(respuesta))
        t += (t.isEmpty() ? QString() : QStringLiteral(" ")) + avisoDesenlaceIncierto();
    return t;
}

}  // namespace afiliados

namespace DataSource {

namespace {

// Script names for the four request families, relative to whatever base Peticion resolves them
// against.
const QString coordinadores = QStringLiteral("coordinadores_crud.php");
const QString vendedores = QStringLiteral("vendedores_afiliados_crud.php");
const QString ventas = QStringLiteral("ventas_vendedores_crud.php");
const QString prestamos = QStringLiteral("prestamos_crud.php");

// A list of records: each row is rebuilt (a broken one fails the call) and
// the map keeps only "success" and "data".
template<typename T, typename Leer>
QCoro::Task<ConDatos<QList<T>>> lista(Peticion p, Leer leer) {
    // The rows are gathered through a shared pointer because the row callback is handed to
    // envolverLista and runs inside familia::crud, after this frame has moved on.
    auto registros = std::make_shared<QList<T>>();
    Manejo manejo = envolverLista(
        "data",
        [registros, leer](const Json &fila) {
            T r = leer(fila);
            registros->append(r);
            // The callback returns the rebuilt record's JSON, so the response map holds the
            // normalised rows rather than the raw ones.
            return r.toJson();
        },
        {}, true);
    ConDatos<QList<T>> out;
    out.mapa = co_await familia::crud(std::move(p), std::move(manejo));
    // Records are handed back only on success; a failed call leaves out.datos empty, even if some
    // rows were read.
    if (out.exito())
        out.datos = std::move(*registros);
    co_return out;
}

// Every request body starts from this object, so "accion" tells the script which operation to run.
Json cuerpo(const char *accion) {
    Json j = Json::object();
    j["accion"] = accion;
    return j;
}

// Writes send the body as JSON, and the response is passed through soloObjeto instead of being
// parsed into records.
QCoro::Task<RespuestaServidor> escribir(const QString &script, Json c, bool utf8 = false) {
    Peticion p = Peticion::postJson(script, std::move(c));
    if (utf8)
        p = std::move(p).utf8();
    co_return co_await familia::crud(std::move(p), soloObjeto);
}

// Shared by the sales list and the sales summary, which send the same vendor and date-range fields
// and differ only in the action.
Json cuerpoVenta(const char *accion, const QString &inicio, const QString &fin, qint64 vendedor) {
    Json j = cuerpo(accion);
    j["vendedor_afiliado_id"] = vendedor;
    j["fecha_inicio"] = s(inicio);
    j["fecha_fin"] = s(fin);
    return j;
}

}  // namespace

QCoro::Task<ConDatos<QList<Coordinador>>> listarCoordinadores() {
    co_return co_await lista<Coordinador>(Peticion::postJson(coordinadores, cuerpo("listar")), Coordinador::fromJson);
}

QCoro::Task<ConDatos<QList<VendedorAfiliado>>> listarVendedoresPorCoordinador(qint64 coordinadorId,
                                                                              bool incluirInactivos) {
    Json c = cuerpo("listar");
    c["coordinador_id"] = coordinadorId;
    // Sent as a JSON boolean, unlike the 1/0 integers used for flags in the create and edit
    // bodies.
    c["incluir_inactivos"] = incluirInactivos;
    co_return co_await lista<VendedorAfiliado>(Peticion::postJson(vendedores, std::move(c)),
                                               VendedorAfiliado::fromJson);
}

// The schedule list is fetched with no body and marked as JSON, unlike the other calls, which post
// an "accion" body.
QCoro::Task<ConDatos<QList<HorarioSorteo>>> listarHorariosSorteo() {
    co_return co_await lista<HorarioSorteo>(
        Peticion::postSinCuerpo(QStringLiteral("horarios_sorteo_list.php")).tipoJson(), HorarioSorteo::fromJson);
}

QCoro::Task<RespuestaServidor> crearCoordinador(QString nombre, QString telefono, double porcentajeComision,
                                                double salarioBase) {
    Json c = cuerpo("crear");
    c["nombre"] = s(nombre);
    c["telefono"] = s(telefono);
    c["porcentaje_comision"] = porcentajeComision;
    c["salario_base"] = salarioBase;
    co_return co_await escribir(coordinadores, std::move(c));
}

QCoro::Task<RespuestaServidor> editarCoordinador(qint64 id, QString nombre, QString telefono,
                                                 double porcentajeComision, double salarioBase) {
    Json c = cuerpo("editar");
    c["id"] = id;
    c["nombre"] = s(nombre);
    c["telefono"] = s(telefono);
    c["porcentaje_comision"] = porcentajeComision;
    c["salario_base"] = salarioBase;
    co_return co_await escribir(coordinadores, std::move(c));
}

QCoro::Task<RespuestaServidor> eliminarCoordinador(qint64 id) {
    Json c = cuerpo("eliminar");
    c["id"] = id;
    co_return co_await escribir(coordinadores, std::move(c));
}

// Sent to the sales script with the utf8 option, not to the vendors script.
QCoro::Task<RespuestaServidor> toggleActivoVendedor(qint64 vendedorAfiliadoId) {
    Json c = cuerpo("toggle_activo");
    c["vendedor_afiliado_id"] = vendedorAfiliadoId;
    co_return co_await escribir(ventas, std::move(c), true);
}

QCoro::Task<RespuestaServidor> crearVendedorAfiliado(QString nombre, QString telefono, qint64 coordinadorId,
                                                     bool tieneAhorro, double montoAhorro, bool esEmpresa) {
    Json c = cuerpo("crear");
    c["nombre"] = s(nombre);
    c["telefono"] = s(telefono);
    c["coordinador_id"] = coordinadorId;
    // Flags go out as 1 or 0, not as JSON booleans.
    c["tiene_ahorro"] = tieneAhorro ? 1 : 0;
    c["monto_ahorro"] = montoAhorro;
    c["es_empresa"] = esEmpresa ? 1 : 0;
    co_return co_await escribir(vendedores, std::move(c));
}

QCoro::Task<RespuestaServidor> editarVendedorAfiliado(qint64 id, QString nombre, QString telefono, bool tieneAhorro,
                                                      double montoAhorro, bool esEmpresa) {
    // The edit body has no coordinator field; moving a vendor to another team goes through
    // cambiarCoordinadorVendedor.
    Json c = cuerpo("editar");
    c["id"] = id;
    c["nombre"] = s(nombre);
    c["telefono"] = s(telefono);
    c["tiene_ahorro"] = tieneAhorro ? 1 : 0;
    c["monto_ahorro"] = montoAhorro;
    c["es_empresa"] = esEmpresa ? 1 : 0;
    co_return co_await escribir(vendedores, std::move(c));
}

QCoro::Task<RespuestaServidor> actualizarLimitePagoMinimo(qint64 vendedorId, double limitePagoMinimo) {
    Json c = cuerpo("actualizar_limite_pago");
    // This call names the vendor field "vendedor_id", whereas the team change, toggle and loan
    // calls use "vendedor_afiliado_id".
    c["vendedor_id"] = vendedorId;
    c["limite_pago_minimo"] = limitePagoMinimo;
    co_return co_await escribir(vendedores, std::move(c));
}

QCoro::Task<RespuestaServidor> cambiarCoordinadorVendedor(qint64 vendedorAfiliadoId, qint64 nuevoCoordinadorId) {
    Json c = cuerpo("cambiar_coordinador");
    c["vendedor_afiliado_id"] = vendedorAfiliadoId;
    c["nuevo_coordinador_id"] = nuevoCoordinadorId;
    // Sent to the sales script with the utf8 option, like the active toggle.
    co_return co_await escribir(ventas, std::move(c), true);
}

QCoro::Task<RespuestaServidor> eliminarVendedorAfiliado(qint64 id) {
    Json c = cuerpo("eliminar");
    c["id"] = id;
    co_return co_await escribir(vendedores, std::move(c));
}

QCoro::Task<RespuestaServidor> otorgarPrestamo(qint64 vendedorAfiliadoId, qint64 coordinadorId, double montoTotal,
                                               double montoCuotaSemanal, QString observaciones) {
    Json c = cuerpo("crear");
    c["vendedor_afiliado_id"] = vendedorAfiliadoId;
    c["coordinador_id"] = coordinadorId;
    c["monto_total"] = montoTotal;
    c["monto_cuota_semanal"] = montoCuotaSemanal;
    c["observaciones"] = s(observaciones);
    co_return co_await escribir(prestamos, std::move(c));
}

// Goes through escribir, so the caller gets the whole response map, not a parsed list of loans.
QCoro::Task<RespuestaServidor> listarPrestamosPorVendedor(qint64 vendedorAfiliadoId) {
    Json c = cuerpo("listar_por_vendedor");
    c["vendedor_afiliado_id"] = vendedorAfiliadoId;
    co_return co_await escribir(prestamos, std::move(c));
}

QCoro::Task<ConDatos<QList<afiliados::VentaVendedorAfiliado>>> listarVentasPorVendedor(qint64 vendedorAfiliadoId,
                                                                                      QString fechaInicio,
                                                                                      QString fechaFin) {
    // Rows are rebuilt as VentaVendedorAfiliado; one broken row fails the whole call.
    co_return co_await lista<afiliados::VentaVendedorAfiliado>(
        Peticion::postJson(ventas, cuerpoVenta("listar_por_vendedor", fechaInicio, fechaFin, vendedorAfiliadoId)),
        afiliados::VentaVendedorAfiliado::fromJson);
}

QCoro::Task<ConDatos<afiliados::ResumenVentas>> obtenerResumenVendedor(qint64 vendedorAfiliadoId, QString fechaInicio,
                                                                      QString fechaFin) {
    // The summary is filled inside the handler, which runs within familia::crud, so it is shared
    // to outlive this frame.
    auto resumen = std::make_shared<afiliados::ResumenVentas>();
    Manejo manejo = [resumen](Json r) -> Json {
        soloObjeto(r);
        const auto ok = r.find("success");
        // A missing or non-boolean "success" raises a platform failure instead of counting as a
        // refusal.
        if (ok == r.end() || !ok->is_boolean())
            throw Falla::plataforma(QStringLiteral("TypeError: \"success\" no es un booleano"));
        // A refused call is returned untouched, so its "error" text stays readable to
        // textRespuesta.
        if (!ok->get<bool>())
            return r;
        const auto d = r.find("data");
        *resumen = afiliados::ResumenVentas::fromJson(d == r.end() ? Json() : *d);
        // The accepted map keeps only "success" and the rebuilt summary, matching the shape of the
        // list calls.
        Json m = Json::object();
        m["success"] = true;
        m["data"] = resumen->toJson();
        return m;
    };
    ConDatos<afiliados::ResumenVentas> out;
    out.mapa = co_await familia::crud(
        Peticion::postJson(ventas, cuerpoVenta("resumen_vendedor", fechaInicio, fechaFin, vendedorAfiliadoId)),
        std::move(manejo));
    // The summary is copied out only on success; otherwise out.datos keeps its default value.
    if (out.exito())
        out.datos = *resumen;
    co_return out;
}

QCoro::Task<RespuestaServidor> crearVentaVendedor(qint64 vendedorAfiliadoId, qint64 coordinadorId,
                                                  qint64 horarioSorteoId, QString fechaVenta, double montoVendido,
                                                  double montoPremios, double montoEntregado, double pagoSaldoAtrasado,
                                                  QString observaciones) {
    // A sale is recorded against the vendor, coordinator, schedule and date, along with the four
    // amounts and the notes.
    Json c = cuerpo("crear");
    c["vendedor_afiliado_id"] = vendedorAfiliadoId;
    c["coordinador_id"] = coordinadorId;
    c["horario_sorteo_id"] = horarioSorteoId;
    c["fecha_venta"] = s(fechaVenta);
    c["monto_vendido"] = montoVendido;
    c["monto_premios"] = montoPremios;
    c["monto_entregado"] = montoEntregado;
    c["pago_saldo_atrasado"] = pagoSaldoAtrasado;
    c["observaciones"] = s(observaciones);
    co_return co_await escribir(ventas, std::move(c));
}

QCoro::Task<RespuestaServidor> editarVentaVendedor(qint64 id, double montoVendido, double montoPremios,
                                                   double montoEntregado, double pagoSaldoAtrasado,
                                                   QString observaciones) {
    // Editing changes only the amounts and notes; the vendor, coordinator, schedule and date of a
    // sale are not sent.
    Json c = cuerpo("editar");
    c["id"] = id;
    c["monto_vendido"] = montoVendido;
    c["monto_premios"] = montoPremios;
    c["monto_entregado"] = montoEntregado;
    c["pago_saldo_atrasado"] = pagoSaldoAtrasado;
    c["observaciones"] = s(observaciones);
    co_return co_await escribir(ventas, std::move(c));
}

QCoro::Task<RespuestaServidor> eliminarVentaVendedor(qint64 id) {
    Json c = cuerpo("eliminar");
    // Deletion sends only the record id, with the "eliminar" action.
    c["id"] = id;
    co_return co_await escribir(ventas, std::move(c));
}

}  // namespace DataSource

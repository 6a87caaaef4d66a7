/*
 * Builds the JSON request bodies of the savings actions, each carrying its "accion", and posts
 * them to one of two scripts: one for coordinated vendors and one for independent vendors. Every
 * reply passes through a handler given to familia::crud; writes only go through soloObjeto, while
 * reads parse rows into typed records that are collected outside the handler and handed out only
 * when the reply counts as success. Withdrawals and records of the current year take that year
 * from ahorros::anioActual. retirarAhorroVendedor alone posts to a third script through
 * familia::conexionDirecta, with no "accion" field.
 */
#include "ahorros/DataSourceAhorros.h"

#include "registros/LectorJson.h"
#include "platform/Falla.h"

#include <memory>

using namespace servidor;
using afiliados::ConDatos;
using ahorros::AhorroVendedor;
using ahorros::RetiroAhorro;
using lector::s;

namespace DataSource {

namespace {

// All coordinated-vendor actions go to the first script and all independent-vendor actions to the
// second.
const QString coordinados = QStringLiteral("ahorros_crud.php");
const QString independientes = QStringLiteral("ahorros_crud_independientes.php");

Json cuerpo(const char *accion) {
    Json j = Json::object();
    j["accion"] = accion;
    return j;
}

Json cuerpoVendedor(const char *accion, qint64 vendedorId, int anio) {
    Json j = cuerpo(accion);
    j["vendedor_afiliado_id"] = vendedorId;
    j["anio"] = anio;
    return j;
}

// The correction and the deletion of one record speak alike to both scripts.
Json cuerpoRegistro(const char *accion, qint64 historialId, qint64 usuarioId, const QString &usuarioNombre) {
    Json j = cuerpo(accion);
    j["historial_id"] = historialId;
    j["usuario_id"] = usuarioId;
    j["usuario_nombre"] = s(usuarioNombre);
    return j;
}

// The correction uses the action name "actualizar_monto" for both scripts, while the deletions
// below use different names per script.
Json cuerpoMonto(qint64 historialId, qint64 usuarioId, const QString &usuarioNombre, double nuevoMonto) {
    Json j = cuerpoRegistro("actualizar_monto", historialId, usuarioId, usuarioNombre);
    j["nuevo_monto"] = nuevoMonto;
    return j;
}

// The reply is passed through soloObjeto and nothing in it is parsed or rewritten.
QCoro::Task<RespuestaServidor> talCual(const QString &script, Json c) {
    co_return co_await familia::crud(Peticion::postJson(script, std::move(c)), soloObjeto);
}

// The reply's "success" as the methods that read it need it: a boolean.
bool successBooleano(const Json &r) {
    // soloObjeto runs first, so a non-object reply is rejected before any key is searched; a
    // "success" that is missing or not a boolean throws Falla::plataforma instead of counting as
    // false.
    soloObjeto(r);
    const auto ok = r.find("success");
    if (ok == r.end() || !ok->is_boolean())
        throw Falla::plataforma(QStringLiteral("TypeError: \"success\" no es un booleano"));
    return ok->get<bool>();
}

// The handler is moved into familia::crud while the rows must still be read after the suspension,
// so they are collected in a shared_ptr that both the handler and this coroutine hold. Each row is
// parsed with T::fromJson and replaced in the reply by its toJson form. "totales" is added to the
// keys envolverLista keeps only when asked for; datos is filled only on success and otherwise
// stays empty.
template<typename T>
QCoro::Task<ConDatos<QList<T>>> listaDe(Json c, bool conTotales = false) {
    std::vector<std::string> conservar;
    if (conTotales)
        conservar.emplace_back("totales");
    auto registros = std::make_shared<QList<T>>();
    Manejo manejo = envolverLista(
        "data",
        [registros](const Json &fila) {
            T r = T::fromJson(fila);
            registros->append(r);
            return r.toJson();
        },
        std::move(conservar), true);
    if (conTotales) {
        // The totals are kept as a map and read figure by figure on screen:
        // one that whole cents cannot hold fails the listing here.
        manejo = [lista = std::move(manejo)](Json r) -> Json {
            Json out = lista(std::move(r));
            const auto t = out.find("totales");
            if (t != out.end() && !t->is_null())
                lector::exigirMontos(*t);
            return out;
        };
    }
    ConDatos<QList<T>> out;
    out.mapa = co_await familia::crud(Peticion::postJson(coordinados, std::move(c)), std::move(manejo));
    if (out.exito())
        out.datos = std::move(*registros);
    co_return out;
}

}  // namespace

// A reply whose "success" is false comes back unchanged, and so does a successful one whose "data"
// is absent or null, leaving datos as an empty optional. Otherwise "data" must be an object, and
// the reply is rebuilt with only "success" and the parsed record, dropping every other key.
QCoro::Task<ConDatos<std::optional<AhorroVendedor>>> obtenerAhorroVendedor(qint64 vendedorId, int anio) {
    auto ahorro = std::make_shared<std::optional<AhorroVendedor>>();
    Manejo manejo = [ahorro](Json r) -> Json {
        if (!successBooleano(r))
            return r;
        const auto d = r.find("data");
        if (d == r.end() || d->is_null())
            return r;
        *ahorro = AhorroVendedor::fromJson(lector::objeto(*d));
        Json out = Json::object();
        out["success"] = true;
        out["data"] = (*ahorro)->toJson();
        return out;
    };
    ConDatos<std::optional<AhorroVendedor>> out;
    out.mapa = co_await familia::crud(
        Peticion::postJson(coordinados, cuerpoVendedor("obtener_ahorro_vendedor", vendedorId, anio)),
        std::move(manejo));
    if (out.exito())
        out.datos = *ahorro;
    co_return out;
}

// The withdrawal history asks for no totals.
QCoro::Task<ConDatos<QList<RetiroAhorro>>> historialRetirosAhorro(qint64 vendedorId, int anio) {
    co_return co_await listaDe<RetiroAhorro>(cuerpoVendedor("historial_retiros", vendedorId, anio));
}

// coordinador_id is sent only when given. The rows are checked to be objects but kept as the
// server sent them, while the rebuilt reply keeps only "success" and "data".
QCoro::Task<RespuestaServidor> historialGeneracionAhorros(qint64 vendedorId, int anio,
                                                          std::optional<qint64> coordinadorId) {
    Json c = cuerpoVendedor("historial_generacion_ahorros", vendedorId, anio);
    if (coordinadorId)
        c["coordinador_id"] = *coordinadorId;
    Manejo manejo = [](Json r) -> Json {
        if (!successBooleano(r))
            return r;
        const auto d = r.find("data");
        if (d == r.end() || d->is_null())
            return r;
        for (const Json &fila : lector::lista(*d))
            lector::objeto(fila);
        Json out = Json::object();
        out["success"] = true;
        out["data"] = *d;
        return out;
    };
    co_return co_await familia::crud(Peticion::postJson(coordinados, std::move(c)), std::move(manejo));
}

// The year is not a parameter: it is the program clock's current year at the moment of the call.
QCoro::Task<RespuestaServidor> registrarRetiroAhorro(qint64 vendedorId, double monto, QString motivo,
                                                     qint64 usuarioId, QString usuarioNombre) {
    Json c = cuerpo("registrar_retiro");
    c["vendedor_afiliado_id"] = vendedorId;
    c["monto"] = monto;
    c["motivo"] = s(motivo);
    c["usuario_id"] = usuarioId;
    c["usuario_nombre"] = s(usuarioNombre);
    c["anio"] = ahorros::anioActual();
    co_return co_await talCual(coordinados, std::move(c));
}

QCoro::Task<RespuestaServidor> actualizarMontoAhorro(qint64 historialId, qint64 usuarioId, QString usuarioNombre,
                                                     double nuevoMonto) {
    co_return co_await talCual(coordinados, cuerpoMonto(historialId, usuarioId, usuarioNombre, nuevoMonto));
}

QCoro::Task<RespuestaServidor> eliminarRegistroHistorialAhorro(qint64 historialId, qint64 usuarioId,
                                                               QString usuarioNombre) {
    co_return co_await talCual(coordinados, cuerpoRegistro("eliminar_registro_historial_ahorro", historialId, usuarioId, usuarioNombre));
}

// The only listing that keeps the server's "totales", which the global savings screen shows as
// bank totals.
QCoro::Task<ConDatos<QList<AhorroVendedor>>> listarTodosAhorros(int anio) {
    Json c = cuerpo("listar_todos_ahorros");
    c["anio"] = anio;
    co_return co_await listaDe<AhorroVendedor>(std::move(c), true);
}

QCoro::Task<RespuestaServidor> entregarAhorrosCoordinador(int anio, qint64 coordinadorId, qint64 usuarioId,
                                                          QString usuarioNombre) {
    Json c = cuerpo("entregar_ahorros_coordinador");
    c["coordinador_id"] = coordinadorId;
    c["anio"] = anio;
    c["usuario_id"] = usuarioId;
    c["usuario_nombre"] = s(usuarioNombre);
    co_return co_await talCual(coordinados, std::move(c));
}

// The independent-vendor script identifies the vendor by usuario_id, where the coordinated script
// uses vendedor_afiliado_id.
QCoro::Task<RespuestaServidor> historialGeneracionAhorrosIndependiente(qint64 usuarioId, int anio) {
    Json c = cuerpo("historial_generacion");
    c["usuario_id"] = usuarioId;
    c["anio"] = anio;
    co_return co_await talCual(independientes, std::move(c));
}

QCoro::Task<RespuestaServidor> historialRetirosAhorroIndependiente(qint64 usuarioId, int anio) {
    Json c = cuerpo("historial_retiros");
    c["usuario_id"] = usuarioId;
    c["anio"] = anio;
    co_return co_await talCual(independientes, std::move(c));
}

// The operator is sent as admin_id and admin_nombre, where the coordinated withdrawal sends
// usuario_id and usuario_nombre.
QCoro::Task<RespuestaServidor> registrarRetiroAhorroIndependiente(qint64 usuarioIdVendedor, double monto,
                                                                  QString motivo, qint64 adminId,
                                                                  QString adminNombre) {
    Json c = cuerpo("registrar_retiro");
    c["usuario_id"] = usuarioIdVendedor;
    c["monto"] = monto;
    c["motivo"] = s(motivo);
    c["admin_id"] = adminId;
    c["admin_nombre"] = s(adminNombre);
    c["anio"] = ahorros::anioActual();
    co_return co_await talCual(independientes, std::move(c));
}

QCoro::Task<RespuestaServidor> actualizarMontoAhorroIndependientes(qint64 historialId, qint64 usuarioId,
                                                                   QString usuarioNombre, double nuevoMonto) {
    co_return co_await talCual(independientes, cuerpoMonto(historialId, usuarioId, usuarioNombre, nuevoMonto));
}

QCoro::Task<RespuestaServidor> eliminarRegistroHistorialAhorroIndependiente(qint64 historialId, qint64 usuarioId,
                                                                            QString usuarioNombre) {
    co_return co_await talCual(independientes, cuerpoRegistro("eliminar_registro_historial", historialId, usuarioId, usuarioNombre));
}

// Unlike every other call here, the body carries no "accion" and the reply goes through
// familia::conexionDirecta instead of familia::crud, still limited to an object by soloObjeto.
QCoro::Task<RespuestaServidor> retirarAhorroVendedor(qint64 vendedorId, double monto, QString motivo,
                                                     qint64 registradoPor) {
    Json c = Json::object();
    c["vendedor_id"] = vendedorId;
    c["monto"] = monto;
    c["motivo"] = s(motivo);
    c["registrado_por"] = registradoPor;
    co_return co_await familia::conexionDirecta(
        Peticion::postJson(QStringLiteral("retirar_ahorro_vendedor.php"), std::move(c)).utf8(), soloObjeto);
}

}  // namespace DataSource

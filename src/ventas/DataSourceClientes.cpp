/*
 * Builds a JSON body for each of the clients register's four operations and posts it to the one
 * script, with "accion" naming the operation. Every call goes through familia::conexionRelanzada
 * with the same failure prefix. The list fills a shared list of records while the reply is read
 * and returns that list once the wait ends. The other three return the reply object through
 * soloObjeto.
 */
#include "ventas/DataSourceClientes.h"

#include "registros/LectorJson.h"

#include <memory>

using namespace servidor;

namespace DataSource {

namespace {

// One script serves every operation, and the prefix begins every raised failure's text.
const QString script = QStringLiteral("clientes.php");
const QString prefijo = QStringLiteral("Error de conexión: ");

}  // namespace

QCoro::Task<QList<Cliente>> listarClientes(std::optional<int> filtroActivo, qint64 puntoVentaId, qint64 userId) {
    Json cuerpo = Json::object();
    cuerpo["accion"] = "listar";
    // With no filter the key is still sent, holding an explicit JSON null, so the body always has
    // "filtro_activo".
    cuerpo["filtro_activo"] = filtroActivo ? Json(*filtroActivo) : Json(nullptr);
    cuerpo["punto_venta_id"] = puntoVentaId;
    cuerpo["user_id"] = userId;
    // Records are built inside the family so that a broken one fails the
    // load like any other failure of the request.
    auto clientes = std::make_shared<QList<Cliente>>();
    Manejo leer = envolverLista(
        "clientes",
        [clientes](const Json &c) {
            clientes->append(Cliente::fromJson(c));
            // The element goes back unchanged; only appending it matters.
            return c;
        },
        {}, true);
    Peticion p = Peticion::postJson(script, std::move(cuerpo));
    co_await familia::conexionRelanzada(std::move(p), true, prefijo, std::move(leer));
    // The records are moved out in the order they were appended.
    co_return std::move(*clientes);
}

QCoro::Task<RespuestaServidor> crearCliente(QString nombre, QString identidad, QString telefono, QString correo,
                                            bool activo, qint64 userId, qint64 puntoVentaId) {
    Json cuerpo = Json::object();
    cuerpo["accion"] = "crear";
    cuerpo["nombre"] = lector::s(nombre);
    cuerpo["identidad"] = lector::s(identidad);
    cuerpo["telefono"] = lector::s(telefono);
    cuerpo["correo"] = lector::s(correo);
    cuerpo["activo"] = activo;
    cuerpo["user_id"] = userId;
    cuerpo["punto_venta_id"] = puntoVentaId;
    Peticion p = Peticion::postJson(script, std::move(cuerpo));
    // Creation alone sends the user and the point of sale.
    co_return co_await familia::conexionRelanzada(std::move(p), false, prefijo, soloObjeto);
}

QCoro::Task<RespuestaServidor> actualizarCliente(qint64 id, QString nombre, QString identidad, QString telefono,
                                                 QString correo, bool activo) {
    Json cuerpo = Json::object();
    cuerpo["accion"] = "actualizar";
    cuerpo["id"] = id;
    cuerpo["nombre"] = lector::s(nombre);
    cuerpo["identidad"] = lector::s(identidad);
    cuerpo["telefono"] = lector::s(telefono);
    cuerpo["correo"] = lector::s(correo);
    cuerpo["activo"] = activo;
    Peticion p = Peticion::postJson(script, std::move(cuerpo));
    co_return co_await familia::conexionRelanzada(std::move(p), false, prefijo, soloObjeto);
}

QCoro::Task<RespuestaServidor> eliminarCliente(qint64 id) {
    Json cuerpo = Json::object();
    cuerpo["accion"] = "eliminar";
    cuerpo["id"] = id;
    Peticion p = Peticion::postJson(script, std::move(cuerpo));
    co_return co_await familia::conexionRelanzada(std::move(p), false, prefijo, soloObjeto);
}

}  // namespace DataSource

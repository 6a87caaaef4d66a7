#pragma once
// The failure families of the request methods, each written once. A request
// method names its request and its family; the family turns every outcome
// (status other than 200, no connection, time-out, bad bytes, bad JSON, a
// reply of the wrong shape) into the result or the raised text its callers
// expect.

#include "servidor/Nucleo.h"

#include <functional>
#include <string>
#include <vector>

namespace servidor {

// What a method does with a decoded reply of status 200. It may raise (a
// value of the wrong shape); the family then handles that like any failure.
using Manejo = std::function<Json(Json)>;
Json sinCambios(Json j);
// The reply must be a JSON object (a reply map); anything else is a failure.
Json soloObjeto(Json j);

// A new {"success": true, "data": <list>} built from the reply when its
// "success" is true; the reply unchanged otherwise. `convertir` checks or
// rebuilds each element; the keys in `conservar` follow "data" as the reply
// holds them (null when absent). With successBooleano, a "success" that is
// missing or not a boolean is a failure instead of a refusal.
Manejo envolverLista(const char *clave = "data", std::function<Json(const Json &)> convertir = {},
                     std::vector<std::string> conservar = {}, bool successBooleano = false);

// "success" counts only as the JSON boolean true.
bool exito(const Json &respuesta);
Json mapaFalla(const QString &error);

namespace familia {

// FallaCrud: status -> {"success": false, "error": textoEstado}; any other
// failure -> {"success": false, "error": its text}. Never raises.
struct OpcionesCrud {
    QString textoEstado = QStringLiteral("Error en servidor");
    bool sinErrorEnEstado = false;  // {"success": false} alone on a bad status
};
QCoro::Task<Json> crud(Peticion p, Manejo manejo = sinCambios, OpcionesCrud op = {});

// FallaConexion, raised-and-wrapped form: a bad status is raised inside as
// "Error del servidor: " + code; every failure ends as
// {"success": false, "error": "Error de conexión: " + text} plus "data" as asked.
enum class DatoFalla { Ninguno, Nulo, ListaVacia };
QCoro::Task<Json> conexionEnvuelta(Peticion p, DatoFalla dato, Manejo manejo = sinCambios);

// FallaConexion, direct form: a bad status gives textoEstado(code).
QString errorDelServidorConCodigo(int codigo);
QCoro::Task<Json> conexionDirecta(Peticion p, Manejo manejo = sinCambios,
                                  std::function<QString(int)> textoEstado = errorDelServidorConCodigo);

// FallaConexion, re-raised form: raises "Error de conexión: " + the inner
// failure's text. With probarExito, a reply whose "success" is not true
// raises its "error" the same way.
QCoro::Task<Json> conexionRelanzada(Peticion p, bool probarExito,
                                    QString prefijo = QStringLiteral("Error de conexión: "), Manejo manejo = sinCambios);

// FallaSimple: status -> "Error del servidor" (with ": " + code when asked);
// other failures -> "Error: " + text. textoTiempo replaces a time-out's map text.
struct OpcionesSimple {
    bool conCodigo = false;
    QString textoTiempo;
};
QCoro::Task<Json> simple(Peticion p, OpcionesSimple op = {}, Manejo manejo = sinCambios);

// FallaHttp: status -> "Error HTTP " + code; other failures -> "Error de conexión: " + text.
QCoro::Task<Json> http(Peticion p, Manejo manejo = sinCambios);

// FallaRed, map forms. estadoLanzado: the status is raised inside as
// "Error de conexión: " + code and so reads "Error de red: Exception: Error de
// conexión: " + code; otherwise the map reads "Error de conexión: " + code.
// Any other failure -> "Error de red: " + text. Never raises.
QCoro::Task<Json> redMapa(Peticion p, bool estadoLanzado, Manejo manejo = sinCambios);
// FallaRed, raised form: returns the reply whose "success" is true; raises
// "Error de red: " + the text of every failure (a bad status as
// "Exception: Error de conexión: " + code, a refusal as "Exception: " + its
// "error" or "Error desconocido").
QCoro::Task<Json> redLanzada(Peticion p);

// FallaLanzada without a handler: a bad status raises mensajeEstado + code;
// every other failure reaches the caller unchanged.
using MensajeEstado = std::function<QString(int)>;
MensajeEstado conCodigo(QString mensaje);   // mensaje + code
MensajeEstado sinCodigo(QString mensaje);   // mensaje alone
QCoro::Task<Json> lanzada(Peticion p, MensajeEstado mensajeEstado);
// FallaLanzada with a handler: runs `cuerpo` on the decoded reply; every
// failure, its own raised ones included, is raised again as "Error: " + text.
QCoro::Task<Json> lanzadaConManejo(Peticion p, MensajeEstado mensajeEstado, Manejo manejo = sinCambios);

// Boolean results: true only when "success" is true; a bad status is false;
// a failure of unknown outcome (a write that may have been stored) is raised
// as it came; any other failure is false and is written to the console as
// "Error: " + text.
QCoro::Task<bool> booleano(Peticion p);

}  // namespace familia
}  // namespace servidor

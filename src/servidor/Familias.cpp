/*
 * Turns one request into the failure style of a chosen family. Each family awaits obtenerJson and
 * passes the reply to a Manejo that may check or reshape it. It then maps failures: a bad HTTP
 * status (FallaEstado) gets the family's own text, and any other failure keeps its text behind a
 * prefix. Map families return {"success": false, "error": ...} and mark that map when the outcome
 * is unknown. Raised families throw a Falla that carries the same flag. booleano answers false on
 * failure, except when the outcome is unknown.
 */
#include "servidor/Familias.h"

#include "servidor/Desenlace.h"
#include "servidor/TrazaConsola.h"

namespace servidor {

// The Manejo that keeps the reply exactly as it came.
Json sinCambios(Json j) { return j; }

// True only for an object whose "success" is the boolean true; 1 or "true" do not count.
bool exito(const Json &respuesta) {
    if (!respuesta.is_object())
        return false;
    auto it = respuesta.find("success");
    return it != respuesta.end() && it->is_boolean() && it->get<bool>();
}

Json mapaFalla(const QString &error) {
    Json m = Json::object();
    m["success"] = false;
    m["error"] = error.toStdString();
    return m;
}

namespace {

// A reply that must be an object before anything is read from it.
const Json &objeto(const Json &j) {
    // The TypeError text is what a family reports when a reply is not an object.
    if (!j.is_object())
        throw Falla::plataforma(QStringLiteral("TypeError: se esperaba un objeto JSON en la respuesta"));
    return j;
}

// The reply's "error" as text (a number or a list in its JSON form); the
// default when it is absent or null.
QString textoError(const Json &respuesta, const QString &porDefecto) {
    auto it = respuesta.find("error");
    if (it == respuesta.end() || it->is_null())
        return porDefecto;
    // For example, {"error": 42} gives "42" and {"error": ["a"]} gives its JSON text ["a"].
    return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
}

// The failure map for a caught failure, marked when the request may have
// been stored all the same.
Json mapaFallaDe(const QString &error, const std::exception &causa) {
    Json m = mapaFalla(error);
    // Marking registers the map's error text, so a later desenlaceIncierto on this map or on a
    // copy finds it.
    if (desenlaceIncierto(causa))
        marcarDesenlaceIncierto(m);
    return m;
}

}  // namespace

// Checks only the top level and returns the reply untouched. A non-object raises inside the
// family's try.
Json soloObjeto(Json j) {
    objeto(j);
    return j;
}

Manejo envolverLista(const char *clave, std::function<Json(const Json &)> convertir,
                     std::vector<std::string> conservar, bool successBooleano) {
    // clave is captured as a raw pointer, so it must outlive the Manejo, as a string literal does.
    return [clave, convertir, conservar, successBooleano](Json r) -> Json {
        objeto(r);
        // With successBooleano, a missing or non-boolean success raises. Without it, such a reply
        // fails the exito test and is returned as it is.
        if (successBooleano) {
            const auto s = r.find("success");
            if (s == r.end() || !s->is_boolean())
                throw Falla::plataforma(QStringLiteral("TypeError: \"success\" no es un booleano"));
        }
        // A failed reply passes through unchanged, so its own "error" reaches the caller.
        if (!exito(r))
            return r;
        const auto it = r.find(clave);
        if (it == r.end() || !it->is_array())
            throw Falla::plataforma(QStringLiteral("TypeError: \"%1\" no es una lista").arg(QLatin1String(clave)));
        // The result always has "data" in place of clave. For example,
        // {"success":true,"limites":[x]} becomes {"success":true,"data":[convertir(x)]}, or [x]
        // when no converter is given.
        Json lista = Json::array();
        for (const Json &e : *it)
            lista.push_back(convertir ? convertir(e) : e);
        Json m = Json::object();
        m["success"] = true;
        m["data"] = std::move(lista);
        // Each key in conservar is copied over, or set to null when the reply lacks it, so readers
        // always find the key.
        for (const std::string &k : conservar) {
            const auto v = r.find(k);
            m[k] = v == r.end() ? Json(nullptr) : *v;
        }
        return m;
    };
}

QString familia::errorDelServidorConCodigo(int codigo) { return QStringLiteral("Error del servidor: ") + QString::number(codigo); }

namespace familia {

// sinErrorEnEstado answers a bad status with a map that has no "error"; otherwise textoEstado is
// the error. A throw from manejo is caught as well and keeps its own text.
QCoro::Task<Json> crud(Peticion p, Manejo manejo, OpcionesCrud op) {
    try {
        co_return manejo(co_await obtenerJson(std::move(p)));
    } catch (const FallaEstado &) {
        if (op.sinErrorEnEstado)
            co_return Json{{"success", false}};
        co_return mapaFalla(op.textoEstado);
    } catch (const std::exception &e) {
        co_return mapaFallaDe(textoDe(e), e);
    }
}

// The error is always prefixed with "Error de conexión: ". For a bad status, the inner text is the
// one Falla::mensaje builds from the server-error text.
QCoro::Task<Json> conexionEnvuelta(Peticion p, DatoFalla dato, Manejo manejo) {
    QString error;
    bool incierto = false;
    try {
        co_return manejo(co_await obtenerJson(std::move(p)));
    } catch (const FallaEstado &e) {
        error = Falla::mensaje(errorDelServidorConCodigo(e.codigo())).texto();
    } catch (const std::exception &e) {
        error = textoDe(e);
        incierto = desenlaceIncierto(e);
    }
    // The mark keys on the error text, so adding "data" afterwards does not lose it.
    Json m = mapaFalla(QStringLiteral("Error de conexión: ") + error);
    if (incierto)
        marcarDesenlaceIncierto(m);
    // dato adds a null or empty "data" so that readers of "data" still find the key after a
    // failure.
    if (dato == DatoFalla::Nulo)
        m["data"] = nullptr;
    else if (dato == DatoFalla::ListaVacia)
        m["data"] = Json::array();
    co_return m;
}

// textoEstado builds the whole text from the status code, with no prefix added.
QCoro::Task<Json> conexionDirecta(Peticion p, Manejo manejo, std::function<QString(int)> textoEstado) {
    try {
        co_return manejo(co_await obtenerJson(std::move(p)));
    } catch (const FallaEstado &e) {
        co_return mapaFalla(textoEstado(e.codigo()));
    } catch (const std::exception &e) {
        co_return mapaFallaDe(QStringLiteral("Error de conexión: ") + textoDe(e), e);
    }
}

QCoro::Task<Json> conexionRelanzada(Peticion p, bool probarExito, QString prefijo, Manejo manejo) {
    QString interno;
    bool incierto = false;
    try {
        Json r = manejo(co_await obtenerJson(std::move(p)));
        // A non-object reply, or a false success when probarExito is set, throws here. The catch
        // below then prefixes it like any other failure, using the reply's "error" or "null" as
        // the inner text.
        if (probarExito && !exito(objeto(r)))
            throw Falla::mensaje(textoError(r, QStringLiteral("null")));
        co_return r;
    } catch (const FallaEstado &e) {
        interno = Falla::mensaje(errorDelServidorConCodigo(e.codigo())).texto();
    } catch (const std::exception &e) {
        interno = textoDe(e);
        incierto = desenlaceIncierto(e);
    }
    // A bad status never carries the unknown-outcome flag; other failures keep whatever flag their
    // cause had.
    throw Falla::mensaje(prefijo + interno).conDesenlaceIncierto(incierto);
}

// conCodigo adds the status code to the server text. textoTiempo, when set, replaces the time-out
// text.
QCoro::Task<Json> simple(Peticion p, OpcionesSimple op, Manejo manejo) {
    try {
        co_return manejo(co_await obtenerJson(std::move(p)));
    } catch (const FallaEstado &e) {
        co_return mapaFalla(op.conCodigo ? errorDelServidorConCodigo(e.codigo()) : QStringLiteral("Error del servidor"));
    } catch (const FallaTiempo &e) {
        co_return mapaFallaDe(op.textoTiempo.isEmpty() ? QStringLiteral("Error: ") + e.texto() : op.textoTiempo, e);
    } catch (const std::exception &e) {
        co_return mapaFallaDe(QStringLiteral("Error: ") + textoDe(e), e);
    }
}

QCoro::Task<Json> http(Peticion p, Manejo manejo) {
    try {
        co_return manejo(co_await obtenerJson(std::move(p)));
    } catch (const FallaEstado &e) {
        // For example, "Error HTTP 404".
        co_return mapaFalla(QStringLiteral("Error HTTP ") + QString::number(e.codigo()));
    } catch (const std::exception &e) {
        co_return mapaFallaDe(QStringLiteral("Error de conexión: ") + textoDe(e), e);
    }
}

// estadoLanzado picks between the bare "Error de conexión: " plus code and that text formatted by
// Falla::mensaje behind "Error de red: ".
QCoro::Task<Json> redMapa(Peticion p, bool estadoLanzado, Manejo manejo) {
    try {
        co_return manejo(co_await obtenerJson(std::move(p)));
    } catch (const FallaEstado &e) {
        const QString conexion = QStringLiteral("Error de conexión: ") + QString::number(e.codigo());
        co_return mapaFalla(estadoLanzado ? QStringLiteral("Error de red: ") + Falla::mensaje(conexion).texto()
                                          : conexion);
    } catch (const std::exception &e) {
        co_return mapaFallaDe(QStringLiteral("Error de red: ") + textoDe(e), e);
    }
}

// There is no Manejo: the reply itself returns when success is true. Otherwise its "error", or
// "Error desconocido", is raised behind "Error de red: ".
QCoro::Task<Json> redLanzada(Peticion p) {
    QString interno;
    bool incierto = false;
    try {
        Json r = co_await obtenerJson(std::move(p));
        if (!exito(objeto(r)))
            throw Falla::mensaje(textoError(r, QStringLiteral("Error desconocido")));
        co_return r;
    } catch (const FallaEstado &e) {
        interno = Falla::mensaje(QStringLiteral("Error de conexión: ") + QString::number(e.codigo())).texto();
    } catch (const std::exception &e) {
        interno = textoDe(e);
        incierto = desenlaceIncierto(e);
    }
    throw Falla::mensaje(QStringLiteral("Error de red: ") + interno).conDesenlaceIncierto(incierto);
}

// For example, conCodigo("Error: ") answers status 500 with "Error: 500"; sinCodigo ignores the
// code.
MensajeEstado conCodigo(QString mensaje) {
    return [mensaje](int codigo) { return mensaje + QString::number(codigo); };
}

MensajeEstado sinCodigo(QString mensaje) {
    return [mensaje](int) { return mensaje; };
}

// Only a bad status becomes a message. Every other failure raises unchanged, unknown outcome
// included, and success is not checked.
QCoro::Task<Json> lanzada(Peticion p, MensajeEstado mensajeEstado) {
    try {
        co_return co_await obtenerJson(std::move(p));
    } catch (const FallaEstado &e) {
        throw Falla::mensaje(mensajeEstado(e.codigo()));
    }
}

// Every failure raises as "Error: " plus the inner text, keeping the unknown-outcome flag.
QCoro::Task<Json> lanzadaConManejo(Peticion p, MensajeEstado mensajeEstado, Manejo manejo) {
    QString interno;
    bool incierto = false;
    try {
        co_return manejo(co_await obtenerJson(std::move(p)));
    } catch (const FallaEstado &e) {
        interno = Falla::mensaje(mensajeEstado(e.codigo())).texto();
    } catch (const std::exception &e) {
        interno = textoDe(e);
        incierto = desenlaceIncierto(e);
    }
    throw Falla::mensaje(QStringLiteral("Error: ") + interno).conDesenlaceIncierto(incierto);
}

QCoro::Task<bool> booleano(Peticion p) {
    std::exception_ptr incierta;
    try {
        // A non-object reply or a success that is not true gives false rather than raising.
        co_return exito(co_await obtenerJson(std::move(p)));
    } catch (const FallaEstado &) {
        co_return false;
    } catch (const std::exception &e) {
        // A failure with a known outcome is traced to the console and read as false. Only the
        // failure of unknown outcome is kept to raise again.
        if (!desenlaceIncierto(e)) {
            trazaConsola(QStringLiteral("Error: ") + textoDe(e));
            co_return false;
        }
        incierta = std::current_exception();
    }
    // "false" would say the write was not stored; it may have been.
    std::rethrow_exception(incierta);
}

}  // namespace familia
}  // namespace servidor

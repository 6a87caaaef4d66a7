/*
 * Implements the shared server operations: login, points of sale, the draw schedule and per-number
 * limits. Login drives enviar and decoding by hand, so every failure it meets ends as error text.
 * The look-ups go through the request families, which decide whether a failure raises or comes
 * back as data. listaDe turns a JSON list into records and lets a broken element raise.
 */
#include "servidor/DataSource.h"

#include "registros/LectorJson.h"

#include <memory>

using namespace servidor;

namespace DataSource {

namespace {

// A fromJson failure on any element raises, so one bad record loses the whole list.
template<typename Registro>
QList<Registro> listaDe(const Json &j) {
    QList<Registro> out;
    for (const Json &e : lector::lista(j))
        out.append(Registro::fromJson(e));
    return out;
}

}  // namespace

QCoro::Task<UserValidationResult> validarUsuario(QString usuario, QString clave) {
    UserValidationResult r;
    try {
        Json cuerpo = Json::object();
        cuerpo["usuario"] = usuario.toStdString();
        cuerpo["clave"] = clave.toStdString();
        const RespuestaCruda cruda = co_await enviar(Peticion::postJson(QStringLiteral("login.php"), std::move(cuerpo))
                                                         .conCabecera("Content-Type", "application/json;charset=UTF-8")
                                                         .conCabecera("Charset", "utf-8"));
        // Any status other than 200 ends here with only the code, and the body is never read.
        if (cruda.estado != 200) {
            r.error = QStringLiteral("Error HTTP: ") + QString::number(cruda.estado);
            co_return r;
        }
        const QString texto = decodificar(cruda, Decodificacion::CharsetDeclarado);
        const qsizetype llave = texto.indexOf(QLatin1Char('{'));
        if (llave < 0) {
            r.error = QStringLiteral("Respuesta inválida del servidor (no se encontró '{')");
            co_return r;
        }
        // Whatever the server printed before the object (warnings, a BOM) is dropped.
        const QString limpio = texto.mid(llave);
        Json j;
        try {
            // A parse error and a non-object top level end in the same message. That message
            // carries the cleaned text so the raw reply can be inspected.
            j = Json::parse(limpio.toStdString());
            if (!j.is_object())
                throw std::runtime_error("el valor no es un objeto JSON");
        } catch (const std::exception &e) {
            r.error = QStringLiteral("Error parseando JSON limpio: ") + QString::fromUtf8(e.what())
                + QStringLiteral("\nRaw: ") + limpio;
            co_return r;
        }
        // An "error" key wins over everything else, even when the reply also holds "idusuario".
        if (auto it = j.find("error"); it != j.end()) {
            // Null gives neither field; any other value must be a text.
            if (!it->is_null())
                r.error = lector::texto(j, "error");
            co_return r;
        }
        // An object without "idusuario" is not read as a user.
        if (!j.contains("idusuario")) {
            r.error = QStringLiteral("Respuesta inesperada del servidor");
            co_return r;
        }
        r.user = UserModel::fromJson(j);
    } catch (const std::exception &e) {
        r.user.reset();
        r.error = QStringLiteral("Error de conexión o decodificación: ") + textoDe(e);
    }
    co_return r;
}

QCoro::Task<QList<PuntoVenta>> obtenerPuntosVenta() {
    // lanzada turns a bad status into the given prefix plus the code. Other failures raise
    // unchanged, and listaDe may raise on a bad record.
    const Json j = co_await familia::lanzada(Peticion::get(QStringLiteral("puntos_venta.php")).tipoJson().utf8(),
                                             familia::conCodigo(QStringLiteral("Error al obtener puntos de venta: ")));
    co_return listaDe<PuntoVenta>(j);
}

QCoro::Task<QList<HorarioSorteo>> obtenerHorariosSorteo() {
    const Json j = co_await familia::lanzada(Peticion::get(QStringLiteral("horarios_sorteo.php")).tipoJson().utf8(),
                                             familia::conCodigo(QStringLiteral("Error al obtener los horarios: ")));
    co_return listaDe<HorarioSorteo>(j);
}

// Catches whatever obtenerHorariosSorteo raises, so the caller gets either the schedule or the
// error text, never an exception.
QCoro::Task<HorariosPeriodo> horariosDelPeriodo() {
    HorariosPeriodo h;
    try {
        h.horarios = co_await obtenerHorariosSorteo();
    } catch (const std::exception &e) {
        h.error = QStringLiteral("Error al cargar horarios: ") + textoDe(e);
    }
    co_return h;
}

QCoro::Task<QList<NumerosLimite>> listarLimitesNumeros(qint64 puntoVentaId) {
    Json cuerpo = Json::object();
    cuerpo["accion"] = "listar";
    cuerpo["punto_venta_id"] = puntoVentaId;
    // Records are read inside the family so that a broken one fails the load
    // with the same wrapping as any other failure.
    auto limites = std::make_shared<QList<NumerosLimite>>();
    // The shared_ptr lets the lambda's copy inside the Manejo fill the same list this coroutine
    // returns after the await. Returning e leaves the reshaped "data" list as the reply had it.
    Manejo leer = envolverLista("limites", [limites](const Json &e) {
        limites->append(NumerosLimite::fromJson(e));
        return e;
    });
    // true asks for a success check. The returned JSON is dropped because the records were already
    // collected while it was handled.
    co_await familia::conexionRelanzada(Peticion::postJson(QStringLiteral("listar_limites.php"), std::move(cuerpo)),
                                        true, QStringLiteral("Error de conexión: "), std::move(leer));
    co_return std::move(*limites);
}

}  // namespace DataSource

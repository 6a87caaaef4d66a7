/*
 * Builds the form bodies for user writes and calls the user endpoints. The usuarios part assembles
 * ordered key/value pairs from DatosUsuario through four helpers, called in a different order for
 * a create than for an update. The DataSource part sends the writes as form posts through
 * escribir, which raises on a bad status or a false "success". The prize and limit reads go
 * through leerConfiguracion, and the two saves answer a boolean.
 */
#include "usuarios/DataSourceUsuarios.h"

#include "registros/LectorJson.h"
#include "servidor/Desenlace.h"
#include "platform/Falla.h"

#include <QLocale>

using namespace servidor;

namespace usuarios {

QString textoDecimal(double valor) {
    // With 'f' and FloatingPointShortest the text is the shortest that reads back exactly: 15
    // gives "15", so the point is added below, while 12.5 stays "12.5".
    QString t = QString::number(valor, 'f', QLocale::FloatingPointShortest);
    if (!t.contains(QLatin1Char('.')))
        t += QStringLiteral(".0");
    return t;
}

const QStringList &clavesBanderas() {
    // Only these keys are ever sent; a permisos entry under any other key is dropped.
    static const QStringList claves = {
        QStringLiteral("usuarios"),         QStringLiteral("reportes_pv"),       QStringLiteral("ventas_del_dia"),
        QStringLiteral("registrar_sorteo"), QStringLiteral("numeros_populares"), QStringLiteral("proximos_sorteos"),
        QStringLiteral("clientes_ganadores"), QStringLiteral("caja_del_dia"),    QStringLiteral("configuracion"),
        QStringLiteral("caja_general"),     QStringLiteral("reportes_generales"), QStringLiteral("clientes"),
        QStringLiteral("indicadores"),      QStringLiteral("almacen")};
    return claves;
}

namespace {

QString uno(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

void comunes(Pares &p, const DatosUsuario &d, bool conClave) {
    p.append({QStringLiteral("usuario"), d.usuario});
    if (conClave)
        p.append({QStringLiteral("clave"), d.clave});
    p.append({QStringLiteral("telefono"), d.telefono});
    // An absent e-mail is still sent, as an empty value.
    p.append({QStringLiteral("correo"), d.correo.value_or(QString())});
    p.append({QStringLiteral("tipo_usuario"), d.tipoUsuario});
    p.append({QStringLiteral("punto_venta_id"), QString::number(d.puntoVentaId)});
    p.append({QStringLiteral("automatico"), uno(d.automatico)});
    p.append({QStringLiteral("coordinador"), uno(d.coordinador)});
}

void banderas(Pares &p, const DatosUsuario &d) {
    for (const QString &k : clavesBanderas())
        p.append({k, d.permisos.value(k, QStringLiteral("NO"))});
}

void ubicacion(Pares &p, const DatosUsuario &d) {
    // The location pair appears only when an id is set; otherwise the key is left out.
    if (d.indUbicacionId)
        p.append({QStringLiteral("ind_ubicacion_id"), QString::number(*d.indUbicacionId)});
}

void pago(Pares &p, const DatosUsuario &d) {
    // Each payment field is optional and omitted when absent; amounts go through textoDecimal, so
    // 10 is sent as "10.0".
    if (d.tipoPago)
        p.append({QStringLiteral("tipo_pago"), *d.tipoPago});
    const auto monto = [&p](const char *clave, const std::optional<double> &v) {
        if (v)
            p.append({QLatin1String(clave), textoDecimal(*v)});
    };
    monto("porcentaje_comision", d.porcentajeComision);
    monto("salario_fijo", d.salarioFijo);
    monto("ahorro_semanal", d.ahorroSemanal);
}

}  // namespace

// A create always includes the password among the common fields, right after the user name.
Pares cuerpoCrear(const DatosUsuario &d) {
    Pares p;
    comunes(p, d, true);
    ubicacion(p, d);
    banderas(p, d);
    pago(p, d);
    return p;
}

Pares cuerpoActualizar(qint64 userId, const DatosUsuario &d) {
    // An update starts with user_id, sends the password only when one was typed (after the flags)
    // and places the location last.
    Pares p{{QStringLiteral("user_id"), QString::number(userId)}};
    comunes(p, d, false);
    banderas(p, d);
    if (!d.clave.isEmpty())
        p.append({QStringLiteral("clave"), d.clave});
    pago(p, d);
    ubicacion(p, d);
    return p;
}

}  // namespace usuarios

namespace DataSource {

namespace {

// The reply's "error" as text, or the default when it is absent or null.
QString errorO(const Json &r, const QString &porDefecto) {
    // A missing "error" and an explicit null both fall back to the default; any other value is
    // turned into text by lector::textoDeValor.
    const auto it = r.find("error");
    if (it == r.end() || it->is_null())
        return porDefecto;
    return lector::textoDeValor(*it);
}

// A form write: status 200 and "success" true, else raised.
QCoro::Task<> escribir(Peticion p, QString porDefecto) {
    // lanzada raises on transport and status failures, a bad status with the given prefix and its
    // code. A 200 reply whose "success" is not true raises the reply's error or the default.
    const Json r = co_await familia::lanzada(std::move(p).utf8(),
                                             familia::conCodigo(QStringLiteral("Error del servidor: ")));
    if (!exito(lector::objeto(r)))
        throw Falla::mensaje(errorO(r, porDefecto));
}

QCoro::Task<RespuestaServidor> leerConfiguracion(QString script, qint64 usuarioId) {
    // Reads never raise: crud turns failures into the reply map, with "Error del servidor" for a
    // bad status.
    familia::OpcionesCrud op;
    op.textoEstado = QStringLiteral("Error del servidor");
    Json cuerpo = Json::object();
    cuerpo["usuario_id"] = usuarioId;
    co_return co_await familia::crud(Peticion::postJson(script, std::move(cuerpo)), soloObjeto, op);
}

}  // namespace

QCoro::Task<QList<Usuario>> obtenerUsuarios() {
    // Each element is parsed by Usuario::fromJson, and a parse failure reaches the caller.
    const Json j = co_await familia::lanzada(Peticion::get(QStringLiteral("lista_usuarios.php")).tipoJson().utf8(),
                                             familia::conCodigo(QStringLiteral("Error al obtener usuarios: ")));
    QList<Usuario> out;
    for (const Json &e : lector::lista(j))
        out.append(Usuario::fromJson(e));
    co_return out;
}

QCoro::Task<Usuario> obtenerUsuarioPorId(qint64 userId) {
    Peticion p = Peticion::get(QStringLiteral("obtener_usuario.php"), {{QStringLiteral("user_id"), QString::number(userId)}});
    const Json r = co_await familia::lanzada(std::move(p).tipoJson().utf8(),
                                             familia::conCodigo(QStringLiteral("Error al obtener usuario: ")));
    // A 200 reply without a true "success" raises, with "Usuario no encontrado" when the server
    // gave no error.
    if (!exito(lector::objeto(r)))
        throw Falla::mensaje(errorO(r, QStringLiteral("Usuario no encontrado")));
    const auto it = r.find("usuario");
    // A missing "usuario" key is parsed from an empty Json, leaving the result to fromJson.
    co_return Usuario::fromJson(it == r.end() ? Json() : *it);
}

QCoro::Task<> crearUsuario(usuarios::DatosUsuario datos) {
    co_await escribir(Peticion::postFormulario(QStringLiteral("crear_usuario.php"), usuarios::cuerpoCrear(datos)),
                      QStringLiteral("Error al crear usuario"));
}

QCoro::Task<> actualizarUsuario(qint64 userId, usuarios::DatosUsuario datos) {
    co_await escribir(
        Peticion::postFormulario(QStringLiteral("actualizar_usuario.php"), usuarios::cuerpoActualizar(userId, datos)),
        QStringLiteral("Error al actualizar usuario"));
}

QCoro::Task<> cambiarEstadoUsuario(qint64 userId, int nuevoEstado) {
    const Pares cuerpo{{QStringLiteral("user_id"), QString::number(userId)},
                       {QStringLiteral("nuevo_estado"), QString::number(nuevoEstado)}};
    co_await escribir(Peticion::postFormulario(QStringLiteral("cambiar_estado_usuario.php"), cuerpo),
                      QStringLiteral("Error al cambiar estado del usuario"));
}

QCoro::Task<RespuestaServidor> obtenerConfiguracionPremiosUsuario(qint64 usuarioId) {
    co_return co_await leerConfiguracion(QStringLiteral("obtener_configuracion_premios_usuario.php"), usuarioId);
}

QCoro::Task<RespuestaServidor> listarLimitesNumerosUsuario(qint64 usuarioId) {
    co_return co_await leerConfiguracion(QStringLiteral("listar_limites_numeros_usuario.php"), usuarioId);
}

QCoro::Task<bool> guardarConfiguracionPremiosUsuario(qint64 usuarioId, QList<usuarios::ParPremio> tabla) {
    Json pares = Json::array();
    // The casts cut toward zero: an amount of 12.9 goes as 12, and -1.5 as -1.
    for (const auto &[apuesta, premio] : tabla)
        pares.push_back(Json::object({{"apuesta", static_cast<qint64>(apuesta)}, {"premio", static_cast<qint64>(premio)}}));
    Json cuerpo = Json::object();
    cuerpo["usuario_id"] = usuarioId;
    cuerpo["configuracion"] = std::move(pares);
    co_return co_await familia::booleano(
        Peticion::postJson(QStringLiteral("guardar_configuracion_premios_usuario.php"), std::move(cuerpo)));
}

QCoro::Task<bool> guardarLimitesNumerosUsuario(qint64 usuarioId, QList<QPair<int, double>> limites) {
    Json lista = Json::array();
    for (const auto &[numero, limite] : limites)
        lista.push_back(Json::object({{"usuario_id", usuarioId}, {"numero", numero}, {"limite", limite}}));
    Json cuerpo = Json::object();
    cuerpo["limites"] = std::move(lista);
    co_return co_await familia::booleano(
        Peticion::postJson(QStringLiteral("guardar_limites_numeros_usuario.php"), std::move(cuerpo)));
}

}  // namespace DataSource

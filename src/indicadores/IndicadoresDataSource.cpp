/*
 * Turns the server's JSON replies into locations, daily records, records with their user,
 * withdrawals and weekly summaries, and sends the requests that fetch or change them. Every
 * request except the photograph download gets its base address from base(), which is read again on
 * each call: the "indicadores/base" setting, or the global address with a fixed path when that
 * setting is empty. Most replies pass through servidor::familia::propagada. obtenerRegistro and
 * subirImagen send the request raw and decode the body themselves. The parsers check each value's
 * shape with the lector helpers before they read fields from it.
 */
#include "indicadores/IndicadoresDataSource.h"

#include "registros/LectorJson.h"
#include "servidor/DireccionServidor.h"
#include "servidor/FamiliaPropagada.h"
#include "servidor/Nucleo.h"
#include "shell/Configuracion.h"

#include <QFileInfo>
#include <QSettings>

using servidor::Json;
using servidor::Peticion;

namespace {

// A missing key and a JSON null both give nullptr, so every reader below treats them alike and
// falls back to its own default.
const Json *valor(const Json &o, const char *clave) {
    const auto it = o.find(clave);
    return it == o.end() || it->is_null() ? nullptr : &*it;
}

// A number or a numeric text as a whole number; 0 otherwise (7.5 gives 0).
qint64 entero(const Json &o, const char *clave) {
    const Json *v = valor(o, clave);
    if (!v)
        return 0;
    bool ok = false;
    // Going through text lets the number 42 and the text "42" both give 42.
    const qint64 n = lector::textoDeValor(*v).toLongLong(&ok);
    return ok ? n : 0;
}

// A number or a numeric text; nullopt otherwise. One whole cents cannot hold
// fails the reply like any malformed one.
std::optional<double> decimalONulo(const Json &o, const char *clave) {
    const Json *v = valor(o, clave);
    if (!v)
        return std::nullopt;
    const std::optional<double> n = lector::decimalDeValor(*v);
    return n ? std::optional<double>(lector::montoEnRango(*n, clave)) : std::nullopt;
}

// Absent, null and non-numeric values all become 0 here, while decimalONulo keeps them apart for
// the fields that may be empty.
double decimal(const Json &o, const char *clave) { return decimalONulo(o, clave).value_or(0); }

QString texto(const Json &o, const char *clave) { return lector::textoO(o, clave, QString()); }

// A list key: absent or null is empty; anything else must be an array.
const Json &listaO(const Json &o, const char *clave) {
    // The static empty array gives absent keys a reference that outlives the call.
    static const Json vacia = Json::array();
    const Json *v = valor(o, clave);
    return v ? lector::lista(*v) : vacia;
}

// The value is thrown away; the call is made only so that lector::textoONulo checks the field's
// type.
void exigirTextoONulo(const Json &o, const char *clave) { (void)lector::textoONulo(o, clave); }

// An empty value is written as an explicit JSON null rather than leaving the key out.
Json nulable(const std::optional<double> &v) { return v ? Json(*v) : Json(nullptr); }

// The same body deletes locations and withdrawals; only the script it is posted to differs.
Json eliminacion(qint64 id) {
    Json c = Json::object();
    c["accion"] = "eliminar";
    c["id"] = id;
    return c;
}

Peticion conBase(Peticion p) {
    p.base = IndicadoresDataSource::base();
    return p;
}

// Used by the write calls and the monthly report: the reply must be a JSON object, which
// lector::objeto checks before anyone reads it.
QCoro::Task<Json> objetoDe(Peticion p) {
    Json j = co_await servidor::familia::propagada(conBase(std::move(p)));
    lector::objeto(j);
    co_return j;
}

}  // namespace

Ubicacion Ubicacion::fromJson(const Json &j) {
    lector::objeto(j);
    Ubicacion u;
    u.id = entero(j, "id");
    u.nombre = texto(j, "nombre");
    u.descripcion = texto(j, "descripcion");
    // Active only for JSON true, the integer 1 or the text "1". The text "true", the number 2,
    // false or an absent key all give false.
    const Json *a = valor(j, "activo");
    u.activo = a && ((a->is_boolean() && a->get<bool>()) || (a->is_number_integer() && a->get<qint64>() == 1)
                     || (a->is_string() && a->get<std::string>() == "1"));
    u.meta = decimal(j, "meta");
    return u;
}

RegistroDiario RegistroDiario::fromJson(const Json &j) {
    lector::objeto(j);
    RegistroDiario r;
    r.ubicacionId = entero(j, "ubicacion_id");
    r.usuarioId = entero(j, "usuario_id");
    r.fecha = texto(j, "fecha");
    r.ventaTotalCaja = decimal(j, "venta_total_caja");
    r.transferencia = decimal(j, "transferencia");
    r.efectivoCajero = decimal(j, "efectivo_cajero");
    r.entregasSaldo = decimal(j, "entregas_saldo");
    r.inventarioInicio = decimalONulo(j, "inventario_inicio");
    r.inventarioFinal = decimalONulo(j, "inventario_final");
    r.saldoAnterior = decimalONulo(j, "saldo_anterior");
    // textoONulo keeps a missing photograph as nullopt, apart from an empty text, and toJson
    // writes it back as null.
    r.imagenCierre = lector::textoONulo(j, "imagen_cierre");
    return r;
}

// Mirrors the keys that fromJson reads. The three optional amounts and the photograph go out as
// null when they are empty.
Json RegistroDiario::toJson() const {
    Json j = Json::object();
    j["ubicacion_id"] = ubicacionId;
    j["usuario_id"] = usuarioId;
    j["fecha"] = fecha.toStdString();
    j["venta_total_caja"] = ventaTotalCaja;
    j["transferencia"] = transferencia;
    j["efectivo_cajero"] = efectivoCajero;
    j["entregas_saldo"] = entregasSaldo;
    j["inventario_inicio"] = nulable(inventarioInicio);
    j["inventario_final"] = nulable(inventarioFinal);
    j["saldo_anterior"] = nulable(saldoAnterior);
    j["imagen_cierre"] = imagenCierre ? Json(imagenCierre->toStdString()) : Json(nullptr);
    return j;
}

RegistroConUsuario RegistroConUsuario::fromJson(const Json &j) {
    lector::objeto(j);
    RegistroConUsuario r;
    r.fecha = texto(j, "fecha");
    r.ventaTotalCaja = decimal(j, "venta_total_caja");
    r.transferencia = decimal(j, "transferencia");
    r.efectivoCajero = decimal(j, "efectivo_cajero");
    r.imagenCierre = lector::textoONulo(j, "imagen_cierre");
    r.nombreUsuario = texto(j, "nombre_usuario");
    r.nombreUbicacion = texto(j, "nombre_ubicacion");
    r.ubicacionId = entero(j, "ubicacion_id");
    // created_at is only checked for type; nothing stores it.
    exigirTextoONulo(j, "created_at");
    return r;
}

RetiroSaldo RetiroSaldo::fromJson(const Json &j) {
    lector::objeto(j);
    RetiroSaldo r;
    r.id = entero(j, "id");
    r.fecha = texto(j, "fecha");
    r.monto = decimal(j, "monto");
    r.notas = texto(j, "notas");
    exigirTextoONulo(j, "created_at");
    exigirTextoONulo(j, "nombre_usuario");
    return r;
}

ResumenSemanal ResumenSemanal::fromJson(const Json &j) {
    lector::objeto(j);
    ResumenSemanal r;
    r.ubicacionNombre = texto(j, "ubicacion_nombre");
    (void)lector::enteroONulo(j, "ubicacion_id");
    for (const Json &e : listaO(j, "registros"))
        r.registros.append(RegistroDiario::fromJson(e));
    // When "totales" is absent or null, none of the total fields below are assigned.
    if (const Json *t = valor(j, "totales")) {
        lector::objeto(*t);
        r.ventaTotalCaja = decimal(*t, "venta_total_caja");
        r.transferencia = decimal(*t, "transferencia");
        r.efectivoCajero = decimal(*t, "efectivo_cajero");
        r.totalRetiros = decimal(*t, "total_retiros");
        r.saldoDisponible = decimal(*t, "saldo_disponible");
        r.promedioDiario = decimal(*t, "promedio_diario");
        // A null or missing day count reads as 0.
        r.diasRegistrados = lector::enteroONulo(*t, "dias_registrados").value_or(0);
        r.logroPorcentaje = decimal(*t, "logro_porcentaje");
    }
    r.meta = decimal(j, "meta");
    for (const Json &e : listaO(j, "retiros"))
        r.retiros.append(RetiroSaldo::fromJson(e));
    return r;
}

namespace IndicadoresDataSource {

QString base() {
    const QString propia =
        QSettings(Configuracion::archivo(), QSettings::IniFormat).value(QStringLiteral("indicadores/base")).toString();
    // With no "indicadores/base" setting, the result is url_global() followed by
    // "/quimora/indicadores".
    return propia.isEmpty() ? url_global() + QStringLiteral("/quimora/indicadores") : propia;
}

QCoro::Task<QList<Ubicacion>> listarUbicaciones(bool soloActivas) {
    Peticion p = Peticion::get(QStringLiteral("ubicaciones_crud.php"),
                               {{QStringLiteral("action"),
                                 soloActivas ? QStringLiteral("listar_activas") : QStringLiteral("listar")}});
    const Json j = co_await servidor::familia::propagada(conBase(std::move(p)));
    QList<Ubicacion> out;
    // lector::lista requires the reply to be an array. listarRegistros, by contrast, quietly
    // returns an empty list for other shapes.
    for (const Json &e : lector::lista(j))
        out.append(Ubicacion::fromJson(e));
    co_return out;
}

QCoro::Task<Json> guardarUbicacion(std::optional<qint64> id, const QString &nombre, const QString &descripcion,
                                   bool activo, double meta) {
    Json c = Json::object();
    c["accion"] = id ? "editar" : "crear";
    if (id)
        c["id"] = *id;
    c["nombre"] = nombre.toStdString();
    c["descripcion"] = descripcion.toStdString();
    c["activo"] = activo;
    c["meta"] = meta;
    co_return co_await objetoDe(Peticion::postJson(QStringLiteral("ubicaciones_crud.php"), std::move(c)));
}

QCoro::Task<Json> eliminarUbicacion(qint64 id) {
    co_return co_await objetoDe(
        Peticion::postJson(QStringLiteral("ubicaciones_crud.php"), eliminacion(id)));
}

QCoro::Task<std::optional<RegistroDiario>> obtenerRegistro(qint64 ubicacionId, const QString &fecha) {
    // Read by hand: a bare "null" or an empty body means no record, before parsing.
    Peticion p = Peticion::get(QStringLiteral("registros_crud.php"),
                               {{QStringLiteral("ubicacion_id"), QString::number(ubicacionId)},
                                {QStringLiteral("fecha"), fecha}});
    const servidor::RespuestaCruda cruda = co_await servidor::enviar(conBase(std::move(p)));
    // Trimming makes a body of only whitespace count as empty, the same as no record.
    const QString t = servidor::decodificar(cruda, servidor::Decodificacion::CharsetDeclarado).trimmed();
    if (t.isEmpty() || t == QLatin1String("null"))
        co_return std::nullopt;
    const Json j = servidor::parsear(t);
    // A body that parses to null also means no record for that location and day.
    if (j.is_null())
        co_return std::nullopt;
    co_return RegistroDiario::fromJson(j);
}

QCoro::Task<Json> guardarRegistro(const RegistroDiario &registro) {
    Json c = registro.toJson();
    // The record's own fields plus accion "guardar"; the reply is only required to be an object.
    c["accion"] = "guardar";
    co_return co_await objetoDe(Peticion::postJson(QStringLiteral("registros_crud.php"), std::move(c)));
}

QCoro::Task<QList<RegistroConUsuario>> listarRegistros(const QString &fechaInicio, const QString &fechaFin,
                                                       std::optional<qint64> ubicacionId,
                                                       std::optional<qint64> usuarioId) {
    // The optional filters go first and the period last. When ubicacionId is absent the query
    // carries no location, so the list covers every location.
    servidor::Pares q;
    if (ubicacionId)
        q.append({QStringLiteral("ubicacion_id"), QString::number(*ubicacionId)});
    if (usuarioId)
        q.append({QStringLiteral("usuario_id"), QString::number(*usuarioId)});
    q.append({QStringLiteral("fecha_inicio"), fechaInicio});
    q.append({QStringLiteral("fecha_fin"), fechaFin});
    const Json j = co_await servidor::familia::propagada(
        conBase(Peticion::getCodificada(QStringLiteral("listar_registros.php"), std::move(q))));
    QList<RegistroConUsuario> out;
    // A reply that is not an array gives an empty list instead of failing.
    if (j.is_array())
        for (const Json &e : j)
            out.append(RegistroConUsuario::fromJson(e));
    co_return out;
}

QCoro::Task<ResumenSemanal> reporteSemanal(qint64 ubicacionId, const QString &fechaInicio, const QString &fechaFin) {
    Peticion p = Peticion::get(QStringLiteral("reporte_semanal.php"),
                               {{QStringLiteral("ubicacion_id"), QString::number(ubicacionId)},
                                {QStringLiteral("fecha_inicio"), fechaInicio},
                                {QStringLiteral("fecha_fin"), fechaFin}});
    const Json j = co_await servidor::familia::propagada(conBase(std::move(p)));
    co_return ResumenSemanal::fromJson(j);
}

QCoro::Task<Json> reporteMensual(const QString &fechaInicio, const QString &fechaFin) {
    Peticion p = Peticion::get(QStringLiteral("reporte_mensual.php"),
                               {{QStringLiteral("fecha_inicio"), fechaInicio}, {QStringLiteral("fecha_fin"), fechaFin}});
    // The monthly report is returned as raw JSON. Only its shape is checked: "ubicaciones" and
    // "semanas_rango" must be arrays, and "totales" and "promedios" must be objects, each only
    // when present.
    Json j = co_await objetoDe(std::move(p));
    (void)listaO(j, "ubicaciones");
    (void)listaO(j, "semanas_rango");
    for (const char *k : {"totales", "promedios"})
        if (const Json *v = valor(j, k))
            lector::objeto(*v);
    co_return j;
}

QCoro::Task<Json> registrarRetiro(qint64 ubicacionId, const QString &fecha, double monto, qint64 usuarioId,
                                  const QString &notas) {
    Json c = Json::object();
    c["accion"] = "guardar";
    c["ubicacion_id"] = ubicacionId;
    c["fecha"] = fecha.toStdString();
    c["monto"] = monto;
    c["usuario_id"] = usuarioId;
    c["notas"] = notas.toStdString();
    co_return co_await objetoDe(Peticion::postJson(QStringLiteral("retiros_crud.php"), std::move(c)));
}

QCoro::Task<Json> eliminarRetiro(qint64 id) {
    co_return co_await objetoDe(
        Peticion::postJson(QStringLiteral("retiros_crud.php"), eliminacion(id)));
}

QCoro::Task<Json> subirImagen(const QString &ruta, qint64 ubicacionId, const QString &fecha) {
    // The location and date go as plain fields, and the file goes in the part named "imagen" under
    // a sanitized file name.
    servidor::Multiparte m;
    m.campos = {{QStringLiteral("ubicacion_id"), QString::number(ubicacionId)}, {QStringLiteral("fecha"), fecha}};
    m.nombreParte = "imagen";
    m.ruta = ruta;
    m.nombreArchivo = nombreArchivoEnParte(ruta);
    const servidor::RespuestaCruda cruda =
        co_await servidor::enviar(conBase(Peticion::postMultiparte(QStringLiteral("upload_imagen.php"), std::move(m))));
    // Unlike obtenerRegistro, the reply must be strict UTF-8 rather than use its declared charset,
    // and it is parsed directly without propagada.
    Json j = servidor::parsear(servidor::decodificar(cruda, servidor::Decodificacion::Utf8Estricto));
    lector::objeto(j);
    co_return j;
}

QString baseFotos() {
    const QString propia =
        QSettings(Configuracion::archivo(), QSettings::IniFormat).value(QStringLiteral("indicadores/fotos")).toString();
    // Photographs have their own base, from "indicadores/fotos" or the global address followed by
    // "/quimora". The photograph paths are appended to it.
    return propia.isEmpty() ? url_global() + QStringLiteral("/quimora") : propia;
}

// With no setting, a stored path "p/f.jpg" gives url_global() followed by "/quimora/p/f.jpg".
QString urlFoto(const QString &imagenCierre) { return baseFotos() + QLatin1Char('/') + imagenCierre; }

QCoro::Task<QByteArray> descargarFoto(const QString &imagenCierre) {
    Peticion p;
    p.base = baseFotos();
    // The stored photograph path itself serves as the script, so the request fetches the file
    // straight from the photographs' base.
    p.script = imagenCierre;
    const servidor::RespuestaCruda cruda = co_await servidor::enviar(std::move(p));
    // Any status other than 200, including other 2xx codes, throws FallaEstado instead of
    // returning the body.
    if (cruda.estado != 200)
        throw servidor::FallaEstado(cruda.estado);
    co_return cruda.cuerpo;
}

QByteArray nombreArchivoEnParte(const QString &ruta) {
    // When there is no '/', lastIndexOf gives -1, so mid(0) keeps the whole path as the name.
    const int barra = ruta.lastIndexOf(QLatin1Char('/'));
    QByteArray n = ruta.mid(barra + 1).toUtf8();
    // The name ends up inside the quoted filename of the part header. A quote, CR or LF there
    // would break that header, so they are percent-encoded: a"b.jpg becomes a%22b.jpg.
    n.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return n;
}

}  // namespace IndicadoresDataSource

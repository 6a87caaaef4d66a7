/*
 * Reads and writes per-draw cash movements. The two record types turn server JSON into fields, and
 * leerMovimientos turns a listing reply into a list of either type. The DataSource functions build
 * request bodies and send them. Coordinated movements all go to one CRUD script, where an "accion"
 * key set by cuerpo picks the operation, and the crud family wraps the reply. Independent
 * movements go to one script per operation through the simple family, with UTF-8 decoding and a 10
 * s limit. Every reply passes through soloObjeto, so a reply that is not an object ends as a
 * failure map rather than a result.
 */
#include "servidor/AjustesRetiro.h"

#include "platform/Falla.h"
#include "registros/LectorJson.h"

#include <QDateTime>

#include <chrono>

using namespace servidor;
using namespace lector;

namespace ahorros {

QString AjusteRetiro::tipoTexto() const {
    return esAjuste() ? QStringLiteral("Depósito") : QStringLiteral("Retiro");
}

// objeto raises when the entry is not an object, and inside leerMovimientos that fails the whole
// list. The three optional texts go through textoONulo to match their std::optional fields. The
// amount uses the required decimal reader, so an entry without "monto" does not read.
AjusteRetiro AjusteRetiro::fromJson(const Json &entrada) {
    const Json &j = objeto(entrada);
    AjusteRetiro a;
    a.id = enteroDeTexto(j, "id");
    a.coordinadorId = enteroDeTexto(j, "coordinador_id");
    a.horarioSorteoId = enteroDeTexto(j, "horario_sorteo_id");
    a.fecha = texto(j, "fecha");
    a.tipo = texto(j, "tipo");
    a.monto = decimalDeTextoRequerido(j, "monto");
    a.descripcion = textoONulo(j, "descripcion");
    a.sorteoNombre = textoONulo(j, "sorteo_nombre");
    a.sorteoHora = textoONulo(j, "sorteo_hora");
    a.createdAt = texto(j, "created_at");
    return a;
}

// Only the fields a request carries are written: sorteoNombre, sorteoHora and createdAt are left
// out.
Json AjusteRetiro::toJson() const {
    Json j = Json::object();
    j["id"] = id;
    j["coordinador_id"] = coordinadorId;
    j["horario_sorteo_id"] = horarioSorteoId;
    j["fecha"] = s(fecha);
    j["tipo"] = s(tipo);
    j["monto"] = monto;
    j["descripcion"] = lector::textoONulo(descripcion);
    return j;
}

// DEPOSITO_PREMIO is tested first. Any kind that is neither it nor AJUSTE falls through to
// "Retiro", RETIRO included.
QString AjusteRetiroIndependiente::tipoTexto() const {
    if (tipo == TipoAjusteRetiro::DEPOSITO_PREMIO)
        return QStringLiteral("Depósito Premio");
    if (tipo == TipoAjusteRetiro::AJUSTE)
        return QStringLiteral("Ajuste");
    return QStringLiteral("Retiro");
}

// Ids and the amount go through entero and numero instead of the text-tolerant readers. There is
// no draw name or hour to read here.
AjusteRetiroIndependiente AjusteRetiroIndependiente::fromJson(const Json &entrada) {
    const Json &j = objeto(entrada);
    AjusteRetiroIndependiente a;
    a.id = entero(j, "id");
    a.vendedorId = entero(j, "vendedor_id");
    a.sorteoId = entero(j, "sorteo_id");
    a.fecha = texto(j, "fecha");
    a.tipo = texto(j, "tipo");
    a.monto = numero(j, "monto");
    a.descripcion = textoONulo(j, "descripcion");
    a.createdAt = texto(j, "created_at");
    return a;
}

// Works for any T with a static fromJson. The body lives here and only the two instantiations
// below are emitted, so another element type would fail to link.
template<typename T>
std::optional<QList<T>> leerMovimientos(const Json &respuesta) {
    const Json &r = objeto(respuesta);
    // A false success gives nullopt before "data" is looked at. This keeps a family's failure map
    // apart from an empty listing.
    if (!booleano(r, "success"))
        return std::nullopt;
    QList<T> out;
    // Absent or null data is an empty list, not a failure: {"success": true} alone gives an empty
    // QList.
    const auto d = r.find("data");
    if (d == r.end() || d->is_null())
        return out;
    for (const Json &fila : lista(*d))
        out.append(T::fromJson(fila));
    return out;
}

template std::optional<QList<AjusteRetiro>> leerMovimientos<AjusteRetiro>(const Json &);
template std::optional<QList<AjusteRetiroIndependiente>> leerMovimientos<AjusteRetiroIndependiente>(const Json &);

// A "yyyy-MM-dd HH:mm:ss" text has a blank at index 10, between date and time. Turning that blank
// into "T" makes it ISO, so Qt::ISODateWithMs can read it. Text of ten characters or fewer is left
// alone.
QString fechaHoraMovimiento(const QString &createdAt) {
    QString iso = createdAt.trimmed();
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    const QDateTime d = QDateTime::fromString(iso, Qt::ISODateWithMs);
    // On an unreadable value the original text comes back, surrounding blanks included, not the
    // trimmed copy.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : createdAt;
}

}  // namespace ahorros

namespace DataSource {

namespace {

using namespace std::chrono_literals;

// The one script every coordinated operation posts to; the body's "accion" names the operation.
const QString crudCoordinados = QStringLiteral("ajustes_retiros_crud.php");

Json cuerpo(const char *accion) {
    Json j = Json::object();
    j["accion"] = accion;
    return j;
}

// No time limit is set here, unlike independiente. A failure comes back as a map from
// familia::crud instead of raising.
QCoro::Task<RespuestaServidor> crud(Json c) {
    co_return co_await familia::crud(Peticion::postJson(crudCoordinados, std::move(c)), soloObjeto);
}

// estadoConCodigo chooses whether a bad HTTP status reads with its code, e.g. "Error del servidor:
// 500", or without it. Only the insert asks for the code.
QCoro::Task<RespuestaServidor> independiente(const char *script, Json c, bool estadoConCodigo) {
    familia::OpcionesSimple op;
    op.conCodigo = estadoConCodigo;
    co_return co_await familia::simple(Peticion::postJson(QLatin1String(script), std::move(c)).utf8().conLimite(10s),
                                       op, soloObjeto);
}

}  // namespace

QCoro::Task<RespuestaServidor> listarAjustesRetirosPorSorteo(qint64 coordinadorId, qint64 sorteoId, QString fecha) {
    Json c = cuerpo("listar_por_sorteo");
    c["coordinador_id"] = coordinadorId;
    c["horario_sorteo_id"] = sorteoId;
    c["fecha"] = s(fecha);
    co_return co_await crud(std::move(c));
}

QCoro::Task<RespuestaServidor> insertarAjusteRetiro(qint64 coordinadorId, qint64 sorteoId, QString fecha, QString tipo,
                                                    double monto, std::optional<QString> descripcion, QString origen) {
    Json c = cuerpo("insertar");
    c["coordinador_id"] = coordinadorId;
    c["horario_sorteo_id"] = sorteoId;
    c["fecha"] = s(fecha);
    c["tipo"] = s(tipo);
    c["monto"] = monto;
    // A missing description goes out as an empty string, whereas the independent insert sends
    // null.
    c["descripcion"] = s(descripcion.value_or(QString()));
    c["origen"] = s(origen);
    co_return co_await crud(std::move(c));
}

QCoro::Task<RespuestaServidor> eliminarAjusteRetiro(qint64 id) {
    Json c = cuerpo("eliminar");
    c["id"] = id;
    co_return co_await crud(std::move(c));
}

QCoro::Task<RespuestaServidor> listarAjustesRetirosIndependientePorSorteo(qint64 vendedorId, qint64 sorteoId,
                                                                          QString fecha) {
    Json c = Json::object();
    c["vendedor_id"] = vendedorId;
    c["sorteo_id"] = sorteoId;
    c["fecha"] = s(fecha);
    // The independent scripts take no "accion": the script name alone picks the operation.
    co_return co_await independiente("listar_ajustes_retiros_independiente.php", std::move(c), false);
}

QCoro::Task<RespuestaServidor> insertarAjusteRetiroIndependiente(qint64 vendedorId, qint64 sorteoId, QString fecha,
                                                                 QString tipo, double monto,
                                                                 std::optional<QString> descripcion) {
    Json c = Json::object();
    c["vendedor_id"] = vendedorId;
    c["sorteo_id"] = sorteoId;
    c["fecha"] = s(fecha);
    c["tipo"] = s(tipo);
    c["monto"] = monto;
    c["descripcion"] = lector::textoONulo(descripcion);
    co_return co_await independiente("insertar_ajuste_retiro_independiente.php", std::move(c), true);
}

QCoro::Task<RespuestaServidor> eliminarAjusteRetiroIndependiente(qint64 id) {
    Json c = Json::object();
    c["id"] = id;
    co_return co_await independiente("eliminar_ajuste_retiro_independiente.php", std::move(c), false);
}

}  // namespace DataSource

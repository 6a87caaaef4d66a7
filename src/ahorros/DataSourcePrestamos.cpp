/*
 * Builds the request for each loan operation and hands it to one of the server's request families,
 * which turn the reply into the map every method returns. Coordinated-vendor operations all post
 * to one script and name the operation in an "accion" field. Independent-vendor operations each
 * have their own script, as a UTF-8 POST or as a GET with an encoded query. Three helpers write
 * the fields of a payment, a payment edit and a restructuring, so both vendor kinds send the same
 * keys. Lists, coordinated payments and history go through familia::crud; restructurings,
 * deletions, edits and independent payments go through escritura; independent reads go through
 * lecturaIndependiente.
 */
#include "ahorros/DataSourcePrestamos.h"

#include <chrono>

using namespace servidor;
using namespace std::chrono_literals;

namespace DataSource {

namespace {

// The one script every coordinated operation posts to; the "accion" field tells it which operation
// to run.
const QString kCrud = QStringLiteral("prestamos_crud.php");

// The JSON text fields are filled from std::string, so each QString is converted here before it is
// stored.
std::string t(const QString &s) { return s.toStdString(); }

// Starts the body of every coordinated call: an object holding only the operation's name, to which
// the caller adds its own fields.
Json accion(const char *nombre) {
    Json c = Json::object();
    c["accion"] = nombre;
    return c;
}

// The writes that give up after 10 seconds; a bad status names its code.
QCoro::Task<Json> escritura(Peticion p) {
    // The 10s literal is ten seconds of std::chrono; the limit is set on the request before the
    // family sends it.
    Peticion q = std::move(p).conLimite(10s);
    familia::OpcionesSimple op;
    op.conCodigo = true;
    co_return co_await familia::simple(std::move(q), op, soloObjeto);
}

// The independent reads: a bad status names its code, any other failure is
// a connection error.
QCoro::Task<Json> lecturaIndependiente(Peticion p) {
    // Every independent request is read as UTF-8. The reads mark it here, and the independent
    // writes mark it where they build their POST.
    Peticion q = std::move(p).utf8();
    co_return co_await familia::conexionDirecta(std::move(q), soloObjeto);
}

// Writes only the figures the caller gave. For example, montoTotal 5000 and totalSemanas 20 with
// the rest empty add just "monto_total" and "total_semanas". With nothing given, the body carries
// only the loan id (and "accion" for coordinated loans).
void agregarCambios(Json &c, const CambiosPrestamo &k) {
    if (k.montoTotal)
        c["monto_total"] = *k.montoTotal;
    if (k.montoCuotaSemanal)
        c["monto_cuota_semanal"] = *k.montoCuotaSemanal;
    if (k.totalSemanas)
        c["total_semanas"] = *k.totalSemanas;
    if (k.saldoPendiente)
        c["saldo_pendiente"] = *k.saldoPendiente;
    if (k.montoPagado)
        c["monto_pagado"] = *k.montoPagado;
    if (k.semanasPagadas)
        c["semanas_pagadas"] = *k.semanasPagadas;
    if (k.observaciones)
        c["observaciones"] = t(*k.observaciones);
}

// Shared by the coordinated and the independent payment. "observaciones" is always sent, even when
// the text is empty.
void agregarAbono(Json &c, qint64 prestamoId, double monto, const QString &fecha, const QString &obs) {
    c["prestamo_id"] = prestamoId;
    c["monto_abono"] = monto;
    c["fecha_pago"] = t(fecha);
    c["observaciones"] = t(obs);
}

// Shared by both payment edits. Every field is always sent, so an edit replaces all of them at
// once.
void agregarEdicion(Json &c, qint64 pagoId, double monto, const QString &fecha, const QString &tipo, const QString &obs) {
    c["pago_id"] = pagoId;
    c["monto"] = monto;
    c["fecha_pago"] = t(fecha);
    c["tipo_pago"] = t(tipo);
    c["observaciones"] = t(obs);
}

}  // namespace

// ---- Coordinated vendors -------------------------------------------------------

QCoro::Task<RespuestaServidor> listarPrestamosActivos(std::optional<qint64> coordinadorId, QString estadoFiltro) {
    // The state filter always travels. "coordinador_id" is added only when an id is given, so
    // without one the body has no coordinator key at all.
    Json c = accion("listar_activos");
    c["estado_filtro"] = t(estadoFiltro);
    if (coordinadorId)
        c["coordinador_id"] = *coordinadorId;
    Peticion p = Peticion::postJson(kCrud, std::move(c));
    co_return co_await familia::crud(std::move(p), soloObjeto);
}

// Unlike the corrections below, the coordinated payment goes through familia::crud rather than
// escritura.
QCoro::Task<RespuestaServidor> abonarPrestamo(qint64 prestamoId, double monto, QString fechaPago, QString observaciones) {
    Json c = accion("abonar");
    agregarAbono(c, prestamoId, monto, fechaPago, observaciones);
    Peticion p = Peticion::postJson(kCrud, std::move(c));
    co_return co_await familia::crud(std::move(p), soloObjeto);
}

QCoro::Task<RespuestaServidor> restructurarPrestamo(qint64 prestamoId, CambiosPrestamo cambios) {
    Json c = accion("restructurar");
    c["prestamo_id"] = prestamoId;
    agregarCambios(c, cambios);
    Peticion p = Peticion::postJson(kCrud, std::move(c));
    co_return co_await escritura(std::move(p));
}

QCoro::Task<RespuestaServidor> obtenerHistorialPagos(qint64 prestamoId) {
    Json c = accion("obtener_historial");
    c["prestamo_id"] = prestamoId;
    Peticion p = Peticion::postJson(kCrud, std::move(c));
    co_return co_await familia::crud(std::move(p), soloObjeto);
}

QCoro::Task<RespuestaServidor> eliminarPagoPrestamo(qint64 pagoId) {
    Json c = accion("eliminar_pago");
    c["pago_id"] = pagoId;
    Peticion p = Peticion::postJson(kCrud, std::move(c));
    co_return co_await escritura(std::move(p));
}

QCoro::Task<RespuestaServidor> editarPagoPrestamo(qint64 pagoId, double monto, QString fechaPago, QString tipoPago,
                                                  QString observaciones) {
    Json c = accion("editar_pago");
    agregarEdicion(c, pagoId, monto, fechaPago, tipoPago, observaciones);
    Peticion p = Peticion::postJson(kCrud, std::move(c));
    co_return co_await escritura(std::move(p));
}

// ---- Independent vendors -------------------------------------------------------

QCoro::Task<RespuestaServidor> listarVendedoresIndependientes() {
    // A plain GET with no parameters.
    Peticion p = Peticion::get(QStringLiteral("listar_vendedores_independientes.php"));
    co_return co_await lecturaIndependiente(std::move(p));
}

QCoro::Task<RespuestaServidor> listarPrestamosIndependientes(QString estadoFiltro, std::optional<qint64> vendedorId,
                                                             std::optional<qint64> puntoVentaId) {
    // Turns an optional id into optional text for .opcional. For example, 42 becomes "42", and no
    // id stays empty.
    const auto texto = [](std::optional<qint64> v) {
        return v ? std::optional<QString>(QString::number(*v)) : std::nullopt;
    };
    Peticion p = Peticion::getCodificada(QStringLiteral("listar_prestamos_independientes.php"),
                                         {{QStringLiteral("estado_filtro"), estadoFiltro}})
                     .opcional(QStringLiteral("vendedor_id"), texto(vendedorId))
                     .opcional(QStringLiteral("punto_venta_id"), texto(puntoVentaId));
    co_return co_await lecturaIndependiente(std::move(p));
}

QCoro::Task<RespuestaServidor> abonarPrestamoIndependiente(qint64 prestamoId, double monto, QString fechaPago,
                                                           QString observaciones) {
    // There is no "accion" here: each independent script performs a single operation.
    Json c = Json::object();
    agregarAbono(c, prestamoId, monto, fechaPago, observaciones);
    Peticion p = Peticion::postJson(QStringLiteral("abonar_prestamo_independiente.php"), std::move(c)).utf8();
    co_return co_await escritura(std::move(p));
}

QCoro::Task<RespuestaServidor> restructurarPrestamoIndependiente(qint64 prestamoId, CambiosPrestamo cambios) {
    Json c = Json::object();
    c["prestamo_id"] = prestamoId;
    agregarCambios(c, cambios);
    Peticion p = Peticion::postJson(QStringLiteral("restructurar_prestamo_independiente.php"), std::move(c)).utf8();
    co_return co_await escritura(std::move(p));
}

QCoro::Task<RespuestaServidor> obtenerHistorialPagosIndependiente(qint64 prestamoId) {
    // The loan id travels as the encoded query parameter "prestamo_id", not in a body.
    Peticion p = Peticion::getCodificada(QStringLiteral("obtener_historial_pagos_independiente.php"),
                                         {{QStringLiteral("prestamo_id"), QString::number(prestamoId)}});
    co_return co_await lecturaIndependiente(std::move(p));
}

QCoro::Task<RespuestaServidor> eliminarPagoPrestamoIndependiente(qint64 pagoId) {
    Json c = Json::object();
    c["pago_id"] = pagoId;
    Peticion p = Peticion::postJson(QStringLiteral("eliminar_pago_prestamo_independiente.php"), std::move(c)).utf8();
    co_return co_await escritura(std::move(p));
}

QCoro::Task<RespuestaServidor> editarPagoPrestamoIndependiente(qint64 pagoId, double monto, QString fechaPago,
                                                               QString tipoPago, QString observaciones) {
    Json c = Json::object();
    agregarEdicion(c, pagoId, monto, fechaPago, tipoPago, observaciones);
    Peticion p = Peticion::postJson(QStringLiteral("editar_pago_prestamo_independiente.php"), std::move(c)).utf8();
    co_return co_await escritura(std::move(p));
}

}  // namespace DataSource

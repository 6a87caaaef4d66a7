/*
 * Builds the requests that read and write an independent vendor's deliveries, and does the reading
 * and arithmetic the deliveries tab needs. Each DataSource function puts its arguments into a
 * UTF-8 Peticion and awaits a familia sender with soloObjeto. Each then hands back the
 * RespuestaServidor it gets. The entregas functions work on the Json maps those replies carry.
 * leerPeriodo checks and copies a period's rows and totals, the flag readers read single keys with
 * fixed defaults, and the amount functions go through whole cents with montos.
 */
#include "caja/EntregasDatos.h"

#include "registros/Ahorro.h"
#include "registros/LectorJson.h"
#include "registros/Montos.h"
#include "shell/Configuracion.h"

#include <QLocale>
#include <QRegularExpression>

#include <chrono>

using namespace servidor;
using namespace std::chrono_literals;

namespace DataSource {

namespace {
// Ids travel as decimal text in the query of the GET requests.
QString n(qint64 v) { return QString::number(v); }
// An empty optional becomes JSON null rather than 0, so an amount left out stays distinct from one
// typed as zero.
Json montoONulo(const std::optional<double> &m) { return m ? Json(*m) : Json(nullptr); }
}  // namespace

QCoro::Task<RespuestaServidor> obtenerEntregasSemana(qint64 vendedorId) {
    // Unlike the other requests, this one is built with getCodificada, sent through
    // conexionDirecta and given no conLimite.
    Peticion p = Peticion::getCodificada(QStringLiteral("obtener_entregas_semana.php"),
                                         {{QStringLiteral("vendedor_id"), n(vendedorId)}})
                     .utf8();
    co_return co_await familia::conexionDirecta(std::move(p), soloObjeto);
}

QCoro::Task<RespuestaServidor> obtenerDatosSorteo(QString fecha, qint64 sorteoId, qint64 vendedorId) {
    Peticion p = Peticion::get(QStringLiteral("obtener_datos_sorteo.php"), {{QStringLiteral("vendedor_id"), n(vendedorId)},
                                                                            {QStringLiteral("sorteo_id"), n(sorteoId)},
                                                                            {QStringLiteral("fecha"), fecha}})
                     .utf8()
                     .conLimite(10s);
    // These are default options, unlike the two writes below, which set conCodigo.
    const familia::OpcionesSimple op;
    co_return co_await familia::simple(std::move(p), op, soloObjeto);
}

QCoro::Task<RespuestaServidor> obtenerSaldoCajaActual(qint64 vendedorId) {
    Peticion p = Peticion::get(QStringLiteral("obtener_saldo_caja_actual.php"), {{QStringLiteral("vendedor_id"), n(vendedorId)}})
                     .utf8()
                     .conLimite(10s);
    const familia::OpcionesSimple op;
    co_return co_await familia::simple(std::move(p), op, soloObjeto);
}

QCoro::Task<RespuestaServidor> registrarEntregaDiaria(qint64 vendedorId, qint64 sorteoId, QString fecha, double entregado,
                                                      std::optional<double> ventaManual,
                                                      std::optional<double> premioManual, double comisionCobrada,
                                                      qint64 registradoPor) {
    Json cuerpo = Json::object();
    cuerpo["vendedor_id"] = vendedorId;
    cuerpo["sorteo_id"] = sorteoId;
    cuerpo["fecha"] = fecha.toStdString();
    cuerpo["entregado"] = entregado;
    // abono and observaciones are always sent fixed, as 0 and an empty text. Only the other fields
    // vary with the arguments.
    cuerpo["abono"] = 0;
    cuerpo["venta_manual"] = montoONulo(ventaManual);
    cuerpo["premio_manual"] = montoONulo(premioManual);
    cuerpo["comision_cobrada"] = comisionCobrada;
    cuerpo["observaciones"] = "";
    cuerpo["registrado_por"] = registradoPor;
    Peticion p = Peticion::postJson(QStringLiteral("registrar_entrega_diaria.php"), std::move(cuerpo)).utf8().conLimite(10s);
    familia::OpcionesSimple op;
    // These two options give the status-code and time-limit texts this write reports.
    op.conCodigo = true;
    op.textoTiempo = QStringLiteral("Timeout: El servidor tardó mucho en responder");
    co_return co_await familia::simple(std::move(p), op, soloObjeto);
}

QCoro::Task<RespuestaServidor> generarPlanillaIndependiente(qint64 vendedorId, qint64 puntoVentaId, QString fechaInicio,
                                                            QString fechaFin, qint64 sorteoInicialId,
                                                            qint64 sorteoFinalId) {
    Json cuerpo = Json::object();
    cuerpo["vendedor_id"] = vendedorId;
    cuerpo["punto_venta_id"] = puntoVentaId;
    cuerpo["fecha_inicio"] = fechaInicio.toStdString();
    cuerpo["fecha_fin"] = fechaFin.toStdString();
    cuerpo["sorteo_inicial_id"] = sorteoInicialId;
    cuerpo["sorteo_final_id"] = sorteoFinalId;
    // This is 15 s, the longest limit of the requests here.
    Peticion p =
        Peticion::postJson(QStringLiteral("generar_planilla_independiente.php"), std::move(cuerpo)).utf8().conLimite(15s);
    familia::OpcionesSimple op;
    op.conCodigo = true;
    co_return co_await familia::simple(std::move(p), op, soloObjeto);
}

}  // namespace DataSource

namespace entregas {

// Rows are appended only after exigirMontos accepts each one. One bad row ends the whole read, so
// no partial period is ever returned.
PeriodoEntregas leerPeriodo(const Json &respuesta) {
    const auto data = respuesta.find("data");
    if (data == respuesta.end())
        throw Falla::plataforma(QStringLiteral("La respuesta no trae \"data\""));
    const Json &d = lector::objeto(*data);
    PeriodoEntregas p;
    // An absent or null "entregas" leaves the list empty. A present value that is not a list goes
    // to lector::lista.
    if (const auto e = d.find("entregas"); e != d.end() && !e->is_null())
        for (const Json &fila : lector::lista(*e)) {
            lector::exigirMontos(fila);
            p.entregas.append(fila);
        }
    // Totals that are absent or not an object are passed over, so the Json::object() default
    // stays. A bad "entregas" is not passed over in the same way.
    if (const auto t = d.find("totales"); t != d.end() && t->is_object()) {
        lector::exigirMontos(*t);
        p.totales = *t;
    }
    return p;
}

DatosSorteo datosSorteoIniciales() {
    return Json{{"totalVendido", 0.0}, {"totalPremios", 0.0}, {"debeEntregar", 0.0}};
}

// Any value that is not a boolean also counts as automatic, such as 0 or the text "false". Only
// the JSON false makes a draw non-automatic here.
bool esAutomatico(const DatosSorteo &datos) {
    const auto a = datos.find("esAutomatico");
    if (a == datos.end() || a->is_null())
        return true;
    return a->is_boolean() ? a->get<bool>() : true;
}

// The default is the opposite of esAutomatico's. Anything but the JSON true reads as not manual,
// so the two readers are not complements.
bool esManual(const DatosSorteo &datos) {
    const auto m = datos.find("esManual");
    return m != datos.end() && m->is_boolean() && m->get<bool>();
}

// The base goes to cents before the percentage, so the rounding happens once, on a whole-cent
// amount, and the result comes back in the same unit.
double comisionSorteo(double base, double porcentaje) {
    return montos::deCentavos(montos::porcentajeEnCentavos(montos::aCentavos(base), porcentaje));
}

// Each term goes to cents before the subtraction. For example, sales 100.10, prizes 20.05 and
// commission 8.01 give 10010 − 2005 − 801 = 7204 cents, that is 72.04. A negative result is
// returned as it is.
double debeEntregar(double venta, double premios, double comision) {
    return montos::deCentavos(montos::aCentavos(venta) - montos::aCentavos(premios) - montos::aCentavos(comision));
}

bool tieneComisionConfigurada(const TotalesEntregas &totales) {
    // A percentage of 0 or below returns before the scheme is even read.
    if (ahorro::_toDouble(totales, "porcentaje_comision") <= 0)
        return false;
    const auto t = totales.find("tipo_pago");
    // A null or absent scheme becomes an empty text, which matches neither accepted value. The
    // comparison is case-sensitive.
    const QString tipo = t == totales.end() || t->is_null() ? QString() : lector::textoDeValor(*t);
    return tipo == QLatin1String("comision") || tipo == QLatin1String("mixto");
}

// "fecha" must equal the given text exactly. A row whose date carries a time part does not match a
// plain "yyyy-MM-dd".
bool existeEntregaDelSorteo(const QList<EntregaDiaria> &entregas, qint64 sorteoId, const QString &fecha) {
    const QString id = QString::number(sorteoId);
    for (const Json &fila : entregas) {
        const auto s = fila.find("sorteo_id");
        const auto f = fila.find("fecha");
        if (s == fila.end() || f == fila.end() || lector::textoDeValor(*s) != id || lector::textoDeValor(*f) != fecha)
            continue;
        // A matching row with both amounts at 0 is skipped and the search goes on. Only a row with
        // money recorded counts.
        if (ahorro::_toDouble(fila, "comision_cobrada") > 0 || ahorro::_toDouble(fila, "entregado") > 0)
            return true;
    }
    return false;
}

// This assumes inicio is not after fin, which limitesPeriodo makes sure of.
QDate LimitesPeriodo::acotar(const QDate &d) const {
    if (d < inicio)
        return inicio;
    if (d > fin)
        return fin;
    return d;
}

LimitesPeriodo limitesPeriodo(const QList<EntregaDiaria> &entregas, const QDate &hoy) {
    // Only the first ten characters are parsed, so "yyyy-MM-dd hh:mm:ss" reads as its date. A text
    // that cannot be parsed gives an invalid QDate.
    const auto fechaDe = [](const Json &fila) {
        const auto f = fila.find("fecha");
        return f == fila.end() || f->is_null() ? QDate() : QDate::fromString(lector::textoDeValor(*f).left(10), Qt::ISODate);
    };
    LimitesPeriodo l;
    // The server's row order is taken as given. The range comes from the first and last rows, not
    // from a minimum and maximum over all of them.
    if (!entregas.isEmpty()) {
        l.inicio = fechaDe(entregas.first());
        l.fin = fechaDe(entregas.last());
    }
    // If either end is invalid, both fall back to the week of hoy. dayOfWeek is 1 for Monday, so a
    // Wednesday (3) steps back two days to Monday, and fin is six days later, a Sunday.
    if (!l.inicio.isValid() || !l.fin.isValid()) {
        l.inicio = hoy.addDays(-(hoy.dayOfWeek() - 1));
        l.fin = l.inicio.addDays(6);
    }
    // This is reached when the last row is dated before the first.
    if (l.fin < l.inicio)
        l.fin = l.inicio;
    return l;
}

QString fechaLarga(const QDate &d) {
    return QLocale(QLocale::Spanish, QLocale::Spain).toString(d, QStringLiteral("dddd, dd/MM/yyyy"));
}

QString filtrarMonto(const QString &texto) {
    // The pattern is anchored only at the start, so it always matches, perhaps with nothing.
    // "12.345abc" keeps "12.34", ".5" stays ".5", and "abc" gives "".
    static const QRegularExpression patron(QStringLiteral("^\\d*\\.?\\d{0,2}"));
    return patron.match(texto).captured(0);
}

bool cobraComisionAutomatica(qint64 vendedorId) {
    return Configuracion::vendedoresComisionAutomatica().contains(vendedorId);
}

// One key per vendor. Writes for the same vendor share it; writes for different vendors do not.
QString claveEscrituraEntregas(qint64 vendedorId) { return QStringLiteral("caja/entregas/%1").arg(vendedorId); }

}  // namespace entregas

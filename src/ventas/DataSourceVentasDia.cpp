#include "ventas/DataSourceVentasDia.h"

#include "registros/LectorJson.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>

using namespace servidor;
using namespace std::chrono_literals;

namespace DataSource {

namespace {

QList<BoletoV2> leerBoletosEnOrden(const RespuestaCruda &cruda) {
    const Json j = parsear(decodificar(cruda, Decodificacion::Utf8Estricto));
    QList<BoletoV2> boletos;
    const Json &elementos = lector::lista(j);
    boletos.reserve(static_cast<qsizetype>(elementos.size()));
    for (const Json &e : elementos)
        boletos.append(BoletoV2::fromJson(e));
    return boletos;
}

bool blancoJson(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The byte ranges [inicio, fin) of the elements of a top-level JSON list,
// found by following only strings and brackets. Nothing when the text is not
// plainly a list of elements (a leading byte-order mark included): the
// reading in order then gives the failure it always gave.
std::optional<QList<std::pair<qsizetype, qsizetype>>> elementosDeLista(const QByteArray &cuerpo) {
    const char *d = cuerpo.constData();
    const qsizetype n = cuerpo.size();
    qsizetype i = 0;
    while (i < n && blancoJson(d[i]))
        ++i;
    if (i == n || d[i] != '[')
        return std::nullopt;
    QList<std::pair<qsizetype, qsizetype>> rangos;
    qsizetype inicio = ++i;
    int profundidad = 0;
    // Most bytes are neither quotes, brackets nor commas: they are skipped
    // through a table.
    static constexpr auto kSeparador = [] {
        std::array<bool, 256> t{};
        for (const unsigned char c : {'"', '[', ']', '{', '}', ','})
            t[c] = true;
        return t;
    }();
    for (; i < n; ++i) {
        while (i < n && !kSeparador[static_cast<unsigned char>(d[i])])
            ++i;
        if (i == n)
            break;
        const char c = d[i];
        if (c == '"') {
            // The string ends at the next quote; a backslash escapes the byte after it.
            for (++i; i < n && d[i] != '"'; ++i)
                if (d[i] == '\\')
                    ++i;
            if (i >= n)
                return std::nullopt;
        } else if (c == '[' || c == '{') {
            ++profundidad;
        } else if (c == ']' || c == '}') {
            if (profundidad > 0) {
                --profundidad;
                continue;
            }
            if (c != ']')
                return std::nullopt;
            rangos.append({inicio, i});
            for (++i; i < n; ++i)
                if (!blancoJson(d[i]))
                    return std::nullopt;
            // "[]": a list without elements.
            if (rangos.size() == 1 && std::all_of(d + rangos[0].first, d + rangos[0].second, blancoJson))
                rangos.clear();
            return rangos;
        } else if (profundidad == 0) {  // a comma between elements
            rangos.append({inicio, i});
            inicio = i + 1;
        }
    }
    return std::nullopt;
}

// A big day is read by several threads at once, each parsing and reading
// runs of tickets straight from the reply's bytes. Any doubt (a reply that
// is not plainly a list of valid tickets in valid UTF-8) falls back to the
// reading in order, as does a ticket that fails to read: only the reading in
// order reports a broken reply, so its error (its decoding, its parsing, the
// first ticket that fails) is one and the same whichever thread met it.
QList<BoletoV2> leerBoletos(const RespuestaCruda &cruda) {
    if (cruda.cuerpo.startsWith("\xEF\xBB\xBF") || !cruda.cuerpo.isValidUtf8())
        return leerBoletosEnOrden(cruda);
    const auto rangos = elementosDeLista(cruda.cuerpo);
    if (!rangos)
        return leerBoletosEnOrden(cruda);
    const qsizetype total = rangos->size();
    QList<BoletoV2> boletos(total);
    BoletoV2 *destino = boletos.data();
    const char *d = cruda.cuerpo.constData();

    // Small runs of tickets are taken in turn by this thread and by the
    // shared pool's (whose threads, kept between readings, need no setting
    // up), so threads woken late still find work and none is left with a
    // long run at the end. Whatever the pool has not begun when this thread
    // runs out, this thread reads itself, so a busy pool only slows the
    // reading down. A helper that starts after the last run was taken finds
    // nothing and touches nothing else: only the shared count outlives the
    // reading.
    constexpr qsizetype kPorHilo = 128;
    constexpr qsizetype kPorTramo = 32;
    const qsizetype hilos = std::clamp<qsizetype>(total / kPorHilo, 1, std::clamp(QThread::idealThreadCount(), 1, 8));
    const qsizetype tramos = std::max<qsizetype>(1, std::min(total / kPorTramo, hilos * 8));
    struct Reparto {
        std::atomic<qsizetype> siguiente{0};
        std::atomic<qsizetype> hechos{0};
        std::atomic_bool fallo{false};
    };
    const auto reparto = std::make_shared<Reparto>();
    const auto trabajar = [reparto, tramos, total, destino, d, &rangos] {
        TextosRepetidos repetidos;
        for (qsizetype t; (t = reparto->siguiente++) < tramos;) {
            if (!reparto->fallo) {
                try {
                    for (qsizetype k = total * t / tramos; k < total * (t + 1) / tramos; ++k) {
                        const auto &[a, b] = rangos->at(k);
                        destino[k] = BoletoV2::fromJson(Json::parse(d + a, d + b), &repetidos);
                    }
                } catch (...) {
                    reparto->fallo = true;
                }
            }
            if (++reparto->hechos == tramos)
                reparto->hechos.notify_all();
        }
    };
    for (qsizetype h = 1; h < hilos; ++h)
        QThreadPool::globalInstance()->start(trabajar);
    trabajar();
    for (qsizetype hechos; (hechos = reparto->hechos) < tramos;)
        reparto->hechos.wait(hechos);
    if (reparto->fallo)
        return leerBoletosEnOrden(cruda);
    return boletos;
}

QString n(qint64 v) { return QString::number(v); }

// The payload of a statistics reply, checked inside the family's rule so a
// broken payload reads "Error de red: " + its text like any other failure.
QCoro::Task<Json> estadistica(const char *script, const char *clave, bool esLista, FiltroEstadisticas f) {
    Json cuerpo = Json::object();
    cuerpo["periodo"] = f.periodo.toStdString();
    if (f.puntoVentaId)
        cuerpo["punto_venta_id"] = *f.puntoVentaId;
    if (f.sorteoId)
        cuerpo["sorteo_id"] = *f.sorteoId;
    const Json r = co_await familia::redLanzada(Peticion::postJson(QString::fromLatin1(script), std::move(cuerpo)));
    try {
        const auto it = r.find(clave);
        if (it == r.end() || it->is_null())
            co_return esLista ? Json::array() : Json::object();
        if (!esLista)
            co_return lector::objeto(*it);
        for (const Json &e : lector::lista(*it))
            lector::objeto(e);
        co_return *it;
    } catch (const std::exception &e) {
        throw Falla::mensaje(QStringLiteral("Error de red: ") + textoDe(e));
    }
}

}  // namespace

QCoro::Task<FilasVentas> obtenerVentasDelDia(QDate fecha, std::optional<qint64> puntoVentaId,
                                             std::optional<qint64> horarioId, std::optional<qint64> vendedorId) {
    Pares consulta{{QStringLiteral("fecha"), fecha.toString(QStringLiteral("yyyy-MM-dd"))}};
    if (puntoVentaId)
        consulta.append({QStringLiteral("punto_venta_id"), n(*puntoVentaId)});
    if (horarioId)
        consulta.append({QStringLiteral("horario_id"), n(*horarioId)});
    if (vendedorId)
        consulta.append({QStringLiteral("vendedor_id"), n(*vendedorId)});
    // Thousands of tickets take a noticeable while to read and prepare: they
    // are read where the reply arrives, off the window's thread, and only a
    // reply with the right status is read.
    LecturaEnHilo lectura = [](const RespuestaCruda &c) -> std::any {
        if (c.estado != 200)
            return {};
        return FilasVentas::de(leerBoletos(c));
    };
    RespuestaCruda cruda = co_await enviar(
        Peticion::get(QStringLiteral("ventas_del_dia.php"), std::move(consulta)).tipoJson().utf8(), std::move(lectura));
    if (cruda.estado != 200)
        throw Falla::mensaje(QStringLiteral("Error al obtener ventas del día: ") + n(cruda.estado));
    co_return std::any_cast<FilasVentas>(std::move(cruda.leido));
}

QCoro::Task<QList<Vendedor>> obtenerVendedores_v2() {
    const Json j = co_await familia::lanzada(Peticion::get(QStringLiteral("vendedores.php")).tipoJson().utf8(),
                                             familia::conCodigo(QStringLiteral("Error al obtener vendedores: ")));
    QList<Vendedor> vendedores;
    for (const Json &e : lector::lista(j))
        vendedores.append(Vendedor::fromJson(e));
    co_return vendedores;
}

QCoro::Task<RespuestaServidor> obtenerDatosBoletoPorNumero(QString numeroBoleto) {
    Json cuerpo = Json::object();
    cuerpo["numero_boleto"] = numeroBoleto.toStdString();
    Peticion p = Peticion::postJson(QStringLiteral("obtener_boleto_completo.php"), std::move(cuerpo)).conLimite(30s);
    co_return co_await familia::conexionEnvuelta(std::move(p), familia::DatoFalla::Ninguno, soloObjeto);
}

QCoro::Task<Json> obtenerNumerosPopulares(FiltroEstadisticas filtro) {
    co_return co_await estadistica("numeros_populares.php", "numeros", true, std::move(filtro));
}

QCoro::Task<Json> obtenerEstadisticasVentas(FiltroEstadisticas filtro) {
    co_return co_await estadistica("estadisticas_ventas.php", "estadisticas", true, std::move(filtro));
}

QCoro::Task<Json> obtenerHistorialGanadores(FiltroEstadisticas filtro) {
    co_return co_await estadistica("historial_ganadores.php", "ganadores", true, std::move(filtro));
}

QCoro::Task<Json> obtenerResumenGeneral(FiltroEstadisticas filtro) {
    co_return co_await estadistica("resumen_general.php", "resumen", false, std::move(filtro));
}

}  // namespace DataSource

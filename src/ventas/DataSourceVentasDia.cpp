#include "ventas/DataSourceVentasDia.h"

#include "platform/EnHilo.h"
#include "registros/LectorJson.h"

#include <chrono>

using namespace servidor;
using namespace std::chrono_literals;

namespace DataSource {

namespace {

QList<BoletoV2> leerBoletos(const RespuestaCruda &cruda) {
    const Json j = parsear(decodificar(cruda, Decodificacion::Utf8Estricto));
    QList<BoletoV2> boletos;
    const Json &elementos = lector::lista(j);
    boletos.reserve(static_cast<qsizetype>(elementos.size()));
    for (const Json &e : elementos)
        boletos.append(BoletoV2::fromJson(e));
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

QCoro::Task<QList<BoletoV2>> obtenerVentasDelDia(QDate fecha, std::optional<qint64> puntoVentaId,
                                                 std::optional<qint64> horarioId, std::optional<qint64> vendedorId) {
    Pares consulta{{QStringLiteral("fecha"), fecha.toString(QStringLiteral("yyyy-MM-dd"))}};
    if (puntoVentaId)
        consulta.append({QStringLiteral("punto_venta_id"), n(*puntoVentaId)});
    if (horarioId)
        consulta.append({QStringLiteral("horario_id"), n(*horarioId)});
    if (vendedorId)
        consulta.append({QStringLiteral("vendedor_id"), n(*vendedorId)});
    const RespuestaCruda cruda =
        co_await enviar(Peticion::get(QStringLiteral("ventas_del_dia.php"), std::move(consulta)).tipoJson().utf8());
    if (cruda.estado != 200)
        throw Falla::mensaje(QStringLiteral("Error al obtener ventas del día: ") + n(cruda.estado));
    // Thousands of tickets take a noticeable while to read: not on the window's thread.
    // (The task is made in its own statement: GCC 12 mishandles a capturing
    // lambda made inside a co_await expression.)
    QCoro::Task<QList<BoletoV2>> lectura = enHilo([cruda] { return leerBoletos(cruda); });
    co_return co_await std::move(lectura);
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

/*
 * Reads the report records from server JSON and derives the figures the report screens draw. Each
 * fromJson first passes the value through lector::objeto. Vendor and sales records then fill
 * missing fields with defaults (0 or "N/A"), while LimiteNumero uses the readers without defaults.
 * The two ratios are clamped to 0..1 and feed colorDiario, colorTotal and porcentaje; resumir
 * totals a day's numbers.
 */
#include "reportes/RegistrosReportes.h"

#include "registros/LectorJson.h"
#include "registros/Montos.h"

#include <algorithm>
#include <cmath>

using servidor::Json;

namespace reportes {

namespace {

// A missing or unreadable decimal reads 0.
double decimalOCero(const Json &j, const char *clave) { return lector::decimalDeTextoONulo(j, clave).value_or(0); }

// A count the server may write as 12, "12", 12.0 or "12.0": a whole number
// reads as itself however it is written; a fraction or no number reads 0.
qint64 cantidadEntera(const Json &j, const char *clave) {
    if (auto n = lector::enteroDeTextoSiSePuede(j, clave))
        return *n;
    const auto d = lector::decimalDeTextoONulo(j, clave);
    // Below 9e15 every whole double is exact (2^53 is about 9.007e15), so the cast cannot
    // overflow. "12.0" gives 12, while "12.5" and infinity give 0.
    if (d && std::isfinite(*d) && std::floor(*d) == *d && std::abs(*d) < 9e15)
        return static_cast<qint64>(*d);
    return 0;
}

}  // namespace

Vendedor Vendedor::fromJson(const Json &j) {
    lector::objeto(j);
    Vendedor v;
    // A missing id reads 0 and a missing name reads "N/A".
    v.id = lector::enteroONulo(j, "id").value_or(0);
    v.nombre = lector::textoO(j, "nombre", QStringLiteral("N/A"));
    return v;
}

VentaVendedor VentaVendedor::fromJson(const Json &j) {
    lector::objeto(j);
    VentaVendedor v;
    v.vendedor = lector::textoO(j, "vendedor", QStringLiteral("N/A"));
    v.totalVentas = decimalOCero(j, "total_ventas");
    v.totalBoletos = cantidadEntera(j, "total_boletos");
    return v;
}

ReporteData ReporteData::fromJson(const Json &j) {
    lector::objeto(j);
    ReporteData r;
    r.totalVendido = decimalOCero(j, "total_vendido");
    r.premiosPagados = decimalOCero(j, "premios_pagados");
    r.premiosPendientes = decimalOCero(j, "premios_pendientes");
    r.gananciaNeta = decimalOCero(j, "ganancia_neta");
    const auto it = j.find("ventas_por_vendedor");
    // A missing or null list leaves the report with no vendors.
    if (it != j.end() && !it->is_null())
        for (const Json &e : lector::lista(*it))
            r.ventasPorVendedor.append(VentaVendedor::fromJson(e));
    return r;
}

LimiteNumero LimiteNumero::fromJson(const Json &j) {
    lector::objeto(j);
    LimiteNumero l;
    l.numero = lector::entero(j, "numero");
    l.limiteDiario = lector::entero(j, "limite_diario");
    l.vendidoHoy = lector::entero(j, "vendido_hoy");
    l.limiteVenta = lector::numero(j, "limite_venta");
    l.totalVendido = lector::numero(j, "total_vendido");
    l.fecha = lector::texto(j, "fecha");
    return l;
}

double LimiteNumero::razonDiaria() const {
    // A daily limit below 1 gives a ratio of 0. 45 sold of 50 gives 0.9, and 60 of 50 is clamped
    // to 1.0.
    const double r = limiteDiario >= 1 ? double(vendidoHoy) / double(limiteDiario) : 0;
    return std::clamp(r, 0.0, 1.0);
}

double LimiteNumero::razonTotal() const {
    // A sale limit of 0 or below gives 0, so no division by zero.
    const double r = limiteVenta > 0 ? totalVendido / limiteVenta : 0;
    return std::clamp(r, 0.0, 1.0);
}

// 0.8 and above is red and 0.6 and above orange; 0.75 is orange and 0.59 green.
QColor colorDiario(double razon) {
    if (razon >= 0.8)
        return QColor(0xD3, 0x2F, 0x2F);
    if (razon >= 0.6)
        return QColor(0xEF, 0x6C, 0x00);
    return QColor(0x38, 0x8E, 0x3C);
}

// The same thresholds as the daily color, with blue in place of green below 0.6.
QColor colorTotal(double razon) {
    if (razon >= 0.8)
        return QColor(0xD3, 0x2F, 0x2F);
    if (razon >= 0.6)
        return QColor(0xEF, 0x6C, 0x00);
    return QColor(0x15, 0x65, 0xC0);
}

// The percentage is rounded to a whole number: 0.456 gives "46%".
QString porcentaje(double razon) { return QString::number(razon * 100, 'f', 0) + QLatin1Char('%'); }

ResumenDia resumir(const QList<LimiteNumero> &numeros) {
    ResumenDia r;
    std::int64_t centavos = 0;
    for (const LimiteNumero &n : numeros) {
        r.totalVendidoHoy += n.vendidoHoy;
        r.limiteDiarioTotal += n.limiteDiario;
        // The total is summed in cents so that adding many doubles does not build up rounding
        // error.
        centavos += montos::aCentavos(n.totalVendido);
    }
    r.totalGeneral = montos::deCentavos(centavos);
    // The average is tickets sold today per number: 30 tickets over 4 numbers gives 7.5. An empty
    // list gives 0.
    r.promedioPorNumero = numeros.isEmpty() ? 0 : double(r.totalVendidoHoy) / double(numeros.size());
    return r;
}

// There is no thousands separator: 1234.5 gives "L.1234.50".
QString montoReporte(double monto) { return QStringLiteral("L.") + QString::number(monto, 'f', 2); }

QString boletosVendidos(qint64 cantidad) {
    // Only 1 is singular: 1 gives "1 boleto vendido" and 0 gives "0 boletos vendidos".
    const QString s = cantidad == 1 ? QString() : QStringLiteral("s");
    return QString::number(cantidad) + QStringLiteral(" boleto") + s + QStringLiteral(" vendido") + s;
}

// The day format sent in the "fecha" key of the numbers report query.
QString fechaReporte(const QDate &fecha) { return fecha.toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace reportes

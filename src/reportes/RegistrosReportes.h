#pragma once
// The records of the sales report and of the numbers sold against their
// limits, read from the server's replies (never sent), and the texts the
// report writes its figures with.

#include "servidor/Peticion.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

namespace reportes {

// An entry of the sales report's vendor filter (not the shared seller record).
struct Vendedor {
    qint64 id = 0;                            // 0 when the reply has none
    QString nombre = QStringLiteral("N/A");

    static Vendedor fromJson(const servidor::Json &j);
};

// One vendor's line of the sales report.
struct VentaVendedor {
    QString vendedor = QStringLiteral("N/A");
    double totalVentas = 0;
    qint64 totalBoletos = 0;

    static VentaVendedor fromJson(const servidor::Json &j);
};

// The figures of a period as the server computes them.
struct ReporteData {
    double totalVendido = 0;
    double premiosPagados = 0;
    double premiosPendientes = 0;
    double gananciaNeta = 0;
    QList<VentaVendedor> ventasPorVendedor;

    static ReporteData fromJson(const servidor::Json &j);
};

// What was sold of one number against its limits.
struct LimiteNumero {
    qint64 numero = 0;
    qint64 limiteDiario = 0;
    qint64 vendidoHoy = 0;
    double limiteVenta = 0;
    double totalVendido = 0;
    QString fecha;

    static LimiteNumero fromJson(const servidor::Json &j);

    // Sold over the daily limit (0 without a limit of 1 or more), within 0..1.
    double razonDiaria() const;
    // Money sold over the money limit (0 without a limit above 0), within 0..1.
    double razonTotal() const;
};

// Red from 0.8, orange from 0.6, else green (daily) or blue (total).
QColor colorDiario(double razon);
QColor colorTotal(double razon);
// The ratio as a whole percentage: 0.756 -> "76%".
QString porcentaje(double razon);

// The figures of "Resumen del Día".
struct ResumenDia {
    qint64 totalVendidoHoy = 0;
    qint64 limiteDiarioTotal = 0;
    double promedioPorNumero = 0;
    double totalGeneral = 0;
};
ResumenDia resumir(const QList<LimiteNumero> &numeros);

// "L." and two decimals, no grouping: 1234.5 -> "L.1234.50", -20 -> "L.-20.00".
QString montoReporte(double monto);
// "1 boleto vendido", "0 boletos vendidos", "12 boletos vendidos".
QString boletosVendidos(qint64 cantidad);
// "2025-03-07".
QString fechaReporte(const QDate &fecha);

}  // namespace reportes

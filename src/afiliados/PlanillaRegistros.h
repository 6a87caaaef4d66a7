#pragma once
// A coordinator's weekly payroll as the server keeps it, and its vendor
// lines. The server computes every figure; the client only reads them.

#include "servidor/Peticion.h"

#include <QList>
#include <QString>

#include <optional>

namespace afiliados {

struct DetalleVendedorPlanilla {
    qint64 id = 0;
    qint64 planillaId = 0;
    qint64 vendedorAfiliadoId = 0;
    qint64 esCoordinador = 0;
    double totalVendido = 0;
    double totalPremios = 0;
    double totalEntregado = 0;
    double saldoDebe = 0;
    double comision = 0;
    double montoAhorro = 0;
    qint64 activo = 0;
    std::optional<QString> vendedorNombre;
    std::optional<QString> createdAt;

    static DetalleVendedorPlanilla fromJson(const servidor::Json &j);
    servidor::Json toJson() const;
};

struct PlanillaSemanal {
    qint64 id = 0;
    qint64 coordinadorId = 0;
    QString fechaInicio;  // "yyyy-MM-dd"
    QString fechaFin;
    qint64 semana = 0;
    qint64 anio = 0;
    double totalVentas = 0;
    double totalPremios = 0;
    double totalComisiones = 0;
    double totalAhorros = 0;
    double saldoCelvano = 0;
    double porcentajeComision = 0;
    double totalCuotasPrestamos = 0;
    std::optional<QString> observaciones;
    qint64 activo = 0;
    std::optional<QString> coordinadorNombre;
    std::optional<qint64> totalVendedores;
    std::optional<QList<DetalleVendedorPlanilla>> vendedores;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<qint64> sorteoInicialId;
    std::optional<qint64> sorteoFinalId;
    QString estado = QStringLiteral("abierta");  // or "cerrada"

    bool cerrada() const { return estado == QLatin1String("cerrada"); }

    // Numbers may come as JSON numbers or as their texts; ints must be whole
    // ("15.0" is not one). A required number missing, null or unreadable, or
    // a text field of another kind, raises.
    static PlanillaSemanal fromJson(const servidor::Json &j);
    // Every field but "estado"; absent optional values as null.
    servidor::Json toJson() const;
};

}  // namespace afiliados

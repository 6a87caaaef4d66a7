#pragma once
// The sales registry's records: one vendor's result of one draw, and a
// vendor's totals over a range of days. The names sit in their own namespace
// because the lottery's day-of-sales summary already takes the plain name.

#include "servidor/Peticion.h"

#include <QString>

#include <optional>

namespace afiliados {

struct VentaVendedorAfiliado {
    qint64 id = 0;
    qint64 vendedorAfiliadoId = 0;
    qint64 coordinadorId = 0;
    qint64 horarioSorteoId = 0;
    QString fechaVenta;  // "yyyy-MM-dd"; empty when the server sent none
    double montoVendido = 0;
    double montoPremios = 0;
    double montoEntregado = 0;
    double montoDebe = 0;
    double pagoSaldoAtrasado = 0;
    double saldoPendiente = 0;
    std::optional<QString> observaciones;
    qint64 activo = 1;
    std::optional<QString> vendedorNombre;
    std::optional<QString> coordinadorNombre;
    std::optional<QString> sorteoNombre;
    std::optional<QString> sorteoHora;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;

    // Ids and amounts may come as numbers or as their texts; a missing or
    // unreadable one raises, which fails the whole listing.
    static VentaVendedorAfiliado fromJson(const servidor::Json &j);
    servidor::Json toJson() const;
};

struct ResumenVentas {
    qint64 totalRegistros = 0;
    double totalVendido = 0;
    double totalPremios = 0;
    double totalEntregado = 0;
    double totalDebe = 0;
    double totalPagosAtrasados = 0;
    double saldoTotalPendiente = 0;
    std::optional<qint64> totalVendedores;

    // Absent or null figures read as 0 (the vendor count as none); a count
    // with a fractional part raises.
    static ResumenVentas fromJson(const servidor::Json &j);
    servidor::Json toJson() const;
};

}  // namespace afiliados

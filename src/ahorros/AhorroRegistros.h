#pragma once
// The savings records of a coordinated vendor's year and of one of his
// withdrawals, and the clock the savings screens and requests read the
// current year and the printing time from.

#include "servidor/Peticion.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace ahorros {

// One vendor's savings of one calendar year. The server computes every
// total; the client only shows them.
struct AhorroVendedor {
    qint64 id = 0;
    qint64 vendedorAfiliadoId = 0;
    qint64 coordinadorId = 0;
    qint64 anio = 0;
    double totalAhorrado = 0;
    double montoRetirado = 0;
    double saldoDisponible = 0;
    qint64 entregadoDiciembre = 0;
    std::optional<QString> fechaEntregaDiciembre;
    qint64 activo = 1;
    std::optional<QString> vendedorNombre;
    std::optional<QString> vendedorTelefono;
    std::optional<double> montoSemanal;
    std::optional<QString> coordinadorNombre;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;

    static AhorroVendedor fromJson(const servidor::Json &j);
    servidor::Json toJson() const;
};

// One entry of a vendor's withdrawals; a negative amount puts lempiras back.
struct RetiroAhorro {
    qint64 id = 0;
    qint64 vendedorAfiliadoId = 0;
    qint64 coordinadorId = 0;
    qint64 anio = 0;
    double montoRetirado = 0;
    QString motivo;
    qint64 autorizadoPorUsuarioId = 0;
    QString autorizadoPorNombre;
    QString fechaRetiro;
    double saldoAntes = 0;
    double saldoDespues = 0;
    qint64 activo = 1;
    std::optional<QString> createdAt;

    // The server marks manual adjustments in the reason.
    bool esAjusteManual() const { return motivo.contains(QStringLiteral("[AJUSTE MANUAL")); }

    static RetiroAhorro fromJson(const servidor::Json &j);
    servidor::Json toJson() const;
};

// The current year by the program's clock (platform/Reloj.h).
int anioActual();

}  // namespace ahorros

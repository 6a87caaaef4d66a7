#pragma once
// One member's week of a weekly payroll: the draws of the payroll's period
// with his sales, prizes, shortfall and payments, his pay and his active
// loan, and its export to a workbook. Opened by the payroll detail for one
// of its member rows; it hands no result back.

#include <QString>

#include <optional>

class Pantalla;

namespace afiliados {

// What the payroll detail knows of the member and of the payroll.
struct SemanaVendedor {
    qint64 vendedorId = 0;                      // the row's "vendedor_id"
    QString nombre;                             // the row's "nombre"
    QString fechaInicio;                        // the payroll's, "yyyy-MM-dd"
    QString fechaFin;                           // the payroll's, "yyyy-MM-dd"
    double porcentajeComision = 0;              // the payroll's, percent
    double ahorro = 0;                          // the row's "ahorro", 0 when none
    std::optional<qint64> sorteoInicialId;      // the payroll's first draw schedule
    std::optional<qint64> sorteoFinalId;        // the payroll's last draw schedule
    bool esCoordinador = false;                 // the row's "es_coordinador" is 1
    std::optional<double> salarioCoordinador;   // the detail's "salario_coordinador", coordinator's row only
    std::optional<qint64> generaComision;       // the row's "genera_comision"
};

// The screen, to push on the navigator: Navegador::de(w)->apilar(...).
Pantalla *semanaVendedorScreen(const SemanaVendedor &semana);

}  // namespace afiliados

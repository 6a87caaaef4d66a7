#pragma once
// What the day cash box reads, checks and writes, apart from its widgets:
// the roles, the day box and its movements, the checks of an opening, a
// movement and a close, and the texts of the close result and of closings.

#include "registros/Ahorro.h"
#include "registros/UserModel.h"
#include "servidor/Peticion.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace caja {

using servidor::Json;

// The kinds of box movements. The client posts deposits and withdrawals;
// the server books sales and prizes.
namespace TipoMovimientoCaja {
inline const QString venta = QStringLiteral("VENTA");
inline const QString premio = QStringLiteral("PREMIO");
inline const QString retiro = QStringLiteral("RETIRO");
inline const QString deposito = QStringLiteral("DEPOSITO");
}  // namespace TipoMovimientoCaja

// The logged-in user's roles on the box; the type is compared in lower case.
struct RolesCaja {
    bool esAdmin = false;      // "administrador", or the Master user
    bool esDigitador = false;  // "digitador"
    bool esCoordinador = false;
    bool puedeGestionarCaja() const { return esAdmin || esDigitador; }
    static RolesCaja de(const UserModel &user);
};

// The shown user's day box, as the last open box left it.
struct DatosCaja {
    double totalVendido = 0;
    double totalPremiosPagados = 0;
    double retirosCaja = 0;
    double depositosCaja = 0;
    double saldoActual = 0;
    double montoInicial = 0;
    std::optional<QString> horaApertura;
    QString vendedor;
    Json idApertura;  // as the server sends it

    // Vendido - Premios - Retiros + Depósitos, in whole cents; neither the
    // opening amount nor the current balance takes part.
    double balanceNeto() const;
};

// One listed movement: prizes and withdrawals held negative.
struct Movimiento {
    QString hora;      // as it comes; empty when absent
    QString tipo;
    double monto = 0;
    QString concepto;  // as it comes; empty when absent
};

// A reply of the day box whose "success" is true.
struct ResumenCaja {
    bool abierta = false;  // "estado" is exactly "abierta"
    DatosCaja datos;       // filled only when open ("vendedor" aside)
    QList<Movimiento> movimientos;
};
// Raises when "data" lacks "apertura", an open box lacks "resumen",
// "movimientos" is there but not a list, or a figure is out of range
// (lector::montoOCero).
ResumenCaja leerResumenCaja(const Json &respuesta, const QString &vendedor);

// The movement's listed amount text: "+" above 0, then "L. " and the absolute value.
QString textoMontoMovimiento(double monto);
QColor colorTipo(const QString &tipo);
// The kind's small drawing (24 x 24 outline path).
QString trazoTipo(const QString &tipo);

// A typed opening amount: 0 or more. None: "Ingrese un monto válido".
std::optional<double> montoApertura(const QString &texto);

// The checks of a deposit or withdrawal; the refusal text when it fails.
struct ChequeoMovimiento {
    std::optional<double> monto;  // set when it may be posted
    QString error;
    bool rojo = false;            // the balance refusal is red
};
ChequeoMovimiento chequearMovimiento(const QString &tipo, const QString &textoMonto, double saldoActual);
// The concept as typed, or "Retiro de efectivo" / "Depósito de efectivo" when nothing was typed.
QString conceptoMovimiento(const QString &tipo, const QString &concepto);
// "Retiro" / "Depósito".
QString nombreTipo(const QString &tipo);

// A typed physical count: empty is no count; unreadable is a refusal.
struct ConteoFisico {
    bool valido = true;
    std::optional<double> monto;
};
ConteoFisico leerConteo(const QString &texto);

// What the close answered under "data".
struct ResultadoCierre {
    double diferencia = 0;
    QString idCierre;
    std::optional<ahorro::EstadoAhorro> ahorro;
    double montoAhorro = 0;
    QString razon;
};
// Absent (null) data reads as an exact close without savings; data, or its
// "ahorro", of another shape than an object raises.
ResultadoCierre leerResultadoCierre(const Json &data);
// "Faltante: L.25.50" below 0, "Sobrante: L.1,234.50" above 0, empty at 0.
QString textoDiferencia(double diferencia);

// "L." directly followed by "#,##0.00", as the result and the chips write money.
QString montoPunto(double monto);
// "L " followed by "#,##0.00", as the closing's sheet writes money.
QString montoEspacio(double monto);

// A closing date "yyyy-MM-dd..." as "dd/MM/yyyy"; the text as it came when it does not read.
QString fechaCierre(const Json &fila);
// The history chip of the difference: none at 0 (read as a number first).
struct ChipDiferencia {
    QString etiqueta;  // "Sobrante" / "Faltante"
    double monto = 0;  // absolute value
    bool sobrante = false;
};
std::optional<ChipDiferencia> chipDiferencia(const Json &fila);
// The detail shows "Diferencia" unless the raw value is absent or the number 0.
bool muestraDiferencia(const Json &cierre);

}  // namespace caja

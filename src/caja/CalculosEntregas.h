#pragma once
// What the deliveries table, its cells and dialogs work out from the rows of
// the period, apart from their widgets. Every sum, difference and
// comparison of amounts is made in whole cents, so 0.30 less 0.10 is 0.20.

#include "servidor/Peticion.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace entregas {

using servidor::Json;

// A size chosen by the window's width: d above 1440, a above 1200, b above
// 768, c otherwise (each test strictly greater).
double _responsiveValue(int anchoVentana, double a, double b, double c, double d);
// The table form from 600 wide on; the cards below.
inline bool formaTabla(int anchoVentana) { return anchoVentana >= 600; }

// A row's amount (lenient: numbers, numeric texts, anything else 0).
double monto(const Json &fila, const char *clave);

// The running balance of each row: the sum of sales less prizes over this
// row and all rows before it, in the order given, and whether it rose (or
// stayed) from the previous entry (0 before the first row).
struct Acumulado {
    double valor = 0;
    bool sube = true;
};
QList<Acumulado> acumulados(const QList<Json> &filas);

// The figures of the period under the table and in the cards' summary.
struct TotalesPeriodo {
    double vendido = 0;
    double premios = 0;
    double entregado = 0;
    double depositoPremio = 0;
    double falto = 0;
    double netoAcciones = 0;    // sum of adjustments less withdrawals
    double acumuladoFinal = 0;  // last running balance; 0 without rows
    double deudaFinal = 0;      // the last row's, not a sum
    double cajaFinal = 0;       // the last row's, not a sum
};
TotalesPeriodo totalesPeriodo(const QList<Json> &filas);

// The row's date ("fecha", "yyyy-MM-dd"); invalid when it does not read.
QDate fecha(const Json &fila);
// "LUNES" .. "DOMINGO" for the date; empty for an invalid one.
QString diaSemana(const QDate &d);
// The weekday's colour; grey for any other text.
QColor _getColorDia(const QString &dia);
// Whether each row shows its weekday in the table: not when the previous
// row carries the same "fecha" text.
QList<bool> muestraDia(const QList<Json> &filas);
bool esHoy(const Json &fila, const QDate &hoy);

// A value shown as received: a text as it is, a number in its plain form;
// `siNada` for an absent key or null.
QString textoDe(const Json &fila, const char *clave, const QString &siNada = {});

// "L." and the amount without decimals, as the small action chips write it.
QString montoChip(double monto);

// ---- Delivery of one draw from its row ----

// What the pending display starts with: due less delivered when something
// was delivered, else due; never below 0.
double pendienteInicialEntrega(double debe, double entregado);
// The status of the typed amount against the amount due.
struct EstadoEntrega {
    QString texto;
    bool completa = false;
    double faltante = 0;  // never below 0
};
EstadoEntrega estadoEntrega(const QString &tecleado, double debe);
// The amount a row's delivery sends: none when it does not read (empty, a
// lone point) or is below 0; 0 is accepted.
std::optional<double> montoEntregaFila(const QString &tecleado);
// The commission sent with a row's delivery: sales × rate ÷ 100 when the
// switch is on, else 0; rounded once to whole cents.
double comisionFila(const Json &fila, double porcentaje, bool cobraComision);

// ---- Pending amounts and partial payments ----

enum class TipoPendiente { Pendiente, Abono };
QString textoTipo(TipoPendiente t);  // "PENDIENTE" / "ABONO"

// Pending less paid, never below 0.
double saldoPendiente(const Json &fila);
// The dialog starts on "PENDIENTE" only when the pending amount is exactly 0.
TipoPendiente tipoInicialPendiente(const Json &fila);
// The box after the entry, for an amount above 0; none otherwise.
std::optional<double> cajaTrasEntrada(TipoPendiente t, const Json &fila, const QString &tecleado);
// Why an entry cannot be sent; empty when it can.
QString rechazoPendiente(TipoPendiente t, const Json &fila, const QString &tecleado);

// ---- Prize deposits ----

// The description sent: the typed text trimmed, or "Depósito para premio".
QString descripcionDeposito(const QString &tecleada);

}  // namespace entregas

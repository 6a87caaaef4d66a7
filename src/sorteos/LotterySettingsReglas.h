#pragma once
// The rules of the sales settings that need no screen: time texts, the
// closing time before a draw, reading typed numbers, the prize table and the
// allowed bet amounts.

#include "sorteos/DataSourceConfiguracion.h"

#include <QList>
#include <QString>
#include <QTime>

#include <optional>

namespace ajustesVenta {

using DataSource::TablaPremios;

// 12-hour text: "9:05 AM", "12:00 PM", "12:30 AM".
QString formatTime(const QTime &t);
// The draw time minus the cut-off on a 24-hour clock; any number of minutes.
QTime horaCierre(const QTime &sorteo, int minutos);
// "Sorteo 9:00 AM → Cierre 8:58 AM".
QString lineaCierre(const QTime &sorteo, int minutos);

// A decimal number as the user typed it (blanks around allowed); none when
// the text does not read as a finite number.
std::optional<double> leerDecimal(const QString &texto);
// The cut-off minutes typed: an integer from 0 to 60, else none.
std::optional<int> leerMinutosCierre(const QString &texto);

// The shortest text of a decimal that reads back as it, always with a
// fraction when whole: 5.0, 350.0, 2.5.
QString textoDecimal(double v);
// Two decimals, no thousands separator: 5.00, 35000.00.
QString dosDecimales(double v);
// An allowed amount's chip: "L." and the amount without decimals.
QString textoChip(double monto);

inline const QList<double> &montosPorDefecto() {
    static const QList<double> m = {5, 10, 15, 20, 25, 30, 40, 50, 100, 500};
    return m;
}
// Each default amount times 70.
TablaPremios tablaPorDefecto();

// Each allowed amount's prize becomes amount × multiplier: an existing row
// keeps its place, a new one goes to the end; other rows stay.
void aplicarMultiplicador(TablaPremios &tabla, const QList<double> &montos, double multiplicador);
// Sets one amount's prize; a new amount goes to the end.
void fijarPremio(TablaPremios &tabla, double monto, double premio);
// A typed amount is valid when it is above 0 and a multiple of 5.
bool montoPermitidoValido(double monto);
// Adds an allowed amount (kept ascending) with its prize amount × multiplier;
// false, and no change, when it is already allowed.
bool agregarMonto(QList<double> &montos, TablaPremios &tabla, double monto, double multiplicador);
// Removes an amount and its prize row.
void quitarMonto(QList<double> &montos, TablaPremios &tabla, double monto);

// "1 copia", "3 copias".
QString textoCopias(int copias);
// A printer that shows as a receipt printer by its name.
bool esImpresoraRecibo(const QString &nombre);

}  // namespace ajustesVenta

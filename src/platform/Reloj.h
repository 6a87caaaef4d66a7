#pragma once
// The program's "now" for new screens: today, the current year and the time
// printed on documents. Tests fix it; empty means the system clock.

#include <QDate>
#include <QDateTime>

#include <functional>

namespace reloj {

QDateTime ahora();
QDate hoy();
void fijar(std::function<QDateTime()> reloj);

}  // namespace reloj

/*
 * Holds an optional replacement clock in a function-local static; while it is empty, ahora and hoy
 * use the system time.
 */
#include "platform/Reloj.h"

namespace reloj {

namespace {
std::function<QDateTime()> &actual() {
    static std::function<QDateTime()> r;
    return r;
}
}  // namespace

QDateTime ahora() { return actual() ? actual()() : QDateTime::currentDateTime(); }
QDate hoy() { return ahora().date(); }
void fijar(std::function<QDateTime()> r) { actual() = std::move(r); }

}  // namespace reloj

#pragma once
// Reading record fields from reply objects by the conversion rules shared by
// every record. A value that breaks its rule raises a Falla, which fails the
// whole request by its family.

#include "platform/Falla.h"
#include "registros/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace lector {

using servidor::Json;

const Json &objeto(const Json &j);  // the value must be an object
const Json &lista(const Json &j);   // the value must be an array

// A summary reply: its "success" must be a boolean, and when it holds data,
// its "data" an object; otherwise "respuesta sin \"success\"" or
// "respuesta sin \"data\"" is raised.
bool exito(const Json &respuesta);
const Json &datosObjeto(const Json &respuesta);

// Present and of its kind, else a failure.
qint64 entero(const Json &o, const char *clave);              // a JSON integer
QString texto(const Json &o, const char *clave);              // a JSON string
double numero(const Json &o, const char *clave);              // integer or decimal, an amount in range
bool booleano(const Json &o, const char *clave);              // a JSON boolean

// Optional forms: absent or null give the default / nullopt; present must be of its kind.
std::optional<qint64> enteroONulo(const Json &o, const char *clave);
QString textoO(const Json &o, const char *clave, const QString &porDefecto);
std::optional<QString> textoONulo(const Json &o, const char *clave);
std::optional<double> numeroONulo(const Json &o, const char *clave);

// True for the integer 1 or the boolean true; false for anything else, absent included.
bool banderaUnoTrue(const Json &o, const char *clave);

// The value's text parsed as a decimal integer (a JSON integer or a text of digits).
qint64 enteroDeTexto(const Json &o, const char *clave);
qint64 enteroDeTextoO(const Json &o, const char *clave, const QString &porDefecto);
std::optional<qint64> enteroDeTextoONulo(const Json &o, const char *clave);  // absent/null
std::optional<qint64> enteroDeTextoSiSePuede(const Json &o, const char *clave);  // also nullopt when it does not parse
// The value's text parsed as a decimal number; the default text when absent or null.
double decimalDeTexto(const Json &o, const char *clave, const QString &porDefecto);
// Also nullopt when it does not parse or is an amount out of range.
std::optional<double> decimalDeTextoONulo(const Json &o, const char *clave);
// The value's text parsed as a decimal number; absent, null or not a number is a failure.
double decimalDeTextoRequerido(const Json &o, const char *clave);

// Amounts. Every figure a reply carries is money or a count far below what
// whole cents hold, so one whole cents cannot hold (montos::cabeEnCentavos:
// 1e308, -1e308, an overflow that reads as infinity) is unreadable: the
// readers above that raise refuse it with "RangeError: ...", failing the load
// like any other unreadable figure; their lenient forms give what they give
// for a value that does not parse.
//
// The value raised against, or the value itself when it fits.
double montoEnRango(double valor, const char *clave);
// A number as it is, or any other value's text read as a decimal number (a
// sign, a fraction and blanks allowed); nullopt for null and for what does
// not read. The number may be out of range: check it before use.
std::optional<double> decimalDeValor(const Json &v);
// A money figure read as ahorro::_toDouble reads it (decimalDeValor; 0 when
// absent, null, unreadable or `o` is no object) but refused when out of range.
double montoOCero(const Json &o, const char *clave);
// Every member of the object that reads as a number (decimalDeValor) must be
// in range, else the whole map is refused. For replies kept as maps and read
// figure by figure later, so that no later read meets an amount out of range.
void exigirMontos(const Json &o);

// The text form of any JSON value as the server's scripts write it ("12", "1.5", "abc").
QString textoDeValor(const Json &v);

// ISO-8601 date and time ("2026-12-14 08:30:00" or "2026-12-14T08:30:00").
QDateTime fechaHora(const Json &o, const char *clave);
// The calendar date of fechaHora(o, clave). A plain "yyyy-MM-dd" is read
// without passing through the local time zone (which takes a process-wide
// lock and looks at the zone file on every call: thousands of them stalled
// the threads reading a big reply).
QDate fechaDe(const Json &o, const char *clave);
std::optional<QDateTime> fechaHoraONula(const Json &o, const char *clave);
QString fechaHoraIso(const QDateTime &d);

inline std::string s(const QString &t) { return t.toStdString(); }
// An optional text as written back: the text, or null when it has none.
inline servidor::Json textoONulo(const std::optional<QString> &t) { return t ? servidor::Json(s(*t)) : servidor::Json(); }
inline QString q(const std::string &t) { return QString::fromStdString(t); }

}  // namespace lector

#pragma once
// Reading record fields from reply objects by the conversion rules shared by
// every record. A value that breaks its rule raises a Falla, which fails the
// whole request by its family.

#include "servidor/Falla.h"
#include "servidor/Peticion.h"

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
double numero(const Json &o, const char *clave);              // integer or decimal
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
std::optional<double> decimalDeTextoONulo(const Json &o, const char *clave);  // also nullopt when it does not parse
// The value's text parsed as a decimal number; absent, null or not a number is a failure.
double decimalDeTextoRequerido(const Json &o, const char *clave);

// The text form of any JSON value as the server's scripts write it ("12", "1.5", "abc").
QString textoDeValor(const Json &v);

// ISO-8601 date and time ("2026-12-14 08:30:00" or "2026-12-14T08:30:00").
QDateTime fechaHora(const Json &o, const char *clave);
std::optional<QDateTime> fechaHoraONula(const Json &o, const char *clave);
QString fechaHoraIso(const QDateTime &d);

inline std::string s(const QString &t) { return t.toStdString(); }
// An optional text as written back: the text, or null when it has none.
inline servidor::Json textoONulo(const std::optional<QString> &t) { return t ? servidor::Json(s(*t)) : servidor::Json(); }
inline QString q(const std::string &t) { return QString::fromStdString(t); }

}  // namespace lector

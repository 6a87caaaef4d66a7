/*
 * Reads typed fields out of server JSON replies and raises a Falla at the first value that breaks
 * its rule. The strict readers check presence and JSON type through buscar and falla. The optional
 * forms return early on absent or null and otherwise call the strict reader, so a present value of
 * the wrong kind still raises. Text-based readers go through textoDeValor and trimmed parsing, and
 * each reader that returns money passes montoEnRango.
 */
#include "registros/LectorJson.h"

#include "registros/Montos.h"

namespace lector {

using servidor::Falla;

namespace {

// valor is null when the key was absent, so the message says "ausente" instead of a JSON type
// name.
[[noreturn]] void falla(const char *clave, const char *esperado, const Json *valor) {
    const QString encontrado = valor ? QString::fromStdString(valor->type_name()) : QStringLiteral("ausente");
    throw Falla::plataforma(QStringLiteral("TypeError: \"%1\" debe ser %2 (es %3)")
                                .arg(QLatin1String(clave), QLatin1String(esperado), encontrado));
}

// A non-object raises through objeto; a missing key gives nullptr, which callers turn into a
// failure or a default.
const Json *buscar(const Json &o, const char *clave) {
    objeto(o);
    auto it = o.find(clave);
    return it == o.end() ? nullptr : &*it;
}

bool ausenteONulo(const Json *v) { return v == nullptr || v->is_null(); }

std::optional<qint64> parsearEntero(const QString &t) {
    bool ok = false;
    // Trimmed and base 10 only: " 42 " reads 42, while "0x2A" and "4.0" do not read.
    const qint64 n = t.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<double> parsearDecimal(const QString &t) {
    bool ok = false;
    const double n = t.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(n) : std::nullopt;
}


}  // namespace

bool exito(const Json &respuesta) {
    const auto s = respuesta.find("success");
    // A missing or non-boolean flag fails the whole reply; a false flag is returned, not raised.
    if (s == respuesta.end() || !s->is_boolean())
        throw Falla::mensaje(QStringLiteral("respuesta sin \"success\""));
    return s->get<bool>();
}

const Json &datosObjeto(const Json &respuesta) {
    const auto d = respuesta.find("data");
    if (d == respuesta.end() || !d->is_object())
        throw Falla::mensaje(QStringLiteral("respuesta sin \"data\""));
    return *d;
}

const Json &objeto(const Json &j) {
    if (!j.is_object())
        throw Falla::plataforma(QStringLiteral("TypeError: se esperaba un objeto JSON (es %1)")
                                    .arg(QString::fromStdString(j.type_name())));
    return j;
}

const Json &lista(const Json &j) {
    if (!j.is_array())
        throw Falla::plataforma(QStringLiteral("TypeError: se esperaba una lista JSON (es %1)")
                                    .arg(QString::fromStdString(j.type_name())));
    return j;
}

qint64 entero(const Json &o, const char *clave) {
    const Json *v = buscar(o, clave);
    // A JSON decimal such as 3.0 is not accepted here, nor is a numeric string.
    if (!v || !v->is_number_integer())
        falla(clave, "un entero", v);
    return v->get<qint64>();
}

QString texto(const Json &o, const char *clave) {
    const Json *v = buscar(o, clave);
    if (!v || !v->is_string())
        falla(clave, "un texto", v);
    return q(v->get_ref<const std::string &>());
}

double numero(const Json &o, const char *clave) {
    const Json *v = buscar(o, clave);
    if (!v || !v->is_number())
        falla(clave, "un número", v);
    return montoEnRango(v->get<double>(), clave);
}

bool booleano(const Json &o, const char *clave) {
    const Json *v = buscar(o, clave);
    if (!v || !v->is_boolean())
        falla(clave, "un booleano", v);
    return v->get<bool>();
}

std::optional<qint64> enteroONulo(const Json &o, const char *clave) {
    const Json *v = buscar(o, clave);
    if (ausenteONulo(v))
        return std::nullopt;
    return entero(o, clave);
}

QString textoO(const Json &o, const char *clave, const QString &porDefecto) {
    // porDefecto covers only absent or null; an empty string from the server is returned as it is.
    const Json *v = buscar(o, clave);
    if (ausenteONulo(v))
        return porDefecto;
    return texto(o, clave);
}

std::optional<QString> textoONulo(const Json &o, const char *clave) {
    const Json *v = buscar(o, clave);
    if (ausenteONulo(v))
        return std::nullopt;
    return texto(o, clave);
}

std::optional<double> numeroONulo(const Json &o, const char *clave) {
    const Json *v = buscar(o, clave);
    if (ausenteONulo(v))
        return std::nullopt;
    return numero(o, clave);
}

bool banderaUnoTrue(const Json &o, const char *clave) {
    const Json *v = buscar(o, clave);
    if (!v)
        return false;
    if (v->is_boolean())
        return v->get<bool>();
    // A JSON 1.0 is a float and reads false, as does the text "1".
    return v->is_number_integer() && v->get<qint64>() == 1;
}

QString textoDeValor(const Json &v) {
    if (v.is_string())
        return q(v.get<std::string>());
    // Non-strings are dumped as JSON text: 12 gives "12", true gives "true".
    return q(v.dump());
}

qint64 enteroDeTexto(const Json &o, const char *clave) {
    const Json *v = buscar(o, clave);
    if (ausenteONulo(v))
        falla(clave, "un entero", v);
    // The integer 12 and the string "12" both arrive here as "12"; 12.5 fails the parse and raises
    // FormatException.
    auto n = parsearEntero(textoDeValor(*v));
    if (!n)
        throw Falla::plataforma(QStringLiteral("FormatException: \"%1\" no es un entero: %2")
                                    .arg(QLatin1String(clave), textoDeValor(*v)));
    return *n;
}

qint64 enteroDeTextoO(const Json &o, const char *clave, const QString &porDefecto) {
    const Json *v = buscar(o, clave);
    if (ausenteONulo(v)) {
        // The default text is parsed the same way, but a default that does not parse gives 0
        // instead of raising.
        auto n = parsearEntero(porDefecto);
        return n.value_or(0);
    }
    return enteroDeTexto(o, clave);
}

std::optional<qint64> enteroDeTextoONulo(const Json &o, const char *clave) {
    const Json *v = buscar(o, clave);
    if (ausenteONulo(v))
        return std::nullopt;
    return enteroDeTexto(o, clave);
}

std::optional<qint64> enteroDeTextoSiSePuede(const Json &o, const char *clave) {
    const Json *v = buscar(o, clave);
    if (ausenteONulo(v))
        return std::nullopt;
    return parsearEntero(textoDeValor(*v));
}

double decimalDeTexto(const Json &o, const char *clave, const QString &porDefecto) {
    const Json *v = buscar(o, clave);
    // A present value goes through decimalDeValor, so a JSON number is taken as a double directly;
    // t keeps the text only for the error message.
    const QString t = ausenteONulo(v) ? porDefecto : textoDeValor(*v);
    const auto n = ausenteONulo(v) ? parsearDecimal(t) : decimalDeValor(*v);
    if (!n)
        throw Falla::plataforma(QStringLiteral("FormatException: \"%1\" no es un número: %2")
                                    .arg(QLatin1String(clave), t));
    return montoEnRango(*n, clave);
}

double decimalDeTextoRequerido(const Json &o, const char *clave) {
    const Json *v = buscar(o, clave);
    if (ausenteONulo(v))
        falla(clave, "un número", v);
    return decimalDeTexto(o, clave, QString());
}

std::optional<double> decimalDeTextoONulo(const Json &o, const char *clave) {
    const Json *v = buscar(o, clave);
    if (ausenteONulo(v))
        return std::nullopt;
    const auto n = decimalDeValor(*v);
    // Unlike decimalDeTexto, an out-of-range figure becomes nullopt here instead of raising.
    return n && montos::cabeEnCentavos(*n) ? n : std::nullopt;
}

double montoEnRango(double valor, const char *clave) {
    // For example, 1e308 times 100 overflows to infinity, which cabeEnCentavos rejects, so
    // RangeError is raised.
    if (!montos::cabeEnCentavos(valor))
        throw Falla::plataforma(QStringLiteral("RangeError: \"%1\" no cabe en centavos: %2")
                                    .arg(QString::fromUtf8(clave), QString::number(valor)));
    return valor;
}

std::optional<double> decimalDeValor(const Json &v) {
    if (v.is_number())
        return v.get<double>();
    // Null is the only non-number refused outright; any other value is parsed from its text, so
    // "1.5" reads 1.5 and true does not read.
    if (v.is_null())
        return std::nullopt;
    return parsearDecimal(textoDeValor(v));
}

double montoOCero(const Json &o, const char *clave) {
    // A non-object gives 0 here instead of raising, because buscar would raise on it.
    const Json *v = o.is_object() ? buscar(o, clave) : nullptr;
    const auto n = v ? decimalDeValor(*v) : std::nullopt;
    return n ? montoEnRango(*n, clave) : 0.0;
}

void exigirMontos(const Json &o) {
    // Members that do not read as numbers are skipped; the first member out of range raises with
    // its own key.
    for (auto it = objeto(o).begin(); it != o.end(); ++it)
        if (const auto n = decimalDeValor(it.value()))
            montoEnRango(*n, it.key().c_str());
}

namespace {
QDateTime parsearFecha(const QString &t) {
    QString iso = t.trimmed();
    // A space separator, as the server writes it, becomes the 'T' that Qt's ISO parser requires.
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    // The millisecond form is tried first, then plain ISO, then, for ten characters, the bare date
    // at local midnight.
    QDateTime d = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(iso, Qt::ISODate);
    if (!d.isValid() && iso.size() == 10)
        d = QDateTime(QDate::fromString(iso, Qt::ISODate), QTime(0, 0));
    // A time with an offset is kept as the same instant in UTC, so it is
    // written back with "Z" like any other UTC time.
    if (d.isValid() && d.timeSpec() == Qt::OffsetFromUTC)
        d = d.toUTC();
    return d;
}
}  // namespace

QDateTime fechaHora(const Json &o, const char *clave) {
    const QString t = texto(o, clave);
    const QDateTime d = parsearFecha(t);
    if (!d.isValid())
        throw Falla::plataforma(QStringLiteral("FormatException: fecha inválida en \"%1\": %2")
                                    .arg(QLatin1String(clave), t));
    return d;
}

QDate fechaDe(const Json &o, const char *clave) {
    const QString t = texto(o, clave).trimmed();
    // Ten characters is the yyyy-MM-dd length; any other length, or an invalid date, takes the
    // full date-time route.
    if (t.size() == 10) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (d.isValid())
            return d;
    }
    return fechaHora(o, clave).date();
}

std::optional<QDateTime> fechaHoraONula(const Json &o, const char *clave) {
    const Json *v = buscar(o, clave);
    if (ausenteONulo(v))
        return std::nullopt;
    return fechaHora(o, clave);
}

QString fechaHoraIso(const QDateTime &d) { return d.toString(Qt::ISODateWithMs); }

}  // namespace lector

#include "servidor/Desenlace.h"

#include "platform/Falla.h"

#include <QHash>
#include <QQueue>

#include <mutex>

namespace servidor {

namespace {

// The "error" texts of the failure maps answered for unknown outcomes. A
// failure map is made of the family's prefix and the failure's own text,
// and the transport words the failures of unknown outcome apart from every
// other (a time-out, a connection lost after sending), so one text always
// means the same kind of failure. The last few hundred are plenty: a screen
// asks right after the call.
struct Marcas {
    std::mutex mutex;
    QHash<QString, int> cuenta;  // text -> times it sits in the queue
    QQueue<QString> orden;
};

Marcas &marcas() {
    static Marcas m;
    return m;
}

constexpr qsizetype kMaximo = 512;

// The "error" text of a failure map, or empty.
QString errorDe(const Json &mapa) {
    if (!mapa.is_object())
        return {};
    const auto exito = mapa.find("success");
    if (exito == mapa.end() || !exito->is_boolean() || exito->get<bool>())
        return {};
    const auto error = mapa.find("error");
    if (error == mapa.end() || !error->is_string())
        return {};
    return QString::fromStdString(error->get<std::string>());
}

}  // namespace

void marcarDesenlaceIncierto(const Json &mapa) {
    const QString texto = errorDe(mapa);
    if (texto.isEmpty())
        return;
    Marcas &m = marcas();
    std::lock_guard lock(m.mutex);
    ++m.cuenta[texto];
    m.orden.enqueue(texto);
    while (m.orden.size() > kMaximo) {
        const QString viejo = m.orden.dequeue();
        if (--m.cuenta[viejo] == 0)
            m.cuenta.remove(viejo);
    }
}

bool desenlaceIncierto(const Json &respuesta) {
    const QString texto = errorDe(respuesta);
    if (texto.isEmpty())
        return false;
    Marcas &m = marcas();
    std::lock_guard lock(m.mutex);
    return m.cuenta.contains(texto);
}

bool desenlaceIncierto(const std::exception &falla) {
    const auto *f = dynamic_cast<const Falla *>(&falla);
    return f && f->desenlaceIncierto();
}

QString avisoDesenlaceIncierto() {
    return QStringLiteral("La operación pudo haberse registrado: verifica antes de repetirla.");
}

}  // namespace servidor

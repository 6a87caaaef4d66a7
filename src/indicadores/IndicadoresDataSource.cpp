#include "indicadores/IndicadoresDataSource.h"

#include "registros/LectorJson.h"
#include "servidor/Nucleo.h"
#include "shell/Configuracion.h"
#include "shell/Constans.h"

#include <QSettings>

using servidor::Json;

namespace {

const Json *valor(const Json &o, const char *clave) {
    const auto it = o.find(clave);
    return it == o.end() || it->is_null() ? nullptr : &*it;
}

// A number or a numeric text as a whole number; 0 otherwise (7.5 gives 0).
qint64 entero(const Json &o, const char *clave) {
    const Json *v = valor(o, clave);
    if (!v)
        return 0;
    bool ok = false;
    const qint64 n = lector::textoDeValor(*v).toLongLong(&ok);
    return ok ? n : 0;
}

double decimal(const Json &o, const char *clave) {
    const Json *v = valor(o, clave);
    if (!v)
        return 0;
    bool ok = false;
    const double n = lector::textoDeValor(*v).trimmed().toDouble(&ok);
    return ok ? n : 0;
}

}  // namespace

Ubicacion Ubicacion::fromJson(const Json &j) {
    lector::objeto(j);
    Ubicacion u;
    u.id = entero(j, "id");
    u.nombre = lector::textoO(j, "nombre", QString());
    u.descripcion = lector::textoO(j, "descripcion", QString());
    const Json *a = valor(j, "activo");
    u.activo = a && ((a->is_boolean() && a->get<bool>()) || (a->is_number_integer() && a->get<qint64>() == 1)
                     || (a->is_string() && a->get<std::string>() == "1"));
    u.meta = decimal(j, "meta");
    return u;
}

namespace IndicadoresDataSource {

QString base() {
    const QString propia =
        QSettings(Configuracion::archivo(), QSettings::IniFormat).value(QStringLiteral("indicadores/base")).toString();
    return propia.isEmpty() ? Constans::url_global() + QStringLiteral("/quimora/indicadores") : propia;
}

QCoro::Task<QList<Ubicacion>> listarUbicaciones(bool soloActivas) {
    servidor::Peticion p = servidor::Peticion::get(
        QStringLiteral("ubicaciones_crud.php"),
        {{QStringLiteral("action"), soloActivas ? QStringLiteral("listar_activas") : QStringLiteral("listar")}});
    p.base = base();
    // Any status is read like a 200.
    const servidor::RespuestaCruda cruda = co_await servidor::enviar(std::move(p));
    const Json j = servidor::parsear(servidor::decodificar(cruda, servidor::Decodificacion::CharsetDeclarado));
    QList<Ubicacion> out;
    for (const Json &e : lector::lista(j))
        out.append(Ubicacion::fromJson(e));
    co_return out;
}

}  // namespace IndicadoresDataSource

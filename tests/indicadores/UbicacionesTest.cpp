// The indicators' locations: the two actions, the base address setting, the
// record's reading rules and failures that reach the caller unchanged.
#include "ApoyoIndicadores.h"

#include "indicadores/IndicadoresDataSource.h"
#include "servidor/DireccionServidor.h"
#include "shell/Configuracion.h"

#include <QSettings>

using namespace apoyo;

namespace {

// Both helpers use the default script path under /quimora/indicadores; the base-setting test
// answers a second path of its own.
class Ubicaciones : public ConIndicadores {
protected:
    void responderUbicaciones(prueba::Respuesta r) {
        servidor->responder("/quimora/indicadores/ubicaciones_crud.php", std::move(r));
    }
    std::vector<PeticionRegistrada> peticiones() const {
        return servidor->peticionesA("/quimora/indicadores/ubicaciones_crud.php");
    }
};

}  // namespace

// Without an argument the list asks for action=listar, and with true for action=listar_activas,
// both as GET without Content-Type. Once indicadores/base is set in the configuration file, the
// next call goes under that base instead.
TEST_F(Ubicaciones, AsksForEitherActionUnderTheIndicatorsBase) {
    responderUbicaciones(prueba::Respuesta::json("[]"));
    esperar(IndicadoresDataSource::listarUbicaciones());
    esperar(IndicadoresDataSource::listarUbicaciones(true));
    const auto p = peticiones();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].metodo, "GET");
    EXPECT_EQ(p[0].consulta, "action=listar");
    EXPECT_EQ(p[1].consulta, "action=listar_activas");
    EXPECT_FALSE(p[1].tieneCabecera("Content-Type"));

    // The setting wins over the server address.
    QSettings(Configuracion::archivo(), QSettings::IniFormat)
        .setValue(QStringLiteral("indicadores/base"), QString::fromStdString(servidor->base()) + QStringLiteral("/otra"));
    servidor->responder("/otra/ubicaciones_crud.php", prueba::Respuesta::json("[]"));
    esperar(IndicadoresDataSource::listarUbicaciones(true));
    EXPECT_EQ(servidor->peticionesA("/otra/ubicaciones_crud.php").size(), 1u);
}

// Rules traced: ids come from numbers or numeric strings, while 7.5, "x" or none give 0. A missing
// or null name is empty. activo true, 1, "1" or "true" count as active; 0, "0" or none count as
// inactive. The goal comes from a number or numeric string, else 0. Unknown fields are ignored.
TEST_F(Ubicaciones, ReadsEveryFieldByItsRule) {
    responderUbicaciones(prueba::Respuesta::json(R"([
        {"id": 7, "nombre": "Tavendra Centro", "descripcion": "x", "activo": true, "meta": 15000.5},
        {"id": "8", "activo": 1, "meta": "200"},
        {"id": 7.5, "nombre": null, "activo": "1", "meta": "abc"},
        {"id": "x", "activo": "true", "meta": null},
        {"activo": 0},
        {"id": 3, "activo": "0", "extra": [1]}
    ])"));
    const QList<Ubicacion> u = esperar(IndicadoresDataSource::listarUbicaciones(true));
    ASSERT_EQ(u.size(), 6);
    struct Esperado { qint64 id; const char *nombre; bool activo; double meta; };
    const Esperado e[] = {{7, "Tavendra Centro", true, 15000.5}, {8, "", true, 200}, {0, "", true, 0},
                          {0, "", false, 0}, {0, "", false, 0}, {3, "", false, 0}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(u[i].id, e[i].id);
        EXPECT_EQ(u[i].nombre, QString::fromUtf8(e[i].nombre));
        EXPECT_EQ(u[i].activo, e[i].activo);
        EXPECT_DOUBLE_EQ(u[i].meta, e[i].meta);
    }
}

// A 500 carrying a valid array is still read. An object, HTML, an array of non-objects, a numeric
// name or a closed port each end in a failure text for the caller.
TEST_F(Ubicaciones, FailuresReachTheCaller) {
    // No status test: a JSON array under 500 reads like a 200.
    responderUbicaciones(prueba::Respuesta::json(R"([{"id": 1, "nombre": "A"}])", 500));
    EXPECT_EQ(esperar(IndicadoresDataSource::listarUbicaciones(true)).size(), 1);
    for (const char *cuerpo : {R"({"success": false, "error": "x"})", "<html>", R"([1])", R"([{"id": 1, "nombre": 5}])"}) {
        responderUbicaciones(prueba::Respuesta::json(cuerpo));
        EXPECT_NE(textoFalla(IndicadoresDataSource::listarUbicaciones(true)), "") << cuerpo;
    }
    setUrlGlobal(QStringLiteral("http://127.0.0.1:%1").arg(puertoCerrado()));
    EXPECT_NE(textoFalla(IndicadoresDataSource::listarUbicaciones(true)), "");
}

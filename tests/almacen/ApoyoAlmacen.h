#pragma once
// The warehouse's scripts on the stand-in server, with a settings file of
// their own so no installed setting redirects them.

#include "../shell/ApoyoPantallas.h"

#include "shell/Configuracion.h"

namespace almacen_prueba {

using namespace apoyo;

class ConAlmacen : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        Configuracion::fijarArchivo(carpeta.filePath(QStringLiteral("configuracion.ini")));
    }
    void TearDown() override {
        ConNavegador::TearDown();
        Configuracion::fijarArchivo({});
    }
    static std::string ruta(const std::string &script) { return "/quimora/almacen/" + script; }
    void responderA(const std::string &script, const std::string &cuerpo,
                    const std::string &tipo = "application/json") {
        Respuesta r = Respuesta::json(cuerpo);
        r.tipoContenido = tipo;
        servidor->responder(ruta(script), r);
    }
    void cargarMuestras() { servidor->cargarMuestras(QUIMORA_MUESTRAS); }
    std::vector<PeticionRegistrada> a(const std::string &script) const { return servidor->peticionesA(ruta(script)); }
};

}  // namespace almacen_prueba

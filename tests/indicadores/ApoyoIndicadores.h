#pragma once
// The stand-in server with a settings file of the test's own, so the
// indicators' base address can be set per test.

#include "Apoyo.h"

#include "shell/Configuracion.h"


namespace apoyo {

class ConIndicadores : public ConServidor {
protected:
    void SetUp() override {
        ConServidor::SetUp();
        Configuracion::fijarArchivo(carpeta.filePath(QStringLiteral("configuracion.ini")));
    }
    void TearDown() override {
        Configuracion::fijarArchivo(QString());
        ConServidor::TearDown();
    }
};

}  // namespace apoyo

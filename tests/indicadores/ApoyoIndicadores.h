#pragma once
// The stand-in server with a settings file of the test's own, so the
// indicators' base address can be set per test.

#include "Apoyo.h"

#include "shell/Configuracion.h"

#include <QTcpSocket>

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
    // A port on 127.0.0.1 that refuses every connection for the whole test:
    // it stays bound to a socket that never listens, so no other program's
    // server can take it meanwhile.
    int puertoRechazado() {
        if (reservado.state() != QAbstractSocket::BoundState) {
            EXPECT_TRUE(reservado.bind(QHostAddress::LocalHost, 0));
        }
        return reservado.localPort();
    }
    QTcpSocket reservado;
};

}  // namespace apoyo

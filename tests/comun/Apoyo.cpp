#include "Apoyo.h"

#include <QTcpServer>

#include "platform/Preferencias.h"
#include "servidor/Falla.h"
#include "servidor/Nucleo.h"
#include "shell/Constans.h"

namespace apoyo {

void ConServidor::SetUp() {
    servidor = std::make_unique<prueba::ServidorPrueba>();
    Constans::setUrlGlobal(QString::fromStdString(servidor->base()));
    Preferencias::fijarArchivo(carpeta.filePath(QStringLiteral("preferencias.ini")));
    servidor::fijarEscalaDeLimites(1.0);
}

void ConServidor::TearDown() {
    servidor::fijarEscalaDeLimites(1.0);
    // Let replies that are still on their way land before the server goes.
    QCoreApplication::processEvents();
    servidor.reset();
}

void ConServidor::responder(const std::string &script, Respuesta r) {
    servidor->responder("/quimora/" + script, std::move(r));
}

void ConServidor::responderJson(const std::string &script, const std::string &cuerpo, int estado) {
    responder(script, Respuesta::json(cuerpo, estado));
}

std::vector<PeticionRegistrada> ConServidor::peticionesA(const std::string &script) const {
    return servidor->peticionesA("/quimora/" + script);
}

void esperar(QCoro::Task<> &&tarea, int ms) {
    auto convertida = [](QCoro::Task<> t) -> QCoro::Task<bool> {
        co_await std::move(t);
        co_return true;
    };
    esperar<bool>(convertida(std::move(tarea)), ms);
}

Json json(const std::string &texto) { return Json::parse(texto); }

int puertoCerrado() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const int puerto = s.serverPort();
    s.close();
    return puerto;
}

}  // namespace apoyo

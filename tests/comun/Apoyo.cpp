#include "Apoyo.h"

#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QDeadlineTimer>

#include <algorithm>
#include <stdexcept>

#include "platform/Preferencias.h"
#include "platform/Falla.h"
#include "servidor/DireccionServidor.h"
#include "servidor/Nucleo.h"

namespace apoyo {

void ConServidor::SetUp() {
    servidor = std::make_unique<prueba::ServidorPrueba>();
    setUrlGlobal(QString::fromStdString(servidor->base()));
    Preferencias::fijarArchivo(carpeta.filePath(QStringLiteral("preferencias.ini")));
    servidor::fijarEscalaDeLimites(1.0);
}

void ConServidor::TearDown() {
    // Whatever the test left on its way ends first, so the check below sees
    // every request the screens sent, however slowly they went out.
    servidor->abrirCompuertas();
    (void)esperarReposo(5000);
    // Every request of a test is answered as the test scripted it; one it
    // did not script means the screen did more than the test looked at (a
    // test that wants a 404 scripts one).
    std::string sin;
    for (const auto &ruta : servidor->sinGuion())
        sin += " " + ruta;
    EXPECT_TRUE(sin.empty()) << "peticiones sin respuesta de prueba:" << sin;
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

std::shared_ptr<prueba::Compuerta> ConServidor::retener(const std::string &script, Respuesta r) {
    auto c = std::make_shared<prueba::Compuerta>();
    servidor->encolar("/quimora/" + script, std::move(r).retenida(c));
    return c;
}

bool ConServidor::esperarPeticiones(const std::string &script, size_t n, int ms) {
    return QTest::qWaitFor([&] { return peticionesA(script).size() >= n; }, ms);
}

bool esperarReposo(int ms) {
    const QDeadlineTimer plazo(ms);
    for (;;) {
        const int resta = static_cast<int>(std::max<qint64>(1, plazo.remainingTime()));
        if (!QTest::qWaitFor([] { return servidor::peticionesEnCurso() == 0; }, resta))
            return false;
        // Code that goes on from a posted event (a dialog's answer reaches the
        // code awaiting it on the next turn of the loop, a queued signal, a
        // zero timer) may send yet another request: deliver what is pending,
        // a few hops deep, and settle again until a delivery sends nothing.
        for (int salto = 0; salto < 3; ++salto) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        if (servidor::peticionesEnCurso() == 0)
            return true;
        if (plazo.hasExpired())
            return false;
    }
}

bool esperarRetenidas(const prueba::Compuerta &c, int n, int ms) {
    return QTest::qWaitFor([&] { return c.retenidas() >= n; }, ms);
}

void esperar(QCoro::Task<> &&tarea, int ms) {
    auto convertida = [](QCoro::Task<> t) -> QCoro::Task<bool> {
        co_await std::move(t);
        co_return true;
    };
    esperar<bool>(convertida(std::move(tarea)), ms);
}

Json json(const std::string &texto) { return Json::parse(texto); }

std::string leerMuestra(const std::string &nombre) {
    QFile f(QStringLiteral(QUIMORA_MUESTRAS "/") + QString::fromStdString(nombre));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nombre;
    return f.readAll().toStdString();
}

int puertoCerrado() {
    // Bound for the life of the test program and never listening: every
    // connection to it is refused, and no other server can take the port
    // meanwhile (a port closed right away could be taken by a parallel test).
    static const int puerto = [] {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (s < 0 || ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0)
            throw std::runtime_error("no se pudo reservar un puerto cerrado");
        socklen_t largo = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &largo);
        return int(ntohs(a.sin_port));
    }();
    return puerto;
}

}  // namespace apoyo

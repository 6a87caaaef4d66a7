#pragma once
// Helpers shared by the tests: the stand-in server wired to the client, and
// running a coroutine to its end on the event loop.

#include "ServidorPrueba.h"
#include "platform/Falla.h"
#include "servidor/Peticion.h"

#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>

// Failure output shows texts as text, not as raw bytes.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace apoyo {

using prueba::PeticionRegistrada;
using prueba::Respuesta;
using servidor::Json;

// A stand-in server on 127.0.0.1 that the client's requests go to for the
// life of the fixture; preferences live in a fresh temporary file.
class ConServidor : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Scripts are named as the client names them: "login.php".
    void responder(const std::string &script, Respuesta r);
    void responderJson(const std::string &script, const std::string &cuerpo, int estado = 200);
    std::vector<PeticionRegistrada> peticionesA(const std::string &script) const;

    // The next request to the script is answered with `r` only once the
    // returned gate is opened; the test looks at the screen meanwhile.
    std::shared_ptr<prueba::Compuerta> retener(const std::string &script, Respuesta r);
    // Waits until the stand-in has received `n` requests to the script.
    [[nodiscard]] bool esperarPeticiones(const std::string &script, size_t n = 1, int ms = 15000);

    std::unique_ptr<prueba::ServidorPrueba> servidor;
    QTemporaryDir carpeta;
};

// Runs the task on the event loop until it ends (at most `ms`). Answers its
// value; rethrows what it raised.
template<typename T>
T esperar(QCoro::Task<T> &&tarea, int ms = 15000) {
    // Shared with the coroutine, which may outlive a wait that timed out.
    struct Estado {
        std::optional<T> valor;
        std::exception_ptr error;
        bool listo = false;
    };
    auto estado = std::make_shared<Estado>();
    auto envoltura = [](QCoro::Task<T> t, std::shared_ptr<Estado> e) -> QCoro::Task<> {
        try {
            e->valor = co_await std::move(t);
        } catch (...) {
            e->error = std::current_exception();
        }
        e->listo = true;
    };
    envoltura(std::move(tarea), estado);
    if (!QTest::qWaitFor([&] { return estado->listo; }, ms))
        throw std::runtime_error("la tarea no terminó a tiempo");
    if (estado->error)
        std::rethrow_exception(estado->error);
    return std::move(*estado->valor);
}

void esperar(QCoro::Task<> &&tarea, int ms = 15000);

// The text a failure shows, or "" when the task did not raise.
template<typename T>
QString textoFalla(QCoro::Task<T> &&tarea) {
    try {
        esperar(std::move(tarea));
    } catch (const std::exception &e) {
        return servidor::textoDe(e);
    }
    return {};
}

// Waits until every request the program sent has settled, the code awaiting
// it has run, and what that code posted has been delivered without sending
// anything more: the point after which a dropped late reply, or a request
// that should not have gone out, can be asserted on.
[[nodiscard]] bool esperarReposo(int ms = 15000);

// Waits until the gate holds `n` requests.
[[nodiscard]] bool esperarRetenidas(const prueba::Compuerta &c, int n = 1, int ms = 15000);

Json json(const std::string &texto);

// The text of one of the stand-in server's sample replies, by file name.
std::string leerMuestra(const std::string &nombre);

// A port on 127.0.0.1 where nothing listens, and nothing will while the test
// program runs: requests to it are refused.
int puertoCerrado();

}  // namespace apoyo

#pragma once
// Screen tests of the indicators: a navigator window on the stand-in server,
// a settings file of the test's own and a fixed day.

#include "Espera.h"
#include "shell/ApoyoPantallas.h"

#include "platform/Reloj.h"
#include "shell/Configuracion.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace apoyo {

class ConPantallasIndicadores : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        Configuracion::fijarArchivo(carpeta.filePath(QStringLiteral("configuracion.ini")));
        fijarHoy(QDate(2026, 12, 14));
    }
    void TearDown() override {
        // Every request the screens sent settles before the stand-in is asked
        // what it had no script for.
        if (!HasFailure()) {
            EXPECT_TRUE(esperarReposo()) << "una petición no terminó";
        }
        ConNavegador::TearDown();
        reloj::fijar({});
        Configuracion::fijarArchivo(QString());
    }
    static void fijarHoy(const QDate &d) {
        reloj::fijar([d] { return QDateTime(d, QTime(10, 30)); });
    }
    // A script of the indicators folder.
    static std::string ruta(const std::string &script) { return "/quimora/indicadores/" + script; }
    void responderInd(const std::string &script, const std::string &cuerpo, int estado = 200) {
        servidor->responder(ruta(script), prueba::Respuesta::json(cuerpo, estado));
    }
    void encolarInd(const std::string &script, const std::string &cuerpo) {
        servidor->encolar(ruta(script), prueba::Respuesta::json(cuerpo));
    }
    // The next request to the script gets `r` only once the returned gate opens.
    std::shared_ptr<prueba::Compuerta> retenerInd(const std::string &script, prueba::Respuesta r) {
        auto c = std::make_shared<prueba::Compuerta>();
        servidor->encolar(ruta(script), std::move(r).retenida(c));
        return c;
    }
    std::shared_ptr<prueba::Compuerta> retenerInd(const std::string &script, const std::string &cuerpo) {
        return retenerInd(script, prueba::Respuesta::json(cuerpo));
    }
    std::vector<PeticionRegistrada> pedidas(const std::string &script, const char *metodo = nullptr) const {
        std::vector<PeticionRegistrada> out;
        for (auto &p : servidor->peticionesA(ruta(script)))
            if (!metodo || p.metodo == metodo)
                out.push_back(p);
        return out;
    }
    bool esperarPedidas(const std::string &script, size_t n, const char *metodo = nullptr, int ms = 5000) const {
        return QTest::qWaitFor([&] { return pedidas(script, metodo).size() >= n; }, ms);
    }
    // The message texts showing, oldest first, as one line for failure output.
    std::string mensajes() const { return barra()->textos().join(QStringLiteral(" | ")).toStdString(); }
    bool esperarMensaje(const QString &texto, int ms = 5000) const {
        return QTest::qWaitFor([&] { return barra()->textos().contains(texto); }, ms);
    }
    bool esperarMensajeQueEmpieza(const QString &inicio, int ms = 5000) const {
        return QTest::qWaitFor(
            [&] {
                for (const QString &t : barra()->textos())
                    if (t.startsWith(inicio))
                        return true;
                return false;
            },
            ms);
    }
};

}  // namespace apoyo

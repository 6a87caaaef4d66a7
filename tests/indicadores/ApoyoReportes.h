#pragma once
// The two reports on the stand-in server: sample replies loaded, a settings
// file of the test's own and a clock fixed on a Wednesday.

#include "../shell/ApoyoPantallas.h"

#include "Accesibilidad.h"
#include "Espera.h"

#include "platform/Reloj.h"
#include "shell/Configuracion.h"

#include <QCalendarWidget>
#include <QLabel>

namespace reportes_prueba {

using namespace apoyo;

class ConReportes : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        Configuracion::fijarArchivo(carpeta.filePath(QStringLiteral("configuracion.ini")));
        servidor->cargarMuestras(QUIMORA_MUESTRAS);
        fijarHoy(QDate(2026, 12, 16));
    }
    void TearDown() override {
        // Every request the screens sent settles before the stand-in is asked
        // what it had no script for.
        if (!HasFailure()) {
            EXPECT_TRUE(esperarReposo()) << "una petición no terminó";
        }
        ConNavegador::TearDown();
        reloj::fijar({});
        Configuracion::fijarArchivo({});
    }
    static void fijarHoy(const QDate &dia) {
        const QDateTime momento(dia, QTime(15, 45));
        reloj::fijar([momento] { return momento; });
    }
    static std::string ruta(const std::string &script) { return "/quimora/indicadores/" + script; }
    void responderA(const std::string &script, const std::string &cuerpo, int estado = 200) {
        prueba::Respuesta r = prueba::Respuesta::json(cuerpo);
        r.estado = estado;
        servidor->responder(ruta(script), r);
    }
    // The next request to the script gets `cuerpo` only once the returned gate opens.
    std::shared_ptr<prueba::Compuerta> retener(const std::string &script, const std::string &cuerpo) {
        auto c = std::make_shared<prueba::Compuerta>();
        servidor->encolar(ruta(script), prueba::Respuesta::json(cuerpo).retenida(c));
        return c;
    }
    std::vector<PeticionRegistrada> a(const std::string &script) const { return servidor->peticionesA(ruta(script)); }
    template<typename P>
    P *abrir(P *p, int ancho = 1250) {
        nav->resize(ancho, 900);
        mostrar(p);
        EXPECT_TRUE(QTest::qWaitFor([p] { return !p->cargando() && p->contenido(); }, 5000));
        return p;
    }
    // The texts of the visible labels under the widget.
    static QStringList textos(const QWidget *w) {
        QStringList t;
        for (const QLabel *l : w->findChildren<QLabel *>())
            if (l->isVisibleTo(w->window()) && !l->text().isEmpty())
                t << l->text();
        return t;
    }
    // The open dialog's calendar of that object name, once it shows.
    QCalendarWidget *esperarCalendario(const QString &nombre = QStringLiteral("calendario")) const {
        QCalendarWidget *c = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                c = nullptr;
                for (QCalendarWidget *x : nav->findChildren<QCalendarWidget *>(nombre))
                    if (x->isVisible())
                        c = x;
                return c != nullptr;
            },
            5000);
        return c;
    }
    // Closes the widget's dialog and waits until the code that awaited it has run.
    static void cerrarDialogoDe(QWidget *w, bool aceptar) {
        auto *d = qobject_cast<QDialog *>(w->window());
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(hastaQueSeVaya(d, [&] { aceptar ? d->accept() : d->reject(); }));
    }
};

}  // namespace reportes_prueba

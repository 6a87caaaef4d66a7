#pragma once
// The two reports on the stand-in server: sample replies loaded, a settings
// file of the test's own and a clock fixed on a Wednesday.

#include "../shell/ApoyoPantallas.h"

#include "Accesibilidad.h"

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
    void retener(const std::string &script, const std::string &cuerpo, int ms) {
        prueba::Respuesta r = prueba::Respuesta::json(cuerpo);
        r.demora = std::chrono::milliseconds(ms);
        servidor->encolar(ruta(script), r);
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
    static void cerrarDialogoDe(QWidget *w, bool aceptar) {
        auto *d = qobject_cast<QDialog *>(w->window());
        ASSERT_NE(d, nullptr);
        aceptar ? d->accept() : d->reject();
        QCoreApplication::processEvents();
    }
};

}  // namespace reportes_prueba

#pragma once
// The warehouse's scripts on the stand-in server, with a settings file of
// their own so no installed setting redirects them.

#include "../shell/ApoyoPantallas.h"

#include "Accesibilidad.h"

#include "shell/Configuracion.h"

#include "Espera.h"

#include <QPointer>

namespace almacen_prueba {

using namespace apoyo;

class ConAlmacen : public ConNavegador {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        Configuracion::fijarArchivo(carpeta.filePath(QStringLiteral("configuracion.ini")));
    }
    void TearDown() override {
        // Every request the screens sent settles before the stand-in is asked
        // what it had no script for.
        if (!HasFailure()) {
            EXPECT_TRUE(esperarReposo()) << "una petición no terminó";
        }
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

#include "almacen/PiezasAlmacen.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace almacen_prueba {

// A window with the sample replies, the warehouse clock fixed on a day.
class PantallaAlmacen : public ConAlmacen {
protected:
    void SetUp() override {
        ConAlmacen::SetUp();
        fijarHoy(QDateTime(QDate(2026, 12, 14), QTime(10, 30)));
    }
    void TearDown() override {
        almacen::fijarReloj({});
        ConAlmacen::TearDown();
    }
    void fijarHoy(const QDateTime &momento) {
        almacen::fijarReloj([momento] { return momento; });
    }
    // The next request to the warehouse script gets `cuerpo` only once the
    // returned gate opens.
    std::shared_ptr<prueba::Compuerta> retener(const std::string &script, const std::string &cuerpo,
                                               std::shared_ptr<prueba::Compuerta> c = std::make_shared<prueba::Compuerta>()) {
        servidor->encolar(ruta(script), Respuesta::json(cuerpo).retenida(c));
        return c;
    }
    template<typename P>
    P *abrir(P *p, int ancho = 1250) {
        nav->resize(ancho, 800);
        mostrar(p);
        return p;
    }
    QMessageBox *esperarAlerta(const QString &titulo, int ms = 5000) const {
        QMessageBox *encontrada = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QMessageBox *m : nav->findChildren<QMessageBox *>())
                    if (m->isVisible() && m->windowTitle() == titulo)
                        encontrada = m;
                return encontrada != nullptr;
            },
            ms);
        return encontrada;
    }
    // The texts of every visible label under the widget.
    static QStringList textos(const QWidget *w) {
        QStringList t;
        for (const QLabel *l : w->findChildren<QLabel *>())
            if (l->isVisibleTo(w->window()) && !l->text().isEmpty())
                t << l->text();
        return t;
    }
    static void pulsar(QAbstractButton *b) {
        ASSERT_NE(b, nullptr);
        b->click();
    }
    // The open date picker, once it shows.
    QCalendarWidget *esperarCalendario() const {
        QCalendarWidget *c = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                c = nav->findChild<QCalendarWidget *>(QStringLiteral("calendario"));
                return c && c->isVisible();
            },
            5000);
        return c;
    }
    // Closes the date picker and waits until the code that awaited it has run.
    void cerrarCalendario(bool aceptar) {
        QCalendarWidget *c = esperarCalendario();
        ASSERT_NE(c, nullptr);
        auto *d = qobject_cast<QDialog *>(c->window());
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(hastaQueSeVaya(d, [&] { aceptar ? d->accept() : d->reject(); }));
    }
};

}  // namespace almacen_prueba

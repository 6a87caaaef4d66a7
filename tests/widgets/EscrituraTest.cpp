// Escritura, which every write goes through: held controls, a dialog that
// cannot be dismissed, one send per confirmation, the unknown-outcome
// reload, and nothing touched once the owner is gone.
#include "Apoyo.h"
#include "platform/Falla.h"
#include "servidor/Familias.h"
#include "widgets/Escritura.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <qcoro/qcorosignal.h>

#include <gtest/gtest.h>

namespace {

using servidor::Json;

// A write the test ends when it wants: the task waits for `terminar`.
struct Mando {
    int iniciadas = 0;
    QPushButton disparador;
    void terminar() { disparador.click(); }
};

// A stand-in write that counts its starts and ends when the test says.
QCoro::Task<Json> escrituraPendiente(Mando *m, Json respuesta) {
    ++m->iniciadas;
    co_await qCoro(&m->disparador, &QAbstractButton::clicked);
    co_return respuesta;
}

// A write that ends at once: with the map, or raising a failure.
QCoro::Task<Json> terminada(bool lanzar, bool incierta, Json mapa) {
    if (lanzar)
        throw std::move(servidor::Falla::plataforma(QStringLiteral("x"))).conDesenlaceIncierto(incierta);
    co_return mapa;
}

struct Pantalla {
    QWidget ventana;
    QPushButton *abrir = new QPushButton(QStringLiteral("Depositar"), &ventana);
    QPushButton *guardar = new QPushButton(QStringLiteral("Guardar"), &ventana);
    Escritura *escritura = new Escritura(&ventana);
};

}  // namespace

TEST(Escritura, HoldsItsControlsWhileItRunsAndSendsOnce) {
    Pantalla p;
    p.escritura->bloquear({p.abrir, p.guardar}).textoOcupado(p.guardar, QStringLiteral("Guardando..."));
    p.abrir->setEnabled(false);  // the screen's own state, kept after the write
    p.escritura->bloquear({});

    Mando m;
    const Json exito = {{"success", true}};
    std::optional<std::optional<Json>> fin;
    auto correr = [&]() -> QCoro::Task<> {
        fin = co_await p.escritura->enviar(&escrituraPendiente, &m, exito);
    };
    correr();
    ASSERT_EQ(m.iniciadas, 1);
    EXPECT_TRUE(p.escritura->enCurso());
    EXPECT_FALSE(p.guardar->isEnabled());
    EXPECT_EQ(p.guardar->text(), QStringLiteral("Guardando..."));

    // The screen re-enabling the button meanwhile does not free it.
    p.guardar->setEnabled(true);
    EXPECT_FALSE(p.guardar->isEnabled());

    // A second start sends nothing and answers nothing at once.
    std::optional<std::optional<Json>> segunda;
    auto otra = [&]() -> QCoro::Task<> {
        segunda = co_await p.escritura->enviar(&escrituraPendiente, &m, exito);
    };
    otra();
    ASSERT_TRUE(segunda.has_value());
    EXPECT_FALSE(segunda->has_value());
    EXPECT_EQ(m.iniciadas, 1);

    m.terminar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fin.has_value(); }));
    ASSERT_TRUE(fin->has_value());
    EXPECT_EQ((**fin)["success"], true);
    EXPECT_FALSE(p.escritura->enCurso());
    EXPECT_TRUE(p.guardar->isEnabled());  // as the screen last asked
    EXPECT_FALSE(p.abrir->isEnabled());
    EXPECT_EQ(p.guardar->text(), QStringLiteral("Guardar"));
}

TEST(Escritura, ControlsWaitForTheFiguresTheWriteDependsOn) {
    Pantalla p;
    p.escritura->bloquear({p.guardar});
    p.escritura->setDatosListos(false);
    EXPECT_FALSE(p.guardar->isEnabled());
    p.guardar->setEnabled(true);
    EXPECT_FALSE(p.guardar->isEnabled());
    p.escritura->setDatosListos(true);
    EXPECT_TRUE(p.guardar->isEnabled());
}

TEST(Escritura, ItsDialogIgnoresEscapeAndTheCloseBoxWhileItRuns) {
    Pantalla p;
    auto *dialogo = new QDialog(&p.ventana);
    auto *campo = new QLineEdit(dialogo);
    dialogo->show();
    p.escritura->dialogo(dialogo);

    Mando m;
    const Json exito = {{"success", true}};
    bool termino = false;
    auto correr = [&]() -> QCoro::Task<> {
        co_await p.escritura->enviar(&escrituraPendiente, &m, exito);
        termino = true;
    };
    correr();
    QTest::keyClick(campo, Qt::Key_Escape);
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_FALSE(dialogo->close());
    EXPECT_TRUE(dialogo->isVisible());

    m.terminar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return termino; }));
    QTest::keyClick(campo, Qt::Key_Escape);
    EXPECT_FALSE(dialogo->isVisible());
}

TEST(Escritura, TheSameKeyIsOneWriteAcrossDialogsAndScreens) {
    Pantalla primera;
    Pantalla segunda;
    primera.escritura->clave(QStringLiteral("caja/deposito/1")).bloquear({primera.guardar});
    segunda.escritura->clave(QStringLiteral("caja/deposito/1")).bloquear({segunda.guardar});
    Pantalla otra;
    otra.escritura->clave(QStringLiteral("caja/deposito/2")).bloquear({otra.guardar});

    Mando m;
    const Json exito = {{"success", true}};
    bool termino = false;
    auto correr = [&]() -> QCoro::Task<> {
        co_await primera.escritura->enviar(&escrituraPendiente, &m, exito);
        termino = true;
    };
    correr();
    EXPECT_TRUE(segunda.escritura->enCurso());
    EXPECT_FALSE(segunda.guardar->isEnabled());
    EXPECT_TRUE(otra.guardar->isEnabled());

    Mando m2;
    std::optional<bool> enviada;
    auto repetir = [&]() -> QCoro::Task<> {
        auto r = co_await segunda.escritura->enviar(&escrituraPendiente, &m2, exito);
        enviada = r.has_value();
    };
    repetir();
    EXPECT_EQ(enviada, false);
    EXPECT_EQ(m2.iniciadas, 0);

    m.terminar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return termino; }));
    EXPECT_TRUE(segunda.guardar->isEnabled());
    EXPECT_EQ(Escritura::enCursoConClave(QStringLiteral("caja/deposito/1")), 0);
}

TEST(Escritura, AnUnknownOutcomeReloadsAndAFailureReachesTheCaller) {
    struct Caso {
        const char *nombre;
        bool lanzar;
        bool incierta;
        bool recarga;
    };
    const Caso casos[] = {
        {"success", false, false, false},
        {"failure map marked unknown", false, true, true},
        {"raised time-out", true, true, true},
        {"raised plain failure", true, false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Pantalla p;
        int recargas = 0;
        p.escritura->recargar([&] { ++recargas; });
        Json mapa = c.incierta ? servidor::mapaFalla(QStringLiteral("Error: se agotó el tiempo %1").arg(c.nombre))
                               : Json{{"success", true}};
        if (c.incierta && !c.lanzar)
            servidor::marcarDesenlaceIncierto(mapa);
        bool lanzo = false;
        bool termino = false;
        auto correr = [&]() -> QCoro::Task<> {
            try {
                co_await p.escritura->enviar(&terminada, c.lanzar, c.incierta, mapa);
            } catch (const servidor::Falla &) {
                lanzo = true;
            }
            termino = true;
        };
        correr();
        ASSERT_TRUE(QTest::qWaitFor([&] { return termino; }));
        EXPECT_EQ(lanzo, c.lanzar);
        EXPECT_EQ(recargas, c.recarga ? 1 : 0);
        EXPECT_FALSE(p.escritura->enCurso());
    }
}

TEST(Escritura, AGoneOwnerIsNotTouchedAndControlsElsewhereAreFreed) {
    QWidget pantalla;
    auto *boton = new QPushButton(QStringLiteral("Depositar"), &pantalla);
    auto *dialogo = new QDialog(&pantalla);
    auto *escritura = new Escritura(dialogo);
    escritura->clave(QStringLiteral("caja/deposito/9")).bloquear({boton});

    Mando m;
    const Json exito = {{"success", true}};
    std::optional<bool> respuesta;
    auto correr = [&]() -> QCoro::Task<> {
        auto r = co_await escritura->enviar(&escrituraPendiente, &m, exito);
        respuesta = r.has_value();
    };
    correr();
    EXPECT_FALSE(boton->isEnabled());
    delete dialogo;
    EXPECT_TRUE(boton->isEnabled());
    // The write itself still runs to its end; its key holds until then.
    EXPECT_EQ(Escritura::enCursoConClave(QStringLiteral("caja/deposito/9")), 1);
    m.terminar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return respuesta.has_value(); }));
    EXPECT_EQ(respuesta, false);
    EXPECT_EQ(Escritura::enCursoConClave(QStringLiteral("caja/deposito/9")), 0);
}

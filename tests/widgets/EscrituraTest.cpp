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
    // Counts starts. The tests read it to show that a refused second start sent nothing.
    int iniciadas = 0;
    // The button serves only as a signal source: the coroutine stays suspended until it emits
    // clicked.
    QPushButton disparador;
    void terminar() { disparador.click(); }
};

// A stand-in write that counts its starts and ends when the test says.
QCoro::Task<Json> escrituraPendiente(Mando *m, Json respuesta) {
    // The count is raised before the first suspension, so it is already 1 as soon as the caller
    // starts the task.
    ++m->iniciadas;
    // Resumes when terminar clicks the button.
    co_await qCoro(&m->disparador, &QAbstractButton::clicked);
    co_return respuesta;
}

// A reload that counts its starts and ends at once.
QCoro::Task<> contarRecarga(int *recargas) {
    ++*recargas;
    co_return;
}

// A reload the test ends when it wants, answering or failing.
QCoro::Task<> recargaPendiente(Mando *m, bool falla) {
    ++m->iniciadas;
    // The reload stays suspended until the test ends it, and only then answers or raises according
    // to falla.
    co_await qCoro(&m->disparador, &QAbstractButton::clicked);
    if (falla)
        throw servidor::Falla::plataforma(QStringLiteral("recarga caída"));
}

// A write that ends at once: with the map, or raising a failure.
QCoro::Task<Json> terminada(bool lanzar, bool incierta, Json mapa) {
    // conDesenlaceIncierto marks whether the raised failure leaves the write's outcome unknown.
    if (lanzar)
        throw std::move(servidor::Falla::plataforma(QStringLiteral("x"))).conDesenlaceIncierto(incierta);
    co_return mapa;
}

// A second start through `e` while its write (or one with its key) runs:
// nothing goes out and nothing is answered.
void seNiegaOtraVez(Escritura *e) {
    Mando m;
    const Json exito = {{"success", true}};
    std::optional<bool> enviada;
    auto repetir = [&]() -> QCoro::Task<> {
        // enviar yields an optional reply, and an empty one means the write was refused.
        auto r = co_await e->enviar(&escrituraPendiente, &m, exito);
        enviada = r.has_value();
    };
    // Started without being awaited. The checks straight after it expect the refusal to come
    // synchronously, before any pass of the event loop.
    repetir();
    // false, rather than nullopt, shows that the task has already completed, with an empty reply.
    EXPECT_EQ(enviada, false);
    EXPECT_EQ(m.iniciadas, 0);
}

// One window owns both buttons and the Escritura, so destroying the window at the end of the scope
// deletes them all.
struct Pantalla {
    QWidget ventana;
    QPushButton *abrir = new QPushButton(QStringLiteral("Depositar"), &ventana);
    QPushButton *guardar = new QPushButton(QStringLiteral("Guardar"), &ventana);
    Escritura *escritura = new Escritura(&ventana);
};

}  // namespace

TEST(Escritura, HoldsItsControlsWhileItRunsAndSendsOnce) {
    Pantalla p;
    // bloquear lists the controls held while a write runs, and textoOcupado gives guardar a busy
    // caption. Each call returns the Escritura, so the calls chain.
    p.escritura->bloquear({p.abrir, p.guardar}).textoOcupado(p.guardar, QStringLiteral("Guardando..."));
    p.abrir->setEnabled(false);  // the screen's own state, kept after the write
    // An empty list leaves the controls already held in place: the checks below still see guardar
    // held.
    p.escritura->bloquear({});

    Mando m;
    const Json exito = {{"success", true}};
    // The outer optional says whether the task has finished; the inner one says whether the write
    // produced a reply.
    std::optional<std::optional<Json>> fin;
    auto correr = [&]() -> QCoro::Task<> {
        fin = co_await p.escritura->enviar(&escrituraPendiente, &m, exito);
    };
    // Not awaited: the task runs until escrituraPendiente suspends, which leaves the write in
    // progress for the checks that follow.
    correr();
    ASSERT_EQ(m.iniciadas, 1);
    EXPECT_TRUE(p.escritura->enCurso());
    EXPECT_FALSE(p.guardar->isEnabled());
    EXPECT_EQ(p.guardar->text(), QStringLiteral("Guardando..."));

    // The screen re-enabling the button meanwhile does not free it.
    p.guardar->setEnabled(true);
    // While the write runs, the screen's request to enable the button is overridden.
    EXPECT_FALSE(p.guardar->isEnabled());

    // A second start sends nothing and answers nothing at once.
    std::optional<std::optional<Json>> segunda;
    auto otra = [&]() -> QCoro::Task<> {
        segunda = co_await p.escritura->enviar(&escrituraPendiente, &m, exito);
    };
    otra();
    // The refused second start finishes synchronously, with an empty reply.
    ASSERT_TRUE(segunda.has_value());
    EXPECT_FALSE(segunda->has_value());
    EXPECT_EQ(m.iniciadas, 1);

    m.terminar();
    // qWaitFor spins the event loop so the resumed coroutine can set fin.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fin.has_value(); }));
    ASSERT_TRUE(fin->has_value());
    EXPECT_EQ((**fin)["success"], true);
    EXPECT_FALSE(p.escritura->enCurso());
    // The enabled state the screen asked for during the write is the one restored.
    EXPECT_TRUE(p.guardar->isEnabled());  // as the screen last asked
    // abrir was disabled by the screen before the write, and the restore keeps it disabled.
    EXPECT_FALSE(p.abrir->isEnabled());
    EXPECT_EQ(p.guardar->text(), QStringLiteral("Guardar"));
}

TEST(Escritura, ControlsWaitForTheFiguresTheWriteDependsOn) {
    Pantalla p;
    p.escritura->bloquear({p.guardar});
    // With the data not ready, the listed controls are held even though no write is running.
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
    // Registers the dialog whose dismissal the Escritura blocks while a write runs.
    p.escritura->dialogo(dialogo);

    Mando m;
    const Json exito = {{"success", true}};
    bool termino = false;
    auto correr = [&]() -> QCoro::Task<> {
        co_await p.escritura->enviar(&escrituraPendiente, &m, exito);
        termino = true;
    };
    correr();
    // Escape goes to the focused line edit, from which a QDialog would normally reject.
    QTest::keyClick(campo, Qt::Key_Escape);
    EXPECT_TRUE(dialogo->isVisible());
    // close() returns false because the close event is ignored.
    EXPECT_FALSE(dialogo->close());
    EXPECT_TRUE(dialogo->isVisible());

    m.terminar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return termino; }));
    // Once the write has ended, the same key rejects and hides the dialog as usual.
    QTest::keyClick(campo, Qt::Key_Escape);
    EXPECT_FALSE(dialogo->isVisible());
}

TEST(Escritura, TheSameKeyIsOneWriteAcrossDialogsAndScreens) {
    Pantalla primera;
    Pantalla segunda;
    // Escrituras with the same key share one write in progress; a different key stays independent.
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
    // segunda never started the write, yet it reports one in progress through the shared key.
    EXPECT_TRUE(segunda.escritura->enCurso());
    EXPECT_FALSE(segunda.guardar->isEnabled());
    EXPECT_TRUE(otra.guardar->isEnabled());

    seNiegaOtraVez(segunda.escritura);

    m.terminar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return termino; }));
    EXPECT_TRUE(segunda.guardar->isEnabled());
    // enCursoConClave counts the writes running under a key, and it drops back to zero when the
    // write ends.
    EXPECT_EQ(Escritura::enCursoConClave(QStringLiteral("caja/deposito/1")), 0);
}

TEST(Escritura, AnUnknownOutcomeReloadsAndAFailureReachesTheCaller) {
    struct Caso {
        const char *nombre;
        bool lanzar;
        bool incierta;
        bool recarga;
    };
    // Four cases. A plain success. A failure map marked unknown, which returns normally but
    // reloads. A raised failure marked unknown, which reaches the caller and reloads. A raised
    // plain failure, which reaches the caller without a reload.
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
        // recargar sets the reload run after an unknown outcome. Here it counts its calls and ends
        // at once.
        p.escritura->recargar([&recargas] { return contarRecarga(&recargas); });
        Json mapa = c.incierta ? servidor::mapaFalla(QStringLiteral("Error: se agotó el tiempo %1").arg(c.nombre))
                               : Json{{"success", true}};
        // Only the returned map needs the mark here; a raised failure gets it through
        // conDesenlaceIncierto in terminada.
        if (c.incierta && !c.lanzar)
            servidor::marcarDesenlaceIncierto(mapa);
        bool lanzo = false;
        bool termino = false;
        auto correr = [&]() -> QCoro::Task<> {
            try {
                // enviar passes its extra arguments on to the write function.
                co_await p.escritura->enviar(&terminada, c.lanzar, c.incierta, mapa);
            } catch (const servidor::Falla &) {
                lanzo = true;
            }
            termino = true;
        };
        correr();
        ASSERT_TRUE(QTest::qWaitFor([&] { return termino; }));
        EXPECT_EQ(lanzo, c.lanzar);
        // Exactly one reload for each unknown outcome, and none otherwise.
        EXPECT_EQ(recargas, c.recarga ? 1 : 0);
        EXPECT_FALSE(p.escritura->enCurso());
    }
}

TEST(Escritura, AGoneOwnerIsNotTouchedAndControlsElsewhereAreFreed) {
    QWidget pantalla;
    auto *boton = new QPushButton(QStringLiteral("Depositar"), &pantalla);
    auto *dialogo = new QDialog(&pantalla);
    // The Escritura is owned by the dialog, while the button it holds belongs to the screen,
    // outside the dialog.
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
    // The owner is deleted while the write is still suspended.
    delete dialogo;
    // Destroying the owner releases the button that lives outside it, instead of leaving it
    // disabled.
    EXPECT_TRUE(boton->isEnabled());
    // The write itself still runs to its end; its key holds until then.
    EXPECT_EQ(Escritura::enCursoConClave(QStringLiteral("caja/deposito/9")), 1);
    m.terminar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return respuesta.has_value(); }));
    // The waiting caller gets an empty reply even though the write returned success, because its
    // owner is gone.
    EXPECT_EQ(respuesta, false);
    EXPECT_EQ(Escritura::enCursoConClave(QStringLiteral("caja/deposito/9")), 0);
}

// A failure of unknown outcome, as a reply map or raised.
struct Incierta {
    const char *nombre;
    bool lanzar;
    bool recargaFalla;
};

TEST(Escritura, AnUnknownOutcomeHoldsTheWriteUntilItsReloadHasEnded) {
    const Incierta casos[] = {
        {"failure map marked unknown, the reload answers", false, false},
        {"raised time-out, the reload answers", true, false},
        {"raised time-out, the reload fails", true, true},
    };
    for (const Incierta &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The case name is part of the key, so each iteration holds a distinct key.
        const QString clave = QStringLiteral("caja/deposito/%1").arg(c.nombre);
        Pantalla p;
        auto *dialogo = new QDialog(&p.ventana);
        dialogo->show();
        Mando recarga;
        p.escritura->bloquear({p.abrir, p.guardar})
            .textoOcupado(p.guardar, QStringLiteral("Guardando..."))
            .dialogo(dialogo)
            .clave(clave)
            .recargar([&recarga, &c] { return recargaPendiente(&recarga, c.recargaFalla); });
        // The same write opened elsewhere.
        Pantalla otra;
        otra.escritura->clave(clave).bloquear({otra.guardar});

        Json mapa = servidor::mapaFalla(QStringLiteral("Error: se perdió la conexión %1").arg(c.nombre));
        if (!c.lanzar)
            servidor::marcarDesenlaceIncierto(mapa);
        bool termino = false;
        auto correr = [&]() -> QCoro::Task<> {
            try {
                // The third argument marks a raised failure as unknown; the map case relies on the
                // mark set just above.
                co_await p.escritura->enviar(&terminada, c.lanzar, true, mapa);
            } catch (const servidor::Falla &) {
            }
            termino = true;
        };
        correr();
        // The caller has its answer at once and can show it; the write
        // still holds while the reload runs.
        ASSERT_TRUE(QTest::qWaitFor([&] { return termino; }));
        EXPECT_EQ(recarga.iniciadas, 1);
        EXPECT_TRUE(p.escritura->enCurso());
        EXPECT_FALSE(p.abrir->isEnabled());
        EXPECT_FALSE(p.guardar->isEnabled());
        EXPECT_EQ(p.guardar->text(), QStringLiteral("Guardando..."));
        EXPECT_FALSE(otra.guardar->isEnabled());
        EXPECT_EQ(Escritura::enCursoConClave(clave), 1);
        // The dialog still refuses to close while the reload runs.
        EXPECT_FALSE(dialogo->close());
        EXPECT_TRUE(dialogo->isVisible());
        // While the reload runs, the other screen sharing the key is refused.
        seNiegaOtraVez(otra.escritura);

        recarga.terminar();
        // Everything is released when the reload ends, whether it answers or fails, as in the
        // third case.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !p.escritura->enCurso(); }));
        EXPECT_TRUE(p.abrir->isEnabled());
        EXPECT_TRUE(p.guardar->isEnabled());
        EXPECT_EQ(p.guardar->text(), QStringLiteral("Guardar"));
        EXPECT_TRUE(otra.guardar->isEnabled());
        EXPECT_EQ(Escritura::enCursoConClave(clave), 0);
        EXPECT_TRUE(dialogo->close());
        // The reload was started once and not repeated.
        EXPECT_EQ(recarga.iniciadas, 1);
    }
}

TEST(Escritura, AnOwnerGoneDuringTheReloadHoldsItsKeyUntilTheReloadEnds) {
    QWidget pantalla;
    auto *boton = new QPushButton(QStringLiteral("Depositar"), &pantalla);
    auto *dialogo = new QDialog(&pantalla);
    auto *escritura = new Escritura(dialogo);
    Mando recarga;
    escritura->clave(QStringLiteral("caja/deposito/10")).bloquear({boton}).recargar([&recarga] {
        return recargaPendiente(&recarga, false);
    });
    const Json mapa = servidor::mapaFalla(QStringLiteral("Error: se perdió la conexión"));
    bool termino = false;
    auto correr = [&]() -> QCoro::Task<> {
        try {
            co_await escritura->enviar(&terminada, true, true, mapa);
        } catch (const servidor::Falla &) {
        }
        termino = true;
    };
    correr();
    ASSERT_TRUE(QTest::qWaitFor([&] { return termino; }));
    EXPECT_FALSE(boton->isEnabled());
    // The owner is deleted after the caller has its answer but while the reload is still pending.
    delete dialogo;
    EXPECT_TRUE(boton->isEnabled());
    // The pending reload keeps the key held.
    EXPECT_EQ(Escritura::enCursoConClave(QStringLiteral("caja/deposito/10")), 1);
    recarga.terminar();
    // The key is released when the reload ends, even with no owner left.
    ASSERT_TRUE(QTest::qWaitFor([] { return Escritura::enCursoConClave(QStringLiteral("caja/deposito/10")) == 0; }));
}

TEST(Escritura, AWriteWithItsOwnSentenceEndsItsFailureWithIt) {
    // The general notice is added to a message of unknown outcome when the write has no sentence
    // of its own.
    const QString general = servidor::avisoDesenlaceIncierto();
    const QString propia = QStringLiteral(". Revisa el historial antes de enviar de nuevo.");
    struct Caso {
        const char *nombre;
        QString propia;
        bool incierto;
        QString texto;
    };
    // The general notice is joined with a space, and only for an unknown outcome. An own sentence
    // replaces it and is appended in both outcomes, directly, since it starts with its own ". ".
    const Caso casos[] = {
        {"general, known outcome", {}, false, QStringLiteral("Error: caído")},
        {"general, unknown outcome", {}, true, QStringLiteral("Error: caído ") + general},
        {"own, known outcome", propia, false, QStringLiteral("Error: caído") + propia},
        {"own, unknown outcome", propia, true, QStringLiteral("Error: caído") + propia},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Pantalla p;
        if (!c.propia.isEmpty())
            p.escritura->avisoPropio(c.propia);
        EXPECT_EQ(p.escritura->mensajeFalla(QStringLiteral("Error: caído"), c.incierto), c.texto);
    }
}

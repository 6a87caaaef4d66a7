/*
 * Opens a dialog or screen afresh through a caller's function and walks it for accessibility
 * faults, then checks that toggling each switch through its accessibility action changes the same
 * things on screen and sends the same requests as a click. compararInterruptores first opens once
 * to count the switches. For each index it then opens twice more through efectoDe, once clicking
 * and once by the action, and closes every window but the main one after each opening so every
 * toggle starts from the same state. efectoDeAlternar does the measuring: a snapshot taken by
 * huella() before toggling, the server's request log cleared, then the differences and the
 * requests once things settle. Failures are added through gtest and not thrown, so callers check
 * HasFailure before comparing.
 */
#include "RevisionDialogos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>

namespace apoyo {

QDialog *dialogoAlFrente(int ms) {
    QDialog *d = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            // The active modal widget wins. Otherwise the scan keeps overwriting d, so the last
            // visible top-level dialog in the list's order is the one kept.
            d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!d)
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *x = qobject_cast<QDialog *>(w); x && x->isVisible())
                        d = x;
            return d && d->isVisible();
        },
        ms);
    // The wait may have timed out with d pointing at a dialog that is no longer visible, so
    // visibility is checked again before d is returned.
    return d && d->isVisible() ? d : nullptr;
}

namespace {

// Every window but the main one closed, and a dialog gone from the screen.
void cerrar(const QPointer<QWidget> &d, QWidget *principal) {
    cerrarVentanasAbiertas(principal);
    // Taken before waiting: only a widget that is its own window is awaited to hide, so an
    // embedded screen, or a dialog already deleted, passes at once.
    const bool ventana = d && d->isWindow();
    if (!QTest::qWaitFor([&] { return !ventana || !d || !d->isVisible(); }, 5000) || !esperarReposo())
        ADD_FAILURE() << "a window stayed open";
}

// What toggling the k-th switch of a freshly opened dialog or screen changed
// on screen and sent.
QStringList efectoDe(const std::function<QWidget *()> &abrir, int k, bool porAccion, QString &nombre,
                     prueba::ServidorPrueba &servidor, QWidget *principal) {
    QPointer<QWidget> d = abrir();
    if (!d || !esperarReposo()) {
        ADD_FAILURE() << "it never opened and settled";
        return {};
    }
    const QList<QAbstractButton *> b = interruptores(d);
    // A fresh opening that shows fewer switches than the count taken on the first opening fails
    // here, before b[k] is indexed.
    if (k >= b.size()) {
        ADD_FAILURE() << "it opened with " << b.size() << " switches";
        return {};
    }
    // Handed back through `nombre` so the caller can check that both openings toggled the same
    // control.
    nombre = b[k]->accessibleName();
    QStringList efecto = efectoDeAlternar(b[k], porAccion, servidor, [] { return esperarReposo(); });
    cerrar(d, principal);
    return efecto;
}

}  // namespace

QStringList efectoDeAlternar(QAbstractButton *b, bool porAccion, prueba::ServidorPrueba &servidor,
                             const std::function<bool()> &asentado) {
    const QString nombre = b->accessibleName();
    const auto antes = huella();
    // Clearing the log before toggling leaves only the requests the toggle caused. The loop at the
    // end turns each of them into a "peticion <ruta> <cuerpo>" line.
    servidor.olvidarPeticiones();
    if (porAccion) {
        if (!alternarPorAccion(b)) {
            ADD_FAILURE() << nombre.toStdString() << " has no toggle action";
            return {};
        }
    } else {
        b->click();
    }
    if (!asentado())
        ADD_FAILURE() << "it never settled after toggling " << nombre.toStdString();
    QStringList efecto = cambios(antes, huella());
    for (const auto &p : servidor.peticiones())
        efecto << QString::fromStdString("peticion " + p.ruta + " " + p.cuerpo);
    return efecto;
}

void revisarDialogo(const std::function<QDialog *()> &abrir, prueba::ServidorPrueba &servidor, QWidget *principal) {
    QPointer<QDialog> d = abrir();
    ASSERT_FALSE(d.isNull());
    ASSERT_TRUE(esperarReposo());
    // Checked again after settling, because a dialog that closes itself while settling leaves the
    // guarded pointer null.
    ASSERT_FALSE(d.isNull()) << "the dialog went by itself";
    EXPECT_EQ(faltasDeAccesibilidad(d), QStringList());
    // Closed before compararInterruptores, which opens its own fresh copies from the start.
    cerrar(d.data(), principal);
    compararInterruptores(abrir, servidor, principal);
}

void compararInterruptores(const std::function<QWidget *()> &abrir, prueba::ServidorPrueba &servidor,
                           QWidget *principal) {
    int cuantos = 0;
    {
        QPointer<QWidget> d = abrir();
        ASSERT_FALSE(d.isNull());
        ASSERT_TRUE(esperarReposo());
        cuantos = static_cast<int>(interruptores(d).size());
        cerrar(d, principal);
    }
    for (int k = 0; k < cuantos; ++k) {
        QString nombre;
        QString nombreAccion;
        const QStringList clic = efectoDe(abrir, k, false, nombre, servidor, principal);
        // Stops at the first failure, so a broken opening is never compared against a good one.
        ASSERT_FALSE(::testing::Test::HasFailure());
        const QStringList accion = efectoDe(abrir, k, true, nombreAccion, servidor, principal);
        ASSERT_FALSE(::testing::Test::HasFailure());
        SCOPED_TRACE(nombre.toStdString());
        // The same index on two openings must name the same switch. Otherwise the two effects
        // compared would belong to different controls.
        ASSERT_EQ(nombre, nombreAccion);
        EXPECT_EQ(accion, clic);
    }
}

}  // namespace apoyo

#pragma once
// The walk of a folder's dialogs, each opened from its screen with sample
// replies: every control named and in the tree, every text read, and every
// check box or switch doing through its accessibility action what a click
// does (toggled once each way, on two fresh openings, same changes on screen
// and same requests).

#include "Accesibilidad.h"
#include "Apoyo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace apoyo {

// The dialog that shows, if any.
inline QDialog *dialogoVisible() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// One dialog of the walk: how fixture F opens it.
template<typename F>
struct CasoDeDialogo {
    const char *nombre;
    std::function<void(F &)> abrir;
};
template<typename F>
void PrintTo(const CasoDeDialogo<F> &c, std::ostream *os) { *os << c.nombre; }
template<typename F>
std::string nombreDeCaso(const ::testing::TestParamInfo<CasoDeDialogo<F>> &i) { return i.param.nombre; }

// `Base` holds the window (`nav`) and the stand-in (`servidor`); F is the
// fixture itself, the one its cases open dialogs in.
template<typename Base, typename F>
class ConArbolDeDialogos : public Base, public ::testing::WithParamInterface<CasoDeDialogo<F>> {
public:
    // The screen in place of every other, once its loads have landed.
    template<typename P>
    P *pantalla(P *p) {
        this->nav->resize(1250, 800);
        this->reemplazarTodo(p);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !p->cargando(); }, 5000));
        EXPECT_TRUE(esperarReposo());
        return p;
    }

protected:
    // The dialog of the case, once it shows.
    QDialog *abrirDialogo() {
        this->GetParam().abrir(static_cast<F &>(*this));
        QDialog *d = nullptr;
        if (!QTest::qWaitFor([&] { return (d = dialogoVisible()) != nullptr; }, 5000))
            ADD_FAILURE() << "the dialog never showed";
        return d;
    }
    // Cancels what is open, and waits until it has gone.
    void cerrarDialogos() {
        cerrarVentanasAbiertas(this->nav.get());
        EXPECT_TRUE(QTest::qWaitFor([] { return !dialogoVisible(); }, 5000));
        EXPECT_TRUE(esperarReposo());
    }
    // Toggles the k-th switch of a freshly opened dialog: what changed on
    // screen and the requests it sent.
    QStringList efectoDe(int k, bool porAccion, QString &nombre) {
        QDialog *d = abrirDialogo();
        if (!d)
            return {};
        const QList<QAbstractButton *> b = interruptores(d);
        if (k >= b.size()) {
            ADD_FAILURE() << "the dialog opened with " << b.size() << " switches";
            return {};
        }
        nombre = b[k]->accessibleName();
        const Huella antes = huella();
        this->servidor->olvidarPeticiones();
        if (porAccion)
            EXPECT_TRUE(alternarPorAccion(b[k])) << nombre.toStdString() << " has no toggle action";
        else
            b[k]->click();
        EXPECT_TRUE(esperarReposo());
        QStringList efecto = cambios(antes, huella());
        for (const auto &p : this->servidor->peticiones())
            efecto << QString::fromStdString("peticion " + p.ruta + " " + p.cuerpo);
        cerrarDialogos();
        return efecto;
    }

    void revisarArbol() {
        QDialog *d = abrirDialogo();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(faltasDeAccesibilidad(d), QStringList());
        cerrarDialogos();
    }
    void revisarInterruptores() {
        QDialog *d = abrirDialogo();
        ASSERT_NE(d, nullptr);
        const int cuantos = static_cast<int>(interruptores(d).size());
        cerrarDialogos();
        for (int k = 0; k < cuantos; ++k) {
            QString nombre;
            QString nombreAccion;
            const QStringList clic = efectoDe(k, false, nombre);
            ASSERT_FALSE(this->HasFatalFailure());
            const QStringList accion = efectoDe(k, true, nombreAccion);
            ASSERT_FALSE(this->HasFatalFailure());
            SCOPED_TRACE(nombre.toStdString());
            ASSERT_EQ(nombre, nombreAccion);
            EXPECT_FALSE(clic.isEmpty());
            EXPECT_EQ(accion, clic);
        }
    }
};

}  // namespace apoyo

#pragma once
// The walk of a folder's dialogs, each opened from its screen with sample
// replies: every control named and in the tree, every text read, and every
// check box or switch doing through its accessibility action what a click
// does (toggled once each way, on two fresh openings, same changes on screen
// and same requests).

#include "Accesibilidad.h"
#include "Apoyo.h"
#include "RevisionDialogos.h"

#include <QDialog>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace apoyo {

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
        QDialog *d = dialogoAlFrente();
        if (!d)
            ADD_FAILURE() << "the dialog never showed";
        return d;
    }
    void revisarArbol() {
        QPointer<QDialog> d = abrirDialogo();
        ASSERT_FALSE(d.isNull());
        EXPECT_EQ(faltasDeAccesibilidad(d), QStringList());
        cerrarVentanasAbiertas(this->nav.get());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d || !d->isVisible(); }, 5000));
        EXPECT_TRUE(esperarReposo());
    }
    void revisarInterruptores() {
        compararInterruptores([this] { return abrirDialogo(); }, *this->servidor, this->nav.get());
    }
};

}  // namespace apoyo

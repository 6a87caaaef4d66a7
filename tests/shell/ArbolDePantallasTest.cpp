// What assistive technology reaches on every screen, opened with the sample
// replies, and on each of its tabs: every control named and in the tree
// (also those placed inside tables and lists), every figure read with its
// text, and every check box or switch doing through its accessibility action
// exactly what a click does.
#include "Accesibilidad.h"
#include "RevisionDialogos.h"
#include "PantallasDeMuestra.h"

#include <QAbstractButton>

using namespace apoyo;

class ArbolDePantallas : public ConPantallasDeMuestra, public ::testing::WithParamInterface<PantallaMuestra> {
protected:
    // The effect of toggling the k-th switch of a freshly opened screen:
    // what changed on screen and the requests it sent.
    QStringList efectoDe(int k, bool porAccion, QString &nombre) {
        abrir(GetParam().crear(), QSize(1366, 768));
        if (HasFatalFailure())
            return {};
        const QList<QAbstractButton *> b = interruptores(nav->actual());
        if (k >= b.size()) {
            ADD_FAILURE() << "the screen opened with " << b.size() << " switches";
            return {};
        }
        nombre = b[k]->accessibleName();
        const QStringList efecto = efectoDeAlternar(b[k], porAccion, *servidor, [this] { return esperarCarga(); });
        cerrarVentanasAbiertas(nav.get());
        return efecto;
    }
};

TEST_P(ArbolDePantallas, EveryControlIsNamedAndReachedAndEveryFigureRead) {
    for (const QSize tam : {QSize(1366, 768), QSize(1024, 768)}) {
        SCOPED_TRACE(tam.width());
        abrir(GetParam().crear(), tam);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(faltasDeAccesibilidad(nav.get()), QStringList());
        recorrerPestanas([&](const QString &) { EXPECT_EQ(faltasDeAccesibilidad(nav.get()), QStringList()); });
        ASSERT_FALSE(HasFatalFailure());
    }
}

TEST_P(ArbolDePantallas, ASwitchToggledThroughItsActionDoesWhatAClickDoes) {
    abrir(GetParam().crear(), QSize(1366, 768));
    ASSERT_FALSE(HasFatalFailure());
    const int cuantos = static_cast<int>(interruptores(nav->actual()).size());
    compararClicYAccion(cuantos, [this](int k, bool porAccion, QString &nombre) { return efectoDe(k, porAccion, nombre); });
}

INSTANTIATE_TEST_SUITE_P(Todas, ArbolDePantallas, ::testing::ValuesIn(todasLasPantallas()), nombreDeMuestra);

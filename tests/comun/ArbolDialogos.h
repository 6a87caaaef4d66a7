#pragma once
// Dialogs opened with sample data and walked as assistive technology walks
// them: every control named and in the tree, every figure read with its
// label, and every check box or switch doing through its accessibility action
// exactly what a click does. A test file lists its dialogs and instantiates
// ArbolDialogos with them.
#include "Accesibilidad.h"
#include "shell/ApoyoPantallas.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QTest>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace apoyo {

struct DialogoDeMuestra {
    const char *nombre;
    std::function<QDialog *(QWidget *padre)> crear;
    // The dialog has settled once this holds (one that loads its rows, say).
    std::function<bool(QDialog *)> listo = [](QDialog *) { return true; };
    // The stand-in's replies it loads with: script and sample file.
    std::vector<std::pair<std::string, std::string>> muestras = {};
};
// Failure output names the dialog.
inline void PrintTo(const DialogoDeMuestra &d, std::ostream *os) { *os << d.nombre; }
inline std::string nombreDeDialogo(const ::testing::TestParamInfo<DialogoDeMuestra> &i) { return i.param.nombre; }

class ArbolDialogos : public ConNavegador, public ::testing::WithParamInterface<DialogoDeMuestra> {
protected:
    void SetUp() override {
        ConNavegador::SetUp();
        pantalla = new Pantalla;
        mostrar(pantalla);
    }
    void TearDown() override {
        cerrarVentanasAbiertas(nav.get());
        ConNavegador::TearDown();
    }
    // A fresh opening of the dialog, shown and settled.
    QDialog *abrir() {
        for (const auto &[script, muestra] : GetParam().muestras)
            responderJson(script, leerMuestra(muestra));
        QDialog *d = GetParam().crear(pantalla);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        EXPECT_TRUE(QTest::qWaitFor([&] { return GetParam().listo(d); }));
        EXPECT_TRUE(esperarReposo());
        return d;
    }
    // Closes what the dialog opened, then the dialog.
    void cerrar(QPointer<QDialog> &d) {
        cerrarVentanasAbiertas(nav.get());
        delete d.data();
    }
    // The effect of toggling the k-th switch of a fresh opening: what changed
    // on screen and the requests it sent.
    QStringList efectoDe(int k, bool porAccion, QString &nombre) {
        QPointer<QDialog> d = abrir();
        const QList<QAbstractButton *> b = interruptores(d);
        QStringList efecto;
        if (k >= b.size()) {
            ADD_FAILURE() << "the dialog opened with " << b.size() << " switches";
        } else {
            nombre = b[k]->accessibleName();
            const auto antes = huella();
            servidor->olvidarPeticiones();
            if (!porAccion)
                b[k]->click();
            else if (!alternarPorAccion(b[k]))
                ADD_FAILURE() << nombre.toStdString() << " has no toggle action";
            if (!esperarReposo())
                ADD_FAILURE() << "the dialog never settled";
            efecto = cambios(antes, huella());
            for (const auto &p : servidor->peticiones())
                efecto << QString::fromStdString("peticion " + p.ruta + " " + p.cuerpo);
        }
        cerrar(d);
        return efecto;
    }
    Pantalla *pantalla = nullptr;
};

TEST_P(ArbolDialogos, EveryControlIsNamedAndReachedAndEveryFigureRead) {
    QDialog *d = abrir();
    EXPECT_EQ(faltasDeAccesibilidad(d), QStringList());
}

TEST_P(ArbolDialogos, ASwitchToggledThroughItsActionDoesWhatAClickDoes) {
    QPointer<QDialog> d = abrir();
    const int cuantos = static_cast<int>(interruptores(d).size());
    cerrar(d);
    compararClicYAccion(cuantos, [this](int k, bool porAccion, QString &nombre) { return efectoDe(k, porAccion, nombre); });
}

}  // namespace apoyo

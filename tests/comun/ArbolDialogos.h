#pragma once
// Dialogs opened with sample data and walked as assistive technology walks
// them: every control named and in the tree, every figure read with its
// label, and every check box or switch doing through its accessibility action
// exactly what a click does. A test file lists its dialogs and instantiates
// ArbolDialogos with them.
#include "Accesibilidad.h"
#include "RevisionDialogos.h"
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
    Pantalla *pantalla = nullptr;
};

TEST_P(ArbolDialogos, EveryControlIsNamedAndReachedAndEveryFigureRead) {
    QDialog *d = abrir();
    EXPECT_EQ(faltasDeAccesibilidad(d), QStringList());
}

TEST_P(ArbolDialogos, ASwitchToggledThroughItsActionDoesWhatAClickDoes) {
    compararInterruptores([this] { return abrir(); }, *servidor, nav.get());
}

}  // namespace apoyo

#pragma once
// Dialogs looked at as assistive technology sees them, the way the screens'
// walk looks at every screen: each dialog of a folder's screens, opened with
// sample data, has every control named and reached and every figure read,
// and each of its check boxes and switches does through its accessibility
// action exactly what a click does.

#include "Accesibilidad.h"
#include "Apoyo.h"

#include <QDialog>
#include <QStringList>
#include <QString>

#include <functional>
#include <ostream>
#include <string>

class QAbstractButton;

namespace apoyo {

// One dialog of a folder's screens and how a test opens it afresh: the
// dialog once it shows, or null (with a failure added) if it never did.
template<typename Fixture>
struct DialogoDeCarpeta {
    const char *nombre;
    std::function<QDialog *(Fixture &)> abrir;
};
template<typename Fixture>
void PrintTo(const DialogoDeCarpeta<Fixture> &d, std::ostream *os) {
    *os << d.nombre;
}
struct NombreDeDialogo {
    template<typename Fixture>
    std::string operator()(const ::testing::TestParamInfo<DialogoDeCarpeta<Fixture>> &i) const {
        return std::string(i.param.nombre);
    }
};

// The dialog a person faces now (the topmost modal one, or else the last
// dialog shown), once one shows.
QDialog *dialogoAlFrente(int ms = 5000);

// What toggling `b` (by a click, or by its accessibility action) changed on
// screen and sent, once `asentado` holds: the lines of cambios() and one
// line per request. Empty, with a failure added, when the button has no
// toggle action.
QStringList efectoDeAlternar(QAbstractButton *b, bool porAccion, prueba::ServidorPrueba &servidor,
                             const std::function<bool()> &asentado);

// The dialog `abrir` opens walked with faltasDeAccesibilidad(), then its
// switches compared (compararInterruptores), and every window other than
// `principal` closed.
void revisarDialogo(const std::function<QDialog *()> &abrir, prueba::ServidorPrueba &servidor, QWidget *principal);

// Each check box or switch of the dialog (or screen) `abrir` opens, toggled
// once by a click and once by its accessibility action, each time on a fresh
// opening: what changed on screen and the requests sent must be the same.
// Every window other than `principal` is closed after each toggle.
void compararInterruptores(const std::function<QWidget *()> &abrir, prueba::ServidorPrueba &servidor,
                           QWidget *principal);

}  // namespace apoyo

// The walk of a folder's dialogs: `Fixture` (a parameterised fixture on
// DialogoDeCarpeta rows) runs revisarDialogo() on each row of `tabla()`,
// with `principal` the window that stays open.
#define ARBOL_DE_DIALOGOS(Carpeta, Fixture, tabla, principal)                                   \
    TEST_P(Fixture, EveryControlIsNamedAndReadAndEverySwitchActsAsAClick) {                     \
        apoyo::revisarDialogo([this] { return GetParam().abrir(*this); }, *servidor, principal); \
    }                                                                                            \
    INSTANTIATE_TEST_SUITE_P(Carpeta, Fixture, ::testing::ValuesIn(tabla()), apoyo::NombreDeDialogo())

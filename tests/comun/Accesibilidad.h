#pragma once
// What assistive technology sees of a window: walks the accessibility tree
// from a widget and lists every control a person must be able to name.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class QAbstractButton;
class QWidget;

namespace apoyo {

// One line for each button, check box, radio button, input, combo box,
// spin box, slider or tab reachable from `raiz` (itself included) whose
// accessible name is empty: its role, object name and class, so a failure
// says which control it is. Hidden controls are left out.
QStringList sinNombreAccesible(QWidget *raiz);

// One line for each visible control (button, check box, input, combo box,
// spin box, slider) and each visible label with text, in the window of
// `raiz` and under it, that the accessibility tree from `raiz` never
// reaches: a control placed as a table's cell widget, say. A label inside a
// frame that reads as one text (LecturaUnica) is reached through it, and so is
// a label drawn inside a button whose name or description carries its text.
QStringList fueraDelArbol(QWidget *raiz);

// One line for each visible label under `raiz` whose text assistive
// technology does not read: neither its own accessible name nor the reading
// of the one-text frame it sits in holds the text. A label of symbols only
// (an icon drawn with a glyph) may be named otherwise.
QStringList sinLectura(QWidget *raiz);

// The three checks above, one line per fault.
QStringList faltasDeAccesibilidad(QWidget *raiz);

// A switch toggled through assistive technology must do what a click does.
// The way to check it: open the window twice alike, toggle the same switch
// once by click() and once by alternarPorAccion(), and compare what changed
// (cambios() between a huella() before and one after, once the window has
// settled) and the requests each sent; then cerrarVentanasAbiertas().

// The check boxes and switches (any checkable button outside a tab bar) under
// `raiz` that a person can toggle now, in a stable order.
QList<QAbstractButton *> interruptores(QWidget *raiz);
// What a person sees in every open window: one line per visible widget
// (kind, names, text, checked, enabled), counted.
using Huella = std::map<QString, int>;
Huella huella();
// The lines gone ("- ") and come ("+ ") from one look to the next.
QStringList cambios(const Huella &antes, const Huella &despues);
// Runs the button's "Toggle" accessibility action; false if it has none.
bool alternarPorAccion(QAbstractButton *b);
// Every window other than `principal` that shows, cancelled (dialogs) or closed.
void cerrarVentanasAbiertas(QWidget *principal);
// Toggles each of `cuantos` switches twice, each time on a fresh opening of
// its window: by click, then by its action. `efecto(k, porAccion, nombre)`
// opens, toggles the k-th, names it and tells what changed and was sent;
// the test fails where the two differ.
using EfectoDeAlternar = std::function<QStringList(int k, bool porAccion, QString &nombre)>;
void compararClicYAccion(int cuantos, const EfectoDeAlternar &efecto);

}  // namespace apoyo

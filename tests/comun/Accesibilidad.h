#pragma once
// What assistive technology sees of a window: walks the accessibility tree
// from a widget and lists every control a person must be able to name.

#include <QStringList>

class QWidget;

namespace apoyo {

// One line for each button, check box, radio button, input, combo box,
// spin box, slider or tab reachable from `raiz` (itself included) whose
// accessible name is empty: its role, object name and class, so a failure
// says which control it is. Hidden controls are left out.
QStringList sinNombreAccesible(QWidget *raiz);

}  // namespace apoyo

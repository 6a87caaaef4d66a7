#pragma once
// The program's one date picker: a small window-modal dialog with a Spanish
// month calendar, "Cancelar" and "Aceptar". Days outside the bounds cannot be
// chosen; a double click or Enter on a day accepts it.

#include <qcoro/qcorotask.h>

#include <QDate>
#include <QString>

#include <optional>

class QWidget;

struct OpcionesFecha {
    QDate inicial;                       // the day shown selected (clamped into the bounds)
    QDate primero;                       // first selectable day; invalid: no lower bound
    QDate ultimo;                        // last selectable day; invalid: no upper bound
    QString titulo = QStringLiteral("Seleccionar fecha");
    QString nombre = QStringLiteral("Fecha");  // the calendar's accessible name
};

// Answers the chosen day, or nothing when the dialog was cancelled, closed
// or destroyed with its parent. The caller must check that it still exists
// after the wait.
QCoro::Task<std::optional<QDate>> seleccionarFecha(QWidget *padre, OpcionesFecha opciones);

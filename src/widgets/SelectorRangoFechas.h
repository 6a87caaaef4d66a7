#pragma once
// The program's one date-range picker: a window-modal dialog with two Spanish
// month calendars, "Desde" and "Hasta", an optional help line, "Cancelar" and
// "Aceptar". The last day can never be before the first one.

#include <qcoro/qcorotask.h>

#include <QDate>
#include <QString>

#include <optional>

class QWidget;

struct RangoFechas {
    QDate desde;
    QDate hasta;
    bool operator==(const RangoFechas &) const = default;
};

struct OpcionesRango {
    std::optional<RangoFechas> inicial;  // preselected range; none: today alone (clamped)
    QDate primero;                       // first selectable day; invalid: no lower bound
    QDate ultimo;                        // last selectable day; invalid: no upper bound
    QString titulo = QStringLiteral("Seleccionar período");
    QString ayuda;                       // shown above the calendars when not empty
};

// Answers the chosen range, or nothing when the dialog was cancelled, closed
// or destroyed with its parent. The caller must check that it still exists
// after the wait.
QCoro::Task<std::optional<RangoFechas>> seleccionarRangoFechas(QWidget *padre, OpcionesRango opciones);

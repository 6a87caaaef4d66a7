#pragma once
// The period of a weekly payroll (and of an independent vendor's week):
// exactly 21 consecutive draws of the daily schedule, from a chosen draw of a
// chosen day. The user picks the start; the end follows by rule.

#include "registros/Registros.h"

#include <QDate>
#include <QList>

namespace planilla {

inline constexpr int kSorteosPorPeriodo = 21;

struct PeriodoPlanilla {
    QDate fechaFinal;
    int indiceFinal = -1;  // position of the end draw in the schedule list
    int total = 0;         // draws the period covers; a valid period has 21

    bool valido() const { return total == kSorteosPorPeriodo; }
};

// Position of the first entry with `id`; -1 when none has it.
int indiceDeSorteo(const QList<HorarioSorteo> &horarios, qint64 id);

// End date and end draw from the start, then the count of draws from start to
// end. The schedule list stands for one day's draws in order, inactive ones
// included. `indiceInicial` must be a position of the list, which must not be
// empty. With more than 21 draws from the start draw to the end of its day
// the end falls on the next day and the count exceeds 21.
PeriodoPlanilla calcularPeriodo(int cantidadPorDia, const QDate &fechaInicial, int indiceInicial);

// Draws between the two limits, both included, over whole calendar days.
int calcularTotalSorteos(int cantidadPorDia, const QDate &fechaInicial, int indiceInicial, const QDate &fechaFinal,
                         int indiceFinal);

}  // namespace planilla

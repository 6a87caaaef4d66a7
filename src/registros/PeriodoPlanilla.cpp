/*
 * Finds where a payroll period ends: from a start draw it counts 21 draws forward over the daily
 * schedule, and calcularTotalSorteos then recounts the draws between both limits to fill total.
 */
#include "registros/PeriodoPlanilla.h"

namespace planilla {

int indiceDeSorteo(const QList<HorarioSorteo> &horarios, qint64 id) {
    for (int i = 0; i < horarios.size(); ++i)
        if (horarios[i].id == id)
            return i;
    return -1;
}

PeriodoPlanilla calcularPeriodo(int n, const QDate &fechaInicial, int a) {
    PeriodoPlanilla p;
    if (n <= 0 || a < 0 || a >= n || !fechaInicial.isValid())
        return p;
    // restantes is what is left after the start day's draws from a onward. For example, n=4 and
    // a=1 give 3 draws on the first day and restantes 18, so dias is 4 and resto is 2. The end is
    // then day 5 at index 1, and the recount gives 3+16+2=21.
    const int restantes = kSorteosPorPeriodo - (n - a);
    const int dias = restantes / n;  // truncated toward zero
    const int resto = ((restantes % n) + n) % n;
    if (resto > 0) {
        p.fechaFinal = fechaInicial.addDays(dias + 1);
        p.indiceFinal = resto - 1;
    } else {
        p.fechaFinal = fechaInicial.addDays(dias);
        p.indiceFinal = n - 1;
    }
    p.total = calcularTotalSorteos(n, fechaInicial, a, p.fechaFinal, p.indiceFinal);
    return p;
}

int calcularTotalSorteos(int n, const QDate &fechaInicial, int indiceInicial, const QDate &fechaFinal,
                         int indiceFinal) {
    if (n <= 0 || !fechaInicial.isValid() || !fechaFinal.isValid())
        return 0;
    int total = 0;
    for (QDate dia = fechaInicial; dia <= fechaFinal; dia = dia.addDays(1))
        for (int i = 0; i < n; ++i) {
            if (dia == fechaInicial && i < indiceInicial)
                continue;
            if (dia == fechaFinal && i > indiceFinal)
                continue;
            ++total;
        }
    return total;
}

}  // namespace planilla

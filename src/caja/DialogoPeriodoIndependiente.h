#pragma once
// "Aperturar Caja - Periodo de Ventas": the start of an independent vendor's
// sales period, a day and a draw, from which the end of a period of exactly
// 21 draws follows. The box opens only for a valid period.

#include "registros/PeriodoPlanilla.h"
#include "registros/Registros.h"

#include <qcoro/qcorotask.h>

#include <QDate>
#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QPushButton;

namespace caja {

class DialogoPeriodoIndependiente : public QDialog {
    Q_OBJECT
public:
    // `sorteos` holds the active draws of the day, in order; never empty.
    DialogoPeriodoIndependiente(double montoInicial, const QString &vendedor, QList<HorarioSorteo> sorteos,
                                QDate hoy, QWidget *parent = nullptr);

    QDate fechaInicial() const { return fechaInicial_; }
    QDate fechaFinal() const { return periodo_.fechaFinal; }
    HorarioSorteo sorteoInicial() const { return sorteos_.value(indiceInicial_); }
    HorarioSorteo sorteoFinal() const { return sorteos_.value(periodo_.indiceFinal); }
    int totalSorteos() const { return periodo_.total; }

    // What the user changes.
    void cambiarFechaInicial(const QDate &dia);
    void cambiarSorteoInicial(int indice);
    QCoro::Task<> elegirFechaInicial();

private:
    void _actualizar();

    QList<HorarioSorteo> sorteos_;
    QDate hoy_;
    QDate fechaInicial_;
    int indiceInicial_ = 0;
    planilla::PeriodoPlanilla periodo_;
    QPushButton *fechaInicialBoton_;
    QComboBox *sorteoInicial_;
    QLabel *fechaFinal_;
    QLabel *sorteoFinal_;
    QLabel *estado_;
    QLabel *total_;
    QPushButton *aperturar_;
};

}  // namespace caja

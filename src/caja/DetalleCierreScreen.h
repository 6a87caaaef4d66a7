#pragma once
// One closed day box: who closed it, where and when, the day's money with
// the system balance, the count and the difference, and the deliveries
// sheet kept with the closing. It only reads.

#include "servidor/Peticion.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QList>

class QStackedWidget;
class QTableWidget;
class QVBoxLayout;

class DetalleCierreScreen : public Pantalla {
    Q_OBJECT
public:
    explicit DetalleCierreScreen(qint64 idCierre, QWidget *parent = nullptr);

    bool cargando() const { return cargando_; }
    const servidor::Json &cierre() const { return cierre_; }
    const QList<servidor::Json> &planilla() const { return planilla_; }
    QTableWidget *tabla() const { return tabla_; }

    QCoro::Task<> _cargarDetalleCierre();

protected:
    void alMostrarPrimeraVez() override;

private:
    void _mostrar();
    QWidget *_buildResumenCierre(QWidget *padre);
    void _buildPlanillaTable();

    qint64 idCierre_;
    bool cargando_ = true;
    servidor::Json cierre_ = servidor::Json::object();
    QList<servidor::Json> planilla_;

    QStackedWidget *cuerpo_;
    QVBoxLayout *columna_;
    QWidget *resumen_ = nullptr;
    QStackedWidget *areaPlanilla_;
    QTableWidget *tabla_;
};

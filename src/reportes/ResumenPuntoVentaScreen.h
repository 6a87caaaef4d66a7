#pragma once
// The week of one point of sale per independent vendor with an active box:
// payroll and savings, what each delivered and received, closing balance,
// balance and the net of closing-balance actions, then the point's totals
// and its weekly balance. Deposits and withdrawals are registered on a
// vendor's closing balance; the history of a vendor's actions opens from
// the row. A period narrows the figures to past days and draws.

#include "reportes/AccionSaldoCierre.h"
#include "registros/UserModel.h"
#include "servidor/Peticion.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QList>

class Escritura;
class QComboBox;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace reportes {

// "+L. 500.00" / "-L. 75.00": the sign first, then the absolute amount.
QString montoConSigno(double monto);
// A vendor's balance: "-L. 1,234.50" when negative, else "L. 1,234.50".
QString balanceVendedor(double monto);
// "L.1,000.00 + L.250.00 = L.1,250.00".
QString lineaFormula(double saldoPuntoVenta, double saldoCierre, double balanceSemanal);

}  // namespace reportes

class ResumenPuntoVentaScreen : public Pantalla {
    Q_OBJECT
public:
    ResumenPuntoVentaScreen(const UserModel &user, qint64 puntoVentaId, const QString &puntoVentaNombre,
                            QWidget *parent = nullptr);

    bool cargando() const { return cargando_ > 0; }
    const QList<servidor::Json> &vendedores() const { return vendedores_; }
    const servidor::Json &totales() const { return totales_; }
    const reportes::FiltroPeriodoResumen &filtro() const { return periodo_->filtro(); }
    // Deposits and withdrawals may be registered by this user.
    bool accionesPermitidas() const;
    bool tablaAncha() const { return ancha_; }

    QCoro::Task<> _cargarResumen();
    // The period: a picked range keeps the draws; clearing keeps them too.
    QCoro::Task<> _seleccionarRango() { return periodo_->seleccionarRango(); }
    void aplicarRango(const RangoFechas &rango) { periodo_->aplicarRango(rango); }
    void _limpiarRango() { periodo_->limpiar(); }
    void elegirSorteo(bool inicio, int sorteo) { periodo_->elegirSorteo(inicio, sorteo); }
    QCoro::Task<> _mostrarDialogoAccion(QString tipo, servidor::Json fila);
    QCoro::Task<> _ejecutarAccion(QString concepto, QString tipo, servidor::Json fila, double monto);
    QCoro::Task<> _verHistorialAcciones(servidor::Json fila);

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void _mostrarError(const QString &texto);
    void _redibujar();
    QWidget *_buildTitulo(QWidget *padre);
    QWidget *_buildTablaUno(QWidget *padre);
    QWidget *_buildTablaDos(QWidget *padre);
    QWidget *_buildTablaDosDesktop(QWidget *padre);
    QWidget *_buildTablaDosCards(QWidget *padre);
    QWidget *_buildCeldaAccionesPV(const servidor::Json &fila, QWidget *padre, bool conTooltip);
    QWidget *_buildResumenFinal(QWidget *padre);
    QWidget *_buildResumenCompacto(QWidget *padre);
    QWidget *_buildVacio(QWidget *padre);

    UserModel user_;
    qint64 puntoVentaId_;
    QString puntoVentaNombre_;
    reportes::ControlesPeriodo *periodo_ = nullptr;
    QList<servidor::Json> vendedores_;
    servidor::Json totales_ = servidor::Json::object();
    double saldoPuntoVenta_ = 0;
    double totalAhorros_ = 0;
    double accionesPv_ = 0;
    double balanceSemanal_ = 0;
    Escritura *accion_ = nullptr;  // a deposit or withdrawal on a closing balance
    int cargando_ = 1;  // the first load starts when the screen shows
    quint64 carga_ = 0;
    bool ancha_ = true;
    bool resumenEnFila_ = true;

    QStackedWidget *cuerpo_ = nullptr;
    QScrollArea *scroll_ = nullptr;
};

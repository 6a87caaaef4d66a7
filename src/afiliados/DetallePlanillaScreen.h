#pragma once
// One coordinator's weekly payroll: the per-draw cash of its 21 draws with
// the quick bookings against each draw, the members' cards, the week's
// totals, each member's pay and the final balances; closing the payroll and
// its workbook. Every figure comes from one detail request, loaded again
// after every change.

#include "afiliados/DetallePlanilla.h"
#include "afiliados/PlanillaRegistros.h"
#include "shell/Pantalla.h"

#include <qcoro/qcorotask.h>

#include <QDialog>
#include <QPointer>

#include <optional>

class Escritura;

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace afiliados {

// "Registrar Entrega" (kind "RETIRO") or "Registrar Recibo" (kind "AJUSTE")
// of one draw: an amount and an optional description.
class DialogoEntregoRecibio : public QDialog {
    Q_OBJECT
public:
    DialogoEntregoRecibio(const servidor::Json &sorteo, QString tipo, QWidget *parent = nullptr);

    // Set once "Registrar ..." accepted a valid amount.
    double monto() const { return monto_; }
    QString descripcion() const;
    QLineEdit *campoMonto() const { return monto_campo_; }
    QLineEdit *campoDescripcion() const { return descripcion_; }
    QPushButton *botonConfirmar() const { return confirmar_; }

private:
    void _confirmar();

    double monto_ = 0;
    QLineEdit *monto_campo_;
    QLineEdit *descripcion_;
    QPushButton *confirmar_;
};

// The confirmation of the close, and the result the server answered.
class DialogoCerrarPlanilla : public QDialog {
    Q_OBJECT
public:
    explicit DialogoCerrarPlanilla(QWidget *parent = nullptr);
};

class DialogoPlanillaCerrada : public QDialog {
    Q_OBJECT
public:
    DialogoPlanillaCerrada(const servidor::Json &respuesta, QWidget *parent = nullptr);
    // The lines it shows, top to bottom.
    QStringList lineas() const { return lineas_; }

private:
    QStringList lineas_;
};

// "L" and the amount with two decimals, no thousands separator.
QString montoSimple(double monto);

}  // namespace afiliados

class DetallePlanillaScreen : public Pantalla {
    Q_OBJECT
public:
    explicit DetallePlanillaScreen(afiliados::PlanillaSemanal planilla, QWidget *parent = nullptr);

    const afiliados::PlanillaSemanal &planilla() const { return planilla_; }
    const std::optional<servidor::Json> &detalle() const { return detalle_; }
    const QString &estadoPlanilla() const { return estadoPlanilla_; }
    bool cargando() const { return ocupado_ > 0; }
    afiliados::DisposicionDetalle disposicion() const { return disposicion_; }
    int pestana() const { return pestana_; }
    bool totalesAbiertos() const { return totalesAbiertos_; }
    // The members' pay of the loaded detail, once worked out.
    const std::optional<afiliados::ResultadoPagos> &pagos() const { return pagos_; }

    QCoro::Task<> cargarDetalle();
    void seleccionarPestana(int pestana);
    void cambiarVista();
    void alternarTotales();

    // The close: confirmation, then the request, the reload and the result.
    QCoro::Task<> confirmarCerrarPlanilla();
    QCoro::Task<> ejecutarCerrarPlanilla();
    QCoro::Task<> exportarAExcel();

    // The per-draw actions, by the draw's position in the detail.
    QCoro::Task<> mostrarDialogoEntregoRecibio(int sorteo, QString tipo);
    QCoro::Task<> ejecutarEntregoRecibio(QString descripcion, servidor::Json sorteo, QString tipo, double monto);
    // The deposit/withdrawal dialog and the list of the draw's movements;
    // the detail reloads when either reports a change.
    QCoro::Task<> mostrarDialogoAjusteRetiro(int sorteo);
    QCoro::Task<> verAjustesRetirosSorteo(int sorteo);

    // The dialog opened last by this screen, while it is open.
    QDialog *dialogoAbierto() const { return dialogo_; }

protected:
    void alMostrarPrimeraVez() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void _ocupar(bool si);
    void _reconstruir();
    void _actualizarBarra();
    void _calcularPagos();
    void _rellenarConsolidado();
    QWidget *_buildTablaGenerales();
    QWidget *_buildPlanillaRovedo();
    QWidget *_buildTotalesCard(const servidor::Json &totales);
    QWidget *_buildVendedorPlanillaCard(const servidor::Json &fila);
    QWidget *_buildSaldoCelvanoCard(const servidor::Json &totales);
    QWidget *_celdaEntregoRecibio(int indice, const servidor::Json &sorteo, const QString &tipo);
    QWidget *_celdaAcciones(int indice, const servidor::Json &sorteo);
    void _verDetalleVendedor(const servidor::Json &fila);
    // The draw at that position of the loaded detail.
    std::optional<servidor::Json> _sorteo(int indice) const;
    QCoro::Task<> _dialogoMovimientos(int indice, bool agregar);

    afiliados::PlanillaSemanal planilla_;
    std::optional<servidor::Json> detalle_;
    QString estadoPlanilla_ = QStringLiteral("abierta");
    int ocupado_ = 0;
    int pestana_ = 0;
    bool vistaMovil_ = false;
    bool vistaElegida_ = false;
    bool totalesAbiertos_ = false;
    afiliados::DisposicionDetalle disposicion_ = afiliados::DisposicionDetalle::Movil;
    quint64 cargas_ = 0;
    quint64 calculos_ = 0;
    std::optional<afiliados::ResultadoPagos> pagos_;
    QPointer<QDialog> dialogo_;
    Escritura *cierre_ = nullptr;          // the close of the payroll
    Escritura *entregoRecibio_ = nullptr;  // a draw's delivered/received cash

    class BarraAplicacion *barra_;
    QLabel *estadoBadge_;
    QToolButton *cerrarBoton_;
    QToolButton *exportarBoton_;
    QToolButton *vistaBoton_;
    QVBoxLayout *cuerpo_;
    QPointer<QWidget> contenido_;
    QPointer<QWidget> consolidado_;
};

#pragma once
// The registration of one vendor's result of one draw, or its correction.
// As the user types it derives what the vendor must hand in and splits it
// between what was handed in and what is missing; a vendor blocked for debt
// may only register debt payments.

#include "afiliados/RegistrosVentas.h"
#include "registros/Registros.h"

#include <qcoro/qcorotask.h>

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace afiliados {

// A number as the dialog writes it: fixed, two decimals, no grouping.
QString dosDecimales(double v);
// A field's amount: its text as a number, 0 when empty or not a number.
double _toDouble(const QString &texto);

struct EntradaVenta {
    double vendido = 0, premios = 0, entregado = 0, falto = 0, abono = 0;
    bool nueva = true;
    bool sorteoElegido = false;
    bool bloqueado = false;
};
struct RevisionVenta {
    std::optional<QString> rechazo;  // the refusal, in the order of the checks
    bool confirmarPago = false;      // a blocked vendor's payment asks first
};
RevisionVenta revisarVenta(const EntradaVenta &e);

// The forecast of the payment confirmation: the balance after the payment
// and whether the vendor stays blocked (the balance above the debt limit).
struct PronosticoPago {
    double saldoDespues;
    bool sigueBloqueado;
};
PronosticoPago pronosticarPago(double saldoActual, double abono, double limiteDeuda);

}  // namespace afiliados

class DialogoRegistroVenta : public QDialog {
    Q_OBJECT
public:
    DialogoRegistroVenta(const VendedorAfiliado &vendedor, const QList<HorarioSorteo> &horarios,
                         std::optional<afiliados::VentaVendedorAfiliado> venta, QWidget *parent);

    QLineEdit *vendido() const { return vendido_; }
    QLineEdit *premios() const { return premios_; }
    QLineEdit *debe() const { return debe_; }
    QLineEdit *entregado() const { return entregado_; }
    QLineEdit *falto() const { return falto_; }
    QLineEdit *abono() const { return abono_; }
    QLineEdit *pendiente() const { return pendiente_; }
    QComboBox *sorteo() const { return sorteo_; }
    QPlainTextEdit *observaciones() const { return observaciones_; }
    bool editandoEntregado() const { return editandoEntregado_; }
    bool editandoFalto() const { return editandoFalto_; }
    std::optional<HorarioSorteo> sorteoSeleccionado() const;

    // The figures accepted by "Registrar"/"Guardar".
    afiliados::EntradaVenta entrada() const;
    QString observacionesTexto() const;

    void _calcularMontos();
    // Runs the save checks; a blocked vendor's payment waits for "Confirmar Pago".
    QCoro::Task<> guardar();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QLineEdit *monto(const QString &etiqueta, const QString &texto, const QString &pista = {});
    void _actualizarResumen();

    VendedorAfiliado vendedor_;
    QList<HorarioSorteo> horarios_;
    bool nueva_;
    bool editandoEntregado_ = false;
    bool editandoFalto_ = false;
    bool guardando_ = false;
    QComboBox *sorteo_ = nullptr;
    QLineEdit *vendido_, *premios_, *debe_, *entregado_, *falto_, *abono_, *pendiente_;
    QPlainTextEdit *observaciones_;
    QLabel *resumenDebe_, *resumenEntregado_, *resumenFalto_;
};

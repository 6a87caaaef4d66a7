#pragma once
// The dialogs of a delivery row of an independent vendor's period and the
// writes they start: the amount handed in for one draw, the pending amount
// or a partial payment, and a prize deposit. Each dialog only gathers and
// checks; the write answers how it ended, and the tab reloads the period
// and then the box before it reports.

#include "caja/CalculosEntregas.h"
#include "caja/EntregasDatos.h"

#include <qcoro/qcorotask.h>

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QFrame;

namespace caja {

// One figure of a dialog's summary: a small grey caption over the amount.
QWidget *_buildResumenDialogoRow(QWidget *padre, const QString &etiqueta, const QColor &color, double monto);

// "Registrar Entrega": the amount handed in for one draw against what is due.
class DialogoRegistrarEntrega : public QDialog {
    Q_OBJECT
public:
    DialogoRegistrarEntrega(const servidor::Json &fila, QWidget *padre);
    QLineEdit *campoMonto() const { return monto_; }
    QLineEdit *campoPendiente() const { return pendiente_; }
    QLabel *estado() const { return estado_; }
    QToolButton *botonPegar() const { return pegar_; }
    QPushButton *botonRegistrar() const { return registrar_; }
    bool estadoCompleto() const { return completo_; }
    // The amount accepted by "Registrar".
    double monto() const { return montoAceptado_; }

private:
    void refrescar();
    void registrar();

    double debe_;
    QLineEdit *monto_;
    QLineEdit *pendiente_;
    QFrame *cajaEstado_;
    QLabel *iconoEstado_;
    QLabel *estado_;
    QToolButton *pegar_;
    QPushButton *registrar_;
    bool completo_ = false;
    double montoAceptado_ = 0;
};

// "Gestionar Pendiente": sets the pending amount or records a partial payment.
class DialogoPendiente : public QDialog {
    Q_OBJECT
public:
    DialogoPendiente(const servidor::Json &fila, QWidget *padre);
    entregas::TipoPendiente tipo() const { return tipo_; }
    QLineEdit *campoMonto() const { return monto_; }
    QLabel *etiquetaMonto() const { return etiqueta_; }
    QLabel *ayuda() const { return ayuda_; }
    QLabel *vistaPrevia() const { return vista_; }
    QPushButton *opcionPendiente() const { return opcionPendiente_; }
    QPushButton *opcionAbono() const { return opcionAbono_; }
    QToolButton *botonPegar() const { return pegar_; }
    QPushButton *botonRegistrar() const { return registrar_; }
    double monto() const { return montoAceptado_; }

private:
    void elegir(entregas::TipoPendiente t);
    void refrescar();
    void registrar();

    servidor::Json fila_;
    entregas::TipoPendiente tipo_;
    double saldo_;
    QPushButton *opcionPendiente_;
    QPushButton *opcionAbono_;
    QLabel *etiqueta_;
    QLineEdit *monto_;
    QToolButton *pegar_;
    QLabel *ayuda_;
    QLabel *vista_;
    QPushButton *registrar_;
    double montoAceptado_ = 0;
};

// "Depósito para Premio": money sent to the vendor to cover a prize.
class DialogoDepositoPremio : public QDialog {
    Q_OBJECT
public:
    DialogoDepositoPremio(const servidor::Json &fila, QWidget *padre);
    QLineEdit *campoMonto() const { return monto_; }
    QLineEdit *campoDescripcion() const { return descripcion_; }
    QPushButton *botonRegistrar() const { return registrar_; }
    double monto() const { return montoAceptado_; }
    QString descripcion() const;

private:
    void registrar();

    QLineEdit *monto_;
    QLineEdit *descripcion_;
    QPushButton *registrar_;
    double montoAceptado_ = 0;
};

// How a write of a row ends: the texts of its success and refusal.
struct TextosEscritura {
    QString exito;
    QColor colorExito;
    QString sinError;  // a refusal without its own "error"
    bool rojo = true;  // refusals and failures in red, else the plain bar
};
// The end of a write from its reply: a success reloads and reports; a
// failure whose outcome is unknown reloads as well and says to check; a
// refusal reloads nothing; a reply without a boolean "success" is a failure.
entregas::FinCambio finDeEscritura(const servidor::Json &respuesta, const TextosEscritura &textos);

// The writes started by a row's dialogs, each ending in what the tab shows.
QCoro::Task<entregas::FinCambio> escribirPendiente(qint64 vendedorId, servidor::Json fila,
                                                   entregas::TipoPendiente tipo, double monto);
// The amount handed in for a row's draw, with the draw's commission.
QCoro::Task<entregas::FinCambio> escribirEntregaFila(qint64 vendedorId, qint64 usuarioId, servidor::Json fila,
                                                     double comision, double monto);
// A prize deposit for a row's draw.
QCoro::Task<entregas::FinCambio> escribirDepositoPremio(qint64 vendedorId, servidor::Json fila, double monto,
                                                        QString descripcion);

}  // namespace caja

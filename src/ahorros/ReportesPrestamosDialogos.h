#pragma once
// The dialogs of the loan reports: a payment, a restructuring, the payment
// history and the correction of one payment. Each checks its own inputs and
// reports a refusal through the screen's red bar (the `aviso` given); the
// screen sends the request, and the dialog it was confirmed in stays until
// that write ends.

#include "ahorros/DataSourcePrestamos.h"
#include "platform/Reloj.h"

#include <qcoro/qcorotask.h>

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QLineEdit>

#include <functional>
#include <optional>

class QAbstractButton;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace prestamos {

using Aviso = std::function<void(const QString &)>;

// The amount fields' filter: digits, at most one point and two decimals;
// what is typed beyond is dropped.
QString patronMontoPrestamo();

// A date field that is not typed into: a click, Space or Enter asks for the
// date picker.
class CampoFecha : public QLineEdit {
    Q_OBJECT
public:
    explicit CampoFecha(QWidget *parent = nullptr);
    QDate fecha() const { return fecha_; }
    void fijarFecha(const QDate &d);

signals:
    void pedido();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QDate fecha_;
};

// "Registrar Abono" (coordinated) or "Registrar Abono Manual" (independent).
// A dialog whose confirmation sends a write. With a sender set, a
// confirmation that passes its checks calls it and the dialog stays open
// until the write ends (the sender closes it); without, it accepts.
class DialogoEnvio : public QDialog {
public:
    using QDialog::QDialog;
    void alConfirmar(std::function<void()> enviar) { enviar_ = std::move(enviar); }
    QPushButton *botonConfirmar() const { return confirmar_; }
    QPushButton *botonCancelar() const { return cancelar_; }

protected:
    void confirmado() {
        if (enviar_)
            enviar_();
        else
            accept();
    }
    QPushButton *confirmar_ = nullptr;
    QPushButton *cancelar_ = nullptr;

private:
    std::function<void()> enviar_;
};

class DialogoAbonoPrestamo : public DialogoEnvio {
    Q_OBJECT
public:
    DialogoAbonoPrestamo(const servidor::Json &prestamo, bool independiente, Aviso aviso, QWidget *parent = nullptr);

    double monto() const;
    QString fechaEnvio() const;          // "yyyy-MM-dd"
    QString observacionesEnvio() const;  // trimmed; blank is "Abono manual" on the independent report
    CampoFecha *campoFecha() const { return fecha_; }
    // The date picker's bounds.
    static QDate primerDia() { return {2020, 1, 1}; }
    static QDate ultimoDia() { return reloj::hoy(); }

public slots:
    // Confirms the dialog when the amount passes its checks.
    void registrar();
    QCoro::Task<> elegirFecha();

private:
    servidor::Json prestamo_;
    bool independiente_;
    Aviso aviso_;
    QLineEdit *monto_;
    CampoFecha *fecha_;
    QPlainTextEdit *observaciones_;
};

// "Restructurar — <vendor>": the loan's figures, saved as typed.
class DialogoRestructurarPrestamo : public DialogoEnvio {
    Q_OBJECT
public:
    DialogoRestructurarPrestamo(const servidor::Json &prestamo, QWidget *parent = nullptr);
    // The figures that read; an empty or unreadable field gives none.
    DataSource::CambiosPrestamo cambios() const;

private:
    QLineEdit *_buildCampoRestructura(const QString &label, const QString &valor, bool entero = false);
    QVBoxLayout *columna_ = nullptr;
    QLineEdit *total_, *cuota_, *semanas_, *saldo_, *pagado_, *pagadas_;
    QPlainTextEdit *observaciones_;
};

// "Historial de Pagos" of one loan. The Master user may ask to edit or
// delete a payment; the dialog then closes with that choice. With a
// deletion sender set, a confirmed deletion calls it the moment it is
// confirmed and the history stays open until the write ends (the sender
// closes it).
class DialogoHistorialPagos : public QDialog {
    Q_OBJECT
public:
    enum class Accion { Ninguna, Editar, Eliminar };
    DialogoHistorialPagos(const servidor::Json &prestamo, const servidor::Json &pagos, bool independiente,
                          bool esMaster, QWidget *parent = nullptr);
    Accion accion() const { return accion_; }
    const servidor::Json &pago() const { return pago_; }
    // The question of a deletion.
    static QString preguntaEliminar(const servidor::Json &pago, bool independiente);

    void alEliminar(std::function<void(const servidor::Json &pago)> eliminar) { eliminar_ = std::move(eliminar); }
    // The delete button of the payment with that id (none for other users).
    QAbstractButton *botonEliminar(qint64 pagoId) const { return botonesEliminar_.value(pagoId); }
    // Every button of the history: its rows' edit and delete, and Cerrar.
    const QList<QAbstractButton *> &botones() const { return botones_; }

    QCoro::Task<> confirmarEliminar(servidor::Json pago);

private:
    bool independiente_;
    Accion accion_ = Accion::Ninguna;
    servidor::Json pago_;
    std::function<void(const servidor::Json &)> eliminar_;
    QHash<qint64, QAbstractButton *> botonesEliminar_;
    QList<QAbstractButton *> botones_;
};

// "Editar Pago": amount, day, kind and remark of one payment.
class DialogoEditarPago : public DialogoEnvio {
    Q_OBJECT
public:
    DialogoEditarPago(const servidor::Json &pago, const servidor::Json &prestamo, bool independiente, Aviso aviso,
                      QWidget *parent = nullptr);
    double monto() const;
    QString fechaEnvio() const;
    QString tipoEnvio() const;
    QString observacionesEnvio() const;
    CampoFecha *campoFecha() const { return fecha_; }
    QComboBox *selectorTipo() const { return tipo_; }
    static QDate primerDia() { return {2020, 1, 1}; }
    static QDate ultimoDia() { return reloj::ahora().addSecs(24 * 3600).date(); }

public slots:
    void guardar();
    QCoro::Task<> elegirFecha();

private:
    Aviso aviso_;
    QLineEdit *monto_;
    CampoFecha *fecha_;
    QComboBox *tipo_;
    QPlainTextEdit *observaciones_;
};

}  // namespace prestamos

#pragma once
// The early withdrawal from an independent vendor's savings, opened from the
// savings report with the balance it shows. It accepts (result true) once
// the server has registered the withdrawal.

#include <qcoro/qcorotask.h>

#include <QDialog>

class Escritura;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class DialogoRetiroAhorro : public QDialog {
    Q_OBJECT
public:
    DialogoRetiroAhorro(qint64 idusuario, const QString &vendedor, double saldoDisponible, qint64 registradoPor,
                        QWidget *parent = nullptr);

    QCoro::Task<> _registrarRetiro();
    bool procesando() const { return procesando_; }

    // "L. 1,234.50".
    static QString lempiras(double monto);

public slots:
    // Neither the close button nor Escape leaves while the withdrawal is on
    // its way: its outcome would be lost and the user would repeat it.
    void reject() override;

private:
    void _mensaje(const QString &texto);
    void _fijarProcesando(bool si);

    qint64 idusuario_;
    double saldo_;
    qint64 registradoPor_;
    bool procesando_ = false;
    QLineEdit *monto_;
    QPlainTextEdit *motivo_;
    QPushButton *cancelar_;
    QPushButton *retirar_;
    Escritura *retiro_;
};

#pragma once
// "Apertura de caja": asks for an opening amount and hands it to its caller
// after a confirmation. It sends nothing to the server by itself.

#include <qcoro/qcorotask.h>

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QToolButton;

class AperturaDeCajaDialog : public QDialog {
    Q_OBJECT
public:
    // `callback` receives the confirmed amount (0 when it does not read).
    explicit AperturaDeCajaDialog(std::function<void(double)> callback, QWidget *parent = nullptr);

    QLineEdit *campoFecha() const { return fecha_; }
    QLineEdit *campoMonto() const { return monto_; }
    QPushButton *botonGuardar() const { return guardar_; }
    QToolButton *botonCerrar() const { return cerrar_; }

    // The amount input's rules for one edit, from the text before it: only
    // digits and "." stay; an edit that leaves a second "." is refused; more
    // than two decimals are cut to two (the caret then goes to the end).
    struct Edicion {
        QString texto;
        bool alFinal = false;
    };
    static Edicion filtrar(const QString &previo, const QString &nuevo);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QCoro::Task<> _guardar();

    std::function<void(double)> callback_;
    QLineEdit *fecha_;
    QLineEdit *monto_;
    QPushButton *guardar_;
    QToolButton *cerrar_;
    QString previo_;
};
